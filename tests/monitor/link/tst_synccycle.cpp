// The synchronisation cycle through its own interface, in front of a
// simulated file system without the link manager: what it sends, what it
// keeps of the listings, when it runs, downloads or waits, and what the
// link's end leaves of it.

#include "deleteall.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "flowrig.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "newsessions.h"
#include "pairedloggerrig.h"
#include "processtimezone.h"
#include "remotelisting.h"
#include "synccycle.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "userfolders.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using FS = SimulatedFileSystem;

namespace {

// The minute must be 0 to 59. initMain() sets a zone two hours ahead of UTC, so utc(1), 10:01,
// shows up as 12h01 in the session names.
QDateTime utc(int minute)
{
    return QDateTime(QDate(2024, 5, 17), QTime(10, minute), Qt::UTC);
}

// Builds a listing entry from "name:size", so "002B.KPW:10" gives that name and size 10. The name
// must fit info.name, as the copy does not check its length.
FileInfo entry(const QString &text)
{
    FileInfo info;
    const QByteArray name = text.section(QLatin1Char(':'), 0, 0).toLatin1();
    std::copy(name.cbegin(), name.cend(), info.name.begin());
    info.size = text.section(QLatin1Char(':'), 1).toUInt();
    return info;
}

// A cycle and the pieces it lists and deletes through.
class Cycle
{
public:
    Cycle()
    {
        // "Vrin ready" with -1 marks the end of a cycle; other progress signals are not counted.
        // The connection is made before a test can start a cycle, so no end is missed.
        QObject::connect(&cycle, &SyncCycle::fileDownloading, &cycle,
                         [this](const QString &name, int percent) {
                             if (name == QLatin1String("Vrin ready") && percent == -1)
                                 ++ends;
                         });
    }

    void add(const char *folder, const QByteArray &name, const QByteArray &bytes, int minute)
    {
        rig.files.addFile(QString::fromLatin1(folder),
                          {name, bytes, FatDateTime::pack(utc(minute)), {}});
    }
    // Compares with the count taken before the start, so it works for a second cycle on the same
    // object and also if the end comes before the wait begins. False means the end never came in
    // time.
    bool run()
    {
        const int before = ends;
        cycle.checkForFilesOnVrin();
        return waitUntil([&] { return ends > before; });
    }
    // QDir sorts by name unless told otherwise, so the tests can compare the list directly,
    // without regard to the order of saving.
    QStringList sessions() const
    {
        return QDir(cycle.deviceFolder()).entryList({QStringLiteral("*.tq1")}, QDir::Files);
    }

    // The order of these members matters: each later one holds on to those above it, so the rig
    // must be built first and destroyed last.
    FlowRig rig;
    RemoteListing listing{rig.requests};
    DeleteAll deleteAll{rig.requests, listing};
    SyncCycle cycle{rig.requests, listing, deleteAll, UserFolders::configIniPath()};
    int ends = 0;
};

} // namespace

class TestSyncCycle : public QObject
{
    Q_OBJECT

public:
    // QTest calls this before it creates the application object, so the zone is set before any
    // local time is worked out. The POSIX sign is reversed: "-2" means two hours ahead of UTC.
    static void initMain() { setProcessTimeZone("<+02>-2"); }

private slots:
    void init();

    void oneCycle();
    void runningAndDownloading();
    void secondStartRefused();
    void linkEndMidFile();
    void refusedStartAskedAgain();
    void deletionTakesTheRootListing();
    void newSessions_data();
    void newSessions();

private:
    QTemporaryDir acquisition;
};

// Runs before every test function and data row. Sessions left by an earlier test would otherwise
// show up in this one's folder. The setting must be written before a test builds its Cycle, which
// is given the path of the same ini file.
void TestSyncCycle::init()
{
    QVERIFY(QDir(acquisition.path()).removeRecursively());
    QVERIFY(QDir().mkpath(acquisition.path()));
    PairedLoggerRig::setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"),
                             acquisition.path());
}

// "0:/" then "0:/DAQ" listed, each file read whole and saved, the directory
// closed; the next cycle is then due.
void TestSyncCycle::oneCycle()
{
    Cycle c;
    c.rig.files.setChunkSize(400);
    const QByteArray kpw = KpwFileBuilder::ride(30).bytes();
    const QByteArray tkd = TkdFileBuilder::ride(20, false).bytes();
    c.add(FS::root, "0001.KPW", kpw, 1);
    c.add(FS::daq, "0002.TKD", tkd, 2);
    QSignalSpy progress(&c.cycle, &SyncCycle::fileDownloading);
    QVERIFY(!c.cycle.isScheduled());

    QVERIFY(c.run());
    // The whole conversation in order, so one request too many fails as surely as one missing.
    // Both folders are listed before the first file is opened.
    QStringList expected{"OpenDirectory 0:/", "ReadDirectory 0", "OpenDirectory 0:/DAQ",
                         "ReadDirectory 0", "CreateFile 01 0:/0001.KPW"};
    // One read per started chunk: a file of 1000 bytes would be read at 0, 400 and 800. A size
    // that is an exact multiple of 400 needs no extra read.
    for (int offset = 0; offset < kpw.size(); offset += 400)
        expected.append(QStringLiteral("ReadFile %1").arg(offset));
    expected << "CloseFile"
             << "CreateFile 01 0:/DAQ/0002.TKD";
    for (int offset = 0; offset < tkd.size(); offset += 400)
        expected.append(QStringLiteral("ReadFile %1").arg(offset));
    expected << "CloseFile"
             << "CloseDirectory";
    QCOMPARE(c.rig.requestLines(), expected);
    QCOMPARE(c.sessions(), (QStringList{"2024-05-17 at 12h01.tq1", "2024-05-17 at 12h02.tq1"}));
    QCOMPARE(readTestFile(c.cycle.deviceFolder() + QStringLiteral("/Download")).size(), 8);
    QVERIFY(!c.cycle.isRunning());
    QVERIFY(!c.cycle.isDownloading());
    QVERIFY(c.cycle.isScheduled());
    QCOMPARE(progress.last(), (QVariantList{QStringLiteral("Vrin ready"), -1}));
    QCOMPARE(c.rig.faults, 0);
}

// Running from its start to its end; downloading while a raw file is open.
void TestSyncCycle::runningAndDownloading()
{
    Cycle c;
    c.rig.files.setChunkSize(200);
    c.add(FS::root, "0001.KPW", KpwFileBuilder::ride(30).bytes(), 1);
    QList<std::pair<bool, bool>> states;
    int seen = 0;
    // Held back, the exchange moves only when deliverOne() is called, so the state can be looked
    // at after each step.
    c.rig.hold();
    c.cycle.checkForFilesOnVrin();
    // The cycle counts as running from the call itself, before anything has been delivered.
    QVERIFY(c.cycle.isRunning());
    QVERIFY(!c.cycle.isDownloading());
    QVERIFY(!c.cycle.isScheduled());
    while (c.rig.deliverOne()) {
        states.append({c.cycle.isRunning(), c.cycle.isDownloading()});
        // Counts the steps that leave a ReadFile as the last request sent, that is, those during
        // which the file must be open.
        if (c.rig.sent.last().command == FS::ReadFile)
            ++seen;
    }
    // Makes sure that the file took several reads; with fewer the checks below would prove little.
    QVERIFY(seen > 2);
    QCOMPARE(c.ends, 1);
    // Listing "0:/" and "0:/DAQ": running; from the file's open to its
    // close: downloading; at the end neither.
    for (qsizetype i = 0; i + 1 < states.size(); ++i)
        QVERIFY(states.at(i).first);
    QCOMPARE(states.last(), (std::pair<bool, bool>{false, false}));
    // At least, not exactly: steps whose last request is not a read may also fall while the file
    // is open.
    QVERIFY(std::count(states.cbegin(), states.cend(), std::pair<bool, bool>{true, true}) >= seen);
}

// Asked again while it runs, the cycle goes on untouched: no second
// listing, its list kept.
void TestSyncCycle::secondStartRefused()
{
    Cycle c;
    c.rig.files.setChunkSize(100);
    c.add(FS::root, "0001.KPW", KpwFileBuilder::ride(20).bytes(), 1);
    c.add(FS::root, "0002.KPW", KpwFileBuilder::ride(20).bytes(), 2);
    int asked = 0;
    QObject::connect(
        &c.cycle, &SyncCycle::fileDownloading, &c.cycle, [&](const QString &, int percent) {
            // The end signal carries -1. It is passed over so that only starts made in the middle
            // of a cycle are tried.
            if (percent < 0)
                return;
            // Created anew for each attempt, so it holds the lines of this one call only.
            LogCapture log;
            c.cycle.checkForFilesOnVrin();
            ++asked;
            // A failed QCOMPARE leaves only this lambda, but the test is still marked as failed.
            QCOMPARE(log.lines(),
                     QStringList{QStringLiteral("(BluetoothManager::checkForFilesOnVrin) A "
                                                "synchronisation or a transfer is running")});
        });
    c.rig.hold();
    c.cycle.checkForFilesOnVrin();
    c.rig.release();
    QVERIFY(waitUntil([&] { return c.ends == 1; }));
    // Guards against a cycle that sends too few progress signals for the refusal to have been
    // tried.
    QVERIFY(asked > 4);
    // One opening each for "0:/" and "0:/DAQ"; a restarted cycle would have added more.
    QCOMPARE(c.rig.count(FS::OpenDirectory), 2);
    QCOMPARE(c.sessions().size(), 2);
}

// The link ends in the middle of a file: nothing runs, nothing is due, and
// the next cycle fetches that file whole.
void TestSyncCycle::linkEndMidFile()
{
    Cycle c;
    c.rig.files.setChunkSize(100);
    const QByteArray bytes = KpwFileBuilder::ride(30).bytes();
    c.add(FS::root, "0001.KPW", bytes, 1);
    c.rig.hold();
    c.cycle.checkForFilesOnVrin();
    // Stops once the third read, at offset 200, has been sent, with part of the file already
    // received. QVERIFY ends the test if nothing is left to deliver, so the loop cannot hang.
    while (c.rig.count(FS::ReadFile) < 3)
        QVERIFY(c.rig.deliverOne());
    QVERIFY(c.cycle.isDownloading());

    // With no link manager here, the test clears the parts itself: first the requests, then the
    // listing and the cycle that use them.
    c.rig.requests.clear();
    c.listing.clear();
    c.cycle.clear();
    QVERIFY(!c.cycle.isRunning());
    QVERIFY(!c.cycle.isDownloading());
    QVERIFY(!c.cycle.isScheduled());
    c.rig.files.endSession();
    // Forgets the requests recorded so far, so that the check below sees only what is sent after
    // the link's end.
    c.rig.clearRequests();
    c.rig.release();
    QVERIFY(deliverPostedEvents());
    QVERIFY(c.rig.sent.isEmpty());
    // The part received before the end must not be saved as a session.
    QVERIFY(c.sessions().isEmpty());

    QVERIFY(c.run());
    // Offsets are written without leading zeros, so this text matches offset 0 alone: the file is
    // read from its start, once.
    QCOMPARE(c.rig.requestLines().filter(QStringLiteral("ReadFile 0")).size(), 1);
    QCOMPARE(c.sessions(), QStringList{"2024-05-17 at 12h01.tq1"});
}

// A start refused by the link (a recording, an update) is asked again once
// the interval has passed; with no logger linked it is not.
void TestSyncCycle::refusedStartAskedAgain()
{
    Cycle c;
    // Short enough for due() to arrive well within the default timeout of QSignalSpy::wait().
    c.cycle.setInterval(20);
    c.listing.setGate([] { return RemoteListing::Refusal::Busy; });
    QSignalSpy due(&c.cycle, &SyncCycle::due);
    c.cycle.checkForFilesOnVrin();
    QVERIFY(!c.cycle.isRunning());
    QVERIFY(c.cycle.isScheduled());
    QVERIFY(due.wait());
    // due() only announces that a cycle may start. Nothing is connected here to act on it, so no
    // request follows.
    QVERIFY(c.rig.sent.isEmpty());

    c.cycle.clear();
    // The gate set above still answers Busy, so this also checks that a missing link counts for
    // more than a busy one.
    c.rig.unlink();
    c.cycle.checkForFilesOnVrin();
    QVERIFY(!c.cycle.isScheduled());
}

// A deletion asked for while the link is idle lists "0:/" for itself; its
// end leaves the next cycle due, nothing downloaded.
void TestSyncCycle::deletionTakesTheRootListing()
{
    Cycle c;
    c.add(FS::root, "0001.KPW", KpwFileBuilder::ride(5).bytes(), 1);
    c.add(FS::root, "NOTES.TXT", "n", 1);
    // Set up before the deletion starts, so that its end cannot be missed.
    QSignalSpy finished(&c.deleteAll, &DeleteAll::finished);
    c.cycle.deleteFilesOnVrin();
    QVERIFY(c.deleteAll.isRequested());
    // The cycle counts as running although it is only listing for the deletion, which keeps
    // another start out.
    QVERIFY(c.cycle.isRunning());
    QVERIFY(finished.wait());

    // "0:/DAQ" is never opened, and the file is deleted by its bare name, which refers to the
    // folder listed last.
    QCOMPARE(c.rig.requestLines(),
             (QStringList{"OpenDirectory 0:/", "ReadDirectory 0", "DeleteFile 0001.KPW"}));
    QVERIFY(!c.deleteAll.isRequested());
    QVERIFY(!c.cycle.isRunning());
    QVERIFY(c.cycle.isScheduled());
    // A deletion ends with DeleteAll::finished and not with the "Vrin ready" signal that closes a
    // cycle.
    QCOMPARE(c.ends, 0);
    QCOMPARE(c.rig.files.fileNames(FS::root), QStringList{"NOTES.TXT"});
}

void TestSyncCycle::newSessions_data()
{
    // The order within the last three columns counts, as the test compares whole lists. Files are
    // expected by rising number, the numbers in the order of the listing.
    QTest::addColumn<QList<quint32>>("registry");
    QTest::addColumn<QStringList>("listed"); // name:size
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QList<int>>("kpwNumbers");
    QTest::addColumn<QList<int>>("tkdNumbers");

    // The highest known number is 0x2A, so 0029 is dropped while 002B and 002C stay. The extension
    // may be in either case, and a .TPV file is not taken.
    QTest::newRow("above the highest number only")
        << QList<quint32>{0x10, 0x2A}
        << QStringList{"0029.KPW:10", "002C.tkd:10", "002B.TKD:10", "002D.TPV:10"}
        << QStringList{"002B.TKD", "002C.tkd"} << QList<int>{} << QList<int>{0x2C, 0x2B};
    // Both files numbered 0x2B are kept, since a number is unique only within its kind; 002A still
    // goes before them.
    QTest::newRow("twins: .tkd first")
        << QList<quint32>{} << QStringList{"002B.KPW:10", "002A.KPW:10", "002B.TKD:10"}
        << QStringList{"002A.KPW", "002B.TKD", "002B.KPW"} << QList<int>{0x2B, 0x2A}
        << QList<int>{0x2B};
    QTest::newRow("one number twice in a kind")
        << QList<quint32>{} << QStringList{"002B.TKD:10", "002B.TKD:12"} << QStringList{"002B.TKD"}
        << QList<int>{} << QList<int>{0x2B};
    // FFFFFFFF is valid hexadecimal but exceeds 2147483647, the largest signed 32-bit number. ABC
    // shows that fewer than four digits will do.
    QTest::newRow("empty, not hexadecimal, too large")
        << QList<quint32>{}
        << QStringList{"0001.KPW:0", "XYZ.KPW:10", "ABC.KPW:10", "FFFFFFFF.KPW:10"}
        << QStringList{"ABC.KPW"} << QList<int>{0xABC} << QList<int>{};
    // 0xFFFFFFFF is -1 as a signed 32-bit number, so files 1 and 2 are both above it. Taken as
    // unsigned it would be the highest number possible and shut out every file.
    QTest::newRow("registry with a negative number")
        << QList<quint32>{0xFFFFFFFF} << QStringList{"0001.KPW:10", "0002.TKD:10"}
        << QStringList{"0001.KPW", "0002.TKD"} << QList<int>{1} << QList<int>{2};
}

void TestSyncCycle::newSessions()
{
    QFETCH(QList<quint32>, registry);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, kept);
    QFETCH(QList<int>, kpwNumbers);
    QFETCH(QList<int>, tkdNumbers);

    QList<FileInfo> entries;
    for (const QString &text : listed)
        entries.append(entry(text));
    // Works on plain lists, so these rows need neither a rig nor a cycle.
    const NewSessions result = NewSessions::select(entries, registry);
    QStringList names;
    for (const FileInfo &info : result.files)
        names.append(info.nameText());
    QCOMPARE(names, kept);
    QCOMPARE(result.kpwNumbers, QList<std::int32_t>(kpwNumbers.cbegin(), kpwNumbers.cend()));
    QCOMPARE(result.tkdNumbers, QList<std::int32_t>(tkdNumbers.cbegin(), tkdNumbers.cend()));
}

QTEST_GUILESS_MAIN(TestSyncCycle)
#include "tst_synccycle.moc"
