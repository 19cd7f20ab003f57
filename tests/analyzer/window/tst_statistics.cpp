#include "downloadinprogress.h"
#include "eventwait.h"
#include "fileidentity.h"
#include "idealtimesessions.h"
#include "loadroad.h"
#include "modaldialog.h"
#include "multisessionidealtime.h"
#include "orvikanalyzer.h"
#include "peerprocess.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessionsstats.h"
#include "sessiontreepanel.h"
#include "statisticsrun.h"
#include "statsfileworker.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

QByteArray readAll(const QStringList &files)
{
    QByteArray bytes;
    for (const QString &path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}

// A track 300 km away from the simulated one: no session of it finds a map.
TrackSimulator farRide()
{
    TrackSimulator::Track track;
    track.start = QGeoCoordinate(45.0, 4.5);
    return TrackSimulator(track, {});
}

bool isStatistics(const QWidget *modal)
{
    return qobject_cast<const SessionsStats *>(modal) != nullptr;
}

bool isProgress(const QWidget *modal)
{
    return qobject_cast<const DownloadInProgress *>(modal) != nullptr;
}

int progressValue(const QWidget *dialog)
{
    const auto *bar = dialog->findChild<QProgressBar *>("progressBar");
    return bar ? bar->value() : -1;
}

QTableView *statsTable(const QWidget *dialog)
{
    return dialog->findChild<QTableView *>("tw_stats");
}

} // namespace

// The Statistics command end to end, offscreen in a home of its own: the
// simulated track's map in the maps folder, session files from the track
// simulator in the acquisition folder.
class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstLoadingShowsTheDialogModally();
    void statisticsTwiceQuicklyIsOneLoading();
    void escapeInTheProgressDialogCancels();
    void cancelHandlesAtMostOneMoreFile();
    void cancelWhileAFileIsHeldEndsWithinASecond();
    void cancelAsTheWaitForAFileEndsOpensNoStatistics();
    void heldFileIsNamedAndTheNextLoadingSaysNoMore();
    void laterLoadingsRefreshTheDialog();
    void escapeLeavesTheWindowAnswering();
    void doubleClickShowsTheSessionWithItsPoints();
    void removedFileLeavesTheDialog();
    void quittingDuringALoadingWaitsForTheWorker();
    void idealTimeIsTheSameShownPassedOverOrLoaded();

private:
    QString acquisition() const { return UserFolders::defaultAcquisitionFolder(); }
    QString writeSession(const QString &relativePath, const TrackSimulator &simulator,
                         const SessionFileBuilder::Trailer *trailer = nullptr,
                         bool isNew = true) const;
    QStringList writeSessions(int count) const;
    std::unique_ptr<OrvikAnalyzer> start() const;
    static void clickStatistics(OrvikAnalyzer &window);
    // Runs a first loading to its end and closes the dialog it shows.
    static void loadOnce(OrvikAnalyzer &window);

    std::unique_ptr<TemporaryHome> m_home;
    TrackSimulator m_simulator{{}, {}};
};

void TestStatistics::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestStatistics::cleanup()
{
    m_home.reset();
}

QString TestStatistics::writeSession(const QString &relativePath, const TrackSimulator &simulator,
                                     const SessionFileBuilder::Trailer *trailer, bool isNew) const
{
    const QString path = acquisition() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    SessionFileBuilder file = simulator.sessionFile();
    file.newFlag(isNew ? 1 : 0);
    if (trailer)
        file.trailer(*trailer);
    return file.writeTo(path) ? path : QString();
}

QStringList TestStatistics::writeSessions(int count) const
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << writeSession(
            logger + QString("/2026-05-%1 at 09h05.tq1").arg(i + 1, 2, 10, QChar('0')),
            m_simulator);
    return files;
}

std::unique_ptr<OrvikAnalyzer> TestStatistics::start() const
{
    auto window = std::make_unique<OrvikAnalyzer>();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning() << "the window was not shown";
    return window;
}

void TestStatistics::clickStatistics(OrvikAnalyzer &window)
{
    QMenuBar *bar = window.menuBar();
    const auto actions = bar->actions();
    for (QAction *action : actions) {
        if (action->text().trimmed() == "Statistics") {
            QVERIFY(action->isEnabled());
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
            return;
        }
    }
    QFAIL("no Statistics action");
}

void TestStatistics::loadOnce(OrvikAnalyzer &window)
{
    const ModalDialog close([](QWidget *dialog) { QVERIFY(clickButton(dialog, "Close")); },
                            isStatistics);
    clickStatistics(window);
    QVERIFY(waitUntil([&] { return close.handled() && !partOf<StatisticsRun>(window)->worker(); },
                      60000));
}

void TestStatistics::firstLoadingShowsTheDialogModally()
{
    SessionFileBuilder::Trailer seen;
    seen.mapName.bytes = "Oval";
    seen.driver.bytes = "Ann";
    seen.vehicle.bytes = "R6";
    seen.event.bytes = "Spring cup";
    seen.bestLap.bytes = "01:11.20";
    seen.idealTime.bytes = "01:09.80";
    seen.trackTemperature = 31;
    seen.tires.bytes = "Slicks";
    writeSession(logger + "/2026-04-28 at 16h40.tq1", m_simulator, &seen, false);
    SessionFileBuilder::Trailer wet = seen;
    wet.driver.bytes = "Bob";
    wet.trackCondition.bytes = "Wet";
    wet.bestLap.bytes = "01:19.05";
    wet.trackTemperature = 99;
    wet.notes.bytes = "Rain from lap 3";
    writeSession("Vrin Oxa (0A.1B.2C.3D.4E.5F)/2026-04-29 at 10h15.tq1", m_simulator, &wet, false);
    const QStringList fresh{writeSession(logger + "/2026-05-01 at 09h05.tq1", m_simulator),
                            writeSession(logger + "/2026-05-01 at 10h30.tq1", m_simulator)};
    writeSession("Imported Sessions/2026-03-02 at 14h00.tq1", farRide());
    auto window = start();

    bool workerKept = false;
    bool progressGone = false;
    int rows = -1;
    QStringList tracks;
    const ModalDialog stats(
        [&](QWidget *dialog) {
            workerKept = partOf<StatisticsRun>(*window)->worker() != nullptr;
            progressGone = !window->progressDialog();
            QTableView *table = statsTable(dialog);
            rows = table->model()->rowCount();
            for (int row = 0; row < rows; ++row)
                tracks << table->model()->index(row, 1).data().toString();
            dialog->resize(1084, 418);
            QVERIFY(dialog->grab().save(screenshotPath("statistics")));
            QVERIFY(clickButton(dialog, "Close"));
        },
        isStatistics);
    clickStatistics(*window);
    DownloadInProgress *progress = window->progressDialog();
    QVERIFY(progress);
    QCOMPARE(progress->windowTitle(), "Loading...");
    QCOMPARE(progress->findChild<QLabel *>("lb_nbToConvert")->text(),
             "Loading statisitics information");
    QVERIFY(partOf<StatisticsRun>(*window)->worker());
    QVERIFY(waitUntil([&] { return stats.handled(); }, 60000));

    // The worker and the progress dialog went only once the dialog was closed.
    QVERIFY(workerKept);
    QVERIFY(progressGone);
    QVERIFY(waitUntil([&] { return !partOf<StatisticsRun>(*window)->worker(); }));
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 5);
    // The session without a map has no time to show.
    QCOMPARE(rows, 4);
    QCOMPARE(tracks, QStringList({"Oval", "Oval", "Oval", "Oval"}));
    QVERIFY(partOf<StatisticsRun>(*window)->sessionsStats()->isHidden());
    for (const QString &file : fresh)
        QVERIFY(SessionFileReader::isNew(file));
}

void TestStatistics::statisticsTwiceQuicklyIsOneLoading()
{
    writeSessions(4);
    auto window = start();
    const ModalDialog close([](QWidget *dialog) { QVERIFY(clickButton(dialog, "Close")); },
                            isStatistics);
    clickStatistics(*window);
    const QPointer<DownloadInProgress> progress = window->progressDialog();
    const QPointer<StatsFileWorker> worker = partOf<StatisticsRun>(*window)->worker();
    window->openStats();
    QCOMPARE(window->progressDialog(), progress.data());
    QCOMPARE(partOf<StatisticsRun>(*window)->worker(), worker.data());
    QVERIFY(waitUntil([&] { return close.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 4);
    QVERIFY(!progress);
}

void TestStatistics::escapeInTheProgressDialogCancels()
{
    const QStringList files = writeSessions(20);
    auto window = start();
    const ModalDialog escape([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
                             isProgress);
    clickStatistics(*window);
    QVERIFY(waitUntil([&] { return escape.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));

    QVERIFY(!window->progressDialog());
    QVERIFY(!partOf<StatisticsRun>(*window)->sessionsStats());
    QVERIFY(partOf<SessionLibrary>(*window)->count() < files.size());
    // A new loading may start, and loads the rest.
    const ModalDialog close([](QWidget *dialog) { QVERIFY(clickButton(dialog, "Close")); },
                            isStatistics);
    clickStatistics(*window);
    QVERIFY(partOf<StatisticsRun>(*window)->worker());
    QVERIFY(waitUntil([&] { return close.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), files.size());
}

void TestStatistics::cancelHandlesAtMostOneMoreFile()
{
    const QStringList files = writeSessions(6);
    auto window = start();
    // The loading waits before its third file until the rider has pressed
    // Cancel, however slow the machine.
    QSemaphore pressed;
    partOf<StatisticsRun>(*window)->setWorkerStepHook([&pressed](qsizetype index) {
        if (index == 2)
            pressed.tryAcquire(1, 60000);
    });
    qsizetype loadedAtCancel = -1;
    QString title;
    const ModalDialog cancel(
        [&](QWidget *dialog) {
            loadedAtCancel = partOf<SessionLibrary>(*window)->count();
            QVERIFY(clickButton(dialog, "Cancel"));
            title = dialog->windowTitle();
            pressed.release();
        },
        [](const QWidget *modal) { return isProgress(modal) && progressValue(modal) >= 5; });
    clickStatistics(*window);
    QVERIFY(waitUntil([&] { return cancel.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));

    QCOMPARE(title, "Cancellation...");
    QVERIFY(loadedAtCancel >= 1);
    QVERIFY(partOf<SessionLibrary>(*window)->count() <= loadedAtCancel + 1);
    QVERIFY(!window->progressDialog());
    QVERIFY(!partOf<StatisticsRun>(*window)->sessionsStats());
}

// Another program holds a file the loading is to write back, and the
// loading waits for it: Cancel ends the loading within a second all the
// same, while the file is still held.
void TestStatistics::cancelWhileAFileIsHeldEndsWithinASecond()
{
    const QStringList files = writeSessions(4);
    const QString held = files.at(2);
    PeerProcess holder({"hold", held});
    QVERIFY(!holder.waitForLine("held").isEmpty());
    const QString mark = QFileInfo(held).path() + "/.sessions.waiting-"
                         + QString::number(FileIdentity::ofPath(QFile::encodeName(held),
                                                                FileIdentity::Links::Follow)
                                               ->inode);
    auto window = start();
    QString title;
    const ModalDialog cancel(
        [&](QWidget *dialog) {
            // The loading waits for the held file.
            QVERIFY(waitUntil([&] { return QFileInfo::exists(mark); }, 60000));
            QVERIFY(clickButton(dialog, "Cancel"));
            title = dialog->windowTitle();
        },
        isProgress);
    clickStatistics(*window);
    QTRY_VERIFY_WITH_TIMEOUT(cancel.handled(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!partOf<StatisticsRun>(*window)->worker() && !window->progressDialog(),
                             1000);
    QCOMPARE(title, "Cancellation...");
    QCOMPARE(holder.process().state(), QProcess::Running);
    QVERIFY(!partOf<StatisticsRun>(*window)->sessionsStats());
    QVERIFY(!QFileInfo::exists(mark));
}

// The loading waits for a file another program holds; that program lets
// it go, the loading goes through its last file and reports it done, and
// Cancel is pressed before that report is handled: the loading is
// cancelled all the same, without the statistics dialog.
void TestStatistics::cancelAsTheWaitForAFileEndsOpensNoStatistics()
{
    const QStringList files = writeSessions(3);
    const QString held = files.at(2);
    auto holder = std::make_unique<PeerProcess>(QStringList{"hold", held});
    QVERIFY(!holder->waitForLine("held").isEmpty());
    const QString mark = QFileInfo(held).path() + "/.sessions.waiting-"
                         + QString::number(FileIdentity::ofPath(QFile::encodeName(held),
                                                                FileIdentity::Links::Follow)
                                               ->inode);
    auto window = start();
    bool statisticsShown = false;
    const ModalDialog stats(
        [&](QWidget *dialog) {
            statisticsShown = true;
            QVERIFY(clickButton(dialog, "Close"));
        },
        isStatistics);
    clickStatistics(*window);
    QVERIFY(waitUntil([&] { return QFileInfo::exists(mark); }, 60000));
    DownloadInProgress *progress = window->progressDialog();
    QVERIFY(progress);

    holder.reset();
    // Its report is on its way, not handled yet: this thread handles none
    // until Cancel is pressed.
    QVERIFY(partOf<StatisticsRun>(*window)->worker()->wait(60000));
    QVERIFY(clickButton(progress, "Cancel"));
    QVERIFY(waitUntil(
        [&] { return !partOf<StatisticsRun>(*window)->worker() && !window->progressDialog(); }));

    QVERIFY(!statisticsShown);
    QVERIFY(!partOf<StatisticsRun>(*window)->sessionsStats());
    // What it loaded stays loaded.
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), files.size());
}

// A file another program holds through the loading's whole wait is not
// read: the notice counts and names it. Once that program has let it go,
// the next loading reads it, and the notice no longer speaks of it.
void TestStatistics::heldFileIsNamedAndTheNextLoadingSaysNoMore()
{
    const QStringList files = writeSessions(3);
    auto holder = std::make_unique<PeerProcess>(QStringList{"hold", "--alone", files.at(1)});
    QVERIFY(!holder->waitForLine("held").isEmpty());
    auto window = start();
    const SessionNotice *notice = partOf<SessionNotice>(*window);
    loadOnce(*window);
    QCOMPARE(notice->text(), "1 session was not read: another program is using it "
                             "(\"2026-05-02 at 09h05.tq1\")");
    QVERIFY(notice->isVisible());
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 2);
    QVERIFY(window->grab().save(screenshotPath("statistics_file_not_read")));

    holder.reset();
    clickStatistics(*window);
    SessionsStats *dialog = partOf<StatisticsRun>(*window)->sessionsStats();
    QVERIFY(waitUntil(
        [&] { return !partOf<StatisticsRun>(*window)->worker() && dialog->isVisible(); }, 60000));
    QVERIFY(clickButton(dialog, "Close"));
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 3);
    QVERIFY(notice->text().isEmpty());
    QVERIFY(notice->isHidden());
}

void TestStatistics::laterLoadingsRefreshTheDialog()
{
    writeSessions(2);
    auto window = start();
    loadOnce(*window);
    SessionsStats *dialog = partOf<StatisticsRun>(*window)->sessionsStats();
    QCOMPARE(statsTable(dialog)->model()->rowCount(), 2);

    writeSession("Track days/2026-06-01 at 09h05.tq1", m_simulator);
    clickStatistics(*window);
    QVERIFY(waitUntil(
        [&] { return !partOf<StatisticsRun>(*window)->worker() && dialog->isVisible(); }, 60000));
    QCOMPARE(partOf<StatisticsRun>(*window)->sessionsStats(), dialog);
    QVERIFY(!window->progressDialog());
    QCOMPARE(statsTable(dialog)->model()->rowCount(), 3);
    QVERIFY(clickButton(dialog, "Close"));
    QVERIFY(dialog->isHidden());
}

// The statistics dialog closed with Escape, the first time (run modally)
// and later (shown again): nothing holds the input afterwards, and the next
// click on Statistics opens it again.
void TestStatistics::escapeLeavesTheWindowAnswering()
{
    writeSessions(2);
    auto window = start();
    QMenuBar *bar = window->menuBar();
    const QList<QAction *> actions = bar->actions();
    const auto statistics = std::find_if(actions.cbegin(), actions.cend(), [](QAction *action) {
        return action->text().trimmed() == "Statistics";
    });
    QVERIFY(statistics != actions.cend());
    const QPoint at = bar->mapTo(window.get(), bar->actionGeometry(*statistics).center());
    for (int round = 0; round < 3; ++round) {
        const ModalDialog escape([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
                                 isStatistics);
        // Through the window system, which holds back the clicks a modal
        // window blocks.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY(waitUntil(
            [&] { return escape.handled() && !partOf<StatisticsRun>(*window)->worker(); }, 60000));
        QTRY_VERIFY(partOf<StatisticsRun>(*window)->sessionsStats()->isHidden());
        QVERIFY(!window->progressDialog());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
    }
}

// Sessions loaded for the statistics keep their information, not their
// points: shown from the dialog, the session has its points again.
void TestStatistics::doubleClickShowsTheSessionWithItsPoints()
{
    const QStringList files = writeSessions(3);
    auto window = start();
    QString chosen;
    const ModalDialog stats(
        [&](QWidget *dialog) {
            QTableView *table = statsTable(dialog);
            const QModelIndex cell = table->model()->index(1, 0);
            chosen = cell.data().toString().left(10);
            doubleClick(table->viewport(), table->visualRect(cell).center());
        },
        isStatistics);
    clickStatistics(*window);
    QVERIFY(waitUntil([&] { return stats.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));

    QVERIFY(partOf<StatisticsRun>(*window)->sessionsStats()->isHidden());
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QVERIFY(session);
    QVERIFY(session->getFileSessionName().startsWith(chosen));
    QCOMPARE(partOf<SessionTreePanel>(*window)->currentFilePath(), session->getFileSessionPath());
    QVERIFY(session->isValid());
    QVERIFY(session->isKalmanFiltered());
    QVERIFY(session->getMapInfos());
    QVERIFY(!session->getLapList().isEmpty());
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 3);
    QVERIFY(partOf<SessionLibrary>(*window)->referenceLap());
}

void TestStatistics::removedFileLeavesTheDialog()
{
    const QStringList files = writeSessions(3);
    auto window = start();
    loadOnce(*window);
    const QAbstractItemModel *rows = statsTable(partOf<StatisticsRun>(*window)->sessionsStats())
                                         ->model();
    QCOMPARE(rows->rowCount(), 3);
    // The tree follows the folders it has shown.
    QTreeView *tree = partOf<SessionTreePanel>(*window)->tree();
    QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    const QModelIndex folder = model->index(acquisition() + "/" + logger);
    tree->expand(folder);
    QVERIFY(waitUntil([&] { return model->rowCount(folder) == 3; }));

    QVERIFY(QFile::remove(files.at(1)));
    QVERIFY(waitUntil([&] { return partOf<SessionLibrary>(*window)->count() == 2; }));
    QCOMPARE(rows->rowCount(), 2);
}

// The program quits while the worker runs: the window waits for the worker,
// which stops at its next check; no file is left half written.
void TestStatistics::quittingDuringALoadingWaitsForTheWorker()
{
    const QStringList files = writeSessions(6);
    auto window = start();
    // The loading is held before its third file until the quit has begun:
    // the window waits for the worker, which then stops at its next check.
    QSemaphore quitting;
    partOf<StatisticsRun>(*window)->setWorkerStepHook([&quitting](qsizetype index) {
        if (index == 2)
            quitting.tryAcquire(1, 60000);
    });
    QPointer<StatsFileWorker> worker;
    QPointer<DownloadInProgress> progress;
    const ModalDialog quit(
        [&](QWidget *dialog) {
            worker = partOf<StatisticsRun>(*window)->worker();
            progress = qobject_cast<DownloadInProgress *>(dialog);
            QVERIFY(worker && worker->isRunning());
            quitting.release();
            window.reset();
        },
        [](const QWidget *modal) { return isProgress(modal) && progressValue(modal) >= 5; });
    clickStatistics(*window);
    QVERIFY(waitUntil([&] { return quit.handled(); }, 60000));

    QVERIFY(!worker);
    QVERIFY(!progress);
    for (const QString &file : files) {
        const auto session = SessionFileReader::read(file);
        QVERIFY2(session && session->isValid(), qPrintable(file));
    }
}

// Two sessions of one track, the second the faster: their
// multi-session ideal time whether the rider showed both, the first-start
// pass went over them (and kept only the last one whole), the statistics
// loaded them (and kept neither whole), or the statistics of a later start
// took the one not shown again as seen, by its trailer (no map and no best
// sectors kept: its file is read again for the ideal time).
void TestStatistics::idealTimeIsTheSameShownPassedOverOrLoaded()
{
    TrackSimulator::Ride steady;
    steady.pace = {1.0, 1.0, 0.97, 1.0, 1.0};
    TrackSimulator::Ride quick;
    quick.pace = {1.0, 1.03, 0.98, 1.05, 1.0};
    const QStringList names{logger + "/2026-05-01 at 09h05.tq1",
                            logger + "/2026-05-01 at 10h30.tq1"};
    enum class Road { Shown, PassedOver, Loaded, Seen };
    std::optional<MultiSessionIdealTime> results[4];
    int wholeSessions[4] = {};
    for (const Road road : {Road::Shown, Road::PassedOver, Road::Loaded, Road::Seen}) {
        cleanup();
        init();
        QStringList files{writeSession(names.at(0), TrackSimulator({}, steady)),
                          writeSession(names.at(1), TrackSimulator({}, quick))};
        if (road == Road::PassedOver)
            QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).remove("v1400");
        auto window = start();
        if (road == Road::Shown) {
            for (const QString &file : files)
                clickSessionFile(*window, file);
        } else if (road == Road::Loaded) {
            loadOnce(*window);
        } else if (road == Road::Seen) {
            // The faster session is shown first, so that the next start
            // shows the other one again and the statistics take the faster
            // one by its trailer.
            clickSessionFile(*window, files.at(1));
            clickSessionFile(*window, files.at(0));
            window.reset();
            window = start();
            loadOnce(*window);
        }
        QList<Session *> sessions;
        for (const QString &file : files) {
            Session *session = partOf<SessionLibrary>(*window)->find(file);
            QVERIFY(session);
            sessions << session;
            wholeSessions[int(road)] += session->isValid() ? 1 : 0;
        }
        QVERIFY(MultiSessionIdealTime::isOffered(sessions));
        const LoadRoad loadRoad(*partOf<SessionLibrary>(*window),
                                UserFolders::analyzerConfigPath());
        const QByteArray before = readAll(files);
        const IdealTimeSessions complete(sessions, loadRoad,
                                         partOf<SessionLibrary>(*window)->maps());
        QCOMPARE(readAll(files), before);
        results[int(road)] = MultiSessionIdealTime::compute(complete.sessions());
        QVERIFY(results[int(road)]);
    }
    QCOMPARE(wholeSessions[0], 2);
    QCOMPARE(wholeSessions[1], 1);
    QCOMPARE(wholeSessions[2], 0);
    // The session shown last is shown again at the next start.
    QCOMPARE(wholeSessions[3], 1);

    const MultiSessionIdealTime &shown = *results[0];
    QCOMPARE(shown.trackName, "Oval");
    // Both sessions give sectors.
    QVERIFY(shown.sessionNames.contains("2026-05-01 at 09h05.tq1"));
    QVERIFY(shown.sessionNames.contains("2026-05-01 at 10h30.tq1"));
    for (const std::optional<MultiSessionIdealTime> &other : {results[1], results[2], results[3]}) {
        QCOMPARE(other->trackName, shown.trackName);
        QCOMPARE(other->bestDurations, shown.bestDurations);
        QCOMPARE(other->lapNumbers, shown.lapNumbers);
        QCOMPARE(other->sessionNames, shown.sessionNames);
        QCOMPARE(other->idealTimes, shown.idealTimes);
        QCOMPARE(other->totalText(), shown.totalText());
    }
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
