/*
 * Owns the loaded sessions and keeps the current index, the maps and the laps selected by the
 * views. Methods change the list under the lock and emit after releasing it, because a receiver
 * may call back and the mutex is not recursive. The lap members are used without the lock, so they
 * belong to the GUI thread. Dropping sessions has a fixed order: announce, forget their laps, take
 * them off the list, delete them, announce the new list.
 */
#include "sessionlibrary.h"

#include "session.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {

// path itself, or a path below the folder path.
bool isAtOrBelow(const QString &candidate, const QString &path)
{
    // The character after the prefix must be a slash: below "/a/run" lies "/a/run/x", but not
    // "/a/run2".
    return candidate == path
           || (candidate.size() > path.size() && candidate.startsWith(path)
               && candidate.at(path.size()) == QLatin1Char('/'));
}

} // namespace

SessionLibrary::SessionLibrary(QObject *parent)
    : QObject(parent)
{
}

SessionLibrary::~SessionLibrary()
{
    qDeleteAll(m_sessions);
}

QList<Session *> SessionLibrary::sessions() const
{
    const QMutexLocker locker(&m_lock);
    // Only the list is copied: its pointers are good as long as their sessions stay loaded.
    return m_sessions;
}

qsizetype SessionLibrary::count() const
{
    const QMutexLocker locker(&m_lock);
    return m_sessions.size();
}

qsizetype SessionLibrary::indexOf(const QString &path) const
{
    for (qsizetype i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions.at(i)->getFileSessionPath() == path)
            return i;
    }
    return -1;
}

Session *SessionLibrary::find(const QString &path) const
{
    const QMutexLocker locker(&m_lock);
    const qsizetype i = indexOf(path);
    return i < 0 ? nullptr : m_sessions.at(i);
}

bool SessionLibrary::contains(const QString &path) const
{
    return find(path) != nullptr;
}

Session *SessionLibrary::add(std::unique_ptr<Session> session)
{
    if (!session)
        return nullptr;
    // Qt lets an object be pushed to another thread only from the thread it lives in, hence the
    // second test. It is done before the session enters the list, where other threads can find it.
    if (session->thread() != thread() && session->thread() == QThread::currentThread())
        session->moveToThread(thread());
    Session *kept = nullptr;
    {
        const QMutexLocker locker(&m_lock);
        // The search and the append share one lock, so two threads adding the same path cannot
        // both append.
        const qsizetype i = indexOf(session->getFileSessionPath());
        if (i >= 0) {
            // The new session still belongs to the unique_ptr and is deleted on return, so callers
            // must go on with the returned pointer.
            kept = m_sessions.at(i);
        } else {
            kept = session.release();
            m_sessions.append(kept);
            // With this as the context, the lambda runs in the library's thread. The connection
            // ends with either object.
            connect(kept, &Session::changesTaken, this, [this, kept](const TakenChanges &taken) {
                emit sessionChangesTaken(kept, taken);
            });
        }
    }
    // Emitted even when the path was already loaded and the list is unchanged.
    emit sessionListChanged();
    return kept;
}

Session *SessionLibrary::retrieve(const QString &path)
{
    Session *session = nullptr;
    {
        const QMutexLocker locker(&m_lock);
        const qsizetype i = indexOf(path);
        if (i < 0)
            return nullptr;
        session = m_sessions.at(i);
    }
    // Called outside the lock, which setCurrentSession() takes itself: holding it here would
    // deadlock.
    setCurrentSession(session);
    return session;
}

int SessionLibrary::currentIndex() const
{
    const QMutexLocker locker(&m_lock);
    return m_currentIndex;
}

Session *SessionLibrary::currentSession() const
{
    const QMutexLocker locker(&m_lock);
    // value() gives null for -1 and for index 0 of an empty list.
    return m_sessions.value(m_currentIndex, nullptr);
}

void SessionLibrary::setCurrentSession(Session *session)
{
    {
        const QMutexLocker locker(&m_lock);
        const qsizetype i = m_sessions.indexOf(session);
        // Null or a session that is not loaded changes nothing. The index starts at 0, so the
        // first session added is current already, and naming it here emits no signal.
        if (i < 0 || i == m_currentIndex)
            return;
        m_currentIndex = int(i);
    }
    emit currentSessionChanged(session);
}

void SessionLibrary::clearCurrentSession()
{
    bool wasCurrent = false;
    {
        const QMutexLocker locker(&m_lock);
        // Index 0 of an empty list designates no session, so the size is checked too.
        wasCurrent = m_currentIndex >= 0 && m_currentIndex < m_sessions.size();
        m_currentIndex = noCurrentIndex;
    }
    setComparedLap(nullptr);
    setReferenceLap(nullptr);
    if (wasCurrent)
        emit currentSessionChanged(nullptr);
}

int SessionLibrary::removeBelow(const QString &path)
{
    // Each path that starts with "/" would count as lying below an empty one, and its session
    // would be dropped.
    if (path.isEmpty())
        return 0;
    QList<Session *> dropped;
    {
        const QMutexLocker locker(&m_lock);
        for (Session *session : std::as_const(m_sessions)) {
            if (isAtOrBelow(session->getFileSessionPath(), path))
                dropped.append(session);
        }
    }
    // Needed for more than speed: forgetLapsOf() takes an empty list to mean every session.
    if (dropped.isEmpty())
        return 0;
    // Emitted while the sessions are alive and still listed, so receivers can look at them.
    for (Session *session : std::as_const(dropped))
        emit sessionAboutToBeRemoved(session);
    forgetLapsOf(dropped);
    {
        const QMutexLocker locker(&m_lock);
        // Kept because the clamp below would turn -1 into 0 and make a session current though none
        // is displayed.
        const bool noneDisplayed = m_currentIndex == noCurrentIndex;
        for (Session *session : std::as_const(dropped)) {
            const qsizetype i = m_sessions.indexOf(session);
            m_sessions.removeAt(i);
            // Of sessions 0 to 4 with 3 current, drop 1 and 3: removing 1 moves the index to 2,
            // still on session 3; removing that one leaves the index at 2, now on session 4.
            if (i < m_currentIndex)
                --m_currentIndex;
        }
        // A dropped current session at the end leaves the index past the list: index 3 with three
        // sessions left becomes 2. An empty list gives 0.
        if (!noneDisplayed)
            m_currentIndex = int(std::clamp<qsizetype>(
                m_currentIndex, 0, std::max<qsizetype>(m_sessions.size() - 1, 0)));
    }
    qDeleteAll(dropped);
    emit sessionListChanged();
    // qDeleteAll() does not empty the list, so its size still counts the deleted sessions.
    return int(dropped.size());
}

void SessionLibrary::releaseRecording(Session *session)
{
    if (!session)
        return;
    // The laps go first, so that the views have let go of them before the recording is released.
    forgetLapsOf({session});
    session->releaseRecording();
}

void SessionLibrary::followRename(const QString &oldPath, const QString &newPath)
{
    if (oldPath.isEmpty() || oldPath == newPath)
        return;
    QList<Session *> renamed;
    {
        const QMutexLocker locker(&m_lock);
        for (Session *session : std::as_const(m_sessions)) {
            const QString path = session->getFileSessionPath();
            if (!isAtOrBelow(path, oldPath))
                continue;
            // Renaming "/a" to "/b" turns "/a/x" into "/b" plus "/x". For the renamed file itself
            // the remainder is empty.
            session->setFileSessionPath(newPath + path.mid(oldPath.size()));
            renamed.append(session);
        }
    }
    if (renamed.isEmpty())
        return;
    // All paths are changed by now, so a receiver of the first signal finds each session under its
    // new path.
    for (Session *session : std::as_const(renamed))
        emit sessionPathChanged(session);
    emit sessionListChanged();
}

void SessionLibrary::clear()
{
    emit sessionsAboutToBeCleared();
    forgetLapsOf({});
    QList<Session *> dropped;
    {
        const QMutexLocker locker(&m_lock);
        // The swap empties the list under the lock; the sessions are deleted after it is released.
        dropped.swap(m_sessions);
        m_currentIndex = 0;
    }
    qDeleteAll(dropped);
    emit sessionListChanged();
}

QList<MapPtr> SessionLibrary::maps() const
{
    const QMutexLocker locker(&m_lock);
    return m_maps;
}

void SessionLibrary::setMaps(const QList<MapPtr> &maps)
{
    {
        const QMutexLocker locker(&m_lock);
        m_maps = maps;
    }
    emit mapsChanged();
}

void SessionLibrary::announceMapApplied(Session *session)
{
    emit mapApplied(session);
}

void SessionLibrary::announceSessionDisplayed(Session *session)
{
    emit sessionDisplayed(session);
}

void SessionLibrary::setLaps(std::initializer_list<std::pair<LapPtr *, LapPtr>> laps,
                             void (SessionLibrary::*changed)())
{
    // The laps of one call are compared together and stored together before one signal, so a
    // receiver never sees half of a pair changed.
    bool same = true;
    for (const auto &[held, lap] : laps)
        same = same && *held == lap;
    if (same)
        return;
    for (const auto &[held, lap] : laps) {
        *held = lap;
    }
    emit(this->*changed)();
}

void SessionLibrary::setReferenceLap(const LapPtr &lap)
{
    setLaps({{&m_referenceLap, lap}}, &SessionLibrary::referenceLapChanged);
}

void SessionLibrary::setComparedLap(const LapPtr &lap)
{
    setLaps({{&m_comparedLap, lap}}, &SessionLibrary::comparedLapChanged);
}

void SessionLibrary::setPickedLaps(const LapPtr &first, const LapPtr &second)
{
    setLaps({{&m_firstPickedLap, first}, {&m_secondPickedLap, second}},
            &SessionLibrary::pickedLapsChanged);
}

void SessionLibrary::setComparisonCopies(const LapPtr &work, const LapPtr &original)
{
    setLaps({{&m_comparisonWork, work}, {&m_comparisonOriginal, original}},
            &SessionLibrary::comparisonCopiesChanged);
}

void SessionLibrary::forgetLapsOf(const QList<Session *> &sessions)
{
    const auto goes = [&sessions](const LapPtr &lap) {
        return lap && (sessions.isEmpty() || sessions.contains(lap->getParentSession()));
    };
    if (goes(m_referenceLap))
        setReferenceLap(nullptr);
    if (goes(m_comparedLap))
        setComparedLap(nullptr);
    // Each picked lap is judged by its own session: when only the first one goes, the second stays
    // picked.
    if (goes(m_firstPickedLap) || goes(m_secondPickedLap))
        setPickedLaps(goes(m_firstPickedLap) ? nullptr : m_firstPickedLap,
                      goes(m_secondPickedLap) ? nullptr : m_secondPickedLap);
    // The two copies serve one comparison, so both go as soon as either does.
    if (goes(m_comparisonWork) || goes(m_comparisonOriginal))
        setComparisonCopies(nullptr, nullptr);
}
