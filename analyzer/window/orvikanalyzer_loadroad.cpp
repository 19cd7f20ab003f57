#include "orvikanalyzer.h"

#include "analyzersettings.h"
#include "customfilesystemmodeldelegate.h"
#include "downloadinprogress.h"
#include "lapspanel.h"
#include "mapchooser.h"
#include "mappagepanel.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFileSystemModel>

void OrvikAnalyzer::onSessionDisplayedChange()
{
    const QString path = m_treePanel->currentFilePath();
    if (path.isEmpty())
        return;
    Session *session = retreiveSessionByItsName(path);
    if (!session || !session->isValid()) {
        session = m_road->adopt(decodeVrinFile(path), path);
        if (!session)
            return;
    }

    const bool hadNoMap = LoadRoad::prepare(*session);
    const LoadRoad::MapPlan plan = m_road->planMap(*session, m_library->maps());
    onMapChanged2(plan.maps, nullptr, true, plan.mode);

    m_sessionInfos->setSession(session);
    m_road->finish(*session, hadNoMap);
    m_treePanel->marks()->insertOpenFiles(path, false);
    m_library->announceSessionDisplayed(session);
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
        qDebug().noquote() << "(OrvikAnalyzer::onMapChanged) No map near detected or no map "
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

// Runs the load road over every session file once, so that each file gets
// the information trailer (the "v1400" pass), behind a progress dialog.
void OrvikAnalyzer::runOneTimePass()
{
    qDebug().noquote() << "(OrvikAnalyzer::loadAcquisitionsFolder) Parse all session files to add "
                          "the session information";
    m_passVisited = 0;
    m_passTotal = int(SessionTreeMarks::sessionFiles(m_acquisitionFolder).size());

    DownloadInProgress *dialog = m_progress.open(
        tr("Adding additionnal infos to sessions - for version 1.4.0.0 "),
        QString::number(m_passTotal)
            + tr(" sessions to parse \nIn order to have access to all your statistics with this "
                 "new version of Analyzer, let this analysis finish "));
    connect(dialog, &DownloadInProgress::cancelUpdate, this, &OrvikAnalyzer::parse1400Cancel);
    dialog->show();

    const QFileSystemModel *model = m_treePanel->fileModel();
    iterateSessions(model->index(model->rootPath()), model);

    m_progress.destroy();
    AnalyzerSettings(m_configAnalyzerPath).setOneTimePassDone();
}

void OrvikAnalyzer::iterateSessions(const QModelIndex &index, const QAbstractItemModel *model)
{
    const auto *files = qobject_cast<const QFileSystemModel *>(model);
    const QString path = files ? files->filePath(index) : QString();
    qDebug().noquote() << "Iterate on sessions : " + path;
    if (!index.isValid() || m_passVisited > m_passTotal)
        return;
    if (QFileInfo(path).isFile()) {
        m_treePanel->clearCurrent();
        m_treePanel->selectPath(path);
    }

    double percent = 0.0;
    if (m_passTotal > 0)
        percent = double(m_passVisited) / m_passTotal * 100.0;
    ++m_passVisited;
    QCoreApplication::processEvents();
    if (DownloadInProgress *dialog = m_progress.dialog())
        dialog->updateProgress(int(percent));

    if (model->hasChildren(index)) {
        const QStringList children = SessionTreeMarks::sessionFiles(path);
        for (const QString &child : children)
            iterateSessions(files->index(child), model);
    }
}

// The file being handled and the next one are still shown; the rest is
// left for later (when displayed or loaded by the statistics).
void OrvikAnalyzer::parse1400Cancel()
{
    m_passVisited = m_passTotal;
    m_progress.close();
}
