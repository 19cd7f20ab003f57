#include "statisticsrun.h"

#include "downloadinprogress.h"
#include "progressdialogowner.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "statsfileworker.h"

#include <QWidget>

StatisticsRun::StatisticsRun(SessionLibrary *library, QString acquisitionFolder,
                             QString configAnalyzerPath, ProgressDialogOwner &progress,
                             QWidget *window)
    : QObject(window)
    , m_library(library)
    , m_acquisitionFolder(std::move(acquisitionFolder))
    , m_configAnalyzerPath(std::move(configAnalyzerPath))
    , m_progress(progress)
    , m_window(window)
{
    connect(m_library, &SessionLibrary::sessionListChanged, this,
            &StatisticsRun::refreshStatistics);
}

StatisticsRun::~StatisticsRun()
{
    disposeWorker();
}

void StatisticsRun::openStats()
{
    if (m_progress.dialog() || (m_worker && m_worker->isInterruptionRequested()))
        return;
    DownloadInProgress *dialog = m_progress.open(tr("Loading..."),
                                                 tr("Loading statisitics information"));
    m_cancelled = false;
    if (!m_worker) {
        m_worker = new StatsFileWorker(m_library, m_acquisitionFolder, m_configAnalyzerPath);
        m_worker->setStepHook(m_stepHook);
        connect(m_worker, &StatsFileWorker::resultReady, this, &StatisticsRun::onStatLoaded);
        connect(m_worker, &StatsFileWorker::canceled, this, &StatisticsRun::onWorkingTaskCanceled);
    }
    connect(m_worker, &StatsFileWorker::progress, dialog, &DownloadInProgress::updateProgress);
    connect(dialog, &DownloadInProgress::cancelUpdate, this, &StatisticsRun::onStatCanceled);
    connect(dialog, &QDialog::finished, this, &StatisticsRun::onDialogFinish);
    if (!m_worker->isRunning())
        m_worker->start(QThread::InheritPriority);
    dialog->show();
}

void StatisticsRun::setWorkerStepHook(StatsFileWorker::StepHook hook)
{
    m_stepHook = std::move(hook);
}

void StatisticsRun::onStatLoaded()
{
    // Cancel pressed after the worker's last look at it, while its report
    // was on its way: cancelled all the same.
    if (m_cancelled) {
        endCancelled();
        return;
    }
    // The worker has sent its last signal and only returns now.
    tellUntouched();
    m_progress.close();
    if (m_sessionsStats) {
        m_sessionsStats->updateSessionsList(m_library->sessions());
        m_sessionsStats->show();
        m_sessionsStats->raise();
        m_sessionsStats->activateWindow();
        m_sessionsStats->updateFilters();
    } else {
        m_sessionsStats = new SessionsStats(m_library->sessions(), m_window);
        connect(m_sessionsStats, &SessionsStats::goToSession, this, &StatisticsRun::goToSession);
        m_sessionsStats->exec();
    }
    m_progress.release();
    disposeWorker();
}

void StatisticsRun::onWorkingTaskCanceled()
{
    endCancelled();
}

void StatisticsRun::endCancelled()
{
    tellUntouched();
    m_progress.close();
    m_progress.release();
    disposeWorker();
}

void StatisticsRun::onStatCanceled()
{
    m_cancelled = true;
    if (m_worker && m_worker->isRunning()) {
        // The worker ends its run and reports canceled.
        m_worker->requestInterruption();
        return;
    }
    m_progress.close();
}

// The dialog closed, by the code above or by the user (Escape): closing it
// cancels the loading. It is being closed: it goes once control is back in
// the event loop.
void StatisticsRun::onDialogFinish(int ret)
{
    Q_UNUSED(ret)
    m_cancelled = true;
    if (m_worker && m_worker->isRunning())
        m_worker->requestInterruption();
    m_progress.release();
}

void StatisticsRun::refreshStatistics()
{
    if (m_sessionsStats && !(m_worker && m_worker->isRunning()))
        m_sessionsStats->updateSessionsList(m_library->sessions());
}

void StatisticsRun::stop()
{
    disposeWorker();
    m_progress.destroy();
}

void StatisticsRun::tellUntouched()
{
    if (!m_worker)
        return;
    m_worker->wait();
    emit untouched(m_worker->untouched());
}

void StatisticsRun::disposeWorker()
{
    // Its destructor asks it to stop and waits for its thread.
    delete m_worker;
    m_worker = nullptr;
}
