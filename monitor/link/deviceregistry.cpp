/*
 * Merges each scan into a lasting set of records and tells which listed loggers the settings
 * select. setListed() reuses or creates records and replaces the listing, but deletes nothing. A
 * record that drops out stays in records, where find() still sees it, until release() is called
 * without naming it as in use.
 */
#include "deviceregistry.h"

#include "device.h"

#include <QObject>
#include <QSettings>

#include <algorithm>

namespace {

// What a window shows of a listed logger.
struct Shown
{
    const Device *device;
    QString name;
    deviceType type;

    bool operator==(const Shown &) const = default;
};

QList<Shown> shownOf(const QList<Device *> &devices)
{
    QList<Shown> shown;
    shown.reserve(devices.size());
    for (const Device *device : devices)
        shown.append({device, device->getDeviceName(), device->getType()});
    return shown;
}

} // namespace

DeviceRegistry::DeviceRegistry(QObject *owner)
    : owner(owner)
{
}

bool DeviceRegistry::setListed(const QList<PairedVrinList::Entry> &loggers)
{
    // Names and types are copied before the loop because the records change in place: comparing
    // the pointers alone afterwards would miss a rename. The pointer in each Shown makes an added,
    // removed or moved logger count as well.
    const QList<Shown> before = shownOf(listedDevices);
    QList<Device *> listing;
    for (const PairedVrinList::Entry &entry : loggers) {
        const bool listedAlready = std::any_of(
            listing.cbegin(), listing.cend(),
            [&](const Device *d) { return d->hasMacAddress(entry.macAddress); });
        if (listedAlready)
            continue;
        // The search covers unlisted records too, so a logger paired again before release() gets
        // its old record back.
        Device *device = find(entry.macAddress);
        if (device) {
            device->setDeviceName(entry.name);
            device->setType(entry.type);
        } else {
            device = new Device(entry.name, entry.macAddress, entry.type);
            device->setParent(owner);
            records.append(device);
        }
        listing.append(device);
    }
    listedDevices = listing;
    return shownOf(listedDevices) != before;
}

Device *DeviceRegistry::find(const QString &macAddress) const
{
    const auto found = std::find_if(records.cbegin(), records.cend(),
                                    [&](const Device *d) { return d->hasMacAddress(macAddress); });
    return found == records.cend() ? nullptr : *found;
}

void DeviceRegistry::release(std::initializer_list<const Device *> inUse)
{
    records.removeIf([&](Device *device) {
        const bool unused = !listedDevices.contains(device)
                            && std::find(inUse.begin(), inUse.end(), device) == inUse.end();
        // The object lives on until the event loop deletes it, but it leaves records at once, so
        // find() no longer returns it.
        if (unused)
            device->deleteLater();
        return unused;
    });
}

QList<Device *> DeviceRegistry::selected(const QString &configMonitorPath) const
{
    const QSettings settings(configMonitorPath, QSettings::IniFormat);
    QList<Device *> chosen;
    for (Device *device : listedDevices) {
        const QString key = device->getMacAddressForIniFiles()
                            + QStringLiteral("/ConnectionAttempt");
        if (settings.value(key, true).toBool())
            chosen.append(device);
    }
    return chosen;
}

bool DeviceRegistry::isSelected(const Device *device, const QString &configMonitorPath) const
{
    const QList<Device *> chosen = selected(configMonitorPath);
    // The comparison goes by address, so device need not be one of the registry's own records; a
    // null device matches none.
    return std::any_of(chosen.cbegin(), chosen.cend(),
                       [device](const Device *d) { return d->isSameLogger(device); });
}
