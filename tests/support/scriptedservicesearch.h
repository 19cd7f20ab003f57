#pragma once

#include "servicesearch.h"

#include <QList>
#include <optional>

// A service search that reports a fixed list of services (or an error)
// through the event loop, as a real discovery does, then finishes.
class ScriptedServiceSearch : public ServiceSearch
{
    Q_OBJECT

public:
    ScriptedServiceSearch(const QList<QBluetoothServiceInfo> &services,
                          std::optional<QBluetoothServiceDiscoveryAgent::Error> error,
                          QObject *parent);

    void start() override;
    void stop() override;

private:
    QList<QBluetoothServiceInfo> m_services;
    std::optional<QBluetoothServiceDiscoveryAgent::Error> m_error;
    bool m_running = false;
};
