#pragma once

#include "pairedvrinlist.h"

#include <QList>
#include <QString>

#include <initializer_list>

class Device;
class QObject;

// The records of the known loggers, one per MAC address. A scan lists the
// paired loggers again: a logger already known keeps its record, renamed
// and retyped in place, so that a record handed out before the scan is
// still that logger's. A record whose logger is no longer listed is kept
// while the link uses it, then deleted from the event loop; holders outside
// the link keep records in QPointer<Device>, which then reads null.
class DeviceRegistry
{
public:
    // Records are children of owner, so none outlives it.
    explicit DeviceRegistry(QObject *owner);

    DeviceRegistry(const DeviceRegistry &) = delete;
    DeviceRegistry &operator=(const DeviceRegistry &) = delete;

    // Lists these loggers, in this order; an address listed again (in any
    // case of its digits) keeps its first listing. True when the list
    // changed: a logger added, removed or moved, or one renamed or retyped.
    bool setListed(const QList<PairedVrinList::Entry> &loggers);
    const QList<Device *> &listed() const { return listedDevices; }
    // The record of the logger at this address, listed or not; null when
    // there is none.
    Device *find(const QString &macAddress) const;
    // Deletes, from the event loop, the records no longer listed, except
    // those given (the ones the link still uses).
    void release(std::initializer_list<const Device *> inUse);

    // The listed loggers that take part in automatic connection, in listed
    // order: those whose MAC with dots followed by "/ConnectionAttempt" reads
    // true in the settings file (a missing key reads true).
    QList<Device *> selected(const QString &configMonitorPath) const;
    // Whether a listed logger of this record's address is selected.
    bool isSelected(const Device *device, const QString &configMonitorPath) const;

private:
    QObject *owner;
    // Every record alive: the listed ones and those kept for the link.
    QList<Device *> records;
    QList<Device *> listedDevices;
};
