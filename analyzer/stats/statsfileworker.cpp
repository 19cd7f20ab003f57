#include "statsfileworker.h"

#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "statsfilepipeline.h"
#include "statslog.h"

#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Files prepared ahead of the one committed, per helper: enough to keep the
// helpers busy while a rewrite waits for the disk. Each holds a session
// without its recording.
constexpr int aheadPerHelper = 2;

} // namespace

StatsFileWorker::StatsFileWorker(SessionLibrary *library, const QString &acquisitionFolder,
                                 const QString &settingsPath)
    : m_library(library)
    , m_acquisitionFolder(acquisitionFolder)
    , m_road(*library, settingsPath)
{
}

// Destroying a running thread would end the process, possibly in the middle
// of a rewrite: stop at the next check and wait.
StatsFileWorker::~StatsFileWorker()
{
    requestInterruption();
    wait();
}

bool StatsFileWorker::retreiveSessionByItsName(const QString &path) const
{
    return m_library->contains(path);
}

std::unique_ptr<Session> StatsFileWorker::decodeVrinFile(const QString &path) const
{
    return SessionFileReader::read(path);
}

QList<MapPtr> StatsFileWorker::autoDetectMap(Session *session)
{
    const QList<MapPtr> candidates = MapChooser(MapChooser::Variant::StatisticsWorker)
                                         .detectCandidates(session, m_library->maps());
    affectMapToSession(session, candidates);
    return candidates;
}

void StatsFileWorker::affectMapToSession(Session *session, const QList<MapPtr> &maps) const
{
    MapChooser(MapChooser::Variant::StatisticsWorker).assignMap(session, maps);
}

void StatsFileWorker::onMapChanged2(Session &session, bool noCandidate) const
{
    if (noCandidate)
        qCDebug(lcStats)
            << "(WORKER) No map near detected or no map selected or no valid aquisition "
               "point. "
            << session.getFileSessionName();
    m_road.rememberChoice(session, LoadRoad::AutomaticDetection);
}

void StatsFileWorker::setStepHook(StepHook hook)
{
    m_stepHook = std::move(hook);
}

QMap<SessionFileSave::Outcome, int> StatsFileWorker::notUpdated() const
{
    return untouched().counts();
}

UntouchedSessionFiles StatsFileWorker::untouched() const
{
    const std::lock_guard lock(m_countMutex);
    return m_untouched;
}

FileLockWait StatsFileWorker::fileLockWait() const
{
    return FileLockWait(fileLockBound, [this] { return isInterruptionRequested(); });
}

void StatsFileWorker::noteNotRead(const QString &path, SessionFileSave::Outcome outcome)
{
    const std::lock_guard lock(m_countMutex);
    m_untouched.notRead[outcome].append(path);
}

void StatsFileWorker::noteNotUpdated(const QString &path, SessionFileSave::Outcome outcome)
{
    const std::lock_guard lock(m_countMutex);
    m_untouched.notUpdated[outcome].append(path);
}

void StatsFileWorker::reportNotUpdated() const
{
    const QMap<SessionFileSave::Outcome, int> counts = notUpdated();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        qCWarning(lcStats).noquote()
            << "(WORKER)" << it.value() << "session(s) could not be updated:"
            << SessionFileSave{it.key(), {}, {}, false}.reasonForLog();
}

void StatsFileWorker::run()
{
    setPriority(QThread::HighPriority);
    const FileLockWait::Scope waits(fileLockWait());
    const QStringList work = workList();
    qCDebug(lcStats) << "[PWX] THREAD !> STEP 1";
    {
        const int helpers = StatsFilePipeline::helperCount();
        StatsFilePipeline pipeline(
            work, [this](const QString &path) { return prepare(path); }, helpers,
            helpers * aheadPerHelper);
        for (qsizetype k = 0; k < work.size(); ++k) {
            if (m_stepHook)
                m_stepHook(k);
            if (isInterruptionRequested() || commit(work.at(k), k, pipeline) == Step::Interrupted)
                break;
        }
    }
    qCDebug(lcStats) << "[PWX] THREAD !> STEP 3";
    reportNotUpdated();
    if (isInterruptionRequested())
        emit canceled();
    else
        emit resultReady();
#ifdef __GLIBC__
    // The recordings read by this thread and its helpers are freed; their
    // memory goes back to the system rather than waiting in the allocator.
    // On a pool thread: neither the statistics dialog nor a Cancel waits for it.
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
#endif
}

QStringList StatsFileWorker::workList() const
{
    QStringList work;
    const QStringList files = SessionTreeMarks::sessionFiles(
        m_acquisitionFolder, [this] { return isInterruptionRequested(); });
    for (const QString &path : files) {
        if (!retreiveSessionByItsName(path))
            work.append(path);
    }
    return work;
}

void StatsFileWorker::report(int percent)
{
    qCDebug(lcStats) << "Progression : " << percent;
    emit progress(percent);
}

PreparedSession StatsFileWorker::prepare(const QString &path)
{
    using Outcome = PreparedSession::Outcome;
    // Picked while the worker was committing the file at which it stops.
    if (isInterruptionRequested())
        return {Outcome::Interrupted, nullptr, false, std::nullopt};
    if (retreiveSessionByItsName(path))
        return {Outcome::Loaded, nullptr, false, std::nullopt};
    const FileLockWait::Scope waits(fileLockWait());
    std::optional<SessionFileReader::Summary> summary = SessionFileReader::readSummary(path);
    if (!summary || summary->pointCount == 0) {
        PreparedSession unreadable;
        // Why a session file stays as it is, unless it is no session: a
        // glance, the file waited for already.
        const FileLockWait::Scope glance(FileLockWait::none());
        switch (SessionFileReader::peek(path).verdict) {
        case SessionFilePeek::Verdict::Busy:
            unreadable.notRead = SessionFileSave::Outcome::Busy;
            break;
        case SessionFilePeek::Verdict::Unfinished:
            unreadable.notRead = SessionFileSave::Outcome::Damaged;
            break;
        default:
            break;
        }
        if (isInterruptionRequested())
            return {Outcome::Interrupted, nullptr, false, std::nullopt};
        return unreadable;
    }
    std::unique_ptr<Session> session;
    Outcome outcome = Outcome::AsRead;
    bool noCandidate = false;
    // A session seen before, with its best lap, is taken as it was read.
    if (summary->session->getFlagNew() || summary->session->getBestLapStr().isEmpty()) {
        session = decodeVrinFile(path);
        if (!session || !session->isValid())
            return {};
        if (isInterruptionRequested())
            return {Outcome::Interrupted, nullptr, false, std::nullopt};
        session->applyKalmanFilter();
        if (isInterruptionRequested())
            return {Outcome::Interrupted, nullptr, false, std::nullopt};
        noCandidate = autoDetectMap(session.get()).isEmpty();
        // The statistics show the information only; a library of hundreds
        // of recordings would not fit in memory. Showing the session reads
        // it again.
        session->releaseRecording();
        outcome = Outcome::Prepared;
    } else {
        session = std::move(summary->session);
    }
    session->moveToThread(this);
    return {outcome, std::move(session), noCandidate, std::nullopt};
}

PreparedSession StatsFileWorker::writeBack(const QString &path, PreparedSession prepared)
{
    using Outcome = PreparedSession::Outcome;
    // The new flag is written as it was read: only showing a session clears it.
    SessionFileSave save = prepared.session->encodeSessionToTQ1(Session::WhenFileChanged::Leave);
    if (save.outcome == SessionFileSave::Outcome::Changed
        || save.outcome == SessionFileSave::Outcome::Replaced) {
        PreparedSession again = prepare(path);
        if (again.outcome != Outcome::Prepared)
            return again;
        onMapChanged2(*again.session, again.noCandidate);
        save = again.session->encodeSessionToTQ1(Session::WhenFileChanged::Leave);
        prepared = std::move(again);
    }
    // Cut short by an interruption: dropped, as a session being prepared is.
    if (!save && isInterruptionRequested())
        return {Outcome::Interrupted, nullptr, false, std::nullopt};
    if (!save)
        noteNotUpdated(path, save.outcome);
    return prepared;
}

StatsFileWorker::Step StatsFileWorker::commit(const QString &path, qsizetype k,
                                              StatsFilePipeline &pipeline)
{
    using Outcome = PreparedSession::Outcome;
    const int percent = int(double(k) / double(pipeline.size()) * 100.0);
    report(percent);
    // The main window may have loaded it meanwhile.
    const bool loaded = retreiveSessionByItsName(path);
    qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 1";
    if (!loaded) {
        std::optional<PreparedSession> prepared = pipeline.take(
            k, [this] { return isInterruptionRequested(); });
        // Prepared while the library held the file, which it no longer does.
        if (prepared && prepared->outcome == Outcome::Loaded)
            prepared = prepare(path);
        if (!prepared || prepared->outcome == Outcome::Interrupted || isInterruptionRequested())
            return Step::Interrupted;
        qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 2";
        if (prepared->outcome == Outcome::Prepared) {
            qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 3 1";
            if (isInterruptionRequested())
                return Step::Interrupted;
            qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 3 2";
            if (isInterruptionRequested())
                return Step::Interrupted;
            onMapChanged2(*prepared->session, prepared->noCandidate);
            if (isInterruptionRequested())
                return Step::Interrupted;
            qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 3 2";
            *prepared = writeBack(path, std::move(*prepared));
        }
        if (prepared->outcome == Outcome::Unreadable) {
            qCDebug(lcStats)
                << "(OrvikAnalyzer::loadAcquisitionsFolder) Error in decoding Vrin File : " << path;
            if (prepared->notRead)
                noteNotRead(path, *prepared->notRead);
        } else if (prepared->outcome == Outcome::AsRead || prepared->outcome == Outcome::Prepared) {
            qCDebug(lcStats) << "[PWX] THREAD !> STEP 2 : 4";
            m_library->add(std::move(prepared->session));
        }
    }
    report(percent);
    return Step::Next;
}
