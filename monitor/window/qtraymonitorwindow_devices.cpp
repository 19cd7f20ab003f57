/*
 * Keeps the device table, the stored settings of the loggers and the link in step. The link's
 * reports rebuild the table, mark the linked row and set the system state; the user's ticks, names
 * and menu choices go the other way, into the settings files first and then to the link. Names and
 * ticks are stored per logger in one file and the list of paired loggers in another. A logger is
 * identified throughout by its address, which leads from a table row to its settings group and to
 * the link's device.
 */
#include "qtraymonitorwindow.h"

#include "ui_devicelistpanel.h"

#include "bluetoothmanager.h"
#include "devicelistpanel.h"
#include "devicemenu.h"
#include "orvikmonitor.h"
#include "pairedvrinlist.h"
#include "userfolders.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QSettings>

#include <algorithm>

namespace {

// Belongs to the file at monitorSpecificConfigPath, not to the one that holds names and ticks.
const QString pairedListKey = QStringLiteral("PairedVrinList");

// Read afresh at each call, so the context menu sees a logger removed by deleteMacAdress. A
// missing key gives an empty string.
QString pairedList()
{
    return QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .value(pairedListKey)
        .toString();
}

// Turns "00:11:22:33:44:55" into "00.11.22.33.44.55". onUpdateVrinList reads under
// getMacAddressForIniFiles while the edit slots write under this name, so the two must agree for a
// tick or name to be found again.
QString iniGroup(const QString &macAddress)
{
    return QString(macAddress).replace(u':', u'.');
}

} // namespace

void QtrayMonitorWindow::connectLink()
{
    BluetoothManager *link = bluetoothManager.get();
    connect(link, &BluetoothManager::newVrinPaired, this, &QtrayMonitorWindow::onUpdateVrinList);
    connect(link, &BluetoothManager::connectedVrin, this,
            &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::disconnectVrin, this,
            &QtrayMonitorWindow::onMajTreeViewVrinIcons);
    connect(link, &BluetoothManager::fileDownloading, this, &QtrayMonitorWindow::onFileDownloading);
    connect(link, &BluetoothManager::connexionStatus, this,
            &QtrayMonitorWindow::onConnexionStatusUpdate);
    connect(link, &BluetoothManager::infoMessage, this, &QtrayMonitorWindow::onInfoMessageUpdate);
    connect(link, &BluetoothManager::trayIconMessage, this,
            &QtrayMonitorWindow::onTrayIconMessageUpdate);
}

// The actions belong to the window and are reused by each context menu, which does not take
// ownership of them. Their slots receive no row and look up the table's current one.
void QtrayMonitorWindow::createDeviceActions()
{
    connectAction = new QAction(QIcon(QStringLiteral(":/Resources/connect.png")),
                                tr("Connect to this Vrin"), this);
    connect(connectAction, &QAction::triggered, this, &QtrayMonitorWindow::forceVrinConnexion);
    deleteAction = new QAction(QIcon(QStringLiteral(":/Resources/cross.png")),
                               tr("Delete this Vrin"), this);
    connect(deleteAction, &QAction::triggered, this, &QtrayMonitorWindow::deleteMacAdress);
}

// Runs whenever the link reports its paired loggers. Settings are read first, then the table is
// rebuilt from them, and the new check boxes are handed to the devices last.
void QtrayMonitorWindow::onUpdateVrinList(const QList<Device *> &newVrinPaired)
{
    QTableWidget *table = deviceListPanel()->form()->tw_devices;
    // The rebuild itself stores no name and no tick.
    disconnect(table, &QTableWidget::itemChanged, this, &QtrayMonitorWindow::cellNameEdited);
    QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    QList<DeviceRow> rows;
    for (const Device *device : newVrinPaired) {
        const QString group = device->getMacAddressForIniFiles();
        // Every listed logger has the key afterwards, true unless the user
        // took it out of automatic connection.
        const QString attemptKey = group + QStringLiteral("/ConnectionAttempt");
        const bool attempt = settings.value(attemptKey, true).toBool();
        settings.setValue(attemptKey, attempt);
        // A logger without a stored name gets an empty string here, which linkedDeviceName later
        // answers with the address.
        rows.append({device->getMacAddress(), device->geNameAndAddress(),
                     settings.value(group + QStringLiteral("/CustomVrinName")).toString(),
                     attempt});
    }
    deviceListPanel()->showDevices(rows);
    // A second pass, because the boxes exist once showDevices has built the rows. Connecting them
    // after that also keeps the initial ticks from reaching cellConnexionChecked.
    for (Device *device : newVrinPaired) {
        QCheckBox *box = deviceListPanel()->checkBox(device->getMacAddress());
        // Set even when no box was found, so that the device does not keep a pointer to one from
        // an earlier table.
        device->setCheckBox(box);
        if (box)
            connect(box, &QCheckBox::toggled, this, &QtrayMonitorWindow::cellConnexionChecked);
    }
    connect(table, &QTableWidget::itemChanged, this, &QtrayMonitorWindow::cellNameEdited);
    // The table outlives each rebuild and this slot runs repeatedly; without UniqueConnection
    // another copy of the connection would be added each time and the menu would open once per
    // copy.
    connect(table, &QTableWidget::customContextMenuRequested, this,
            &QtrayMonitorWindow::slotCustomMenuRequested, Qt::UniqueConnection);
    updateSetupNotice();
}

// Serves both the connected and the disconnected signal: what counts is the pointer, where null
// means that no logger is linked.
void QtrayMonitorWindow::onMajTreeViewVrinIcons(Device *device)
{
    // scanAgain disabled the pause; either kind of report makes it available again.
    pauseAction->setEnabled(true);
    if (device) {
        deviceListPanel()->markLinked(device->getMacAddress());
        setSystemState(CONNECTED);
    } else {
        deviceListPanel()->markAllUnlinked();
        setSystemState(RUNNING);
    }
}

// The tray's second callback calls this with two empty texts, so an empty address is ordinary
// input.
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
    // A state that a slot sets during this call is replaced by SCANNING below.
    bluetoothManager->launchDiscoveryAgent();
    pauseAction->setEnabled(false);
    setSystemState(SCANNING);
    updateSetupNotice();
}

void QtrayMonitorWindow::onRefreshVrinList()
{
    scanAgain();
}

QString QtrayMonitorWindow::linkedDeviceName() const
{
    // No logger may be linked when a state with its name is asked for.
    const Device *linked = bluetoothManager ? bluetoothManager->getVrinconnected() : nullptr;
    if (!linked)
        return QString();
    // A row named "Cellar" gives "Cellar"; a row whose name is empty gives the address.
    const QString name = deviceListPanel()->customName(linked->getMacAddress());
    return name.isEmpty() ? linked->getMacAddress() : name;
}

// Switches the link between serving the logger chosen on the status tab and serving the ticked
// ones. The settings and about tabs match neither branch and leave the link as it was.
void QtrayMonitorWindow::onTabChanged(int index)
{
    BluetoothManager *link = bluetoothManager.get();
    if (index == StatusTab) {
        // Automatic connection now serves the logger chosen on that tab.
        link->setMonitorWindowOpen(true);
        // The list is filled before the linked logger is set in it.
        statusController->onUpdateVrinList(link->getVrinApairesList());
        statusController->setConnectedVrin(link->getVrinconnected());
    } else if (index == DeviceListTab) {
        link->setMonitorWindowOpen(false);
        const Device *linked = link->getVrinconnected();
        const QList<Device *> selected = link->getVrinSelectedList();
        // Loggers are compared by isSameLogger, not by pointer. With no logger linked the result
        // is false, so the selection is cleared then too.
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
    QTableWidget *table = deviceListPanel()->form()->tw_devices;
    // A click beside the rows hits no item and opens no menu. point is in the viewport's
    // coordinates, which is why the menu's position is mapped from the viewport as well.
    const QTableWidgetItem *item = table->itemAt(point);
    if (!item)
        return;
    const QString mac = deviceListPanel()->macAddressAt(item->row());
    const Device *linked = bluetoothManager->getVrinconnected();
    const DeviceMenu rules = deviceMenu(mac, linked ? linked->getMacAddress() : QString(),
                                        pairedList());
    // exec waits until the menu closes, and a chosen action runs its slot on the current row,
    // looked up anew, instead of on the address used for the rules.
    QMenu menu(this);
    if (rules.connect)
        menu.addAction(connectAction);
    if (rules.forget)
        menu.addAction(deleteAction);
    menu.exec(table->viewport()->mapToGlobal(point));
}

// currentRow is -1 when no row is current. Null also comes back when the row's address is not
// among the link's paired loggers, so callers have to check.
Device *QtrayMonitorWindow::currentRowDevice() const
{
    const int row = deviceListPanel()->form()->tw_devices->currentRow();
    const QString mac = row < 0 ? QString() : deviceListPanel()->macAddressAt(row);
    if (mac.isEmpty())
        return nullptr;
    const QList<Device *> paired = bluetoothManager->getVrinApairesList();
    const auto found = std::find_if(paired.cbegin(), paired.cend(),
                                    [&](const Device *d) { return d->hasMacAddress(mac); });
    return found == paired.cend() ? nullptr : *found;
}

void QtrayMonitorWindow::forceVrinConnexion()
{
    // Held in a QPointer because ticking the box and calling the link both run other code that
    // could destroy the device; it would then read as null, which is why it is tested again below.
    const QPointer<Device> device = currentRowDevice();
    if (!device)
        return;
    // Ticking stores the logger's tick before the link looks for it.
    if (QCheckBox *box = device->getCheckBox(); box && !box->isChecked())
        box->setChecked(true);
    // When the link refuses, the box is unticked, which passes through cellConnexionChecked and
    // stores false: a failed attempt also takes the logger out of automatic connection.
    if (device && !bluetoothManager->forceVrinConnexion(device)) {
        if (QCheckBox *box = device ? device->getCheckBox() : nullptr)
            box->setChecked(false);
    }
}

// Removes the logger from the paired list alone. Its name and tick stay in the other file, so they
// return if it is listed again.
void QtrayMonitorWindow::deleteMacAdress()
{
    const Device *device = currentRowDevice();
    if (!device)
        return;
    // Forgotten by its address: the entries stored under an earlier name
    // go too, so the next scan no longer lists it.
    QSettings settings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat);
    settings.setValue(pairedListKey,
                      PairedVrinList::withoutLogger(settings.value(pairedListKey).toString(),
                                                    device->getMacAddress()));
    // Puts the shortened list on disk before the rescan; otherwise that would wait until settings
    // goes out of scope.
    settings.sync();
    scanAgain();
}

void QtrayMonitorWindow::cellConnexionChecked(bool state)
{
    const auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    QString mac;
    // The signal carries the state but no row, so the row is found by comparing box pointers; the
    // search stops at the first match.
    for (int row = 0; row < deviceListPanel()->rowCount() && mac.isEmpty(); ++row) {
        const QString rowMac = deviceListPanel()->macAddressAt(row);
        if (deviceListPanel()->checkBox(rowMac) == box)
            mac = rowMac;
    }
    if (mac.isEmpty())
        return;
    // The temporary QSettings is destroyed at the end of this statement, so the tick is stored
    // before the link is told to choose again.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(iniGroup(mac) + QStringLiteral("/ConnectionAttempt"), state);
    // The logger linked or chosen now is dropped, ticked or not: the link
    // tries again by the new ticks.
    const Device *linked = bluetoothManager->getVrinconnected();
    const Device *chosen = bluetoothManager->getVrinelected();
    // Changing the tick of a logger that is neither linked nor chosen stores the value and leaves
    // the running connection alone.
    if ((linked && linked->hasMacAddress(mac)) || (chosen && chosen->hasMacAddress(mac)))
        bluetoothManager->setVrinSelected(nullptr);
}

void QtrayMonitorWindow::cellNameEdited(QTableWidgetItem *item)
{
    // itemChanged fires for the other columns too, and those texts must not be stored as a name.
    if (!item || item->column() != DeviceListPanel::NameColumn)
        return;
    // The row's address is the logger's own, never read from the texts the
    // user can edit or the logger names itself.
    const QString mac = deviceListPanel()->macAddressAt(item->row());
    if (mac.isEmpty())
        return;
    // An emptied cell is stored as an empty name, which brings the address back as the displayed
    // name.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(iniGroup(mac) + QStringLiteral("/CustomVrinName"), item->text());
}
