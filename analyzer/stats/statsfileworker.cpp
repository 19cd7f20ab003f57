#include "statsfileworker.h"

#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"

#include <QDebug>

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

void StatsFileWorker::autoDetectMap(Session *session) const
{
    onMapChanged2(MapChooser(MapChooser::Variant::StatisticsWorker)
                      .detectCandidates(session, m_library->maps()),
                  session, LoadRoad::AutomaticDetection);
}

void StatsFileWorker::onMapChanged2(const QList<MapPtr> &maps, Session *session, int mode) const
{
    if (maps.isEmpty())
        qDebug() << "(WORKER) No map near detected or no map selected or no valid aquisition "
                    "point. "
                 << session->getFileSessionName();
    affectMapToSession(session, maps);
    m_road.rememberChoice(*session, mode);
}

void StatsFileWorker::affectMapToSession(Session *session, const QList<MapPtr> &maps) const
{
    MapChooser(MapChooser::Variant::StatisticsWorker).assignMap(session, maps);
}

void StatsFileWorker::run()
{
    setPriority(QThread::HighPriority);
    const QStringList work = workList();
    qDebug() << "[PWX] THREAD !> STEP 1";
    const qsizetype n = work.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (isInterruptionRequested())
            break;
        const int percent = int(double(k) / double(n) * 100.0);
        report(percent);
        const QString &path = work.at(k);
        // The main window may have loaded it meanwhile.
        const bool loaded = retreiveSessionByItsName(path);
        qDebug() << "[PWX] THREAD !> STEP 2 : 1";
        if (!loaded && load(path) == Step::Interrupted)
            break;
        report(percent);
    }
    qDebug() << "[PWX] THREAD !> STEP 3";
    if (isInterruptionRequested())
        emit canceled();
    else
        emit resultReady();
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
    qDebug() << "Progression : " << percent;
    emit progress(percent);
}

StatsFileWorker::Step StatsFileWorker::load(const QString &path)
{
    std::unique_ptr<Session> session = decodeVrinFile(path);
    if (isInterruptionRequested())
        return Step::Interrupted;
    qDebug() << "[PWX] THREAD !> STEP 2 : 2";
    if (!session || !session->isValid()) {
        qDebug() << "(OrvikAnalyzer::loadAcquisitionsFolder) Error in decoding Vrin File : "
                 << path;
        return Step::Next;
    }
    // A session seen before, with its best lap, is taken as it was read.
    if ((session->getFlagNew() || session->getBestLapStr().isEmpty())
        && prepare(*session) == Step::Interrupted)
        return Step::Interrupted;
    qDebug() << "[PWX] THREAD !> STEP 2 : 4";
    // The statistics show the information only; a library of hundreds of
    // recordings would not fit in memory. Showing the session reads it again.
    session->releaseRecording();
    m_library->add(std::move(session));
    return Step::Next;
}

StatsFileWorker::Step StatsFileWorker::prepare(Session &session)
{
    qDebug() << "[PWX] THREAD !> STEP 2 : 3 1";
    session.applyKalmanFilter();
    if (isInterruptionRequested())
        return Step::Interrupted;
    qDebug() << "[PWX] THREAD !> STEP 2 : 3 2";
    if (isInterruptionRequested())
        return Step::Interrupted;
    autoDetectMap(&session);
    if (isInterruptionRequested())
        return Step::Interrupted;
    qDebug() << "[PWX] THREAD !> STEP 2 : 3 2";
    // The new flag is written as it was read: only showing a session clears it.
    session.encodeSessionToTQ1();
    return Step::Next;
}
