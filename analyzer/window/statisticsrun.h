#pragma once

#include "statsfileworker.h"
#include "untouchedsessionfiles.h"

#include <QObject>
#include <QString>

class ProgressDialogOwner;
class QWidget;
class Session;
class SessionLibrary;
class SessionsStats;

// The Statistics command: every session file loaded by a worker thread
// behind the progress dialog, then the statistics dialog over all loaded
// sessions (a child of the main window, kept for later runs). The worker
// runs while the application-modal progress dialog is shown. The dialog is
// never destroyed inside one of its own notifications, and the worker only
// once its thread has finished.
class StatisticsRun : public QObject
{
    Q_OBJECT

public:
    StatisticsRun(SessionLibrary *library, QString acquisitionFolder, QString configAnalyzerPath,
                  ProgressDialogOwner &progress, QWidget *window);
    ~StatisticsRun() override;

    // Null while no loading runs.
    StatsFileWorker *worker() const { return m_worker; }
    // Null until the first loading has ended.
    SessionsStats *sessionsStats() const { return m_sessionsStats; }

    void openStats();
    // Given to each worker this run makes from now on.
    void setWorkerStepHook(StatsFileWorker::StepHook hook);
    void onStatLoaded();
    void onWorkingTaskCanceled();
    void onStatCanceled();
    void onDialogFinish(int ret);
    // The dialog follows the loaded sessions (a file removed or renamed, the
    // maps reloaded), except while a loading adds them: its end refreshes it.
    void refreshStatistics();
    // Quitting during a loading: the worker stops at its next check, and the
    // program waits for it rather than end it in the middle of a rewrite;
    // the progress dialog goes.
    void stop();

signals:
    // A session was double-clicked in the statistics dialog.
    void goToSession(Session *session);
    // The loading ended (done or cancelled): the session files it could not
    // read or update this time, none when it handled every one. Each
    // loading says it, so that what an earlier one said does not stay.
    void untouched(const UntouchedSessionFiles &files);

private:
    // Once the worker's thread has finished: what it could not read or
    // update is said.
    void tellUntouched();
    // The loading ends without the statistics dialog.
    void endCancelled();
    void disposeWorker();

    SessionLibrary *m_library;
    QString m_acquisitionFolder;
    QString m_configAnalyzerPath;
    ProgressDialogOwner &m_progress;
    QWidget *m_window;
    StatsFileWorker *m_worker = nullptr;
    SessionsStats *m_sessionsStats = nullptr;
    StatsFileWorker::StepHook m_stepHook;
    // The rider cancelled this loading (Cancel, or the progress dialog
    // closed), maybe just as the worker had gone through every file and
    // reported it done: no statistics dialog opens then.
    bool m_cancelled = false;
};
