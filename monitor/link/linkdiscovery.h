#pragma once

#include <QBluetoothAddress>
#include <QList>

class LinkTransport;
class QBluetoothServiceInfo;
class QObject;
class ServiceSearch;

// What the link manager needs of the platform's Bluetooth: the local adapter,
// a service discovery on one device and a byte stream to a discovered
// service. The product uses the system's Bluetooth stack; the tests script
// devices and services and connect the stream to a simulated logger.
class LinkDiscovery
{
public:
    virtual ~LinkDiscovery() = default;

    // Whether this computer has a Bluetooth adapter the link can use.
    virtual bool hasAdapter() const = 0;
    // Makes the local adapter discoverable, where there is one and the
    // platform allows it.
    virtual void makeDiscoverable() = 0;
    // The devices the system reports as connected to this computer.
    virtual QList<QBluetoothAddress> connectedDevices() const = 0;
    // A discovery of the services of the device at this address, not started.
    virtual ServiceSearch *createServiceSearch(const QBluetoothAddress &device, QObject *parent)
        = 0;
    // A fresh, unopened stream for this service.
    virtual LinkTransport *createTransport(const QBluetoothServiceInfo &service) = 0;
};
