#include "orvikanalyzer.h"

#include "downloadinprogress.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "statsfileworker.h"

// The worker runs while the application-modal progress dialog is shown. The
// dialog is never destroyed inside one of its own notifications, and the
// worker only once its thread has finished.
void OrvikAnalyzer::openStats()
{
    if (m_progressDialog || (m_statsWorker && m_statsWorker->isInterruptionRequested()))
        return;
    m_progressDialog = new DownloadInProgress;
    m_progressDialog->setWindowTitle(tr("Loading..."));
    m_progressDialog->setAdditionnelText(tr("Loading statisitics information"));
    if (!m_statsWorker) {
        m_statsWorker = new StatsFileWorker(m_library, m_acquisitionFolder, m_configAnalyzerPath);
        connect(m_statsWorker, &StatsFileWorker::resultReady, this, &OrvikAnalyzer::onStatLoaded);
        connect(m_statsWorker, &StatsFileWorker::canceled, this,
                &OrvikAnalyzer::onWorkingTaskCanceled);
    }
    connect(m_statsWorker, &StatsFileWorker::progress, m_progressDialog,
            &DownloadInProgress::updateProgress);
    connect(m_progressDialog, &DownloadInProgress::cancelUpdate, this,
            &OrvikAnalyzer::onStatCanceled);
    connect(m_progressDialog, &QDialog::finished, this, &OrvikAnalyzer::onDialogFinish);
    if (!m_statsWorker->isRunning())
        m_statsWorker->start(QThread::InheritPriority);
    m_progressDialog->show();
}

void OrvikAnalyzer::onStatLoaded()
{
    // The worker has sent its last signal and only returns now.
    if (m_statsWorker)
        m_statsWorker->wait();
    if (m_progressDialog)
        m_progressDialog->close();
    if (m_sessionsStats) {
        m_sessionsStats->updateSessionsList(m_library->sessions());
        m_sessionsStats->show();
        m_sessionsStats->raise();
        m_sessionsStats->activateWindow();
        m_sessionsStats->updateFilters();
    } else {
        m_sessionsStats = new SessionsStats(m_library->sessions(), this);
        connect(m_sessionsStats, &SessionsStats::goToSession, this, &OrvikAnalyzer::goToSession);
        m_sessionsStats->exec();
    }
    if (m_progressDialog) {
        m_progressDialog->deleteLater();
        m_progressDialog = nullptr;
    }
    disposeStatsWorker();
}

void OrvikAnalyzer::onWorkingTaskCanceled()
{
    if (m_progressDialog) {
        m_progressDialog->close();
        if (m_progressDialog) {
            m_progressDialog->deleteLater();
            m_progressDialog = nullptr;
        }
    }
    disposeStatsWorker();
}

void OrvikAnalyzer::onStatCanceled()
{
    if (m_statsWorker && m_statsWorker->isRunning()) {
        // The worker ends its run and reports canceled.
        m_statsWorker->requestInterruption();
        return;
    }
    if (m_progressDialog)
        m_progressDialog->close();
}

// The dialog closed, by the code above or by the user (Escape): closing it
// cancels the loading. It is being closed: it goes once control is back in
// the event loop.
void OrvikAnalyzer::onDialogFinish(int ret)
{
    Q_UNUSED(ret)
    if (m_statsWorker && m_statsWorker->isRunning())
        m_statsWorker->requestInterruption();
    if (m_progressDialog) {
        m_progressDialog->deleteLater();
        m_progressDialog = nullptr;
    }
}

// The dialog follows the loaded sessions (a file removed or renamed, the maps
// reloaded), except while a loading adds them: its end refreshes it.
void OrvikAnalyzer::refreshStatistics()
{
    if (m_sessionsStats && !(m_statsWorker && m_statsWorker->isRunning()))
        m_sessionsStats->updateSessionsList(m_library->sessions());
}

// Quitting during a loading: the worker stops at its next check, and the
// program waits for it rather than end it in the middle of a rewrite.
void OrvikAnalyzer::stopStatistics()
{
    disposeStatsWorker();
    delete m_progressDialog;
    m_progressDialog = nullptr;
}

void OrvikAnalyzer::disposeStatsWorker()
{
    // Its destructor asks it to stop and waits for its thread.
    delete m_statsWorker;
    m_statsWorker = nullptr;
}
