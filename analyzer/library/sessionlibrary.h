#pragma once

#include "lap.h"
#include "map.h"
#include "takenchanges.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class Session;

// The sessions the Analyzer has loaded, apart from any widget: the main
// window, the panels and the statistics worker all go through it, and the
// views keep no session bookkeeping of their own.
//
// Sessions: owned here, in load order, looked up by their file's full path.
// The current session (currentIndex) is the displayed one; the laps table,
// the lap chart, the laps context menu and the exports work on it.
//
// Maps: the track maps of the maps folder, shared and read-only (MapPtr);
// replaced as a whole when the folder changes. A session keeps the map it
// was given whatever happens to the list.
//
// Laps the views selected: the reference lap (shown by the chart and the
// map page), the compared lap, the two laps picked for a later comparison,
// and the two lap copies a comparison works on. They are shared (LapPtr);
// the library forgets those of a session when the session goes, so no view
// keeps showing a lap of a session that is no longer loaded.
//
// Threads: the statistics worker may call find(), contains() and add() from
// its own thread while the GUI thread uses the library; every member takes
// the library's one lock for its whole work, and signals are emitted after
// the lock is released. Everything else is for the GUI thread only. Signals
// carrying a Session pointer are emitted only on the GUI thread, while the
// session is alive.
class SessionLibrary : public QObject
{
    Q_OBJECT

public:
    explicit SessionLibrary(QObject *parent = nullptr);
    ~SessionLibrary() override;

    // A snapshot of the loaded sessions, in load order.
    QList<Session *> sessions() const;
    qsizetype count() const;

    // The first session whose file path is path (case-sensitive); null when
    // none. The current session stays.
    Session *find(const QString &path) const;
    bool contains(const QString &path) const;

    // Takes the session over and appends it, unless a session of the same
    // path is loaded already (the worker and the tree may both have read the
    // file): then the new one is dropped. Returns the library's session for
    // that path. A session made on another thread is moved to the library's
    // thread. The current session stays. Emits sessionListChanged.
    Session *add(std::unique_ptr<Session> session);

    // GUI thread only from here on.

    // find() that also makes the session current (the main window's
    // retreiveSessionByItsName).
    Session *retrieve(const QString &path);
    // Index of the current session in sessions(); 0 while none is loaded,
    // -1 while none is displayed.
    int currentIndex() const;
    // Null while none is loaded or displayed.
    Session *currentSession() const;
    // Makes a loaded session current; emits currentSessionChanged when it
    // is another one.
    void setCurrentSession(Session *session);
    // No session is displayed (the file selected could not be read): none is
    // current until one is made current again, and the reference and
    // compared laps are forgotten, so that nothing works on or shows the
    // session displayed before. Emits currentSessionChanged with null when
    // one was current.
    void clearCurrentSession();

    // Drops the sessions whose file was path, or lay below the folder path
    // (a removed or moved file or folder), each announced first by
    // sessionAboutToBeRemoved. The current session stays the same session
    // (or none) when it is not dropped; when it is, the index designates the
    // session that followed it (the last one when none did). Returns how many.
    int removeBelow(const QString &path);

    // The session lets go of its recording (Session::releaseRecording) and
    // the views of the laps they picked of it; it stays loaded, and showing
    // it reads its file again.
    void releaseRecording(Session *session);

    // A file or folder got another name or place: the sessions of that file,
    // or of the files below that folder, take the new path. Emits
    // sessionPathChanged for each, then sessionListChanged.
    void followRename(const QString &oldPath, const QString &newPath);

    // Drops every session (the maps folder changed): sessionsAboutToBeCleared
    // first, then every selected lap and comparison copy is forgotten, then
    // sessionListChanged.
    void clear();

    // The maps; every call takes the lock, so the worker may read them.
    QList<MapPtr> maps() const;
    void setMaps(const QList<MapPtr> &maps);

    // The load road's steps, announced to the views.
    // A list of maps was applied to the displayed session and its laps were
    // cut again: the laps table shows the new laps, the chart clears when
    // the session has no map, the map page centres on its map.
    void announceMapApplied(Session *session);
    // The session is displayed (the map applied, the information shown).
    void announceSessionDisplayed(Session *session);

    // The laps the views selected; null when none.
    LapPtr referenceLap() const { return m_referenceLap; }
    void setReferenceLap(const LapPtr &lap);
    LapPtr comparedLap() const { return m_comparedLap; }
    void setComparedLap(const LapPtr &lap);
    LapPtr firstPickedLap() const { return m_firstPickedLap; }
    LapPtr secondPickedLap() const { return m_secondPickedLap; }
    void setPickedLaps(const LapPtr &first, const LapPtr &second);
    // The copies a comparison works on (the compared lap shifted in time or
    // position, and its original), owned by the comparison: kept here so
    // that they go with their session.
    LapPtr comparisonWorkCopy() const { return m_comparisonWork; }
    LapPtr comparisonOriginalCopy() const { return m_comparisonOriginal; }
    void setComparisonCopies(const LapPtr &work, const LapPtr &original);

signals:
    // The list gained, lost or renamed sessions: the statistics dialog
    // refreshes. May come from the worker's thread (queued to receivers on
    // the GUI thread).
    void sessionListChanged();
    // The session is about to be destroyed: whatever shows it or its laps
    // lets go now.
    void sessionAboutToBeRemoved(Session *session);
    // Every session is about to be destroyed.
    void sessionsAboutToBeCleared();
    void sessionPathChanged(Session *session);
    void currentSessionChanged(Session *session);
    void mapsChanged();
    void mapApplied(Session *session);
    void sessionDisplayed(Session *session);
    // A save of the session took in what another program or task wrote
    // into its file (Session::changesTaken).
    void sessionChangesTaken(Session *session, const TakenChanges &taken);
    void referenceLapChanged();
    void comparedLapChanged();
    void pickedLapsChanged();
    void comparisonCopiesChanged();

private:
    // Callers hold m_lock.
    qsizetype indexOf(const QString &path) const;
    // Holds the laps and emits changed when any of them is another one.
    void setLaps(std::initializer_list<std::pair<LapPtr *, LapPtr>> laps,
                 void (SessionLibrary::*changed)());
    // Forgets the selected laps and copies of the sessions (of every
    // session when the list is empty), with their signals.
    void forgetLapsOf(const QList<Session *> &sessions);

    static constexpr int noCurrentIndex = -1;

    mutable QMutex m_lock;
    QList<Session *> m_sessions;
    int m_currentIndex = 0;
    QList<MapPtr> m_maps;
    LapPtr m_referenceLap;
    LapPtr m_comparedLap;
    LapPtr m_firstPickedLap;
    LapPtr m_secondPickedLap;
    LapPtr m_comparisonWork;
    LapPtr m_comparisonOriginal;
};
