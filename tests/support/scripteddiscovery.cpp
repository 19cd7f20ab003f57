/*
 * Keeps one Target per address text, which addLogger() and failSearch() fill in. A search copies
 * the services and error out of it when created, so later scripting does not reach that search. A
 * stream looks its logger up by the address in the service's device.
 */
#include "scripteddiscovery.h"

#include "pipetransport.h"
#include "scriptedservicesearch.h"
#include "simulatedlogger.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothServiceInfo>

void ScriptedDiscovery::addLogger(const QBluetoothAddress &address, SimulatedLogger *logger,
                                  const QList<Service> &services)
{
    Target &target = m_targets[address.toString()];
    target.logger = logger;
    target.services.clear();
    const QBluetoothDeviceInfo device(address, logger ? logger->peerName() : QString(), 0);
    for (const Service &scripted : services) {
        QBluetoothServiceInfo info;
        info.setDevice(device);
        // Unset texts are skipped, so the attribute stays absent instead of present and empty.
        if (!scripted.name.isEmpty())
            info.setServiceName(scripted.name);
        if (!scripted.description.isEmpty())
            info.setServiceDescription(scripted.description);
        if (!scripted.provider.isEmpty())
            info.setServiceProvider(scripted.provider);
        target.services.append(info);
    }
}

void ScriptedDiscovery::failSearch(const QBluetoothAddress &address,
                                   QBluetoothServiceDiscoveryAgent::Error error)
{
    // Creates the entry if needed, so this works before addLogger() or without it; addLogger()
    // leaves the error in place.
    m_targets[address.toString()].error = error;
}

void ScriptedDiscovery::makeDiscoverable()
{
    ++m_discoverableRequests;
}

QList<QBluetoothAddress> ScriptedDiscovery::connectedDevices() const
{
    return m_connected;
}

ServiceSearch *ScriptedDiscovery::createServiceSearch(const QBluetoothAddress &device,
                                                      QObject *parent)
{
    m_searches.append(device);
    const Target target = m_targets.value(device.toString());
    return new ScriptedServiceSearch(target.services, target.error, parent);
}

LinkTransport *ScriptedDiscovery::createTransport(const QBluetoothServiceInfo &service)
{
    // An address never scripted gives a default Target; its logger is null, as is one destroyed
    // since.
    const Target target = m_targets.value(service.device().address().toString());
    return target.logger ? target.logger->createTransport() : new PipeTransport(nullptr);
}
