/*
 * Pairs one pending request with a single-shot timer: expect() sets both, clear() drops both, and
 * a timeout passes through clear() before it is signalled.
 */
#include "filerequesttracker.h"

FileRequestTracker::FileRequestTracker(QObject *parent)
    : QObject(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &FileRequestTracker::onTimeout);
}

bool FileRequestTracker::expect(Flow flow, std::uint8_t command)
{
    if (m_pending && m_pending->flow != flow)
        return false;
    m_pending = Pending{flow, command};
    m_watchdog.start(m_timeout);
    return true;
}

void FileRequestTracker::clear()
{
    m_pending.reset();
    m_watchdog.stop();
}

void FileRequestTracker::onTimeout()
{
    if (!m_pending)
        return;
    const Pending lost = *m_pending;
    // Cleared before the signal, so a directly connected slot finds the tracker idle and may call
    // expect() for another flow.
    clear();
    emit timedOut(lost.flow, lost.command);
}
