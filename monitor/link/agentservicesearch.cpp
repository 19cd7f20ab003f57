/*
 * Adapts Qt's service discovery agent to the ServiceSearch interface. The agent's signals are
 * passed straight on as the base class's own, so a caller needs no knowledge of the agent, which
 * is deleted with this object as its child.
 */
#include "agentservicesearch.h"

#include <QBluetoothAddress>

AgentServiceSearch::AgentServiceSearch(const QBluetoothAddress &device, QObject *parent)
    : ServiceSearch(parent)
    , agent(new QBluetoothServiceDiscoveryAgent(this))
{
    agent->setRemoteAddress(device);
    connect(agent, &QBluetoothServiceDiscoveryAgent::serviceDiscovered, this,
            &ServiceSearch::serviceDiscovered);
    connect(agent, &QBluetoothServiceDiscoveryAgent::errorOccurred, this,
            &ServiceSearch::errorOccurred);
    connect(agent, &QBluetoothServiceDiscoveryAgent::finished, this, &ServiceSearch::finished);
}

void AgentServiceSearch::start()
{
    agent->start(QBluetoothServiceDiscoveryAgent::MinimalDiscovery);
}

void AgentServiceSearch::stop()
{
    agent->stop();
}
