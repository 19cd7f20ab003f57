/*
 * Tells the new flag of a session file as soon as the file holds it. follow() looks once and, when
 * the flag is not there, puts the path in the followed set and under the file watcher; a change or
 * a timer tick then leads to lookAgain(), until letGo() ends the wait. Held paths are also
 * followed ones, and the timer stops on the first tick that leaves none held.
 */
#include "newmarkwatch.h"

#include "filelockwait.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"

NewMarkWatch::NewMarkWatch(QObject *parent)
    : QObject(parent)
{
    m_retry.setInterval(heldRetry);
    connect(&m_retry, &QTimer::timeout, this, &NewMarkWatch::retryHeld);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        // A change reported after letGo() is ignored, or the mark could be told twice.
        if (m_followed.contains(path))
            lookAgain(path, false);
    });
}

void NewMarkWatch::follow(const QString &path)
{
    bool isNew = false;
    // Most files appear whole (renamed into place): nothing to watch.
    if (look(path, isNew) == Look::Written) {
        letGo(path);
        emit markRead(path, isNew);
        return;
    }
    m_followed.insert(path);
    // Watched before the next look: a write between the two is seen by one
    // of them.
    m_watcher.addPath(path);
    // The true makes this look emit markRead() whatever it finds, so follow() always gives an
    // answer before it returns.
    lookAgain(path, true);
}

bool NewMarkWatch::isFollowing(const QString &path) const
{
    return m_followed.contains(path);
}

NewMarkWatch::Look NewMarkWatch::look(const QString &path, bool &isNew)
{
    // Must stand before the lock, which is then tried under this setting.
    const FileLockWait::Scope glance(FileLockWait::none());
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        // A writer that lets go of its lock need not change the file, so the watcher may stay
        // silent: these two kinds are left to the timer.
        switch (lock.failure().kind) {
        case FileFailure::Kind::InUse:
        case FileFailure::Kind::Changing:
            return Look::Held;
        case FileFailure::Kind::Unsettled:
            return Look::Unwritten;
        default:
            return Look::Gone;
        }
    }
    const std::optional<SessionFileLayout> layout = SessionFileLayout::scanUpToFlag(lock.file());
    if (!layout || !layout->flagOffset)
        return Look::Unwritten;
    isNew = layout->flagNew;
    return Look::Written;
}

void NewMarkWatch::lookAgain(const QString &path, bool first)
{
    bool isNew = false;
    const Look seen = look(path, isNew);
    switch (seen) {
    case Look::Written:
        letGo(path);
        emit markRead(path, isNew);
        return;
    case Look::Gone:
        letGo(path);
        break;
    case Look::Unwritten:
    case Look::Held:
        // A file replaced under its name is watched anew.
        if (!m_watcher.files().contains(path))
            m_watcher.addPath(path);
        if (seen == Look::Held) {
            m_held.insert(path);
            // Starting a running timer begins its interval anew: a file found held every 150 ms
            // would keep the 200 ms from ever running out.
            if (!m_retry.isActive())
                m_retry.start();
        } else {
            m_held.remove(path);
        }
        break;
    }
    if (first)
        emit markRead(path, false);
}

void NewMarkWatch::letGo(const QString &path)
{
    if (m_followed.remove(path))
        m_watcher.removePath(path);
    m_held.remove(path);
}

void NewMarkWatch::retryHeld()
{
    // A copy, because lookAgain() adds to and removes from m_held during the loop.
    const QSet<QString> held = m_held;
    for (const QString &path : held)
        lookAgain(path, false);
    if (m_held.isEmpty())
        m_retry.stop();
}
