/*
 * Emits ready() once the gate is started, opened and has no reply left to await. received() and
 * open() both run the same test, so the last reply and the opening may come in either order.
 */
#include "postconnectgate.h"

PostConnectGate::PostConnectGate(QObject *parent)
    : QObject(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &PostConnectGate::onTimeout);
}

void PostConnectGate::start(const QList<std::uint8_t> &commands)
{
    m_awaited = QSet<std::uint8_t>(commands.cbegin(), commands.cend());
    m_active = true;
    m_open = false;
    m_watchdog.start(m_timeout);
}

void PostConnectGate::await(std::uint8_t command)
{
    if (m_active)
        m_awaited.insert(command);
}

void PostConnectGate::received(std::uint8_t command)
{
    if (!m_active || !m_awaited.remove(command))
        return;
    // Stopped even while open() is still to come, so that wait cannot time out.
    if (m_awaited.isEmpty())
        m_watchdog.stop();
    fireWhenDone();
}

void PostConnectGate::open()
{
    m_open = true;
    fireWhenDone();
}

void PostConnectGate::clear()
{
    m_active = false;
    m_open = false;
    m_awaited.clear();
    m_watchdog.stop();
}

void PostConnectGate::fireWhenDone()
{
    if (!m_active || !m_open || !m_awaited.isEmpty())
        return;
    // Cleared before the signal, so that a slot calling start() is not undone afterwards.
    m_active = false;
    emit ready();
}

void PostConnectGate::onTimeout()
{
    if (!m_active || m_awaited.isEmpty())
        return;
    m_active = false;
    emit timedOut();
}
