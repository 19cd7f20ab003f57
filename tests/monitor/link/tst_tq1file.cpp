/*
 * Saves sessions with TQ1File and compares the files byte for byte with contents put together
 * here. A file has a 12-byte header, counted motion and chrono lists, the paths, chrono type,
 * video offset and new flag, and a suspension part at the end. With no data that makes 41 bytes,
 * the base of the other expected sizes. Further tests make the save fail and check the error text
 * and that earlier content survives. The last one converts dates under different time zones.
 */
#include "filesizelimit.h"
#include "littleendian.h"
#include "logcapture.h"
#include "testfiles.h"
#include "tq1file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The path is joined on without a blank; a blank and the reason follow it.
constexpr char saveErrorPrefix[] = "file_system, save_file_error_info";
// 12 for the header, 4 + 4 for the list counts, 1 + 1 + 1 for file path length, chrono type and
// video path length, 8 for the video offset, 1 + 1 for the new and suspension flags, and 8 zero
// bytes.
constexpr qsizetype emptySessionSize = 41;

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The type sets the number of bytes: le(0.0) gives 8, le(2.25f) gives 4. Integers therefore name
// their type, as in le<quint32>(2).
template<typename T>
QByteArray le(T value)
{
    return littleEndianBytes(value);
}

// Items 1 and 2: the magic and the format version.
QByteArray header()
{
    // Each text follows its length byte, 3 or 7, which makes 4 + 8 = 12 bytes. The literal is
    // split because a hex escape takes in the hex digits after it and would swallow the 1.
    return QByteArray("\x03TQ1\x07"
                      "1.0.0.0");
}

CMotionMeasurement motion(quint32 timeStamp)
{
    CMotionMeasurement m;
    m.timeStamp = timeStamp;
    m.coordX = 2.25f;
    m.coordY = 47.5f;
    m.speed = 123.5f;
    m.angle = -41.0f;
    m.accelXPH = 0.75f;
    m.accelYPH = -0.25f;
    return m;
}

// samples(3, 200, 1.5f) gives the times 200, 210, 220 with the values 1.5, 2.5, 3.5.
QList<CLinearSensorMeasurement> samples(int count, quint32 firstTime, float firstValue)
{
    QList<CLinearSensorMeasurement> list;
    for (int i = 0; i < count; ++i)
        list.append(CLinearSensorMeasurement(firstTime + 10 * quint32(i), firstValue + float(i)));
    return list;
}

// A sample takes 12 bytes, as its float value is widened to a double. An empty list still gives
// its four count bytes.
QByteArray sampleBytes(const QList<CLinearSensorMeasurement> &list)
{
    QByteArray bytes = le<quint32>(quint32(list.size()));
    for (const CLinearSensorMeasurement &sample : list)
        bytes += le<quint32>(sample.time) + le<double>(double(sample.value));
    return bytes;
}

// Lists hidden entries too, so a leftover temporary file with a leading dot is seen.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestTQ1File : public QObject
{
    Q_OBJECT

private slots:
    void emptySession();
    void lengthFormula_data();
    void lengthFormula();
    void records();
    void suspensionBlock_data();
    void suspensionBlock();
    void headerFields();
    void longTextsCut_data();
    void longTextsCut();
    void saveAsReplacesLongerFile();
    void emptyPath();
    void readOnlyFile();
    void unwritablePlace_data();
    void unwritablePlace();
    void writeErrorAfterOpen_data();
    void writeErrorAfterOpen();
    void dateFromTKD_data();
    void dateFromTKD();

private:
    // Shared by the tests, which keep apart by using different names in it.
    QTemporaryDir m_dir;
};

void TestTQ1File::emptySession()
{
    TQ1File file;
    file.setFlagNew(true);
    const QString path = m_dir.filePath("empty.tq1");
    QVERIFY(file.saveAs(path));
    QCOMPARE(file.getPath(), path);
    QVERIFY(file.getLastError().isEmpty());

    const QByteArray bytes = readTestFile(path);
    QCOMPARE(bytes.size(), emptySessionSize);
    // In file order: point count, chrono count, file path length, chrono type, video path length,
    // video offset, the new flag as 01, the suspension flag, and eight zero bytes.
    QCOMPARE(bytes, header()
                        + hex("00000000"
                              "00000000"
                              "00"
                              "00"
                              "00"
                              "0000000000000000"
                              "01"
                              "00"
                              "0000000000000000"));
}

void TestTQ1File::lengthFormula_data()
{
    QTest::addColumn<int>("motions");
    QTest::addColumn<int>("chronos");

    QTest::newRow("one point") << 1 << 0;
    QTest::newRow("one chrono") << 0 << 1;
    QTest::newRow("a few of each") << 3 << 5;
    QTest::newRow("a lap") << 900 << 1;
}

void TestTQ1File::lengthFormula()
{
    QFETCH(int, motions);
    QFETCH(int, chronos);

    QList<CMotionMeasurement> motionList;
    for (int i = 0; i < motions; ++i)
        motionList.append(motion(quint32(i) * 100));
    QList<CMotionMeasurement> chronoList;
    for (int i = 0; i < chronos; ++i)
        chronoList.append(motion(quint32(i) * 90000));

    TQ1File file;
    file.setMotionList(motionList);
    file.setMagneticChronoList(chronoList);
    const QString path = m_dir.filePath("formula.tq1");
    QVERIFY(file.saveAs(path));
    // A point is a 4-byte time and six floats, 28 bytes. Three points and five chronos give 41 +
    // 84 + 20 = 145.
    QCOMPARE(QFileInfo(path).size(), qint64(41 + 28 * motions + 4 * chronos));
}

void TestTQ1File::records()
{
    TQ1File file;
    file.setMotionList({motion(1000), motion(0xFFFFFFF0)});
    // A chrono is written as its time stamp alone.
    file.setMagneticChronoList({motion(90000)});
    const QString path = m_dir.filePath("records.tq1");
    QVERIFY(file.saveAs(path));

    const QByteArray pointValues = le(2.25f) + le(47.5f) + le(123.5f) + le(-41.0f) + le(0.75f)
                                   + le(-0.25f);
    // The chrono count comes after the last point, not beside the point count. The new flag was
    // not set here and is expected as 00.
    QCOMPARE(readTestFile(path), header() + le<quint32>(2) + le<quint32>(1000) + pointValues
                                     + le<quint32>(0xFFFFFFF0) + pointValues + le<quint32>(1)
                                     + le<quint32>(90000)
                                     + hex("00"
                                           "00"
                                           "00")
                                     + le(0.0)
                                     + hex("00"
                                           "00"
                                           "0000000000000000"));
}

void TestTQ1File::suspensionBlock_data()
{
    QTest::addColumn<QList<CLinearSensorMeasurement>>("front");
    QTest::addColumn<QList<CLinearSensorMeasurement>>("rear");

    QTest::newRow("front only") << samples(3, 200, 1.5f) << QList<CLinearSensorMeasurement>();
    QTest::newRow("rear only") << QList<CLinearSensorMeasurement>() << samples(2, 0, 80.25f);
    QTest::newRow("both") << samples(10, 100, 60.0f) << samples(10, 100, -3.5f);
}

void TestTQ1File::suspensionBlock()
{
    QFETCH(QList<CLinearSensorMeasurement>, front);
    QFETCH(QList<CLinearSensorMeasurement>, rear);

    TQ1File file;
    file.setLinearSensorList(front, rear);
    file.setFlagNew(true);
    const QString path = m_dir.filePath("suspension.tq1");
    QVERIFY(file.saveAs(path));

    const QByteArray bytes = readTestFile(path);
    const QByteArray block = hex("01") + sampleBytes(front) + sampleBytes(rear);
    // The block replaces the last 9 bytes of an empty session, the flag 00 and eight zeros. With
    // three front samples it has 1 + 4 + 36 + 4 = 45 bytes, so the file has 77.
    QCOMPARE(bytes.size(), emptySessionSize - 9 + block.size());
    QCOMPARE(bytes.right(block.size()), block);
    // Checks one value against literal bytes, independently of sampleBytes. It lies past the 32
    // bytes before the block, the flag, the count and the time. As a double, 1.5 is
    // 3FF8000000000000, stored lowest byte first.
    if (!front.isEmpty() && front.first().value == 1.5f)
        QCOMPARE(bytes.mid(emptySessionSize - 9 + 1 + 4 + 4, 8), hex("000000000000f83f"));
}

void TestTQ1File::headerFields()
{
    TQ1File file;
    file.setFilePath("C:/raw/0001.TKD");
    file.setChronoType(char(-3));
    // The length counts UTF-8 bytes: these 9 characters take 10, as é needs two, hence 0x0a below.
    file.setVideoFilePath("vidéo.mp4");
    file.setVideoOffset(12.5);
    file.setFlagNew(false);
    const QString path = m_dir.filePath("fields.tq1");
    QVERIFY(file.saveAs(path));

    QCOMPARE(readTestFile(path), header() + le<quint32>(0) + le<quint32>(0)
                                     + "\x0f"
                                       "C:/raw/0001.TKD"
                                     + "\xfd"
                                     + "\x0a"
                                       "vid\xc3\xa9o.mp4"
                                     + le(12.5)
                                     + hex("00"
                                           "00"
                                           "0000000000000000"));
}

// At most 127 bytes are stored and no character is split. Of the two-byte letters 63 fit, 126
// bytes; a leading ASCII letter makes it 127. Three-byte signs give 42 times 3 = 126, four-byte
// signs 31 times 4 = 124.
void TestTQ1File::longTextsCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("storedBytes");

    QTest::newRow("127 bytes fit") << QString(127, 'a') << 127;
    QTest::newRow("200 ASCII letters") << QString(200, 'a') << 127;
    QTest::newRow("two-byte letters") << QString(100, QChar(0xE9)) << 126;
    QTest::newRow("a lead letter, then two-byte letters") << "a" + QString(70, QChar(0xE9)) << 127;
    QTest::newRow("three-byte signs") << QString(50, QChar(0x20AC)) << 126;
    QTest::newRow("four-byte signs") << QString::fromUtf8("\xf0\x9f\x8f\x81").repeated(40) << 124;
}

void TestTQ1File::longTextsCut()
{
    QFETCH(QString, text);
    QFETCH(int, storedBytes);

    TQ1File file;
    file.setFilePath(text);
    file.setVideoFilePath(text);
    const QString path = m_dir.filePath("texts.tq1");
    {
        LogCapture log;
        QVERIFY(file.saveAs(path));
    }

    const QByteArray bytes = readTestFile(path);
    QCOMPARE(bytes.size(), emptySessionSize + 2 * storedBytes);
    // The first path starts at 20. The second lies past its length byte, its text and the chrono
    // type: with 127 stored bytes, at 20 + 1 + 127 + 1 = 149.
    const qsizetype filePathAt = 12 + 4 + 4;
    const qsizetype videoPathAt = filePathAt + 1 + storedBytes + 1;
    for (qsizetype at : {filePathAt, videoPathAt}) {
        QCOMPARE(quint8(bytes[at]), quint8(storedBytes));
        const QByteArray stored = bytes.mid(at + 1, storedBytes);
        QVERIFY(text.toUtf8().startsWith(stored));
        // Cut at a character boundary: the bytes are whole characters.
        QCOMPARE(QString::fromUtf8(stored).toUtf8(), stored);
        // fromUtf8 turns a broken sequence into U+FFFD, so half a character at the end would show
        // here.
        QVERIFY(!QString::fromUtf8(stored).contains(QChar::ReplacementCharacter));
    }
}

// The new file has 41 + 28 = 69 bytes. A save that wrote over the start without shortening the
// file would keep the old length and tail. The search for 0x55 relies on the session's own bytes
// not containing it.
void TestTQ1File::saveAsReplacesLongerFile()
{
    const QString path = m_dir.filePath("longer.tq1");
    QVERIFY(writeFileBytes(path, QByteArray(5000, '\x55')));

    TQ1File file;
    file.setMotionList({motion(100)});
    QVERIFY(file.saveAs(path));
    QCOMPARE(QFileInfo(path).size(), qint64(emptySessionSize + 28));
    QVERIFY(!readTestFile(path).contains('\x55'));
}

void TestTQ1File::emptyPath()
{
    TQ1File file;
    // The path part of the message is empty, which leaves one blank between prefix and reason.
    QVERIFY(!file.saveAs(QString()));
    QCOMPARE(
        file.getLastError(),
        QStringLiteral("file_system, save_file_error_info file_system, invalid_file_path_info"));

    // A later success clears the error.
    QVERIFY(file.saveAs(m_dir.filePath("after-error.tq1")));
    QVERIFY(file.getLastError().isEmpty());
}

void TestTQ1File::readOnlyFile()
{
    const QString path = m_dir.filePath("read-only.tq1");
    const QByteArray old = "an older session";
    QVERIFY(writeFileBytes(path, old));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Permission bits do not stop root, so the save would succeed and there would be nothing to
    // test.
    if (QFileInfo(path).isWritable())
        QSKIP("this user may write any file");

    TQ1File file;
    QVERIFY(!file.saveAs(path));
    QCOMPARE(file.getLastError(),
             saveErrorPrefix + path + QStringLiteral(" file_system, file_is_read_only_info"));
    QCOMPARE(readTestFile(path), old);
}

// The target folder is missing, a plain file stands where a folder is needed, or the path itself
// is a folder. The test creates the last two.
void TestTQ1File::unwritablePlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder"); // where nothing may be left behind

    const QString base = m_dir.filePath("unwritable");
    QTest::newRow("a folder that does not exist") << base + "/missing/session.tq1" << base;
    QTest::newRow("a folder that is a file") << base + "/plain-file/session.tq1" << base;
    QTest::newRow("a folder at the path") << base + "/folder" << base;
}

void TestTQ1File::unwritablePlace()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);

    QVERIFY(QDir().mkpath(folder + "/folder"));
    QVERIFY(writeFileBytes(folder + "/plain-file", "not a folder"));
    // Taken after the fixtures are made and before the save, so a new entry can only come from the
    // save.
    const QStringList before = entries(folder);

    TQ1File file;
    file.setMotionList({motion(100)});
    LogCapture log;
    QVERIFY(!file.saveAs(path));
    QVERIFY2(file.getLastError().startsWith(saveErrorPrefix + path + ' '),
             qPrintable(file.getLastError()));
    QCOMPARE(entries(folder), before);
    QVERIFY(entries(folder + "/folder").isEmpty());
    QCOMPARE(readTestFile(folder + "/plain-file"), QByteArray("not a folder"));
    QVERIFY(!log.lines().isEmpty());
}

// Each session must outgrow its limit: 2000 points make 41 + 56000 = 56041 bytes against 4096, and
// 3 points make 41 + 84 = 125 against 100.
void TestTQ1File::writeErrorAfterOpen_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("limit");

    QTest::newRow("while the points are written") << 2000 << 4096;
    // The last bytes wait in the file's write buffer until the commit: a
    // commit that took their failure for success kept half a session.
    QTest::newRow("the buffered end") << 3 << 100;
}

// A disk that fills up while the session is written: the save fails, the
// earlier file stays whole and no temporary file is left.
void TestTQ1File::writeErrorAfterOpen()
{
    QFETCH(int, points);
    QFETCH(int, limit);

    const QString folder = m_dir.filePath("full-disk");
    // Clears what the row before left. It also returns true if the folder does not exist yet.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/session.tq1";
    const QByteArray old = "an older session";
    QVERIFY(writeFileBytes(path, old));

    QList<CMotionMeasurement> motionList;
    for (int i = 0; i < points; ++i)
        motionList.append(motion(quint32(i) * 100));
    TQ1File file;
    file.setMotionList(motionList);

    // Starts as true, so the check below passes only if saveAs itself reports the failure.
    bool saved = true;
    {
        // The limit object lives for this block alone; the comparisons come after it.
        const FileSizeLimit sizeLimit{rlim_t(limit)};
        if (!sizeLimit.isActive())
            QSKIP("the file size limit cannot be set here");
        LogCapture log;
        saved = file.saveAs(path);
    }
    QVERIFY(!saved);
    QCOMPARE(file.getLastError(),
             saveErrorPrefix + path + QStringLiteral(" file_system, write_file_error_info"));
    QCOMPARE(readTestFile(path), old);
    QCOMPARE(entries(folder), QStringList{"session.tq1"});
}

// The fields are UTC, the text is local time without seconds. POSIX zones reverse the sign:
// UTC-02:00 is two hours ahead, so 12:30 becomes 14h30. UTC+05:00 is five behind, so 02:15 on 1
// March 2024 becomes 21h15 on 29 February, a leap day.
void TestTQ1File::dateFromTKD_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<int>>("fields"); // sec, min, hour, day, month, year
    QTest::addColumn<QString>("text");

    QTest::newRow("UTC+2") << QByteArray("UTC-02:00") << QList<int>{5, 30, 12, 1, 7, 2023}
                           << "2023-07-01 at 14h30";
    QTest::newRow("UTC") << QByteArray("UTC") << QList<int>{59, 5, 9, 17, 5, 2024}
                         << "2024-05-17 at 09h05";
    QTest::newRow("into the next year")
        << QByteArray("UTC-02:00") << QList<int>{0, 30, 23, 31, 12, 2023} << "2024-01-01 at 01h30";
    QTest::newRow("back to the day before")
        << QByteArray("UTC+05:00") << QList<int>{0, 15, 2, 1, 3, 2024} << "2024-02-29 at 21h15";
    QTest::newRow("year 0 counts as 2000")
        << QByteArray("UTC") << QList<int>{0, 0, 8, 1, 1, 0} << "2000-01-01 at 08h00";
    // Fields outside the calendar or the clock give an empty text instead of rolling over to a
    // neighbouring date.
    QTest::newRow("month 0 is no date")
        << QByteArray("UTC") << QList<int>{0, 0, 0, 0, 0, 2000} << QString();
    QTest::newRow("hour 24 is no time")
        << QByteArray("UTC") << QList<int>{0, 0, 24, 1, 1, 2024} << QString();
}

void TestTQ1File::dateFromTKD()
{
    QFETCH(QByteArray, zone);
    QFETCH(QList<int>, fields);
    QFETCH(QString, text);

    const QByteArray previous = qgetenv("TZ");
    // Has to come before the conversion, which uses the local zone of the process.
    qputenv("TZ", zone);
    TQ1File file;
    {
        LogCapture log;
        file.setDateFromTKD(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    }
    qputenv("TZ", previous);
    QCOMPARE(file.getDateFromTKD(), text);
}

QTEST_GUILESS_MAIN(TestTQ1File)
#include "tst_tq1file.moc"
