#pragma once

#include "linkdiscovery.h"

// The system's Bluetooth stack: the default local adapter, its service
// discovery agent and RFCOMM sockets. Without an adapter every call fails at
// once: nothing is discoverable, nothing is connected, and the discovery and
// the socket report their errors.
class SystemLinkDiscovery : public LinkDiscovery
{
public:
    bool hasAdapter() const override;
    void makeDiscoverable() override;
    QList<QBluetoothAddress> connectedDevices() const override;
    ServiceSearch *createServiceSearch(const QBluetoothAddress &device, QObject *parent) override;
    LinkTransport *createTransport(const QBluetoothServiceInfo &service) override;
};
