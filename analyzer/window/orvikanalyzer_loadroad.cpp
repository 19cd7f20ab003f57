#include "orvikanalyzer.h"

#include "customfilesystemmodeldelegate.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "mapchooser.h"
#include "mappagepanel.h"
#include "onetimepass.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessioninfopanel.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessionsstats.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
#include "statisticsrun.h"
#include "windowlog.h"

#include <QFileInfo>

void OrvikAnalyzer::onSessionDisplayedChange()
{
    const QString path = m_treePanel->currentFilePath();
    // A folder selected changes nothing.
    if (path.isEmpty() || QFileInfo(path).isDir())
        return;
    // Whether the file can be shown at all, and whether it is cut short,
    // from its layout: a few bytes, read at every display.
    SessionFilePeek peek = SessionFileReader::peek(path);
    Session *session = retreiveSessionByItsName(path);
    // A save found another file under the session's name: that file is
    // read again, and the session follows it.
    const std::optional<LoadRoad::ReadAgain> readAgain = session
                                                             ? m_road->readReplacedFile(*session)
                                                             : std::nullopt;
    if (readAgain && !readAgain->sameRecording)
        session = nullptr;
    if (!session || !session->isValid()) {
        session = m_road->adopt(peek.canShow() ? decodeVrinFile(path) : nullptr, path);
        if (!session) {
            if (peek.canShow())
                peek.verdict = SessionFilePeek::Verdict::CannotRead;
            showNoSession(path, peek);
            return;
        }
    }
    // A loaded session is shown whatever became of its file since; the
    // notice says when it is cut short, or on a drive that cannot lock
    // files, or that the changes made to it went with the file it replaced.
    if (readAgain && readAgain->changesLost)
        m_notice->showNotMerged(path);
    else
        m_notice->showPeek(path, peek);
    if (readAgain && readAgain->sameRecording)
        showChangesTaken(session, readAgain->taken);

    const bool hadNoMap = LoadRoad::prepare(*session);
    const LoadRoad::MapPlan plan = m_road->planMap(*session, m_library->maps());
    onMapChanged2(plan.maps, nullptr, true, plan.mode);

    m_sessionInfos->setSession(session);
    const bool wasNew = session->getFlagNew();
    // A file cut short cannot be written: its notice says so already.
    if (const std::optional<SessionFileSave> save = m_road->finish(
            *session, hadNoMap, readAgain && readAgain->sameRecording);
        save && !*save && !peek.isCutShort()) {
        QList<SessionNotice::Unsaved> unsaved;
        if (hadNoMap)
            unsaved.append({SessionNotice::Unsaved::Kind::TrackFound});
        if (wasNew)
            unsaved.append({SessionNotice::Unsaved::Kind::SeenMark});
        m_notice->showSaveFailure(session, *save, unsaved);
    }
    m_treePanel->marks()->insertOpenFiles(path, false);
    m_library->announceSessionDisplayed(session);
}

// The file selected cannot be shown: the views let go of the session shown
// before, and the window says why.
void OrvikAnalyzer::showNoSession(const QString &path, const SessionFilePeek &peek)
{
    qCWarning(lcWindow).noquote() << "(OrvikAnalyzer::onSessionDisplayedChange)" << path
                                  << "cannot be shown:" << peek.reasonForLog();
    m_sessionInfos->setSession(nullptr);
    m_infoPanel->clear();
    m_library->clearCurrentSession();
    m_lapsTable->showSession(nullptr);
    m_lapsPanel->hideFigures();
    clearChart();
    showOfHideTexts();
    m_mapPagePanel->showNoSession();
    m_notice->showPeek(path, peek);
}

Session *OrvikAnalyzer::retreiveSessionByItsName(const QString &path)
{
    return m_library->retrieve(path);
}

void OrvikAnalyzer::onMapChanged2(const QList<MapPtr> &maps, Session *session, bool display,
                                  int mode)
{
    if (!session)
        session = m_library->currentSession();
    if (!session)
        return;
    if (maps.isEmpty())
        qCDebug(lcWindow).noquote()
            << "(OrvikAnalyzer::onMapChanged) No map near detected or no map "
               "selected or no valid aquisition point.";
    const int marksGone = affectMapToSession(session, maps);
    m_road->rememberChoice(*session, mode);
    if (!display)
        return;
    if (marksGone > 0)
        m_notice->showLapMarksDropped(session->getFileSessionPath(), marksGone);

    m_library->announceMapApplied(session);
    if (session->getMapInfos()) {
        m_lapsPanel->showFigures(*session);
        m_mapPagePanel->showMapOf(*session);
        // The best lap becomes the reference lap; the laps table selects its row.
        m_library->setReferenceLap(session->getLapList().value(session->getNumBestLap()));
    } else {
        m_lapsPanel->hideFigures();
        m_mapPagePanel->showNoMap();
        m_library->setReferenceLap(nullptr);
    }
    m_sessionInfos->setSession(session);
}

std::unique_ptr<Session> OrvikAnalyzer::decodeVrinFile(const QString &path)
{
    return SessionFileReader::read(path);
}

bool OrvikAnalyzer::decodeIsNew(const QString &path)
{
    return SessionFileReader::isNew(path);
}

void OrvikAnalyzer::autoDetectMap(Session *session)
{
    Session *target = session ? session : m_library->currentSession();
    onMapChanged2(MapChooser().detectCandidates(target, m_library->maps()), target,
                  session == nullptr, LoadRoad::AutomaticDetection);
}

int OrvikAnalyzer::affectMapToSession(Session *session, const QList<MapPtr> &maps)
{
    return MapChooser().assignMap(session, maps);
}

// What another program wrote into the displayed session's file, taken in by
// the session, is shown as the session's own: its map with the laps cut
// against it, the laps' colours, the figures and the information page.
void OrvikAnalyzer::showChangesTaken(Session *session, const TakenChanges &taken)
{
    if (session != m_library->currentSession())
        return;
    const MapPtr map = taken.mapName.isEmpty()
                           ? nullptr
                           : m_road->mapNamed(*session, m_library->maps(), taken.mapName);
    if (map && map != session->getMapInfos()) {
        // Its laps are marked by the numbers the file holds, as the other
        // program cut them.
        session->dropLaps();
        onMapChanged2({map}, session, true, LoadRoad::Redisplay);
    } else {
        if (session->getMapInfos())
            m_lapsPanel->showFigures(*session);
        m_lapsTable->refresh();
        m_sessionInfos->setSession(session);
    }
    if (SessionsStats *stats = m_statistics->sessionsStats())
        stats->updateSessionsList(m_library->sessions());
    if (!taken.kept.isEmpty())
        m_notice->showKept(session->getFileSessionPath(), taken.kept);
}

void OrvikAnalyzer::iterateSessions(const QModelIndex &index, const QAbstractItemModel *model)
{
    m_oneTimePass->iterateSessions(index, model);
}

void OrvikAnalyzer::parse1400Cancel()
{
    m_oneTimePass->parse1400Cancel();
}
