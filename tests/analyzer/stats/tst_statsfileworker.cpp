#include "eventwait.h"
#include "logcapture.h"
#include "mapchooser.h"
#include "peerprocess.h"
#include "readonlyfile.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelock.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "simulatedsession.h"
#include "statsfileworker.h"
#include "testfiles.h"
#include "tracksimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// A track 300 km away from the simulated one: none of its sessions finds a map.
TrackSimulator farRide()
{
    TrackSimulator::Track track;
    track.start = QGeoCoordinate(45.0, 4.5);
    return TrackSimulator(track, {});
}

// What the worker reported, in the order it emitted it (the order in which
// queued receivers get it). Recorded on the worker's thread under a lock the
// ThreadSanitizer sees: Qt's own event queue, not built for it, would show
// its hand-over of each queued argument as a race.
class Report : public QObject
{
public:
    explicit Report(StatsFileWorker &worker)
    {
        connect(
            &worker, &StatsFileWorker::progress, this,
            [this](int value) { record(QString::number(value)); }, Qt::DirectConnection);
        connect(
            &worker, &StatsFileWorker::resultReady, this, [this] { record("result"); },
            Qt::DirectConnection);
        connect(
            &worker, &StatsFileWorker::canceled, this, [this] { record("canceled"); },
            Qt::DirectConnection);
    }

    QStringList events() const
    {
        // A list of its own: a shared one would be detached on the
        // worker's thread behind Qt's relaxed count.
        const std::lock_guard lock(m_mutex);
        return QStringList(m_events.cbegin(), m_events.cend());
    }

    bool ended() const
    {
        const QStringList all = events();
        return !all.isEmpty() && (all.constLast() == "result" || all.constLast() == "canceled");
    }

private:
    void record(const QString &event)
    {
        const std::lock_guard lock(m_mutex);
        m_events << event;
    }

    mutable std::mutex m_mutex;
    QStringList m_events;
};

// Between the worker's thread, held before it commits a file, and the
// test's thread, which acts on that file meanwhile (as the window or
// another program would) and then lets the worker go on.
class Cue
{
public:
    // On the worker's thread: asks for the file of index k and waits until
    // the test has acted on it (within a bound, so that a failing test ends).
    void askAndWait(qsizetype k)
    {
        std::unique_lock lock(m_mutex);
        m_asked = k;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return !m_asked; });
    }

    // On the test's thread: the file asked for, waited for a moment.
    std::optional<qsizetype> asked()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(10),
                           [this] { return m_asked.has_value(); });
        return m_asked;
    }

    void done()
    {
        const std::lock_guard lock(m_mutex);
        m_asked.reset();
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<qsizetype> m_asked;
};

// The tree's locked rename, as the rider's rename does it.
bool renameHeld(const QString &from, const QString &to)
{
    const SessionFileLock held(from, SessionFileLock::Purpose::Move);
    return held.isLocked() && QFile::rename(from, to);
}

} // namespace

// The statistics worker over a folder of session files from the track
// simulator, with a library holding the simulated track's map: what it
// loads, prepares and hands over, what it reports, and how it stops.
class TestStatsFileWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void threeFilesReportZeroZero33_33_66_66ThenResult();
    void nothingToLoadReportsNoProgress();
    void sessionFilesBelowEverySubfolderOnly();
    void seenSessionIsTakenAsReadAndLeftUntouched();
    void newSessionNearAMapGetsLapsAndARewrite_data();
    void newSessionNearAMapGetsLapsAndARewrite();
    void sessionWithoutMapLosesItsRememberedKey();
    void interruptionWhileTheSecondFileIsReadStopsThere();
    void interruptionWhileListingEndsCanceled();
    void stepHookHoldsTheRunBeforeEachFile();
    void destroyingARunningWorkerWaitsForIt();
    void guiThreadUsesTheLibraryDuringTheRun();
    void notesSavedDuringTheRunStay_data();
    void notesSavedDuringTheRunStay();
    void renamesSwappingNamesDuringTheRun();
    void interruptionWhileAFileIsHeldEndsTheRun();
    void sessionsNotUpdatedAreCountedByWhy();
    void heldFilesAreNamedByWhetherTheyWereRead();

private:
    QString acquisition() const { return m_acquisition->path(); }
    QString settingsPath() const { return m_settings->path() + "/ConfigAnalyzer.ini"; }
    // A session file of the simulator at the path below the acquisition folder.
    QString write(const QString &relativePath, const TrackSimulator &simulator, bool isNew = true,
                  const QByteArray &bestLap = {}) const;
    QString write(const QString &relativePath) const { return write(relativePath, m_simulator); }
    std::unique_ptr<StatsFileWorker> worker() const
    {
        return std::make_unique<StatsFileWorker>(m_library.get(), acquisition(), settingsPath());
    }
    // Runs the worker to its end on its thread.
    static void runToEnd(StatsFileWorker &worker, Report &report);

    QTemporaryDir m_maps;
    TrackSimulator m_simulator{{}, {}};
    MapPtr m_map;
    std::unique_ptr<QTemporaryDir> m_acquisition;
    std::unique_ptr<QTemporaryDir> m_settings;
    std::unique_ptr<SessionLibrary> m_library;
};

void TestStatsFileWorker::initTestCase()
{
    QVERIFY(m_maps.isValid());
    m_map = simulatedMap(m_simulator, m_maps);
    QVERIFY(m_map);
}

void TestStatsFileWorker::init()
{
    m_acquisition = std::make_unique<QTemporaryDir>();
    m_settings = std::make_unique<QTemporaryDir>();
    QVERIFY(m_acquisition->isValid() && m_settings->isValid());
    m_library = std::make_unique<SessionLibrary>();
    m_library->setMaps({m_map});
}

void TestStatsFileWorker::cleanup()
{
    m_library.reset();
    m_acquisition.reset();
    m_settings.reset();
}

QString TestStatsFileWorker::write(const QString &relativePath, const TrackSimulator &simulator,
                                   bool isNew, const QByteArray &bestLap) const
{
    const QString path = acquisition() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    SessionFileBuilder file = simulator.sessionFile();
    file.newFlag(isNew ? 1 : 0);
    if (!bestLap.isEmpty()) {
        SessionFileBuilder::Trailer trailer;
        trailer.mapName.bytes = "Oval";
        trailer.driver.bytes = "Ann";
        trailer.bestLap.bytes = bestLap;
        file.trailer(trailer);
    }
    return file.writeTo(path) ? path : QString();
}

void TestStatsFileWorker::runToEnd(StatsFileWorker &worker, Report &report)
{
    worker.start();
    QVERIFY(waitUntil([&] { return report.ended(); }, 60000));
    QVERIFY(worker.wait(10000));
}

void TestStatsFileWorker::threeFilesReportZeroZero33_33_66_66ThenResult()
{
    for (const char *name :
         {"2026-05-01 at 09h05.tq1", "2026-05-01 at 10h30.tq1", "2026-05-02 at 14h00.tq1"})
        QVERIFY(!write(name).isEmpty());
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    QCOMPARE(report.events(), QStringList({"0", "0", "33", "33", "66", "66", "result"}));
    QCOMPARE(m_library->count(), 3);
}

void TestStatsFileWorker::nothingToLoadReportsNoProgress()
{
    const QString path = write("2026-05-01 at 09h05.tq1");
    m_library->add(SessionFileReader::read(path));
    const LogCapture log;
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    QCOMPARE(report.events(), QStringList({"result"}));
    QCOMPARE(log.linesStartingWith("[PWX]"),
             QStringList({"[PWX] THREAD !> STEP 1", "[PWX] THREAD !> STEP 3"}));
    QCOMPARE(m_library->count(), 1);
}

void TestStatsFileWorker::sessionFilesBelowEverySubfolderOnly()
{
    const QString deep = write("Vrin (00.11.22.33.44.55)/2026/May/2026-05-01 at 09h05.tq1");
    const QString top = write("2026-05-01 at 10h30.tq1");
    QVERIFY(!write("2026-05-01 at 11h00.TQ1").isEmpty());
    QVERIFY(!write("2026-05-01 at 12h00.tq1.bak").isEmpty());
    QVERIFY(!write(".2026-05-01 at 13h00.tq1").isEmpty());
    const QString broken = acquisition() + "/2026-05-01 at 14h00.tq1";
    QVERIFY(writeFileBytes(broken, "not a session file"));
    const LogCapture log;
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    QStringList loaded;
    for (const Session *session : m_library->sessions())
        loaded << session->getFileSessionPath();
    loaded.sort();
    QCOMPARE(loaded, QStringList({top, deep}));
    // The broken file was in the work list (three files) and is reported.
    QCOMPARE(report.events().size(), 7);
    QCOMPARE(
        log.linesStartingWith("(OrvikAnalyzer::loadAcquisitionsFolder)"),
        QStringList({"(OrvikAnalyzer::loadAcquisitionsFolder) Error in decoding Vrin File :  \""
                     + broken + "\""}));
}

void TestStatsFileWorker::seenSessionIsTakenAsReadAndLeftUntouched()
{
    const QString path = write("2026-05-01 at 09h05.tq1", m_simulator, false, "01:12.34");
    QSettings(settingsPath(), QSettings::IniFormat)
        .setValue("2026-05-01 at 09h05.tq1", "/Other.map");
    const QByteArray before = readTestFile(path);
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    QCOMPARE(m_library->count(), 1);
    Session *session = m_library->sessions().constFirst();
    QCOMPARE(session->thread(), m_library->thread());
    QVERIFY(!session->getMapInfos());
    QVERIFY(session->getLapList().isEmpty());
    QVERIFY(!session->isKalmanFiltered());
    // Handed over without its recording, which showing it reads again.
    QVERIFY(!session->isValid());
    QCOMPARE(session->getBestLapStr(), "01:12.34");
    QCOMPARE(session->getInfosDriver(), "Ann");
    QCOMPARE(readTestFile(path), before);
    QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).value("2026-05-01 at 09h05.tq1"),
             "/Other.map");
}

void TestStatsFileWorker::newSessionNearAMapGetsLapsAndARewrite_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QByteArray>("bestLap");

    QTest::newRow("new, fresh from the logger") << true << QByteArray();
    QTest::newRow("new, with a best lap") << true << QByteArray("01:12.34");
    QTest::newRow("seen, without a best lap") << false << QByteArray();
}

void TestStatsFileWorker::newSessionNearAMapGetsLapsAndARewrite()
{
    QFETCH(bool, isNew);
    QFETCH(QByteArray, bestLap);

    const QString path = write("2026-05-01 at 09h05.tq1", m_simulator, isNew, bestLap);
    QSettings(settingsPath(), QSettings::IniFormat)
        .setValue("2026-05-01 at 09h05.tq1", "/Oval.map");
    const QByteArray before = readTestFile(path);
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    QCOMPARE(m_library->count(), 1);
    Session *session = m_library->sessions().constFirst();
    QCOMPARE(session->thread(), m_library->thread());
    QCOMPARE(session->getMapInfos(), m_map);
    QCOMPARE(session->getInfosMapName(), m_map->getMapName());
    // Handed over with its texts but without its recording and laps.
    QVERIFY(!session->isValid());
    QVERIFY(session->getLapList().isEmpty());
    QVERIFY(session->getFrontLinearSensorPointList().isEmpty());
    const QString best = session->getBestLapStr();
    // The texts of the laps the worker cut: those of the same recording,
    // smoothed and cut against the same map.
    const auto reference = SessionFileReader::read(path);
    reference->applyKalmanFilter();
    MapChooser(MapChooser::Variant::StatisticsWorker).assignMap(reference.get(), {m_map});
    QVERIFY(reference->getNumBestLap() >= 0);
    QCOMPARE(best, Lap::getStrValue(
                       reference->getLapList().at(reference->getNumBestLap())->getDuration()));
    QCOMPARE(session->getIdealTimeStr(), reference->getIdealTimeStr());

    // Written back with what was found, its new flag as it was; the
    // recording itself is kept.
    const QByteArray after = readTestFile(path);
    QVERIFY(after != before);
    const qsizetype trailer = m_simulator.sessionFile().offsetOf(SessionFileBuilder::InfoTrailer);
    QCOMPARE(after.left(trailer), before.left(trailer));
    const auto read = SessionFileReader::read(path);
    QCOMPARE(read->getFlagNew(), isNew);
    QCOMPARE(read->getInfosMapName(), m_map->getMapName());
    QCOMPARE(read->getBestLapStr(), best);
    QCOMPARE(read->getIdealTimeStr(), session->getIdealTimeStr());
    QVERIFY(!read->getIdealTimeStr().isEmpty());
    // The worker's map choice remembers nothing.
    QVERIFY(!QSettings(settingsPath(), QSettings::IniFormat).contains("2026-05-01 at 09h05.tq1"));
}

void TestStatsFileWorker::sessionWithoutMapLosesItsRememberedKey()
{
    const QString path = write("2026-05-01 at 09h05.tq1", farRide());
    QSettings(settingsPath(), QSettings::IniFormat)
        .setValue("2026-05-01 at 09h05.tq1", "/Oval.map");
    const LogCapture log;
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    Session *session = m_library->sessions().constFirst();
    QVERIFY(!session->getMapInfos());
    QVERIFY(session->getLapList().isEmpty());
    QVERIFY(!QSettings(settingsPath(), QSettings::IniFormat).contains("2026-05-01 at 09h05.tq1"));
    QCOMPARE(log.linesStartingWith("(WORKER)"),
             QStringList({"(WORKER) No map near detected or no map selected or no valid aquisition "
                          "point.  \"2026-05-01 at 09h05.tq1\""}));
    // Written back all the same, still new.
    QVERIFY(readTestFile(path).endsWith(QByteArray("\xAB\xCD\xEF")));
    QVERIFY(SessionFileReader::isNew(path));
}

// The interruption comes while the second of five files is being read: the
// first session is handed over, the second is dropped and its file left as
// it was, the others are not read.
void TestStatsFileWorker::interruptionWhileTheSecondFileIsReadStopsThere()
{
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1));
    QList<QByteArray> before;
    for (const QString &file : std::as_const(files))
        before << readTestFile(file);
    auto run = worker();
    Report report(*run);
    // On the worker's thread: its third report opens the second file.
    std::atomic<int> reports = 0;
    connect(
        run.get(), &StatsFileWorker::progress, run.get(),
        [&](int) {
            if (++reports == 3)
                run->requestInterruption();
        },
        Qt::DirectConnection);
    const LogCapture log;
    runToEnd(*run, report);

    QCOMPARE(report.events(), QStringList({"0", "0", "20", "canceled"}));
    QCOMPARE(m_library->count(), 1);
    const QString first = m_library->sessions().constFirst()->getFileSessionPath();
    int untouched = 0;
    for (int i = 0; i < files.size(); ++i)
        untouched += readTestFile(files.at(i)) == before.at(i) ? 1 : 0;
    QCOMPARE(untouched, 4);
    QVERIFY(readTestFile(first) != before.at(files.indexOf(first)));
    // Read up to the second file, not beyond.
    QCOMPARE(log.linesStartingWith("[PWX] THREAD !> STEP 2 : 2").size(), 1);
    QCOMPARE(log.linesStartingWith("[PWX] THREAD !> STEP 2 : 1").size(), 2);
}

void TestStatsFileWorker::interruptionWhileListingEndsCanceled()
{
    QVERIFY(!write("2026-05-01 at 09h05.tq1").isEmpty());
    auto run = worker();
    Report report(*run);
    connect(
        run.get(), &QThread::started, run.get(), [&] { run->requestInterruption(); },
        Qt::DirectConnection);
    runToEnd(*run, report);

    QCOMPARE(report.events(), QStringList({"canceled"}));
    QCOMPARE(m_library->count(), 0);
}

// The hook runs before each file, on the worker's thread: an interruption
// asked there stops the run before that file, whatever the machine's pace.
void TestStatsFileWorker::stepHookHoldsTheRunBeforeEachFile()
{
    for (int i = 0; i < 4; ++i)
        QVERIFY(!write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1)).isEmpty());
    auto run = worker();
    Report report(*run);
    QList<qsizetype> seen;
    bool onWorkerThread = true;
    run->setStepHook([&](qsizetype index) {
        seen << index;
        onWorkerThread = onWorkerThread && QThread::currentThread() == run.get();
        if (index == 2)
            run->requestInterruption();
    });
    runToEnd(*run, report);

    QCOMPARE(seen, QList<qsizetype>({0, 1, 2}));
    QVERIFY(onWorkerThread);
    QCOMPARE(report.events().constLast(), "canceled");
    QCOMPARE(m_library->count(), 2);
}

// Quitting while the worker runs: the owner deletes it, which stops it at
// its next check and waits, whatever it was doing.
void TestStatsFileWorker::destroyingARunningWorkerWaitsForIt()
{
    QStringList files;
    for (int i = 0; i < 8; ++i)
        files << write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1));
    auto run = worker();
    std::atomic<bool> started = false;
    connect(
        run.get(), &StatsFileWorker::progress, run.get(), [&](int) { started = true; },
        Qt::DirectConnection);
    run->start();
    QVERIFY(waitUntil([&] { return started.load(); }));
    run.reset();

    const qsizetype loaded = m_library->count();
    QCoreApplication::processEvents();
    QCOMPARE(m_library->count(), loaded);
    // Every file is whole: either as it was or written back.
    for (const QString &file : std::as_const(files)) {
        const auto read = SessionFileReader::read(file);
        QVERIFY(read && read->isValid());
    }
}

// Meanwhile the GUI thread loads some of the same files, drops sessions and
// reloads the maps: every file ends up loaded once, on the GUI's thread.
void TestStatsFileWorker::guiThreadUsesTheLibraryDuringTheRun()
{
    QStringList files;
    for (int i = 0; i < 12; ++i)
        files << write(QString("Vrin (00.11.22.33.44.55)/2026-05-%1 at 09h05.tq1").arg(i + 10));
    auto run = worker();
    Report report(*run);
    run->start();
    int round = 0;
    while (!report.ended()) {
        const QString path = files.at(round % files.size());
        if (round % 3 == 0 && !m_library->contains(path))
            m_library->add(SessionFileReader::read(path));
        if (round % 5 == 0)
            m_library->setMaps({m_map});
        for (const Session *session : m_library->sessions())
            QVERIFY(!session->getFileSessionPath().isEmpty());
        ++round;
        QCoreApplication::processEvents();
    }
    QVERIFY(run->wait(10000));
    QCOMPARE(report.events().constLast(), "result");

    QStringList loaded;
    for (const Session *session : m_library->sessions()) {
        loaded << session->getFileSessionPath();
        QCOMPARE(session->thread(), m_library->thread());
    }
    loaded.sort();
    files.sort();
    QCOMPARE(loaded, files);
}

void TestStatsFileWorker::notesSavedDuringTheRunStay_data()
{
    QTest::addColumn<bool>("anotherProgram");
    QTest::newRow("another program") << true;
    QTest::newRow("the window of this one") << false;
}

// While the worker runs over forty new sessions, notes are typed and saved
// into each file just before the worker writes it back, with the copy it
// prepared earlier: every note whose save said it succeeded is there
// afterwards, the new flag cleared, and the worker's analysis as well.
void TestStatsFileWorker::notesSavedDuringTheRunStay()
{
    QFETCH(bool, anotherProgram);
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << write(QString("2026-05-%1 at 09h05.tq1").arg(i + 1, 2, 10, QChar('0')));
    std::optional<PeerProcess> peer;
    if (anotherProgram)
        peer.emplace(QStringList{"notes"} + files);
    auto run = worker();
    Report report(*run);
    Cue cue;
    run->setStepHook([&cue](qsizetype index) { cue.askAndWait(index); });
    run->start();
    QList<bool> saved;
    while (!report.ended()) {
        if (const std::optional<qsizetype> k = cue.asked()) {
            if (peer) {
                peer->process().write("\n");
                const QString said = peer->waitForLine(QString("notes %1 ").arg(*k));
                saved << said.endsWith("saved");
            } else {
                const auto session = SessionFileReader::read(files.at(*k));
                session->setInfosNotes(QString("notes %1").arg(*k));
                session->setFlagNew(false);
                saved << bool(session->encodeSessionToTQ1());
            }
            cue.done();
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(run->wait(10000));
    QCOMPARE(report.events().constLast(), "result");
    QCOMPARE(saved.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY2(saved.at(i), qPrintable(files.at(i)));
        const auto read = SessionFileReader::read(files.at(i));
        QCOMPARE(read->getInfosNotes(), QString("notes %1").arg(i));
        QVERIFY(!read->getFlagNew());
        QVERIFY(!read->getBestLapStr().isEmpty());
    }
}

// The tree renames files while the worker runs, swapping the names of the
// file about to be written back and the next one after the worker read
// them: every file ends with its own trailer, and every file is there once.
void TestStatsFileWorker::renamesSwappingNamesDuringTheRun()
{
    constexpr int count = 12;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        SessionFileBuilder::Trailer own;
        own.driver.bytes = QByteArray("rider ") + QByteArray::number(i);
        const QString path = acquisition() + QString("/2026-05-%1 at 09h05.tq1").arg(i + 10);
        QVERIFY(SessionFileBuilder::ride(50 + i, true).newFlag(1).trailer(own).writeTo(path));
        files << path;
    }
    auto run = worker();
    Report report(*run);
    Cue cue;
    run->setStepHook([&cue](qsizetype index) { cue.askAndWait(index); });
    run->start();
    const QString aside = acquisition() + "/aside.tq1.tmp";
    while (!report.ended()) {
        if (const std::optional<qsizetype> k = cue.asked()) {
            const QString a = files.at(*k);
            const QString b = files.at((*k + 1) % count);
            QVERIFY(renameHeld(a, aside) && renameHeld(b, a) && renameHeld(aside, b));
            m_library->followRename(a, aside);
            m_library->followRename(b, a);
            m_library->followRename(aside, b);
            cue.done();
        }
        QCoreApplication::processEvents();
    }
    QVERIFY(run->wait(10000));

    QSet<QString> riders;
    for (const QString &file : std::as_const(files)) {
        const auto read = SessionFileReader::read(file);
        QVERIFY(read);
        const qsizetype own = read->getAcquisitionList().size() - 50;
        QCOMPARE(read->getInfosDriver(), QString("rider %1").arg(own));
        riders << read->getInfosDriver();
    }
    QCOMPARE(riders.size(), count);
    QCOMPARE(QDir(acquisition()).entryList({"*.tq1"}, QDir::Files).size(), count);
}

// Another program holds a file the worker is to write back: the worker
// waits for it within its bound, and an interruption ends that wait and the
// run at once, while the file is still held.
void TestStatsFileWorker::interruptionWhileAFileIsHeldEndsTheRun()
{
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1));
    const QByteArray before = readTestFile(files.at(1));
    PeerProcess holder({"hold", files.at(1)});
    QVERIFY(!holder.waitForLine("held").isEmpty());
    auto run = worker();
    Report report(*run);
    run->start();
    // The worker puts up its mark once it waits for the held file.
    QVERIFY(waitUntil(
        [&] {
            return !QDir(acquisition())
                        .entryList({".sessions.waiting-*"}, QDir::Files | QDir::Hidden)
                        .isEmpty();
        },
        20000));
    run->requestInterruption();
    QVERIFY(waitUntil([&] { return report.ended(); }, 20000));
    QCOMPARE(holder.process().state(), QProcess::Running);
    QCOMPARE(report.events().constLast(), "canceled");
    QVERIFY(run->wait(10000));
    QCOMPARE(readTestFile(files.at(1)), before);
    QVERIFY(run->notUpdated().isEmpty());
    QVERIFY(QDir(acquisition())
                .entryList({".sessions.waiting-*"}, QDir::Files | QDir::Hidden)
                .isEmpty());
}

// Files the worker cannot write back: one read-only, one torn by a crash
// and read-only, which reads as damaged. The others are written as usual,
// and the run ends with one line per reason.
void TestStatsFileWorker::sessionsNotUpdatedAreCountedByWhy()
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1));
    QVERIFY(PeerProcess::tear(files.at(3)));
    const QByteArray torn = readTestFile(files.at(3));
    const ReadOnlyFile readOnly(files.at(2));
    const ReadOnlyFile tornReadOnly(files.at(3));
    if (!readOnly.isActive() || !tornReadOnly.isActive())
        QSKIP("this file system cannot make a file read-only for root");
    const LogCapture log;
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    using Outcome = SessionFileSave::Outcome;
    QCOMPARE(run->notUpdated(),
             (QMap<Outcome, int>{{Outcome::ReadOnly, 1}, {Outcome::Damaged, 1}}));
    QCOMPARE(log.linesStartingWith("(WORKER)"),
             QStringList({"(WORKER) 1 session(s) could not be updated: it is read-only.",
                          "(WORKER) 1 session(s) could not be updated: it is damaged."}));
    for (int i = 0; i < 2; ++i)
        QVERIFY(!SessionFileReader::read(files.at(i))->getBestLapStr().isEmpty());
    QCOMPARE(readTestFile(files.at(3)), torn);
    QCOMPARE(m_library->count(), 3);
}

// Two files held by other programs for the whole wait: one as it is
// rewritten (not read, so not in the statistics), one as it is read (read,
// but not written back). Each is named under its reason; once they are let
// go, the next run reads the first and leaves nothing.
void TestStatsFileWorker::heldFilesAreNamedByWhetherTheyWereRead()
{
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << write(QString("2026-05-0%1 at 09h05.tq1").arg(i + 1));
    auto rewriting = std::make_unique<PeerProcess>(QStringList{"hold", "--alone", files.at(1)});
    auto reading = std::make_unique<PeerProcess>(QStringList{"hold", files.at(2)});
    QVERIFY(!rewriting->waitForLine("held").isEmpty());
    QVERIFY(!reading->waitForLine("held").isEmpty());
    auto run = worker();
    Report report(*run);
    runToEnd(*run, report);

    using Outcome = SessionFileSave::Outcome;
    const UntouchedSessionFiles left = run->untouched();
    QCOMPARE(left.notRead, (QMap<Outcome, QStringList>{{Outcome::Busy, {files.at(1)}}}));
    QCOMPARE(left.notUpdated, (QMap<Outcome, QStringList>{{Outcome::Busy, {files.at(2)}}}));
    QCOMPARE(run->notUpdated(), (QMap<Outcome, int>{{Outcome::Busy, 2}}));
    QCOMPARE(report.events().constLast(), "result");
    QVERIFY(!m_library->contains(files.at(1)));
    QVERIFY(m_library->contains(files.at(2)));

    rewriting.reset();
    reading.reset();
    auto again = worker();
    Report second(*again);
    runToEnd(*again, second);
    QVERIFY(again->untouched().isEmpty());
    QVERIFY(m_library->contains(files.at(1)));
    QVERIFY(!SessionFileReader::read(files.at(1))->getBestLapStr().isEmpty());
}

QTEST_GUILESS_MAIN(TestStatsFileWorker)
#include "tst_statsfileworker.moc"
