// The road of a recording from the logger to a session file: listings,
// new-session detection, download, saving, the download registry and
// delete-all, end to end against a simulated logger and its file system.
//
// Session names depend on the local time zone: the process runs at UTC+2
// (set in initMain, before anything reads local time).

#include "bluetoothmanager.h"
#include "devicefolder.h"
#include "downloadrig.h"
#include "eventwait.h"
#include "kpwfilebuilder.h"
#include "littleendian.h"
#include "logcapture.h"
#include "loggernames.h"
#include "pairedloggerrig.h"
#include "processtimezone.h"
#include "rawsession.h"
#include "scripteddiscovery.h"
#include "simulatedlogger.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "tq1file.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>

using FS = SimulatedFileSystem;
Q_DECLARE_METATYPE(LinkFaults::ReplyFault)

namespace {

QDateTime utc(int day, int hourOfDay, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hourOfDay, minute, second), Qt::UTC);
}

QByteArray tkd(const QByteArray &version, int points)
{
    TkdFileBuilder builder = TkdFileBuilder::ride(points, true);
    builder.version(version);
    return builder.bytes();
}

QByteArray kpw(int points)
{
    return KpwFileBuilder::ride(points).bytes();
}

// The session file the download is to write for a raw file, made by the
// decoders and the writer tested on their own: what arrives over the link
// must give the same bytes.
QByteArray sessionOf(const QString &suffix, const QByteArray &raw)
{
    LogCapture quiet;
    QList<std::int32_t> noTwins;
    const std::optional<RawSession> decoded = RawSession::decode(suffix, toByteVector(raw), {}, 1,
                                                                 noTwins);
    if (!decoded)
        return {};
    QTemporaryDir folder;
    TQ1File file;
    decoded->fill(file);
    file.setFlagNew(true);
    const QString path = folder.filePath(QStringLiteral("expected.tq1"));
    return file.saveAs(path) ? readTestFile(path) : QByteArray();
}

// Motion points of a session file, from its layout: magic and version
// texts with their length bytes, then the count.
quint32 motionCount(const QByteArray &session)
{
    constexpr int countOffset = 12;
    return session.size() >= countOffset + 4
               ? qFromLittleEndian<quint32>(session.constData() + countOffset)
               : 0;
}

QByteArray pathOf(const SimulatedLogger::Request &request)
{
    const QByteArray field = request.payload.mid(1);
    return field.left(field.indexOf('\0'));
}

// The download rig, with the exchanges a test looks into.
class Rig : public DownloadRig
{
public:
    using DownloadRig::DownloadRig;

    // Returns once the logger has answered everything sent so far.
    bool settle()
    {
        QSignalSpy pings(manager.get(), &BluetoothManager::performCalibration);
        manager->PerformCalibration(false);
        return pings.wait();
    }
    int fileSystemRequests() const
    {
        return int(std::count_if(logger.requests().cbegin(), logger.requests().cend(),
                                 [](const SimulatedLogger::Request &r) {
                                     return r.command >= FS::OpenDirectory
                                            && r.command <= FS::GetFileInfo;
                                 }));
    }
    QList<QByteArray> requestedFiles() const
    {
        QList<QByteArray> paths;
        for (const SimulatedLogger::Request &request : logger.requests()) {
            if (request.command == FS::CreateFile)
                paths.append(pathOf(request));
        }
        return paths;
    }
};

// Three recordings in ascending number, one per minute from 10:01 UTC.
QList<Recording> threeRecordings()
{
    return {{FS::root, "0001.KPW", kpw(30), utc(17, 10, 1)},
            {FS::daq, "0002.TKD", tkd("1.2.0.0", 40), utc(17, 10, 2)},
            {FS::root, "0003.KPW", kpw(20), utc(17, 10, 3)}};
}

// The session name of a recording made at 10:mm UTC on 17 May 2024.
QString nameAt(int minute)
{
    return QStringLiteral("2024-05-17 at 12h%1.tq1").arg(minute, 2, 10, QLatin1Char('0'));
}

// In the order of a folder listing by name.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList namesOf(const QList<int> &minutes)
{
    QStringList names;
    for (int minute : minutes)
        names.append(nameAt(minute));
    return sorted(names);
}

} // namespace

class TestSessionSync : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setProcessTimeZone("<+02>-2"); }

private slots:
    void init();

    void localTimeZone();
    void fullCycle();
    void progressOfOneFile();
    void paging_data();
    void paging();
    void emptyListingRepliesEndTheLink();
    void offsetReask();
    void noProgressEndsTheLink();
    void zeroSizeFile();
    void takenNameGetsNumber();
    void invalidTimeStamp();
    void replyFaults_data();
    void replyFaults();
    void linkDroppedMidCycle_data();
    void linkDroppedMidCycle();
    void saveFailureRetried();
    void registryFailureRetried();
    void registryWithTrailingBytes();
    void recordingBetweenListings_data();
    void recordingBetweenListings();
    void cycleNotRestartedWhileRunning();
    void cycleAskedBeforeTheChecks();
    void strayReplies();
    void deleteAll_data();
    void deleteAll();
    void deleteAllWaitsForTheRunningCycle();
    void deleteAllCancelledByLinkLoss();
    void loggerNames_data();
    void loggerNames();
    void renamedLoggerKeepsItsFolder();
    void hiddenFolderOfAnEarlierVersion();

private:
    QTemporaryDir acquisitionDir;
};

void TestSessionSync::init()
{
    QFile::remove(UserFolders::monitorFolder() + QStringLiteral("/ConfigMonitor.ini"));
    QFile::remove(UserFolders::monitorFolder() + QStringLiteral("/ConfigSpecificMacOS.ini"));
    QVERIFY(QDir(acquisitionDir.path()).removeRecursively());
    QVERIFY(QDir().mkpath(acquisitionDir.path()));
    PairedLoggerRig::setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"),
                             acquisitionDir.path());
}

void TestSessionSync::localTimeZone()
{
    QCOMPARE(utc(17, 12, 5).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("2024-05-17 14:05"));
}

// .tkd and .kpw files of several numbers, twins among them: every
// recording once, lowest number first, the .tkd of a twin pair first; the
// registry grows by one number with each session saved.
void TestSessionSync::fullCycle()
{
    Rig rig;
    const QList<Recording> recordings{
        {FS::root, "0001.KPW", kpw(30), utc(17, 10, 1)},
        // Complete .tkd: its .kpw twin is not fetched.
        {FS::root, "0003.KPW", kpw(25), utc(17, 10, 3)},
        // Older .tkd: left for its .kpw twin.
        {FS::root, "0004.KPW", kpw(22), utc(17, 10, 4)},
        {FS::root, "0006.TPV", QByteArray(40, 'x'), utc(17, 10, 6)},
        {FS::daq, "0002.TKD", tkd("1.2.0.0", 40), utc(17, 10, 2)},
        {FS::daq, "0003.TKD", tkd("1.2.0.0", 35), utc(17, 10, 3, 30)},
        {FS::daq, "0004.TKD", tkd("1.1.0.0", 33), utc(17, 10, 4, 30)},
        // Older, but no twin: decoded.
        {FS::daq, "0005.TKD", tkd("1.1.0.0", 28), utc(17, 10, 5)},
    };
    for (const Recording &recording : recordings)
        rig.add(recording);
    QList<QList<quint32>> registryAtEachOpen;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command) {
                         if (command == FS::CreateFile)
                             registryAtEachOpen.append(rig.registry());
                     });

    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    QCOMPARE(rig.requestedFiles(),
             (QList<QByteArray>{"0:/0001.KPW", "0:/DAQ/0002.TKD", "0:/DAQ/0003.TKD",
                                "0:/DAQ/0004.TKD", "0:/0004.KPW", "0:/DAQ/0005.TKD"}));
    QCOMPARE(registryAtEachOpen,
             (QList<QList<quint32>>{{}, {1}, {1, 2}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3, 4}}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3, 4, 5}));
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3, 4, 5}));

    const QList<std::pair<int, int>> sessionOfRecording{{1, 0}, {2, 4}, {3, 5}, {4, 2}, {5, 7}};
    for (const auto &[minute, index] : sessionOfRecording) {
        const Recording &raw = recordings.at(index);
        const QByteArray written = rig.session(nameAt(minute));
        QCOMPARE(written, sessionOf(QString::fromLatin1(raw.name.mid(5)), raw.bytes));
        QVERIFY(motionCount(written) > 0);
    }
    QCOMPARE(motionCount(rig.session(nameAt(1))), 30u);
    QCOMPARE(motionCount(rig.session(nameAt(5))), 28u);

    // The next cycle finds nothing new.
    rig.logger.clearRequests();
    QVERIFY(rig.runCycle());
    QVERIFY(rig.requestedFiles().isEmpty());
    QCOMPARE(rig.sessions().size(), 5);
    QCOMPARE(rig.logger.requestCount(FS::CloseDirectory), 1);
}

// What the window shows of one download, chunk by chunk.
void TestSessionSync::progressOfOneFile()
{
    Rig rig;
    rig.logger.fileSystem().setChunkSize(512);
    QByteArray bytes = kpw(60);
    bytes = bytes.left(1000).leftJustified(1000, '\0');
    rig.add({FS::root, "0007.KPW", bytes, utc(17, 12, 5, 10)});
    // The next cycles come by themselves.
    rig.intervals.files = 20;
    rig.applyIntervals();
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(2));

    const QString name = QStringLiteral("2024-05-17 at 14h05");
    // Without the resets of the link's start.
    rig.progress.removeAll({QString(), -1});
    QCOMPARE(rig.progress.mid(0, 5), (QList<std::pair<QString, int>>{
                                         {name + QStringLiteral(" download in progress..."), 0},
                                         {name + QStringLiteral(" download in progress..."), 51},
                                         {name + QStringLiteral(" download in progress..."), 100},
                                         {name + QStringLiteral(" download done!"), 100},
                                         {QStringLiteral("Vrin ready"), -1}}));
    QCOMPARE(rig.sessions(), QStringList{name + QStringLiteral(".tq1")});
}

void TestSessionSync::paging_data()
{
    QTest::addColumn<int>("perReply");
    for (int perReply : {1, 2, 3, 5, 40})
        QTest::addRow("%d entries per reply", perReply) << perReply;
}

// However the logger pages its listings, every entry is read once, with
// consecutive indexes, and the same sessions result.
void TestSessionSync::paging()
{
    QFETCH(int, perReply);

    Rig rig;
    rig.logger.fileSystem().setEntriesPerReply(perReply);
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));

    // "0:/": DAQ, SESSION, two files and the end; "0:/DAQ": ".", "..", one
    // file and the end.
    QList<quint32> indexes;
    for (const SimulatedLogger::Request &request : rig.logger.requests()) {
        if (request.command == FS::ReadDirectory)
            indexes.append(qFromLittleEndian<quint32>(request.payload.constData()));
    }
    QList<quint32> expected;
    for (int entries : {5, 4}) {
        for (int index = 0; index < entries; index += perReply)
            expected.append(quint32(index));
    }
    QCOMPARE(indexes, expected);
}

// A logger whose listing replies hold no entry is asked again a few times,
// then the link ends; the next link lists and downloads as usual.
void TestSessionSync::emptyListingRepliesEndTheLink()
{
    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    rig.logger.fileSystem().setEntriesPerReply(0);
    LogCapture log;
    QVERIFY(rig.link());
    QVERIFY(waitUntil([&] { return rig.drops == 1; }));
    QCOMPARE(rig.logger.requestCount(FS::ReadDirectory), 4);
    QCOMPARE(log.linesStartingWith(QStringLiteral("(BluetoothManager::onReadDirectory) No entry")),
             QStringList{QStringLiteral(
                 "(BluetoothManager::onReadDirectory) No entry in 4 replies at index 0: "
                 "the link is ended")});
    QVERIFY(rig.sessions().isEmpty());

    rig.logger.fileSystem().setEntriesPerReply(16);
    rig.manager->startConnexionTimer();
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
}

// A chunk answered at the wrong offset is dropped and asked again.
void TestSessionSync::offsetReask()
{
    Rig rig;
    rig.logger.fileSystem().setChunkSize(600);
    const QByteArray bytes = kpw(80).left(1000);
    QCOMPARE(bytes.size(), 1000);
    rig.add({FS::root, "0007.KPW", bytes, utc(17, 10, 7)});
    // The reply to ReadFile at 600 carries the chunk at 512.
    rig.logger.fileSystem().answerWrongOffset(2, -88);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    QList<quint32> offsets;
    for (const SimulatedLogger::Request &request : rig.logger.requests()) {
        if (request.command == FS::ReadFile)
            offsets.append(qFromLittleEndian<quint32>(request.payload.constData()));
    }
    QCOMPARE(offsets, (QList<quint32>{0, 600, 600}));
    QCOMPARE(rig.session(nameAt(7)), sessionOf(QStringLiteral("KPW"), bytes));
    QCOMPARE(rig.registry(), QList<quint32>{7});
}

// A logger that keeps answering at the wrong offset is not asked forever:
// the link ends, and the next one fetches the file whole.
void TestSessionSync::noProgressEndsTheLink()
{
    Rig rig;
    rig.relinkAfterDrops();
    rig.logger.fileSystem().setChunkSize(600);
    const QByteArray bytes = kpw(80).left(1000);
    rig.add({FS::root, "0007.KPW", bytes, utc(17, 10, 7)});
    for (int i = 0; i < 4; ++i)
        rig.logger.fileSystem().answerWrongOffset(2, -88);
    LogCapture log;
    QVERIFY(rig.link());
    QVERIFY(waitUntil([&] { return rig.drops == 1; }));
    QCOMPARE(log.linesStartingWith(
                    QStringLiteral("(BluetoothManager::OnReadFileReceived) No byte in 4 replies"))
                 .size(),
             1);
    QVERIFY(rig.sessions().isEmpty());
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.session(nameAt(7)), sessionOf(QStringLiteral("KPW"), bytes));
    QCOMPARE(rig.registry(), QList<quint32>{7});
}

// An entry listed empty is never fetched; a file that opens empty is closed
// at once and saved as a session without points.
void TestSessionSync::zeroSizeFile()
{
    Rig rig;
    rig.add({FS::root, "0001.KPW", {}, utc(17, 10, 1)});
    rig.logger.fileSystem().addFile(FS::root,
                                    {"0002.KPW", {}, FatDateTime::pack(utc(17, 10, 2)), 40});
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    QCOMPARE(rig.requestedFiles(), QList<QByteArray>{"0:/0002.KPW"});
    QCOMPARE(rig.logger.requestCount(FS::ReadFile), 0);
    QCOMPARE(rig.sessions(), namesOf({2}));
    QCOMPARE(rig.session(nameAt(2)).size(), 41);
    QCOMPARE(rig.registry(), QList<quint32>{2});
}

void TestSessionSync::takenNameGetsNumber()
{
    Rig rig;
    rig.add({FS::root, "0001.KPW", kpw(10), utc(17, 10, 1)});
    rig.add({FS::root, "0002.KPW", kpw(11), utc(17, 10, 1, 40)});
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.sessions(), sorted({nameAt(1), QStringLiteral("2024-05-17 at 12h01(1).tq1")}));
    QVERIFY(rig.progress.contains({QStringLiteral("2024-05-17 at 12h01(1) download done!"), 100}));

    // Groups add up: with N, N(1) and N(1)(2) taken, N(1)(2)(3).
    QVERIFY(writeFileBytes(rig.folder() + QStringLiteral("/2024-05-17 at 12h01(1)(2).tq1"), "x"));
    rig.add({FS::root, "0003.KPW", kpw(12), utc(17, 10, 1, 50)});
    QVERIFY(rig.runCycle());
    QVERIFY(rig.sessions().contains(QStringLiteral("2024-05-17 at 12h01(1)(2)(3).tq1")));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
}

// A time stamp with fields out of range still gives a session name of the
// usual form (the time of the download), never an empty or odd one.
void TestSessionSync::invalidTimeStamp()
{
    Rig rig;
    // Month 13, hour 25, minute 61.
    rig.logger.fileSystem().addFile(
        FS::root, {"0001.KPW",
                   kpw(10),
                   FatDateTime{quint16((44 << 9) | (13 << 5) | 1), quint16((25 << 11) | (61 << 5))},
                   {}});
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    const QDateTime after = QDateTime::currentDateTime();

    QCOMPARE(rig.sessions().size(), 1);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d) at (\\d\\d)h(\\d\\d)\\.tq1$"))
              .match(rig.sessions().first());
    QVERIFY2(match.hasMatch(), qPrintable(rig.sessions().first()));
    const QDateTime named = QDateTime::fromString(match.captured(1) + QLatin1Char(' ')
                                                      + match.captured(2) + QLatin1Char(':')
                                                      + match.captured(3),
                                                  QStringLiteral("yyyy-MM-dd HH:mm"));
    QVERIFY(named.isValid());
    QVERIFY(named >= before.addSecs(-60) && named <= after);
    QCOMPARE(rig.registry(), QList<quint32>{1});
}

void TestSessionSync::replyFaults_data()
{
    QTest::addColumn<LinkFaults::ReplyFault>("fault");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("linkEnds");

    const struct
    {
        const char *name;
        int command;
        int nth;
    } replies[] = {{"OpenDirectory of 0:/DAQ", FS::OpenDirectory, 2},
                   {"ReadDirectory", FS::ReadDirectory, 2},
                   {"CreateFile", FS::CreateFile, 2},
                   {"ReadFile", FS::ReadFile, 3},
                   {"CloseFile", FS::CloseFile, 1}};
    for (const auto &reply : replies) {
        QTest::addRow("%s repeated", reply.name)
            << LinkFaults::ReplyFault::Duplicate << reply.command << reply.nth << false;
        QTest::addRow("%s lost", reply.name)
            << LinkFaults::ReplyFault::Drop << reply.command << reply.nth << true;
    }
}

// A repeated reply is ignored; a lost one ends the link when the watchdog
// runs out, and the next link's cycle goes on where the registry stands.
// Either way every recording is saved once.
void TestSessionSync::replyFaults()
{
    QFETCH(LinkFaults::ReplyFault, fault);
    QFETCH(int, command);
    QFETCH(int, nth);
    QFETCH(bool, linkEnds);

    Rig rig;
    rig.relinkAfterDrops(300);
    rig.logger.fileSystem().setChunkSize(256);
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    rig.logger.faults().injectReplyFault(fault, nth, quint8(command));
    LogCapture log;
    QVERIFY(rig.link());
    QVERIFY(waitUntil([&] { return rig.registry().size() == 3 && rig.cycles() >= 1; }, 10000));
    QCOMPARE(rig.drops, linkEnds ? 1 : 0);
    const QStringList timeouts = log.linesStartingWith(
        QStringLiteral("(BluetoothManager::onRequestTimedOut)"));
    QCOMPARE(timeouts.size(), linkEnds ? 1 : 0);

    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
    for (const Recording &recording : threeRecordings()) {
        QCOMPARE(rig.session(nameAt(recording.start.time().minute())),
                 sessionOf(QString::fromLatin1(recording.name.mid(5)), recording.bytes));
    }
}

void TestSessionSync::linkDroppedMidCycle_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("nth");

    QTest::newRow("listing 0:/") << int(FS::ReadDirectory) << 1;
    QTest::newRow("opening 0:/DAQ") << int(FS::OpenDirectory) << 2;
    QTest::newRow("first file opened") << int(FS::CreateFile) << 1;
    QTest::newRow("second file opened") << int(FS::CreateFile) << 2;
    QTest::newRow("a later chunk") << int(FS::ReadFile) << 9;
    QTest::newRow("second file closing") << int(FS::CloseFile) << 2;
    QTest::newRow("last file closing") << int(FS::CloseFile) << 4;
}

// The logger goes away in the middle of a cycle and comes back: every
// recording ends up saved exactly once, none lost below a number saved.
void TestSessionSync::linkDroppedMidCycle()
{
    QFETCH(int, command);
    QFETCH(int, nth);

    Rig rig;
    rig.relinkAfterDrops();
    rig.logger.fileSystem().setChunkSize(300);
    QList<Recording> recordings = threeRecordings();
    recordings.append({FS::daq, "0004.TKD", tkd("1.2.0.0", 30), utc(17, 10, 4)});
    for (const Recording &recording : recordings)
        rig.add(recording);
    rig.logger.disconnectAfterRequests(nth, quint8(command));
    QVERIFY(rig.link());
    QVERIFY(waitUntil([&] { return rig.drops == 1; }));
    QVERIFY(waitUntil([&] { return rig.registry().size() == 4 && rig.cycles() >= 1; }, 10000));

    QCOMPARE(rig.sessions(), namesOf({1, 2, 3, 4}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3, 4}));
    for (const Recording &recording : recordings) {
        QCOMPARE(rig.session(nameAt(recording.start.time().minute())),
                 sessionOf(QString::fromLatin1(recording.name.mid(5)), recording.bytes));
    }
}

// A session that cannot be saved ends the cycle unrecorded; the files after
// it wait; the next cycle fetches it again first.
void TestSessionSync::saveFailureRetried()
{
    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    // A folder where the second session is to be written: the rename fails.
    QString blocked;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command, const QByteArray &payload) {
                         if (command == FS::CreateFile
                             && pathOf({command, payload}) == "0:/DAQ/0002.TKD"
                             && blocked.isEmpty()) {
                             blocked = rig.folder() + QLatin1Char('/') + nameAt(2);
                             QDir().mkpath(blocked);
                         }
                     });
    QSignalSpy info(rig.manager.get(), &BluetoothManager::infoMessage);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    QVERIFY(!blocked.isEmpty());
    QCOMPARE(rig.sessions(), namesOf({1}));
    QCOMPARE(rig.registry(), QList<quint32>{1});
    QCOMPARE(rig.requestedFiles(), (QList<QByteArray>{"0:/0001.KPW", "0:/DAQ/0002.TKD"}));
    QCOMPARE(
        info.last().first().toString(),
        QStringLiteral("2024-05-17 at 12h02 could not be saved; it will be downloaded again."));

    QVERIFY(QDir(blocked).removeRecursively());
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
}

// A registry that cannot be written records nothing, and the session
// written for the file goes, so that the file's next download is its only
// copy.
void TestSessionSync::registryFailureRetried()
{
    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));

    const QString registry = rig.folder() + QStringLiteral("/Download");
    const QByteArray kept = readTestFile(registry);
    QVERIFY(QFile::remove(registry));
    QVERIFY(QDir().mkpath(registry));
    rig.add({FS::root, "0005.KPW", kpw(10), utc(17, 10, 5)});
    rig.add({FS::daq, "0004.TKD", tkd("1.2.0.0", 10), utc(17, 10, 4)});
    LogCapture log;
    QVERIFY(rig.runCycle());
    // Unreadable, the registry counts as empty: the first file is fetched
    // again, and not recorded.
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));

    QVERIFY(QDir(registry).removeRecursively());
    QVERIFY(writeFileBytes(registry, kept));
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3, 4, 5}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3, 4, 5}));
}

// A registry left with part of a number (an append cut short) still reads
// its whole numbers, and the next number lands aligned.
void TestSessionSync::registryWithTrailingBytes()
{
    Rig rig;
    rig.add({FS::root, "0009.KPW", kpw(10), utc(17, 10, 9)});
    rig.add({FS::root, "000A.KPW", kpw(10), utc(17, 10, 10)});
    const QString folder = Rig::acquisition() + QStringLiteral("/Vrin 12 (00.11.22.33.44.55)");
    QVERIFY(QDir().mkpath(folder));
    const QByteArray registry = littleEndianBytes<quint32>(8) + littleEndianBytes<quint32>(9);
    QVERIFY(
        writeFileBytes(folder + QStringLiteral("/Download"), registry + QByteArray("\x0b\x00", 2)));

    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.requestedFiles(), QList<QByteArray>{"0:/000A.KPW"});
    QCOMPARE(rig.registry(), (QList<quint32>{8, 9, 10}));
    QCOMPARE(readTestFile(folder + QStringLiteral("/Download")).size(), 12);
}

void TestSessionSync::recordingBetweenListings_data()
{
    QTest::addColumn<bool>("announced");
    QTest::newRow("announced by the logger") << true;
    QTest::newRow("seen only in the listing") << false;
}

// The logger starts recording after "0:/" was listed: the file being
// written is never fetched half-way, and every recording is saved once,
// the new one after it ends.
void TestSessionSync::recordingBetweenListings()
{
    QFETCH(bool, announced);

    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    const QByteArray recorded = tkd("1.2.0.0", 50);
    rig.logger.startRecordingAfterListing(
        FS::root, FS::daq, {"0004.TKD", recorded.left(100), FatDateTime::pack(utc(17, 10, 4)), {}},
        announced);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    if (announced) {
        // "0:/DAQ" is not listed while recording: nothing is fetched, as a
        // lower number than those of "0:/" may wait there.
        QCOMPARE(rig.logger.requestCount(FS::OpenDirectory), 1);
        QVERIFY(rig.requestedFiles().isEmpty());
        // No cycle while the logger records.
        rig.manager->checkForFilesOnVrin();
        QVERIFY(rig.settle());
        QCOMPARE(rig.logger.requestCount(FS::OpenDirectory), 1);
    } else {
        QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    }
    QVERIFY(!rig.requestedFiles().contains("0:/DAQ/0004.TKD"));

    rig.logger.fileSystem().addFile(FS::daq,
                                    {"0004.TKD", recorded, FatDateTime::pack(utc(17, 10, 4)), 0});
    QSignalSpy stopped(rig.manager.get(), &BluetoothManager::stopRecord);
    rig.logger.stopRecording();
    QVERIFY(stopped.wait());
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3, 4}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3, 4}));
    QCOMPARE(rig.session(nameAt(4)), sessionOf(QStringLiteral("TKD"), recorded));
}

// A session check asked for during a download (the calibration wizard
// makes one) leaves the running cycle alone.
void TestSessionSync::cycleNotRestartedWhileRunning()
{
    Rig rig;
    rig.logger.fileSystem().setChunkSize(128);
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    int asked = 0;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command) {
                         if (command == FS::ReadFile || command == FS::ReadDirectory
                             || command == FS::OpenDirectory) {
                             ++asked;
                             QTimer::singleShot(0, rig.manager.get(),
                                                [&] { rig.manager->checkForFilesOnVrin(); });
                         }
                     });
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QVERIFY(asked > 10);
    QCOMPARE(rig.logger.requestCount(FS::OpenDirectory), 2);
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
}

// A session check asked for while the link comes up, with the logger's
// versions in but the checks that follow a new link not run yet (the
// window's question box runs its own event loop then): refused, the checks
// run first, and the cycle they end with is not left running.
void TestSessionSync::cycleAskedBeforeTheChecks()
{
    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    QSignalSpy versions(rig.manager.get(), &BluetoothManager::bluetoothFirmwareVersionReceived);
    bool asked = false;
    QObject::connect(rig.manager.get(), &BluetoothManager::connectedVrin, rig.manager.get(),
                     [&](Device *device) {
                         if (!device || asked)
                             return;
                         asked = true;
                         QVERIFY(waitUntil([&] { return versions.count() == 1; }));
                         rig.manager->checkForFilesOnVrin();
                     });
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QVERIFY(asked);

    QList<quint8> fileSystem;
    for (const SimulatedLogger::Request &request : rig.logger.requests()) {
        if (request.command >= FS::OpenDirectory && request.command <= FS::GetFileInfo)
            fileSystem.append(request.command);
    }
    QCOMPARE(fileSystem.mid(0, 2), (QList<quint8>{FS::GetFileInfo, FS::OpenDirectory}));
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.drops, 0);

    rig.add({FS::root, "0004.KPW", kpw(10), utc(17, 10, 4)});
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3, 4}));
}

// Replies nobody waits for, idle or in the middle of a download, change
// nothing: no request, no session file, no registry entry.
void TestSessionSync::strayReplies()
{
    Rig rig;
    rig.logger.fileSystem().setChunkSize(200);
    for (const Recording &recording : threeRecordings())
        rig.add(recording);

    const QByteArray entry = FS::entryBytes("0009.KPW", 10, FatDateTime::pack(utc(17, 11, 0)),
                                            FS::archiveAttribute);
    const QList<WireFrameParser::Frame> stray{
        {FS::OpenDirectory, QByteArray(1, '\0')},
        {FS::ReadDirectory, QByteArray(4, '\0') + entry + FS::entryBytes({}, 0, {}, 0)},
        {FS::CreateFile, QByteArray::fromHex("0a000000")},
        {FS::ReadFile, QByteArray(4, '\0') + QByteArray(10, 'g')},
        {FS::CloseFile, QByteArray(1, '\0')},
        {FS::CloseFile, QByteArray(1, '\0')},
        {FS::DeleteFile, QByteArray(1, '\0')},
        {FS::GetFileInfo, QByteArray(1, '\0') + entry},
        {FS::GetFileInfo, QByteArray(1, '\0') + entry},
        {FS::WriteFile, QByteArray(4, '\0')},
        {FS::MoveFile, QByteArray(1, '\0')},
    };
    // In the middle of the second file, before the reply to its second chunk.
    bool sent = false;
    QByteArray opened;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command, const QByteArray &payload) {
                         if (command == FS::CreateFile)
                             opened = pathOf({command, payload});
                         if (!sent && command == FS::ReadFile
                             && qFromLittleEndian<quint32>(payload.constData()) == 200
                             && opened.endsWith(".TKD")) {
                             sent = true;
                             rig.logger.sendFrames(stray);
                         }
                     });
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QVERIFY(sent);
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    for (const Recording &recording : threeRecordings()) {
        QCOMPARE(rig.session(nameAt(recording.start.time().minute())),
                 sessionOf(QString::fromLatin1(recording.name.mid(5)), recording.bytes));
    }

    // Idle between cycles.
    QVERIFY(rig.settle());
    rig.logger.clearRequests();
    LogCapture log;
    rig.logger.sendFrames(stray);
    QVERIFY(rig.settle());
    // One line for each.
    QCOMPARE(log.linesStartingWith(QStringLiteral("(BluetoothManager::onReceived) Reply")).size(),
             stray.size());
    QCOMPARE(rig.fileSystemRequests(), 0);
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
    // No cycle was left running.
    QVERIFY(rig.runCycle());
}

void TestSessionSync::deleteAll_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QStringList>("root");
    QTest::addColumn<QStringList>("daq");
    QTest::addColumn<QStringList>("session");
    QTest::addColumn<QList<QByteArray>>("deleted");

    QTest::newRow("standard logger")
        << "Vrin 12" << QStringList{"NOTES.TXT"} << QStringList{"0004.TKD", "0005.TKD"}
        << QStringList{"0001.TLN", "0002.TLN", "X.DAT"}
        << QList<QByteArray>{"0001.KPW", "0002.TPV", "0003.tkd"};
    QTest::newRow("Oxa logger") << "Vrin Oxa 7" << QStringList{"NOTES.TXT"} << QStringList{}
                                << QStringList{"X.DAT"}
                                << QList<QByteArray>{"0001.KPW", "0002.TPV", "0003.tkd", "0001.TLN",
                                                     "0002.TLN", "0004.TKD", "0005.TKD"};
}

// Every session file goes, by bare name in the folder just listed, one
// DeleteFile at a time; nothing is downloaded in that cycle.
void TestSessionSync::deleteAll()
{
    QFETCH(QString, peer);
    QFETCH(QStringList, root);
    QFETCH(QStringList, daq);
    QFETCH(QStringList, session);
    QFETCH(QList<QByteArray>, deleted);

    Rig rig(peer);
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    FS &files = rig.logger.fileSystem();
    for (const char *name : {"0001.KPW", "0002.TPV", "0003.tkd", "NOTES.TXT"})
        files.addFile(FS::root, {name, kpw(5), FatDateTime::pack(utc(17, 10, 1)), {}});
    for (const char *name : {"0004.TKD", "0005.TKD"})
        files.addFile(FS::daq, {name, tkd("1.2.0.0", 5), FatDateTime::pack(utc(17, 10, 4)), {}});
    for (const char *name : {"0001.TLN", "0002.TLN", "X.DAT"})
        files.addFile(FS::session, {name, "t", FatDateTime::pack(utc(17, 10, 1)), {}});
    rig.logger.clearRequests();

    rig.manager->deleteFilesOnVrin();
    QVERIFY(waitUntil([&] {
        return files.fileNames(FS::root) == root && files.fileNames(FS::daq) == daq
               && files.fileNames(FS::session) == session;
    }));
    QVERIFY(rig.settle());

    QList<QByteArray> sent;
    for (const SimulatedLogger::Request &request : rig.logger.requests()) {
        if (request.command == FS::DeleteFile) {
            QCOMPARE(request.payload.size(), 13);
            sent.append(request.payload.left(request.payload.indexOf('\0')));
        }
    }
    QCOMPARE(sent, deleted);
    QCOMPARE(files.fileNames(FS::root), root);
    QCOMPARE(files.fileNames(FS::daq), daq);
    QCOMPARE(files.fileNames(FS::session), session);
    QVERIFY(rig.requestedFiles().isEmpty());
    QVERIFY(rig.sessions().isEmpty());

    // The next cycle downloads what is left, as usual.
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.sessions().size(), daq.size());
}

// Asked for during a download, the deletion comes with the next cycle's
// listing of "0:/": the running cycle ends whole first.
void TestSessionSync::deleteAllWaitsForTheRunningCycle()
{
    Rig rig;
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    bool asked = false;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command) {
                         if (command == FS::CreateFile && !asked) {
                             asked = true;
                             rig.manager->deleteFilesOnVrin();
                         }
                     });
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.logger.requestCount(FS::DeleteFile), 0);

    rig.manager->checkForFilesOnVrin();
    QVERIFY(waitUntil([&] { return rig.logger.fileSystem().fileNames(FS::root).isEmpty(); }));
}

// A link lost during a deletion cancels it: the next link's cycle
// downloads as usual and deletes nothing.
void TestSessionSync::deleteAllCancelledByLinkLoss()
{
    Rig rig(QStringLiteral("Vrin Oxa 7"));
    rig.relinkAfterDrops();
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    rig.logger.fileSystem().addFile(FS::session,
                                    {"0001.TLN", "t", FatDateTime::pack(utc(17, 10, 1)), {}});
    rig.logger.clearRequests();
    // Lost as "0:/SESSION" is opened, after the files of "0:/" went.
    rig.logger.disconnectAfterRequests(2, FS::OpenDirectory);

    rig.manager->deleteFilesOnVrin();
    QVERIFY(waitUntil([&] { return rig.drops == 1; }));
    QVERIFY(waitUntil([&] { return rig.cycles() >= 2; }));

    QCOMPARE(rig.logger.requestCount(FS::DeleteFile), 2);
    QCOMPARE(rig.logger.fileSystem().fileNames(FS::session), QStringList{"0001.TLN"});
    QCOMPARE(rig.sessions(), namesOf({2}));
    QCOMPARE(rig.registry(), QList<quint32>{2});
}

// Whatever a logger calls itself, its sessions are saved in one visible
// folder whose name fits the file-name limit, its registry fills, and no
// recording is fetched twice over several cycles.
void TestSessionSync::loggerNames_data()
{
    LoggerNames::addRows(LoggerNames::longNames() + LoggerNames::awkwardNames());
}

void TestSessionSync::loggerNames()
{
    QFETCH(QString, name);
    const QList<Recording> recordings = threeRecordings();
    Rig rig(name);
    rig.add(recordings.at(0));
    rig.add(recordings.at(1));
    QVERIFY(rig.link());
    QVERIFY(rig.waitCycles(1));

    const QString folder = QFileInfo(rig.folder()).fileName();
    QVERIFY(folder.endsWith(QStringLiteral(" (00.11.22.33.44.55)")));
    QVERIFY(!folder.startsWith(QLatin1Char('.')));
    QVERIFY(QFile::encodeName(folder).size() <= 255);
    QCOMPARE(rig.sessions(), namesOf({1, 2}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2}));

    rig.add(recordings.at(2));
    QVERIFY(rig.runCycle());
    QVERIFY(rig.runCycle());
    QCOMPARE(rig.requestedFiles(),
             (QList<QByteArray>{"0:/0001.KPW", "0:/DAQ/0002.TKD", "0:/0003.KPW"}));
    QCOMPARE(rig.sessions(), namesOf({1, 2, 3}));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
}

// A logger that changes its name, from one that would have hidden its
// folder to one too long for a file name, keeps its folder and registry.
void TestSessionSync::renamedLoggerKeepsItsFolder()
{
    const QList<Recording> recordings = threeRecordings();
    QString folder;
    {
        Rig rig(QStringLiteral(".Vrin"));
        rig.add(recordings.at(0));
        rig.add(recordings.at(1));
        QVERIFY(rig.link());
        QVERIFY(rig.waitCycles(1));
        folder = rig.folder();
        QCOMPARE(QFileInfo(folder).fileName(), QStringLiteral("_Vrin (00.11.22.33.44.55)"));
    }
    Rig renamed(LoggerNames::longNames().at(1).text);
    for (const Recording &recording : recordings)
        renamed.add(recording);
    QVERIFY(renamed.link());
    QVERIFY(renamed.waitCycles(1));
    QCOMPARE(renamed.folder(), folder);
    QCOMPARE(renamed.requestedFiles(), QList<QByteArray>{"0:/0003.KPW"});
    QCOMPARE(renamed.registry(), (QList<quint32>{1, 2, 3}));
    QCOMPARE(renamed.sessions(), namesOf({1, 2, 3}));
}

// The hidden folder an earlier version made for a logger named ".Vrin" is
// the logger's where it lies: a link finds its registry there and adds to
// it, and renames nothing. The Monitor's step at its start brings it into
// view with its sessions and registry, and the next link finds it there.
void TestSessionSync::hiddenFolderOfAnEarlierVersion()
{
    const QString hidden = acquisitionDir.filePath(QStringLiteral(".Vrin (00.11.22.33.44.55)"));
    QVERIFY(QDir().mkpath(hidden));
    QVERIFY(writeFileBytes(hidden + QLatin1Char('/') + nameAt(1), "kept"));
    QByteArray registry;
    for (quint32 number : {1u, 2u})
        appendLittleEndian(registry, number);
    QVERIFY(writeFileBytes(hidden + QStringLiteral("/Download"), registry));

    Rig rig(QStringLiteral("Vrin 7"));
    for (const Recording &recording : threeRecordings())
        rig.add(recording);
    {
        LogCapture log;
        QVERIFY(rig.link());
        QVERIFY(rig.waitCycles(1));
        QVERIFY(log.linesStartingWith(QStringLiteral("(DeviceFolder)")).isEmpty());
    }
    QVERIFY(rig.folder().isEmpty());
    QCOMPARE(rig.requestedFiles(), QList<QByteArray>{"0:/0003.KPW"});
    QVERIFY(QFileInfo::exists(hidden + QLatin1Char('/') + nameAt(3)));

    DeviceFolder::bringHiddenFoldersIntoView(acquisitionDir.path());
    QCOMPARE(QFileInfo(rig.folder()).fileName(), QStringLiteral("_Vrin (00.11.22.33.44.55)"));
    QVERIFY(!QFileInfo::exists(hidden));
    QCOMPARE(rig.registry(), (QList<quint32>{1, 2, 3}));
    QCOMPARE(rig.session(nameAt(1)), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(TestSessionSync)
#include "tst_sessionsync.moc"
