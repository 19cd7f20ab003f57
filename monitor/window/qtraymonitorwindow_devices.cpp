#include "qtraymonitorwindow.h"

#include "bluetoothmanager.h"
#include "devicelistpanel.h"
#include "devicetable.h"
#include "monitortray.h"
#include "orvikmonitor.h"

#include <QAction>
#include <QCheckBox>

#include <algorithm>

void QtrayMonitorWindow::onUpdateVrinList(const QList<Device *> &newVrinPaired)
{
    deviceTable->showLoggers(newVrinPaired);
    for (Device *device : newVrinPaired) {
        if (QCheckBox *box = device->getCheckBox())
            connect(box, &QCheckBox::toggled, this, &QtrayMonitorWindow::cellConnexionChecked);
    }
    updateSetupNotice();
}

void QtrayMonitorWindow::onMajTreeViewVrinIcons(Device *device)
{
    tray->action(MonitorTray::Pause)->setEnabled(true);
    if (device) {
        deviceListPanel()->markLinked(device->getMacAddress());
        setSystemState(CONNECTED);
    } else {
        deviceListPanel()->markAllUnlinked();
        setSystemState(RUNNING);
    }
}

void QtrayMonitorWindow::onConnexionStatusUpdate(const QString &adress, const QString &status)
{
    deviceListPanel()->showConnectionState(adress, status);
}

void QtrayMonitorWindow::onInfoMessageUpdate(const QString &message)
{
    deviceListPanel()->showInformation(message);
}

// The link reports its scan and starts automatic connection before
// launchDiscoveryAgent returns; the scanning state is shown after it, and
// the pause waits for the next link.
void QtrayMonitorWindow::scanAgain()
{
    bluetoothManager->launchDiscoveryAgent();
    tray->action(MonitorTray::Pause)->setEnabled(false);
    setSystemState(SCANNING);
    updateSetupNotice();
}

void QtrayMonitorWindow::onRefreshVrinList()
{
    scanAgain();
}

void QtrayMonitorWindow::onTabChanged(int index)
{
    BluetoothManager *link = bluetoothManager.get();
    if (index == StatusTab) {
        // Automatic connection now serves the logger chosen on that tab.
        link->setMonitorWindowOpen(true);
        statusController->onUpdateVrinList(link->getVrinApairesList());
        statusController->setConnectedVrin(link->getVrinconnected());
    } else if (index == DeviceListTab) {
        link->setMonitorWindowOpen(false);
        const Device *linked = link->getVrinconnected();
        const QList<Device *> selected = link->getVrinSelectedList();
        const bool linkedSelected = linked
                                    && std::any_of(
                                        selected.cbegin(), selected.cend(),
                                        [&](const Device *d) { return d->isSameLogger(linked); });
        if (!linkedSelected) {
            link->setVrinSelected(nullptr);
            statusController->setConnectedVrin(nullptr);
        }
    }
}

void QtrayMonitorWindow::slotCustomMenuRequested(const QPoint &point)
{
    deviceTable->openMenu(point);
}

void QtrayMonitorWindow::forceVrinConnexion()
{
    deviceTable->connectCurrent();
}

void QtrayMonitorWindow::deleteMacAdress()
{
    if (!deviceTable->forgetCurrent())
        return;
    scanAgain();
}

void QtrayMonitorWindow::cellConnexionChecked(bool state)
{
    deviceTable->storeTick(qobject_cast<QCheckBox *>(sender()), state);
}

void QtrayMonitorWindow::cellNameEdited(QTableWidgetItem *item)
{
    deviceTable->storeName(item);
}
