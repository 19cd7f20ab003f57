/*
 * Answers from the default local Bluetooth adapter, looked up anew by each query so that one added
 * or removed meanwhile is noticed, and makes the objects that search and connect.
 */
#include "systemlinkdiscovery.h"

#include "agentservicesearch.h"
#include "rfcommtransport.h"

#include <QBluetoothLocalDevice>
#include <QDebug>

bool SystemLinkDiscovery::hasAdapter() const
{
    return QBluetoothLocalDevice().isValid();
}

void SystemLinkDiscovery::makeDiscoverable()
{
    QBluetoothLocalDevice adapter;
    if (!adapter.isValid()) {
        qWarning().noquote() << QStringLiteral(
            "(SystemLinkDiscovery::makeDiscoverable) No Bluetooth adapter on this computer");
        return;
    }
    adapter.setHostMode(QBluetoothLocalDevice::HostDiscoverable);
}

QList<QBluetoothAddress> SystemLinkDiscovery::connectedDevices() const
{
    const QBluetoothLocalDevice adapter;
    return adapter.isValid() ? adapter.connectedDevices() : QList<QBluetoothAddress>();
}

ServiceSearch *SystemLinkDiscovery::createServiceSearch(const QBluetoothAddress &device,
                                                        QObject *parent)
{
    // Owned by the given parent, which deletes it unless it is deleted earlier.
    return new AgentServiceSearch(device, parent);
}

LinkTransport *SystemLinkDiscovery::createTransport(const QBluetoothServiceInfo &)
{
    // Made without a parent, so the caller must see to its deletion. The service is not needed
    // yet: open() receives it.
    return new RfcommTransport;
}
