#include "qtraymonitorwindow.h"

#include "bluetoothmanager.h"
#include "devicelistpanel.h"
#include "userfolders.h"

#include <QAction>
#include <QSettings>

void QtrayMonitorWindow::connectLink()
{
    BluetoothManager *link = bluetoothManager.get();
    connect(link, &BluetoothManager::newVrinPaired, this, &QtrayMonitorWindow::onUpdateVrinList);
    connect(link, &BluetoothManager::connectedVrin, this, &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::disconnectVrin, this, &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::fileDownloading, this, &QtrayMonitorWindow::onFileDownloading);
    connect(link, &BluetoothManager::connexionStatus, this, &QtrayMonitorWindow::onConnexionStatusUpdate);
    connect(link, &BluetoothManager::infoMessage, this, &QtrayMonitorWindow::onInfoMessageUpdate);
    connect(link, &BluetoothManager::trayIconMessage, this, &QtrayMonitorWindow::onTrayIconMessageUpdate);
}

void QtrayMonitorWindow::onUpdateVrinList(const QList<Device *> &newVrinPaired)
{
    QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    QList<DeviceRow> rows;
    for (const Device *device : newVrinPaired) {
        const QString group = device->getMacAddressForIniFiles();
        // Every listed logger has the key afterwards, true unless the user
        // took it out of automatic connection.
        const QString attemptKey = group + QStringLiteral("/ConnectionAttempt");
        const bool attempt = settings.value(attemptKey, true).toBool();
        settings.setValue(attemptKey, attempt);
        rows.append({device->getMacAddress(), device->geNameAndAddress(),
                     settings.value(group + QStringLiteral("/CustomVrinName")).toString(), attempt});
    }
    deviceListPanel()->showDevices(rows);
    for (Device *device : newVrinPaired)
        device->setCheckBox(deviceListPanel()->checkBox(device->getMacAddress()));
}

void QtrayMonitorWindow::onMajTreeViewVrinIcons(Device *device)
{
    pauseAction->setEnabled(true);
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

void QtrayMonitorWindow::onRefreshVrinList()
{
    bluetoothManager->launchDiscoveryAgent();
    pauseAction->setEnabled(false);
    setSystemState(SCANNING);
}

QString QtrayMonitorWindow::linkedDeviceName() const
{
    // No logger may be linked when a state with its name is asked for.
    const Device *linked = bluetoothManager ? bluetoothManager->getVrinconnected() : nullptr;
    if (!linked)
        return QString();
    const QString name = deviceListPanel()->customName(linked->getMacAddress());
    return name.isEmpty() ? linked->getMacAddress() : name;
}
