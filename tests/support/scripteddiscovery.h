#pragma once

#include "linkdiscovery.h"

#include <QBluetoothServiceDiscoveryAgent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class SimulatedLogger;

// The platform's Bluetooth as a test scripts it: the devices the system
// reports as connected, the services each device address advertises, and
// the simulated logger a stream to that address reaches. A stream to an
// address with no logger fails to open as an unreachable device does.
class ScriptedDiscovery : public LinkDiscovery
{
public:
    struct Service
    {
        QString name;
        QString description;
        QString provider;
    };

    // The address offers these services, and its streams reach the logger.
    // The logger's own peer address may differ from the address it is
    // reached at, as with a wrongly paired device.
    void addLogger(const QBluetoothAddress &address, SimulatedLogger *logger,
                   const QList<Service> &services = {{QStringLiteral("Vrin"), {}, {}}});
    // The searches on this address report the error first.
    void failSearch(const QBluetoothAddress &address, QBluetoothServiceDiscoveryAgent::Error error);
    void setConnectedDevices(const QList<QBluetoothAddress> &devices) { m_connected = devices; }
    // A computer without a Bluetooth adapter; one is present by default.
    void setAdapterPresent(bool present) { m_adapterPresent = present; }

    // Every search started, by address, in order.
    QList<QBluetoothAddress> searches() const { return m_searches; }
    int discoverableRequests() const { return m_discoverableRequests; }

    bool hasAdapter() const override { return m_adapterPresent; }
    void makeDiscoverable() override;
    QList<QBluetoothAddress> connectedDevices() const override;
    ServiceSearch *createServiceSearch(const QBluetoothAddress &device, QObject *parent) override;
    LinkTransport *createTransport(const QBluetoothServiceInfo &service) override;

private:
    struct Target
    {
        QPointer<SimulatedLogger> logger;
        QList<QBluetoothServiceInfo> services;
        std::optional<QBluetoothServiceDiscoveryAgent::Error> error;
    };

    QHash<QString, Target> m_targets; // by address text
    QList<QBluetoothAddress> m_connected;
    QList<QBluetoothAddress> m_searches;
    int m_discoverableRequests = 0;
    bool m_adapterPresent = true;
};
