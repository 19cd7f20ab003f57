/*
 * Queues the whole report in start(), so nothing is emitted before control returns to the event
 * loop; a stop() by then silences it.
 */
#include "scriptedservicesearch.h"

ScriptedServiceSearch::ScriptedServiceSearch(
    const QList<QBluetoothServiceInfo> &services,
    std::optional<QBluetoothServiceDiscoveryAgent::Error> error, QObject *parent)
    : ServiceSearch(parent)
    , m_services(services)
    , m_error(error)
{
}

void ScriptedServiceSearch::start()
{
    m_running = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // An error does not end the search: services and finished() still follow unless a
            // receiver stops it.
            if (m_error && m_running)
                emit errorOccurred(*m_error);
            // A receiver may stop the search at any report.
            for (const QBluetoothServiceInfo &service : std::as_const(m_services)) {
                if (!m_running)
                    return;
                emit serviceDiscovered(service);
            }
            if (m_running) {
                // Cleared before the signal, so a receiver can call start() again from finished().
                m_running = false;
                emit finished();
            }
        },
        Qt::QueuedConnection);
}

void ScriptedServiceSearch::stop()
{
    m_running = false;
}
