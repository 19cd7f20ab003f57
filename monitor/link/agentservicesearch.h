#pragma once

#include "servicesearch.h"

class QBluetoothAddress;

// A service search run by the system's discovery agent.
class AgentServiceSearch : public ServiceSearch
{
    Q_OBJECT

public:
    AgentServiceSearch(const QBluetoothAddress &device, QObject *parent = nullptr);

    void start() override;
    void stop() override;

private:
    QBluetoothServiceDiscoveryAgent *agent;
};
