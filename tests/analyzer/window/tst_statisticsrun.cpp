// The Statistics command on its own: the worker, the progress dialog and the
// statistics dialog over a session library, without the main window.

#include "downloadinprogress.h"
#include "modaldialog.h"
#include "progressdialogowner.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "simulatedsession.h"
#include "statisticsrun.h"
#include "statsfileworker.h"
#include "temporaryhome.h"
#include "tracksimulator.h"

#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Lets ModalDialog pick the statistics dialog alone: qobject_cast gives null for a modal of
// another class, such as the progress dialog that comes up first.
bool isStatistics(const QWidget *modal)
{
    return qobject_cast<const SessionsStats *>(modal) != nullptr;
}

// A missing table gives -1, so it can't pass for an empty one, which gives 0.
int statsRows(const QWidget *dialog)
{
    const auto *table = dialog->findChild<QTableView *>("tw_stats");
    return table ? table->model()->rowCount() : -1;
}

} // namespace

class TestStatisticsRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRunIsModalLaterRunsRefresh();
    void oneLoadingAtATime();
    void dialogFollowsTheLibrary();
    void stopDuringALoading();

private:
    // Returns the paths that were really written; a failed write leaves the list shorter than
    // count, which is why callers compare its size.
    QStringList writeSessions(int count) const;
    // The first run to its end, its dialog closed; false when it did not end.
    bool runOnce();

    std::unique_ptr<TemporaryHome> m_home;
    QTemporaryDir m_maps;
    QString m_folder;
    std::unique_ptr<QWidget> m_window;
    // m_library and m_run are created with m_window as parent and are never deleted by hand: they
    // go with the window.
    SessionLibrary *m_library = nullptr;
    std::unique_ptr<ProgressDialogOwner> m_progress;
    StatisticsRun *m_run = nullptr;
};

void TestStatisticsRun::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_folder = m_home->path() + "/RemoteDevice";
    QVERIFY(QDir().mkpath(m_folder + "/Vrin (00.11.22.33.44.55)"));
    m_window = std::make_unique<QWidget>();
    m_library = new SessionLibrary(m_window.get());
    // The statistics list the sessions that found their track.
    const MapPtr map = simulatedMap(TrackSimulator({}, {}), m_maps);
    QVERIFY(map);
    m_library->setMaps({map});
    m_progress = std::make_unique<ProgressDialogOwner>();
    m_run = new StatisticsRun(m_library, m_folder, m_home->path() + "/ConfigAnalyzer.ini",
                              *m_progress, m_window.get());
}

void TestStatisticsRun::cleanup()
{
    // Order matters: stop() first waits for the worker's thread, then the window takes the run and
    // the library with it, and only after that go the progress owner the run was given and the
    // folder holding the files.
    if (m_run)
        m_run->stop();
    m_window.reset();
    m_progress.reset();
    m_home.reset();
}

QStringList TestStatisticsRun::writeSessions(int count) const
{
    const TrackSimulator simulator({}, {});
    QStringList files;
    for (int i = 0; i < count; ++i) {
        // The day is i + 1 padded to two digits, so i = 0 gives 01. The names depend on i alone:
        // writing 2 sessions and then 3 rewrites the first two files and leaves three in the
        // folder, not five.
        const QString path = m_folder
                             + QString("/Vrin (00.11.22.33.44.55)/2026-05-%1 at 09h05.tq1")
                                   .arg(i + 1, 2, 10, QChar('0'));
        if (simulator.sessionFile().writeTo(path))
            files << path;
    }
    return files;
}

bool TestStatisticsRun::runOnce()
{
    // The handler has to be in place before openStats(), since the dialog opens later, from the
    // event loop that qWaitFor() runs. Waiting for the worker too means the next step starts with
    // no loading under way.
    const ModalDialog stats([](QWidget *dialog) { clickButton(dialog, "Close"); }, isStatistics);
    m_run->openStats();
    return QTest::qWaitFor([&] { return stats.handled() && !m_run->worker(); });
}

void TestStatisticsRun::firstRunIsModalLaterRunsRefresh()
{
    QCOMPARE(writeSessions(2).size(), 2);
    int rows = -1;
    bool progressGone = false;
    const ModalDialog stats(
        [&](QWidget *dialog) {
            rows = statsRows(dialog);
            // Read inside the handler, while the statistics dialog is still open: the progress
            // dialog must already be gone by then.
            progressGone = !m_progress->dialog();
            QVERIFY(clickButton(dialog, "Close"));
        },
        isStatistics);
    m_run->openStats();
    // A QPointer turns null when the dialog is destroyed, so the later check proves a deletion and
    // not just a hidden window.
    QPointer<DownloadInProgress> progress = m_progress->dialog();
    QVERIFY(progress);
    QCOMPARE(progress->windowTitle(), "Loading...");
    QVERIFY(m_run->worker());
    QTRY_VERIFY(stats.handled());
    QCOMPARE(rows, 2);
    QVERIFY(progressGone);
    QCOMPARE(m_library->count(), 2);
    QTRY_VERIFY(!m_run->worker());
    QTRY_VERIFY(!progress);
    // Kept for later runs, over the main window.
    QPointer<SessionsStats> dialog = m_run->sessionsStats();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), m_window.get());

    // A later run shows the same dialog again, without blocking, refreshed.
    writeSessions(3);
    // No ModalDialog waits here: a dialog that blocked again would keep openStats() from
    // returning.
    m_run->openStats();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(m_run->sessionsStats(), dialog.data());
    QCOMPARE(statsRows(dialog), 3);
    QTRY_VERIFY(!m_run->worker());
    QVERIFY(!m_progress->dialog());

    QSignalSpy goTo(m_run, &StatisticsRun::goToSession);
    // Emitted on the dialog, caught on the run: this checks that the run passes the signal on,
    // once.
    emit dialog->goToSession(m_library->sessions().first());
    QCOMPARE(goTo.size(), 1);
}

void TestStatisticsRun::oneLoadingAtATime()
{
    QCOMPARE(writeSessions(3).size(), 3);
    const ModalDialog stats([](QWidget *dialog) { clickButton(dialog, "Close"); }, isStatistics);
    m_run->openStats();
    DownloadInProgress *progress = m_progress->dialog();
    StatsFileWorker *worker = m_run->worker();
    // The progress dialog is application-modal, but the command may come
    // again before it shows.
    m_run->openStats();
    // The same two addresses as before: the second call neither replaced nor restarted the
    // loading.
    QCOMPARE(m_progress->dialog(), progress);
    QCOMPARE(m_run->worker(), worker);
    QTRY_VERIFY(stats.handled());
    QTRY_VERIFY(!m_run->worker());
    QCOMPARE(m_library->count(), 3);
}

void TestStatisticsRun::dialogFollowsTheLibrary()
{
    const QStringList files = writeSessions(3);
    QCOMPARE(files.size(), 3);
    QVERIFY(runOnce());
    SessionsStats *dialog = m_run->sessionsStats();
    QCOMPARE(statsRows(dialog), 3);
    // The dialog is closed but still alive, and openStats() isn't called again: its rows drop from
    // 3 to 2, then to 0, directly within the library's calls.
    m_library->removeBelow(files.first());
    QCOMPARE(statsRows(dialog), 2);
    m_library->clear();
    QCOMPARE(statsRows(dialog), 0);
}

void TestStatisticsRun::stopDuringALoading()
{
    QCOMPARE(writeSessions(4).size(), 4);
    m_run->openStats();
    QPointer<DownloadInProgress> progress = m_progress->dialog();
    QVERIFY(progress && m_run->worker());
    // Waits for the worker's thread, which ends at its next check.
    m_run->stop();
    // Plain checks without waiting: worker and progress dialog must be gone when stop() returns,
    // and no statistics dialog may have been created for the interrupted loading.
    QVERIFY(!m_run->worker());
    QVERIFY(!progress);
    QVERIFY(!m_progress->dialog());
    QVERIFY(!m_run->sessionsStats());
}

QTEST_MAIN(TestStatisticsRun)
#include "tst_statisticsrun.moc"
