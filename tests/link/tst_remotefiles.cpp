// The pieces of a session download on their own: directory entries, session
// names, the download registry, the chunked read of a file and the
// bookkeeping of file-system requests.
//
// Session names depend on the local time zone: the process runs at UTC+2
// (set in initMain, before anything reads local time).

#include "downloadregistry.h"
#include "fatdatetime.h"
#include "filedownload.h"
#include "fileinfo.h"
#include "filerequesttracker.h"
#include "fileupload.h"
#include "littleendian.h"
#include "logcapture.h"
#include "processtimezone.h"
#include "sessionname.h"
#include "testfiles.h"
#include "tq1file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(FatDateTime)

namespace {

// A directory entry as the logger sends it.
QByteArray entry(quint32 size, quint16 date, quint16 time, quint8 attrib,
                 const QByteArray &nameField)
{
    QByteArray bytes;
    appendLittleEndian(bytes, size);
    appendLittleEndian(bytes, date);
    appendLittleEndian(bytes, time);
    bytes.append(char(attrib));
    bytes.append(nameField.leftJustified(13, '\0').left(13));
    return bytes;
}

FileInfo parsed(const QByteArray &bytes)
{
    return FileInfo::fromEntry(reinterpret_cast<const std::uint8_t *>(bytes.constData()));
}

FileInfo named(const QByteArray &name)
{
    return parsed(entry(10, 0, 0, 0x20, name));
}

} // namespace

class TestRemoteFiles : public QObject
{
    Q_OBJECT

public:
    static void initMain() { setProcessTimeZone("<+02>-2"); }

private slots:
    void directoryEntry();
    void entryKinds();
    void fileNumber_data();
    void fileNumber();
    void sessionName_data();
    void sessionName();
    void invalidTimes_data();
    void invalidTimes();
    void tkdDateText();
    void freePath();
    void registryAppendAndRead();
    void registryTrailingBytes();
    void registryFailures();
    void chunkedRead();
    void stalledRead();
    void chunkedWrite();
    void requestBookkeeping();
    void requestWatchdog();
};

void TestRemoteFiles::directoryEntry()
{
    const FatDateTime stamp = FatDateTime::pack(2024, 5, 17, 12, 5, 10);
    const FileInfo info = parsed(entry(0x01020304, stamp.date, stamp.time, 0x20, "0009.TKD"));
    QCOMPARE(info.size, 0x01020304u);
    QCOMPARE(info.date, quint32(stamp.date));
    QCOMPARE(info.time, quint32(stamp.time));
    QCOMPARE(info.attrib, quint8(0x20));
    QCOMPARE(info.nameText(), QStringLiteral("0009.TKD"));
    QCOMPARE(info.suffix(), QStringLiteral("TKD"));
    QCOMPARE(info.nameField(), QByteArray("0009.TKD").leftJustified(13, '\0'));

    // What lies after the name's NUL does not make two entries differ.
    QCOMPARE(parsed(entry(1, 2, 3, 0x20, QByteArray("A.KPW\0junk", 10))),
             parsed(entry(1, 2, 3, 0x20, "A.KPW")));
    QVERIFY(!(named("A.KPW") == parsed(entry(11, 0, 0, 0x20, "A.KPW"))));
    // A name field without its NUL is read to its 13 bytes, never beyond.
    QCOMPARE(named("ABCDEFGHIJKLMNOP").nameText(), QStringLiteral("ABCDEFGHIJKLM"));
    // The name sent back is the name listed, whatever its length.
    QCOMPARE(named("ABCDEFGHIJKLM").nameField(), QByteArray("ABCDEFGHIJKLM"));
    QCOMPARE(named("ABCDEFGHIJKL").nameField(), QByteArray("ABCDEFGHIJKL\0", 13));
    QCOMPARE(named({}).nameField(), QByteArray(13, '\0'));
}

void TestRemoteFiles::entryKinds()
{
    QVERIFY(named({}).isEnd());
    QVERIFY(!named("A.KPW").isEnd());
    QVERIFY(parsed(entry(0, 0, 0, 0x10, "DAQ")).isDirectory());
    QVERIFY(!named("DAQ").isDirectory());
    QVERIFY(named(".").isDotEntry());
    QVERIFY(named("..").isDotEntry());
    QVERIFY(!named("...").isDotEntry());
    QCOMPARE(named("NOEXT").suffix(), QString());
    QCOMPARE(named("A.B.tkd").suffix(), QStringLiteral("tkd"));
}

void TestRemoteFiles::fileNumber_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("number");

    QTest::newRow("decimal digits") << QByteArray("0009.TKD") << 9;
    QTest::newRow("hexadecimal") << QByteArray("002C.tkd") << 44;
    QTest::newRow("letters only") << QByteArray("ABC.KPW") << 2748;
    QTest::newRow("not hexadecimal") << QByteArray("XYZ.KPW") << 0;
    QTest::newRow("largest") << QByteArray("7FFFFFFF.KPW") << 0x7FFFFFFF;
    QTest::newRow("too large") << QByteArray("80000000.KPW") << 0;
    QTest::newRow("up to the first dot") << QByteArray("1F.2.KPW") << 31;
    QTest::newRow("no suffix") << QByteArray("1F") << 31;
    QTest::newRow("no base name") << QByteArray(".KPW") << 0;
    QTest::newRow("blank in front") << QByteArray(" 6.KPW") << 0;
    QTest::newRow("sign") << QByteArray("-1.KPW") << 0;
    QTest::newRow("plus sign") << QByteArray("+7.KPW") << 0;
    QTest::newRow("0x in front") << QByteArray("0x10.KPW") << 0;
}

void TestRemoteFiles::fileNumber()
{
    QFETCH(QByteArray, name);
    QFETCH(int, number);
    QCOMPARE(named(name).fileNumber(), number);
}

void TestRemoteFiles::sessionName_data()
{
    QTest::addColumn<FatDateTime>("stamp");
    QTest::addColumn<QString>("name");

    QTest::newRow("local time, seconds dropped")
        << FatDateTime::pack(2024, 5, 17, 12, 5, 10) << "2024-05-17 at 14h05";
    QTest::newRow("the next local day")
        << FatDateTime::pack(2024, 12, 31, 23, 30, 0) << "2025-01-01 at 01h30";
    QTest::newRow("month and day 0 are 1 January")
        << FatDateTime::pack(2024, 0, 0, 8, 0, 0) << "2024-01-01 at 10h00";
    QTest::newRow("last FAT second")
        << FatDateTime::pack(2024, 5, 17, 23, 59, 58) << "2024-05-18 at 01h59";
}

void TestRemoteFiles::sessionName()
{
    QFETCH(FatDateTime, stamp);
    QFETCH(QString, name);
    QCOMPARE(
        SessionName::text(SessionName::fatTime(stamp.date, stamp.time), QStringLiteral(" at ")),
        name);
}

void TestRemoteFiles::invalidTimes_data()
{
    QTest::addColumn<FatDateTime>("stamp");

    QTest::newRow("month 13") << FatDateTime::pack(2024, 13, 1, 0, 0, 0);
    QTest::newRow("30 February") << FatDateTime::pack(2024, 2, 30, 0, 0, 0);
    QTest::newRow("hour 24") << FatDateTime::pack(2024, 5, 1, 24, 0, 0);
    QTest::newRow("minute 60") << FatDateTime::pack(2024, 5, 1, 0, 60, 0);
    QTest::newRow("second 60") << FatDateTime::pack(2024, 5, 1, 0, 0, 60);
    QTest::newRow("every bit set") << FatDateTime{0xFFFF, 0xFFFF};
}

// Fields out of range make no time at all, never a wrapped or empty one.
void TestRemoteFiles::invalidTimes()
{
    QFETCH(FatDateTime, stamp);
    const QDateTime time = SessionName::fatTime(stamp.date, stamp.time);
    QVERIFY(!time.isValid());
    QCOMPARE(SessionName::text(time, QStringLiteral(" at ")), QString());
}

// The writer's date text and the session name are one form.
void TestRemoteFiles::tkdDateText()
{
    QCOMPARE(TQ1File::dateTextFromTKD(5, 30, 12, 1, 7, 2023),
             QStringLiteral("2023-07-01 at 14h30"));
    QCOMPARE(TQ1File::dateTextFromTKD(5, 30, 12, 1, 7, 0), QStringLiteral("2000-07-01 at 14h30"));
    QCOMPARE(TQ1File::dateTextFromTKD(0, 0, 24, 1, 7, 2023), QString());
}

void TestRemoteFiles::freePath()
{
    QTemporaryDir folder;
    const QString base = QStringLiteral("2024-05-17 at 14h05");
    SessionName::Path free = SessionName::freePath(folder.path(), base);
    QCOMPARE(free.path, folder.filePath(base + QStringLiteral(".tq1")));
    QCOMPARE(free.name, base);

    QVERIFY(writeFileBytes(free.path, "x"));
    free = SessionName::freePath(folder.path(), base);
    QCOMPARE(free.name, base + QStringLiteral("(1)"));

    // The groups add up: N, N(1) and N(1)(2) taken give N(1)(2)(3).
    QVERIFY(writeFileBytes(free.path, "x"));
    QVERIFY(writeFileBytes(folder.filePath(base + QStringLiteral("(1)(2).tq1")), "x"));
    free = SessionName::freePath(folder.path(), base);
    QCOMPARE(free.name, base + QStringLiteral("(1)(2)(3)"));
    QCOMPARE(free.path, folder.filePath(base + QStringLiteral("(1)(2)(3).tq1")));
    // A folder of that name counts as taken.
    QVERIFY(QDir(folder.path()).mkdir(base + QStringLiteral("(1)(2)(3).tq1")));
    QCOMPARE(SessionName::freePath(folder.path(), base).name,
             base + QStringLiteral("(1)(2)(3)(4)"));
}

void TestRemoteFiles::registryAppendAndRead()
{
    QTemporaryDir folder;
    const DownloadRegistry registry(folder.filePath(QStringLiteral("Download")));
    QVERIFY(!registry.exists());
    QCOMPARE(registry.read(), QList<std::uint32_t>());

    QVERIFY(registry.append(0x2A));
    QCOMPARE(readTestFile(registry.path()), QByteArray::fromHex("2a000000"));
    QVERIFY(registry.append(0xFFFFFFFF));
    QVERIFY(registry.append(7));
    QCOMPARE(registry.read(), (QList<std::uint32_t>{0x2A, 0xFFFFFFFF, 7}));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Download")});
}

// Part of a number at the end (an append cut short) is left out when
// reading and gone after the next append, so numbers stay aligned.
void TestRemoteFiles::registryTrailingBytes()
{
    QTemporaryDir folder;
    const DownloadRegistry registry(folder.filePath(QStringLiteral("Download")));
    QVERIFY(writeFileBytes(registry.path(), QByteArray::fromHex("0900000010000000abcd")));
    LogCapture log;
    QCOMPARE(registry.read(), (QList<std::uint32_t>{9, 16}));
    QVERIFY(registry.append(17));
    QCOMPARE(readTestFile(registry.path()), QByteArray::fromHex("090000001000000011000000"));
    QVERIFY(!log.linesStartingWith(QStringLiteral("(DownloadRegistry)")).isEmpty());
}

void TestRemoteFiles::registryFailures()
{
    QTemporaryDir folder;
    LogCapture log;
    // In a folder that does not exist.
    const DownloadRegistry lost(folder.filePath(QStringLiteral("gone/Download")));
    QVERIFY(!lost.append(1));
    QVERIFY(!QFileInfo::exists(lost.path()));
    // A registry that cannot be read is not replaced.
    const DownloadRegistry unreadable(folder.path());
    QVERIFY(unreadable.exists());
    QCOMPARE(unreadable.read(), QList<std::uint32_t>());
    QVERIFY(!unreadable.append(1));
    QVERIFY(QFileInfo(folder.path()).isDir());
    QCOMPARE(log.linesStartingWith(QStringLiteral("(DownloadRegistry)")).size(), 3);
}

void TestRemoteFiles::chunkedRead()
{
    FileDownload download;
    download.start();
    QVERIFY(download.isComplete());
    QCOMPARE(download.percent(), 0);

    download.setExpectedSize(1000);
    const QByteArray bytes(1000, 'r');
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    QVERIFY(download.accept(0, data, 512));
    QCOMPARE(download.percent(), 51);
    // A chunk for another offset is kept out.
    QVERIFY(!download.accept(0, data, 512));
    QVERIFY(!download.accept(600, data, 100));
    QCOMPARE(download.received(), 512u);
    QVERIFY(download.accept(512, data + 512, 488));
    QVERIFY(download.isComplete());
    QCOMPARE(download.percent(), 100);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(download.bytes().data()), 1000), bytes);

    // More than announced: complete, and never above 100 %.
    QVERIFY(download.accept(1000, data, 10));
    QCOMPARE(download.percent(), 100);

    download.start();
    QCOMPARE(download.received(), 0u);
    QCOMPARE(download.expectedSize(), 0u);
}

// Replies that bring nothing are counted until one brings bytes.
void TestRemoteFiles::stalledRead()
{
    FileDownload download;
    download.start();
    download.setExpectedSize(10);
    const std::uint8_t byte = 1;
    QVERIFY(download.accept(0, &byte, 0));
    QVERIFY(!download.accept(5, &byte, 1));
    QCOMPARE(download.stalledReplies(), 2);
    QVERIFY(download.accept(0, &byte, 1));
    QCOMPARE(download.stalledReplies(), 0);
}

// The requests of an upload follow the offsets the logger asks for.
void TestRemoteFiles::chunkedWrite()
{
    QByteArray bytes(1200, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i % 251);
    FileUpload upload;
    upload.start(bytes);
    QCOMPARE(upload.nextRequest(), littleEndianBytes<quint32>(0) + bytes.left(512));
    QCOMPARE(upload.percent(), 0u);

    upload.setOffset(512);
    QCOMPARE(upload.percent(), 42u);
    QCOMPARE(upload.stalledReplies(), 0);
    // Asked again: the same chunk, counted as no progress.
    upload.setOffset(512);
    QCOMPARE(upload.nextRequest(), littleEndianBytes<quint32>(512) + bytes.mid(512, 512));
    QCOMPARE(upload.stalledReplies(), 1);
    upload.setOffset(1024);
    QCOMPARE(upload.stalledReplies(), 0);
    QCOMPARE(upload.percent(), 85u);
    QCOMPARE(upload.nextRequest(), littleEndianBytes<quint32>(1024) + bytes.mid(1024));
    QVERIFY(!upload.isComplete());

    upload.setOffset(1200);
    QVERIFY(upload.isComplete());
    QVERIFY(upload.nextRequest().isEmpty());
    // Its own copy: what the caller does with its array changes nothing.
    bytes.fill('x');
    upload.setOffset(0);
    QCOMPARE(upload.nextRequest().mid(4, 3), QByteArray("\x00\x01\x02", 3));
}

void TestRemoteFiles::requestBookkeeping()
{
    FileRequestTracker requests;
    QVERIFY(requests.isIdle());
    QVERIFY(!requests.awaits(0xC4));

    requests.expect(FileRequestTracker::Flow::Download, 0xC4);
    QVERIFY(!requests.isIdle());
    QVERIFY(requests.awaits(0xC4));
    QVERIFY(!requests.awaits(0xC7));
    QCOMPARE(requests.flow(), FileRequestTracker::Flow::Download);

    // The next request of the flow replaces it.
    requests.expect(FileRequestTracker::Flow::Download, 0xC5);
    QVERIFY(!requests.awaits(0xC4));
    QVERIFY(requests.awaits(0xC5));

    requests.clear();
    QVERIFY(requests.isIdle());
    QVERIFY(!requests.awaits(0xC5));
}

void TestRemoteFiles::requestWatchdog()
{
    constexpr int timeout = 1000;
    FileRequestTracker requests;
    requests.setTimeout(timeout);
    QSignalSpy timedOut(&requests, &FileRequestTracker::timedOut);
    // A request made later on another tracker: its report comes after any
    // report of the requests made before it.
    const auto laterRequestReported = [] {
        FileRequestTracker later;
        later.setTimeout(timeout);
        QSignalSpy reported(&later, &FileRequestTracker::timedOut);
        later.expect(FileRequestTracker::Flow::Listing, 0xC1);
        return reported.wait(timeout * 5);
    };

    // Answered in time: nothing.
    requests.expect(FileRequestTracker::Flow::Listing, 0xC1);
    requests.clear();
    QVERIFY(laterRequestReported());
    QCOMPARE(timedOut.count(), 0);

    // Each request gets its own time: the report comes no sooner than the
    // timeout after the second request, whatever the load of the machine.
    requests.expect(FileRequestTracker::Flow::Listing, 0xC1);
    QTest::qWait(timeout / 3);
    QCOMPARE(timedOut.count(), 0);
    requests.expect(FileRequestTracker::Flow::DeleteAll, 0xC8);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    QVERIFY(timedOut.wait(timeout * 5));
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(
        sinceSecond.elapsed() >= timeout * 9 / 10,
        qPrintable(
            QStringLiteral("reported %1 ms after the second request").arg(sinceSecond.elapsed())));
    QCOMPARE(timedOut.count(), 1);
    QCOMPARE(timedOut.first().at(0).value<FileRequestTracker::Flow>(),
             FileRequestTracker::Flow::DeleteAll);
    QCOMPARE(timedOut.first().at(1).value<std::uint8_t>(), std::uint8_t(0xC8));
    // Reported once, and nothing is awaited any more.
    QVERIFY(requests.isIdle());
    QVERIFY(laterRequestReported());
    QCOMPARE(timedOut.count(), 1);
}

QTEST_GUILESS_MAIN(TestRemoteFiles)
#include "tst_remotefiles.moc"
