#include "devicetable.h"

#include "bluetoothmanager.h"
#include "device.h"
#include "devicelistpanel.h"
#include "devicemenu.h"
#include "pairedvrinlist.h"
#include "userfolders.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

const QString pairedListKey = QStringLiteral("PairedVrinList");

QString pairedList()
{
    return QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .value(pairedListKey)
        .toString();
}

QString iniGroup(const QString &macAddress)
{
    return QString(macAddress).replace(u':', u'.');
}

} // namespace

DeviceTable::DeviceTable(DeviceListPanel *panel, BluetoothManager *link, QWidget *window)
    : QObject(window)
    , panel(panel)
    , link(link)
    , window(window)
    , connectAction(new QAction(
          QIcon(QStringLiteral(":/Resources/connect.png")),
          QCoreApplication::translate("QtrayMonitorWindow", "Connect to this Vrin"), this))
    , deleteAction(
          new QAction(QIcon(QStringLiteral(":/Resources/cross.png")),
                      QCoreApplication::translate("QtrayMonitorWindow", "Delete this Vrin"), this))
{
    connect(connectAction, &QAction::triggered, this, &DeviceTable::connectRequested);
    connect(deleteAction, &QAction::triggered, this, &DeviceTable::forgetRequested);
}

void DeviceTable::showLoggers(const QList<Device *> &loggers)
{
    QSettings settings(UserFolders::monitorConfigPath(), QSettings::IniFormat);
    QList<DeviceRow> rows;
    for (const Device *device : loggers) {
        const QString group = device->getMacAddressForIniFiles();
        // Every listed logger has the key afterwards, true unless the user
        // took it out of automatic connection.
        const QString attemptKey = group + QStringLiteral("/ConnectionAttempt");
        const bool attempt = settings.value(attemptKey, true).toBool();
        settings.setValue(attemptKey, attempt);
        rows.append({device->getMacAddress(), device->geNameAndAddress(),
                     settings.value(group + QStringLiteral("/CustomVrinName")).toString(),
                     attempt});
    }
    // The rebuild itself stores no name and no tick.
    panel->showDevices(rows);
    for (Device *device : loggers)
        device->setCheckBox(panel->checkBox(device->getMacAddress()));
}

void DeviceTable::openMenu(const QPoint &point)
{
    const int row = panel->rowAt(point);
    if (row < 0)
        return;
    const QString mac = panel->macAddressAt(row);
    const Device *linked = link->getVrinconnected();
    const DeviceMenu rules = deviceMenu(mac, linked ? linked->getMacAddress() : QString(),
                                        pairedList());
    QMenu menu(window);
    if (rules.connect)
        menu.addAction(connectAction);
    if (rules.forget)
        menu.addAction(deleteAction);
    menu.exec(panel->globalPosition(point));
}

Device *DeviceTable::currentDevice() const
{
    const int row = panel->currentRow();
    const QString mac = row < 0 ? QString() : panel->macAddressAt(row);
    if (mac.isEmpty())
        return nullptr;
    const QList<Device *> paired = link->getVrinApairesList();
    const auto found = std::find_if(paired.cbegin(), paired.cend(),
                                    [&](const Device *d) { return d->hasMacAddress(mac); });
    return found == paired.cend() ? nullptr : *found;
}

void DeviceTable::connectCurrent()
{
    const QPointer<Device> device = currentDevice();
    if (!device)
        return;
    // Ticking stores the logger's tick before the link looks for it.
    if (QCheckBox *box = device->getCheckBox(); box && !box->isChecked())
        box->setChecked(true);
    if (device && !link->forceVrinConnexion(device)) {
        if (QCheckBox *box = device ? device->getCheckBox() : nullptr)
            box->setChecked(false);
    }
}

bool DeviceTable::forgetCurrent()
{
    const Device *device = currentDevice();
    if (!device)
        return false;
    // Forgotten by its address: the entries stored under an earlier name
    // go too, so the next scan no longer lists it.
    QSettings settings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat);
    settings.setValue(pairedListKey,
                      PairedVrinList::withoutLogger(settings.value(pairedListKey).toString(),
                                                    device->getMacAddress()));
    settings.sync();
    return true;
}

void DeviceTable::storeTick(const QCheckBox *box, bool ticked)
{
    if (!box)
        return;
    QString mac;
    for (int row = 0; row < panel->rowCount() && mac.isEmpty(); ++row) {
        const QString rowMac = panel->macAddressAt(row);
        if (panel->checkBox(rowMac) == box)
            mac = rowMac;
    }
    if (mac.isEmpty())
        return;
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(iniGroup(mac) + QStringLiteral("/ConnectionAttempt"), ticked);
    // The logger linked or chosen now is dropped, ticked or not: the link
    // tries again by the new ticks.
    const Device *linked = link->getVrinconnected();
    const Device *chosen = link->getVrinelected();
    if ((linked && linked->hasMacAddress(mac)) || (chosen && chosen->hasMacAddress(mac)))
        link->setVrinSelected(nullptr);
}

void DeviceTable::storeName(const QTableWidgetItem *item)
{
    if (!item || item->column() != DeviceListPanel::NameColumn)
        return;
    // The row's address is the logger's own, never read from the texts the
    // user can edit or the logger names itself.
    const QString mac = panel->macAddressAt(item->row());
    if (mac.isEmpty())
        return;
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(iniGroup(mac) + QStringLiteral("/CustomVrinName"), item->text());
}

QString DeviceTable::linkedName() const
{
    // No logger may be linked when a state with its name is asked for.
    const Device *linked = link ? link->getVrinconnected() : nullptr;
    if (!linked)
        return QString();
    const QString name = panel->customName(linked->getMacAddress());
    return name.isEmpty() ? linked->getMacAddress() : name;
}
