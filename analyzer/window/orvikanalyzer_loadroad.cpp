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
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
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
    if (!session || !session->isValid()) {
        session = m_road->adopt(peek.canShow() ? decodeVrinFile(path) : nullptr, path);
        if (!session) {
            if (peek.canShow())
                peek.verdict = SessionFilePeek::Verdict::CannotRead;
            showNoSession(path, peek);
            return;
        }
    }
    // A loaded session is shown whatever became of its file since.
    m_notice->showPeek(path, peek);

    const bool hadNoMap = LoadRoad::prepare(*session);
    const LoadRoad::MapPlan plan = m_road->planMap(*session, m_library->maps());
    onMapChanged2(plan.maps, nullptr, true, plan.mode);

    m_sessionInfos->setSession(session);
    const bool wasNew = session->getFlagNew();
    // A file cut short cannot be written: its notice says so already.
    if (const std::optional<SessionFileSave> save = m_road->finish(*session, hadNoMap);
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
    affectMapToSession(session, maps);
    m_road->rememberChoice(*session, mode);
    if (!display)
        return;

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

void OrvikAnalyzer::affectMapToSession(Session *session, const QList<MapPtr> &maps)
{
    MapChooser().assignMap(session, maps);
}

void OrvikAnalyzer::iterateSessions(const QModelIndex &index, const QAbstractItemModel *model)
{
    m_oneTimePass->iterateSessions(index, model);
}

void OrvikAnalyzer::parse1400Cancel()
{
    m_oneTimePass->parse1400Cancel();
}
