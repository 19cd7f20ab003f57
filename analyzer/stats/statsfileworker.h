#pragma once

#include "filelockwait.h"
#include "loadroad.h"
#include "map.h"
#include "preparedsession.h"
#include "untouchedsessionfiles.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class Session;
class SessionLibrary;
class StatsFilePipeline;

// Loads, on a thread of its own, every session file below the acquisition
// folder that the session library does not hold yet, so that the statistics
// can show every session. A session that is new or has no best-lap text is
// prepared as the main window would show it (Kalman filter, map choice with
// the worker's rules, file written back); every session with points is then
// handed to the library without its recording (Session::releaseRecording):
// the main window reads the file again when it shows the session. A session
// seen before and with its best lap is read by its layout and trailer only.
// Progress is reported in percent of the files; the run ends with
// resultReady, or canceled once an interruption was requested.
//
// Helper threads (StatsFilePipeline) read, filter and give a map to the next
// files while the worker commits one file at a time, in list order: its log
// lines, progress and interruption checks, the settings key of its map
// choice, the rewrite of its file and its hand-over to the library. So an
// interruption ends the run after at most the file being committed; what the
// helpers prepared beyond it is dropped, its file untouched. Every wait for
// a file is bounded (fileLockBound) and ends when an interruption is asked.
//
// A file is written only if it is still what its copy was prepared from
// (Session::WhenFileChanged::Leave): written meanwhile (the window saved
// notes, another program ran), or its name now naming another file, it is
// prepared again from what it holds, once; otherwise it is left for the next
// run. The files it could not read (a file another program kept busy
// throughout the wait, or a damaged one) and those it could not update are
// kept by why (untouched()), one log line per reason at the end of the run.
//
// The worker and its helpers reach the library only through its locked
// members (lookups, the maps, additions) and never touch a widget. Its
// object lives on the thread that made it, without parent; whoever owns it
// deletes it only once its thread has finished (the destructor asks it to
// stop and waits).
class StatsFileWorker : public QThread
{
    Q_OBJECT

public:
    StatsFileWorker(SessionLibrary *library, const QString &acquisitionFolder,
                    const QString &settingsPath);
    ~StatsFileWorker() override;

    // Whether the library holds a session of exactly this file path.
    bool retreiveSessionByItsName(const QString &path) const;
    std::unique_ptr<Session> decodeVrinFile(const QString &path) const;
    // The worker's map choice: the candidates near the session's first fix
    // among the library's maps, one of them given to the session. Returns
    // the candidates.
    QList<MapPtr> autoDetectMap(Session *session);
    void affectMapToSession(Session *session, const QList<MapPtr> &maps) const;

    // Called on the worker's thread before each file of the run is committed,
    // with its index in the work list; set before the run starts. Tests hold
    // the run there to choose when an interruption comes.
    using StepHook = std::function<void(qsizetype index)>;
    void setStepHook(StepHook hook);

    // How long the worker and its helpers wait for one file that another
    // program or task holds.
    static constexpr std::chrono::milliseconds fileLockBound{5000};

    // The session files the run could not read or could not update, by why,
    // and how many by why; read once the thread has finished.
    UntouchedSessionFiles untouched() const;
    QMap<SessionFileSave::Outcome, int> notUpdated() const;

signals:
    // The share of the files handled, 0 to 99.
    void progress(int value);
    void resultReady();
    void canceled();

protected:
    void run() override;

private:
    enum class Step { Next, Interrupted };

    QStringList workList() const;
    void report(int percent);
    // On a helper thread: the file read and, when it needs it, prepared.
    PreparedSession prepare(const QString &path);
    // On the worker's thread: the file of index k committed.
    Step commit(const QString &path, qsizetype k, StatsFilePipeline &pipeline);
    // The settings key of the map choice, as the mode AutomaticDetection leaves it.
    void onMapChanged2(Session &session, bool noCandidate) const;
    // Writes the prepared session back, only over what it was prepared
    // from; a file changed since is prepared again once. What is left to
    // hand over.
    PreparedSession writeBack(const QString &path, PreparedSession prepared);
    FileLockWait fileLockWait() const;
    void noteNotRead(const QString &path, SessionFileSave::Outcome outcome);
    void noteNotUpdated(const QString &path, SessionFileSave::Outcome outcome);
    void reportNotUpdated() const;

    SessionLibrary *m_library;
    QString m_acquisitionFolder;
    LoadRoad m_road;
    StepHook m_stepHook;
    mutable std::mutex m_countMutex;
    UntouchedSessionFiles m_untouched;
};
