/*
 * Checks how raw ride files in the .tkd and .kpw formats are decoded, and how dates are packed for
 * a FAT file system. A builder assembles the bytes, a decoder turns them into a RawSession, and
 * the test compares the records, the log lines and the list of .kpw numbers. Two tests spell out
 * the bytes by hand and so pin the builders to the formats, which the other tests then rely on.
 * Damage is covered by cuts at chosen offsets and by seeded random changes. The tests share
 * constants and helpers but no state in the class, so each builds its own input.
 */
#include "fatdatetime.h"
#include "kpwfilebuilder.h"
#include "kpwfiledecoder.h"
#include "littleendian.h"
#include "logcapture.h"
#include "rawsession.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "tkdfiledecoder.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>

namespace {

// The number the decoded file goes by. A .tkd file has a twin when this number is also in the list
// of .kpw numbers handed to the decoder.
constexpr std::int32_t fileNumber = 0x2A;
constexpr char sessionName[] = "2023-07-01 at 12h30";
constexpr char tkdTracePrefix[] = "TKD (BluetoothManager::OnCloseFileReceived) ";
// Compared with whole log lines, so it has to match the decoder's message letter for letter,
// spelling included.
constexpr char unknownKpwRecordLine[]
    = "(BluetoothManager::OnCloseFileReceived) KpwFile.New - Record Id unknow";
// This text and the next are looked for inside log lines, so the rest of those messages may change
// without breaking a test.
constexpr char droppedRecordText[] = "cut short";
constexpr char negativeLengthText[] = "negative length";

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// QCOMPARE on floats allows a relative error of about 1e-5 and would take 398.99997 for 399.
// Comparing the bits catches a change in the order of rounding, and also tells 0.0 from -0.0.
bool sameBits(float a, float b)
{
    return std::bit_cast<quint32>(a) == std::bit_cast<quint32>(b);
}

// Decodes with no .kpw numbers listed, so the twin rule can't refuse the file. A refusal would
// still show up only as an empty session, because value_or hides it; tests about refusal call the
// decoder themselves.
RawSession decodeTkd(const QByteArray &bytes)
{
    QList<std::int32_t> noTwins;
    const auto session = TkdFileDecoder::decode(toByteVector(bytes), sessionName, fileNumber,
                                                noTwins);
    return session.value_or(RawSession());
}

RawSession decodeKpw(const QByteArray &bytes)
{
    return KpwFileDecoder::decode(toByteVector(bytes), sessionName);
}

int countContaining(const QStringList &lines, const QString &text)
{
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString &line) { return line.contains(text); }));
}

// The time and both coordinates are non-zero for a tick above 0, so a record padded with zeros can
// be told from a real one. A tick is 100 ms: motionAt(2) decodes to time stamp 200.
TkdFileBuilder::Motion motionAt(quint16 tick)
{
    TkdFileBuilder::Motion motion;
    motion.tick = tick;
    motion.longitude = 2.25f;
    motion.latitude = 47.5f;
    motion.speed = 20000;
    motion.accel = 10;
    motion.angle = -30;
    return motion;
}

// Starts at the top of the sensor's travel and rises by a millimetre a sample.
TkdFileBuilder::Suspension risingSuspension(quint16 tick)
{
    TkdFileBuilder::Suspension suspension;
    suspension.tick = tick;
    // A start of 127 stands for the full travel and a delta counts tenths of a millimetre. On a
    // 150 mm sensor the samples therefore run 151, 152 and so on up to 160.
    suspension.start = 127;
    suspension.deltas.fill(10);
    return suspension;
}

// Unlike the tick of a .tkd motion, the time stamp is already in milliseconds and is decoded
// unscaled.
KpwFileBuilder::Motion kpwMotionAt(quint32 timeStamp)
{
    KpwFileBuilder::Motion motion;
    motion.timeStamp = timeStamp;
    motion.longitude = 2.5f;
    motion.latitude = 48.0f;
    motion.speed = 150;
    motion.angle = 127;
    motion.accel = -63;
    return motion;
}

// One random change of a raw file as a bad card or a broken download makes it.
void mutate(QByteArray &bytes, QRandomGenerator &random)
{
    // Gives an offset from 0 to size, both included, so bytes can also be added at the very end
    // and an empty file has the valid offset 0.
    const auto position = [&](qsizetype size) { return qsizetype(random.bounded(int(size) + 1)); };
    auto randomBytes = [&](int count) {
        QByteArray junk(count, '\0');
        for (char &byte : junk)
            byte = char(random.bounded(256));
        return junk;
    };
    switch (random.bounded(5)) {
    // Flips one to eight single bits. An empty array is left alone, since it has no byte to index.
    case 0: // bit flips
        if (!bytes.isEmpty()) {
            for (int i = random.bounded(1, 9); i > 0; --i)
                bytes[random.bounded(int(bytes.size()))] ^= char(1 << random.bounded(8));
        }
        break;
    case 1: // a cut
        bytes.truncate(position(bytes.size()));
        break;
    case 2: // inserted bytes
        bytes.insert(position(bytes.size()), randomBytes(random.bounded(1, 33)));
        break;
    // Near the end the junk is longer than what it replaces, so the file grows. With 10 bytes, an
    // offset of 8 and 5 bytes of junk, the last 2 bytes are replaced and the file becomes 13 bytes
    // long.
    case 3: { // overwritten bytes
        const qsizetype at = position(bytes.size());
        const QByteArray junk = randomBytes(random.bounded(1, 33));
        bytes.replace(at, qMin(junk.size(), bytes.size() - at), junk);
        break;
    }
    default: { // a repeated span
        const qsizetype from = position(bytes.size());
        // The span is cut to what is left after its start. When the start is the end of the file
        // the length is 0 and nothing is inserted.
        const qsizetype length = qMin<qsizetype>(random.bounded(1, 64), bytes.size() - from);
        bytes.insert(position(bytes.size()), bytes.mid(from, length));
        break;
    }
    }
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data fills a table first, and
// the slot of the same name without it then runs once per row. QFETCH finds a column by name and
// type, so both must agree between the two slots; that is why the rows cast their values to quint8
// or quint16.
class TestRawFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void tkdMotionRecord();
    void tkdSuspensionRecord_data();
    void tkdSuspensionRecord();
    void tkdJunkTypesSkipped_data();
    void tkdJunkTypesSkipped();
    void tkdTrace();
    void tkdHeaderCut_data();
    void tkdHeaderCut();
    void tkdLastRecordCut_data();
    void tkdLastRecordCut();
    void twinFiles_data();
    void twinFiles();
    void emptyFirstChunkPasses();

    void kpwRecords();
    void kpwLengthByteOfKnownRecordsIgnored_data();
    void kpwLengthByteOfKnownRecordsIgnored();
    void kpwUnknownRecordSkipped_data();
    void kpwUnknownRecordSkipped();
    void kpwNegativeLengthEndsDecoding_data();
    void kpwNegativeLengthEndsDecoding();
    void kpwLastRecordCut_data();
    void kpwLastRecordCut();

    void formatBySuffix_data();
    void formatBySuffix();
    void mutatedFilesEnd_data();
    void mutatedFilesEnd();

    void fatDateTime_data();
    void fatDateTime();
};

// Runs once before the tests, so that conversions to local time don't depend on the zone of the
// machine.
void TestRawFiles::initTestCase()
{
    qputenv("TZ", "UTC");
}

void TestRawFiles::tkdMotionRecord()
{
    // Written by hand, not with the builder, so that the two check each other. The version text
    // and its NUL take 8 bytes, then come second, minute, hour, day, month and year since 2000 (05
    // 1e 0c 01 07 17 is 12:30:05 on 1 July 2023), then the map name with its NUL. The motion
    // record is type 01, a little-endian tick, longitude, latitude, speed, acceleration and angle,
    // 15 bytes in all.
    const QByteArray expected = QByteArray("1.2.0.0", 8) + hex("051e0c010717")
                                + QByteArray("Circuit", 8) + hex("010a00")
                                + littleEndianBytes<float>(2.5f) + littleEndianBytes<float>(48.0f)
                                + hex("ffff7f81");
    TkdFileBuilder builder;
    TkdFileBuilder::Motion motion;
    motion.tick = 10;
    motion.longitude = 2.5f;
    motion.latitude = 48.0f;
    motion.speed = 0xFFFF;
    motion.accel = 127;
    motion.angle = -127;
    builder.motion(motion);
    QCOMPARE(builder.bytes(), expected);

    const RawSession session = decodeTkd(expected);
    QCOMPARE(session.motionList.size(), 1);
    const CMotionMeasurement &m = session.motionList.first();
    QCOMPARE(m.timeStamp, 1000u);
    QVERIFY(sameBits(m.coordX, 2.5f));
    QVERIFY(sameBits(m.coordY, 48.0f));
    // The product is rounded to single precision before the division.
    QVERIFY(sameBits(m.speed, 398.99997f));
    QVERIFY(!sameBits(m.speed, 399.0f));
    // Both signed bytes are scaled by 127: an acceleration of 127 gives 127 / 63.5 = 2, and an
    // angle of -127 gives -90 degrees. The format has one acceleration, so the Y value stays 0.
    QVERIFY(sameBits(m.accelXPH, 2.0f));
    QVERIFY(sameBits(m.angle, -90.0f));
    QVERIFY(sameBits(m.accelYPH, 0.0f));

    QVERIFY(session.startTime);
    const RawSession::StartTime &start = *session.startTime;
    QCOMPARE(
        (QList<int>{start.second, start.minute, start.hour, start.day, start.month, start.year}),
        (QList<int>{5, 30, 12, 1, 7, 2023}));
    QCOMPARE(session.mapName, QStringLiteral("Circuit"));
    QVERIFY(session.chronoList.isEmpty());
    QVERIFY(session.frontList.isEmpty());
    QVERIFY(session.rearList.isEmpty());
}

void TestRawFiles::tkdSuspensionRecord_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<bool>("front");
    QTest::addColumn<float>("firstValue");

    // The type byte selects both the wheel and the travel, and the order is not regular: 0x10 and
    // 0x13 are front, 0x11 and 0x12 are rear. The first value is the travel plus the first delta
    // of 1 mm.
    QTest::newRow("0x10: front, 150 mm") << quint8(0x10) << true << 151.0f;
    QTest::newRow("0x11: rear, 75 mm") << quint8(0x11) << false << 76.0f;
    QTest::newRow("0x12: rear, 150 mm") << quint8(0x12) << false << 151.0f;
    QTest::newRow("0x13: front, 75 mm") << quint8(0x13) << true << 76.0f;
}

void TestRawFiles::tkdSuspensionRecord()
{
    QFETCH(quint8, type);
    QFETCH(bool, front);
    QFETCH(float, firstValue);

    TkdFileBuilder builder;
    builder.suspension(TkdFileBuilder::Type(type), risingSuspension(2));
    // One record is the type, a two-byte tick, the start value and ten deltas, 14 bytes together.
    QVERIFY(
        builder.bytes().endsWith(QByteArray(1, char(type)) + hex("02007f0a0a0a0a0a0a0a0a0a0a")));

    const RawSession session = decodeTkd(builder.bytes());
    const QList<CLinearSensorMeasurement> &samples = front ? session.frontList : session.rearList;
    const QList<CLinearSensorMeasurement> &other = front ? session.rearList : session.frontList;
    QVERIFY(other.isEmpty());
    QVERIFY(session.motionList.isEmpty());
    QCOMPARE(samples.size(), 10);
    // The first sample already holds the first delta.
    for (int i = 0; i < samples.size(); ++i) {
        // The record's tick times the first sample, 2 * 100 = 200 ms, and the others follow at 10
        // ms steps, so ten samples fill exactly one tick.
        QCOMPARE(samples[i].time, quint32(200 + 10 * i));
        QVERIFY2(sameBits(samples[i].value, firstValue + float(i)),
                 qPrintable(QString("sample %1: %2").arg(i).arg(samples[i].value)));
    }
}

void TestRawFiles::tkdJunkTypesSkipped_data()
{
    QTest::addColumn<QByteArray>("junk");

    QTest::newRow("type 0") << hex("00");
    QTest::newRow("type 2") << hex("02");
    QTest::newRow("type 5") << hex("05");
    QTest::newRow("type 15") << hex("0f");
    QTest::newRow("type 20") << hex("14");
    QTest::newRow("type 255") << hex("ff");
    // A type byte the decoder doesn't know carries no length, so it can only step over that one
    // byte and try the next. Five junk bytes in a row must therefore cost nothing but themselves.
    QTest::newRow("a run of junk types") << hex("050500ff14");
}

void TestRawFiles::tkdJunkTypesSkipped()
{
    QFETCH(QByteArray, junk);

    // The same records are built with and without junk between them. A decoder that skipped too
    // much or too little would lose its place and read the following records from the wrong
    // offset.
    TkdFileBuilder clean;
    clean.motion(motionAt(1))
        .suspension(TkdFileBuilder::Front150, risingSuspension(1))
        .motion(motionAt(2));
    TkdFileBuilder withJunk;
    withJunk.motion(motionAt(1))
        .raw(junk)
        .suspension(TkdFileBuilder::Front150, risingSuspension(1))
        .raw(junk)
        .motion(motionAt(2));

    const RawSession expected = decodeTkd(clean.bytes());
    const RawSession session = decodeTkd(withJunk.bytes());
    QCOMPARE(session.motionList.size(), 2);
    QCOMPARE(session.frontList.size(), 10);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(session.motionList[i].timeStamp, expected.motionList[i].timeStamp);
        QVERIFY(sameBits(session.motionList[i].speed, expected.motionList[i].speed));
    }
    QVERIFY(sameBits(session.frontList.last().value, expected.frontList.last().value));
}

void TestRawFiles::tkdTrace()
{
    TkdFileBuilder builder;
    builder.version("1.3.0.0").mapName("Circuit Nord").motion(motionAt(1));
    const QByteArray bytes = builder.bytes();

    // Has to exist before decoding starts, since the lines are read from it afterwards. The
    // comparison below covers the order of the lines as well as their text.
    LogCapture log;
    decodeTkd(bytes);
    const QString prefix = tkdTracePrefix;
    QCOMPARE(log.linesStartingWith("TKD "),
             (QStringList{prefix + "TKD File to decode : " + sessionName
                              + ", buffer size : " + QString::number(bytes.size()),
                          prefix + "TKD File version : 1.3.0.0",
                          prefix + "TKD File map name : Circuit Nord",
                          prefix + "TKD File date : 2023-07-01 at 12h30"}));
}

void TestRawFiles::tkdHeaderCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mapName");

    // The version fills bytes 0 to 7, the start time 8 to 13, and the map name begins at 14.
    // Keeping 11 bytes leaves three of the six time bytes, and keeping 18 leaves the four letters
    // "Circ".
    const QByteArray whole = TkdFileBuilder().mapName("Circuit").motion(motionAt(1)).bytes();
    QTest::newRow("no byte at all") << QByteArray() << QString();
    QTest::newRow("version without its NUL") << QByteArray("1.2.0.0") << QString();
    QTest::newRow("version only") << QByteArray("1.2.0.0", 8) << QString();
    QTest::newRow("cut in the start time") << whole.left(11) << QString();
    QTest::newRow("map name without its NUL") << whole.left(18) << QStringLiteral("Circ");
    QTest::newRow("no version NUL: all is version text")
        << TkdFileBuilder().version("1.2.0.0", false).mapName("Circuit", false).bytes()
        << QString();
}

void TestRawFiles::tkdHeaderCut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mapName);

    const RawSession session = decodeTkd(bytes);
    // A start time is set even when its bytes are absent, so callers can't take its presence as
    // proof that the header was complete.
    QVERIFY(session.startTime);
    QCOMPARE(session.mapName, mapName);
    QVERIFY(session.motionList.isEmpty());
    QVERIFY(session.frontList.isEmpty());
    QVERIFY(session.rearList.isEmpty());
}

void TestRawFiles::tkdLastRecordCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("motions");
    QTest::addColumn<int>("frontSamples");
    QTest::addColumn<int>("dropped");

    // The builder is copied before the last motion is added, so one base gives a file ending in a
    // suspension record and one ending in a motion record.
    TkdFileBuilder builder;
    builder.motion(motionAt(1)).suspension(TkdFileBuilder::Front75, risingSuspension(1));
    TkdFileBuilder endingWithMotion = builder;
    endingWithMotion.motion(motionAt(2));

    // A motion record has 15 bytes and a suspension record 14. Cutting 14 bytes from a final
    // motion leaves its type byte, which counts as a dropped record; cutting 15 ends the file on a
    // record boundary, where nothing is reported.
    QTest::newRow("whole") << endingWithMotion.bytes() << 2 << 10 << 0;
    QTest::newRow("motion without its last byte") << endingWithMotion.bytesCutBy(1) << 1 << 10 << 1;
    QTest::newRow("motion with half a body") << endingWithMotion.bytesCutBy(7) << 1 << 10 << 1;
    QTest::newRow("motion type byte alone") << endingWithMotion.bytesCutBy(14) << 1 << 10 << 1;
    QTest::newRow("motion gone whole") << endingWithMotion.bytesCutBy(15) << 1 << 10 << 0;
    // A suspension record is taken whole or not at all: one missing delta loses all ten samples.
    QTest::newRow("suspension without its last delta") << builder.bytesCutBy(1) << 1 << 0 << 1;
    QTest::newRow("suspension type and time only") << builder.bytesCutBy(11) << 1 << 0 << 1;
}

void TestRawFiles::tkdLastRecordCut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, motions);
    QFETCH(int, frontSamples);
    QFETCH(int, dropped);

    LogCapture log;
    const RawSession session = decodeTkd(bytes);
    QCOMPARE(session.motionList.size(), motions);
    QCOMPARE(session.frontList.size(), frontSamples);
    QCOMPARE(countContaining(log.lines(), droppedRecordText), dropped);
    // No point completed with zeros: it would read as a time wrap at 0°, 0°.
    for (const CMotionMeasurement &m : session.motionList) {
        QVERIFY(m.timeStamp != 0);
        QVERIFY(m.coordX != 0.0f && m.coordY != 0.0f);
    }
}

void TestRawFiles::twinFiles_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("twinKept");
    QTest::addColumn<bool>("decoded");
    QTest::addColumn<bool>("numberLeaves");

    QTest::newRow("1.1.0.0 with its twin: skipped")
        << QByteArray("1.1.0.0") << true << false << false;
    QTest::newRow("1.1.0.0 alone: decoded") << QByteArray("1.1.0.0") << false << true << false;
    QTest::newRow("1.1.9.9 with its twin: skipped")
        << QByteArray("1.1.9.9") << true << false << false;
    QTest::newRow("1.2.0.0 with its twin: decoded, twin dropped")
        << QByteArray("1.2.0.0") << true << true << true;
    QTest::newRow("1.2.0.0 alone: decoded") << QByteArray("1.2.0.0") << false << true << false;
    QTest::newRow("1.10.0.0 is above 1.2.0.0") << QByteArray("1.10.0.0") << true << true << true;
    QTest::newRow("2.0.0.0 with its twin") << QByteArray("2.0.0.0") << true << true << true;
    // Text that doesn't parse counts as the lowest version: it gives way to a twin, but is still
    // decoded when there is none.
    QTest::newRow("1.2 is no version: 0.0.0.0") << QByteArray("1.2") << true << false << false;
    QTest::newRow("garbage alone: decoded") << QByteArray("\xff\x01") << false << true << false;
}

void TestRawFiles::twinFiles()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, twinKept);
    QFETCH(bool, decoded);
    QFETCH(bool, numberLeaves);

    TkdFileBuilder builder;
    builder.version(version);
    // Forty motions of 15 bytes make 600 bytes, so the first 512 bytes used below are truly a part
    // of the file and not the whole.
    for (quint16 tick = 1; tick <= 40; ++tick)
        builder.motion(motionAt(tick));
    const QByteArray bytes = builder.bytes();
    const QList<std::int32_t> others{7, 0x2B};
    QList<std::int32_t> kpwNumbers = others;
    // Placed between the two other numbers, so that removing the first or the last entry instead
    // of the matching one would be noticed.
    if (twinKept)
        kpwNumbers.insert(1, fileNumber);
    const QList<std::int32_t> before = kpwNumbers;

    // The gate on the first chunk agrees with the decoding and changes nothing.
    QCOMPARE(
        TkdFileDecoder::isValidToDownload(toByteVector(bytes.left(512)), fileNumber, kpwNumbers),
        decoded);
    // The check on the first chunk must leave the list alone, because decode needs the number
    // still in it to apply the same rule.
    QCOMPARE(kpwNumbers, before);

    const auto session = TkdFileDecoder::decode(toByteVector(bytes), sessionName, fileNumber,
                                                kpwNumbers);
    QCOMPARE(session.has_value(), decoded);
    if (decoded)
        QCOMPARE(session->motionList.size(), 40);
    QCOMPARE(kpwNumbers, numberLeaves ? others : before);
}

void TestRawFiles::emptyFirstChunkPasses()
{
    // The twin is listed here, yet no bytes at all is not treated like an unreadable version: with
    // nothing to judge by, the download goes on.
    QVERIFY(TkdFileDecoder::isValidToDownload({}, fileNumber, {fileNumber}));
}

void TestRawFiles::kpwRecords()
{
    // A .kpw record starts with an id and a length. 0x20 is a motion with 0x11 = 17 bytes of body:
    // a four-byte time stamp (e8 03 00 00 is 1000), two floats, a two-byte speed, the angle, the
    // acceleration and a spare byte. The angle comes before the acceleration here, the reverse of
    // the .tkd order.
    const QByteArray motionRecord = hex("2011e8030000") + littleEndianBytes<float>(2.5f)
                                    + littleEndianBytes<float>(48.0f) + hex("96007fc100");
    // 0x21 is a chrono record whose four-byte body is the time stamp; 88 13 00 00 is 5000.
    const QByteArray chronoRecord = hex("210488130000");
    KpwFileBuilder builder;
    builder.motion(kpwMotionAt(1000)).chrono(5000);
    QCOMPARE(builder.bytes(), QByteArray("KPW 1.0.0.0", 12) + motionRecord + chronoRecord);

    const RawSession session = decodeKpw(builder.bytes());
    QCOMPARE(session.motionList.size(), 1);
    const CMotionMeasurement &m = session.motionList.first();
    QCOMPARE(m.timeStamp, 1000u);
    QVERIFY(sameBits(m.coordX, 2.5f));
    QVERIFY(sameBits(m.coordY, 48.0f));
    QVERIFY(sameBits(m.speed, 150.0f));
    QVERIFY(sameBits(m.angle, 90.0f));
    // Divided in double precision, then rounded.
    QVERIFY(sameBits(m.accelXPH, float(-63 / 63.5)));
    QVERIFY(sameBits(m.accelYPH, 0.0f));

    QCOMPARE(session.chronoList.size(), 1);
    QCOMPARE(session.chronoList.first().timeStamp, 5000u);
    // This format carries neither a start time nor a map name, so both stay empty.
    QVERIFY(!session.startTime);
    QVERIFY(session.mapName.isEmpty());
    QVERIFY(session.frontList.isEmpty());
    QVERIFY(session.rearList.isEmpty());
}

void TestRawFiles::kpwLengthByteOfKnownRecordsIgnored_data()
{
    QTest::addColumn<quint8>("lengthByte");

    QTest::newRow("0") << quint8(0);
    QTest::newRow("3") << quint8(3);
    // As a signed byte 0xF0 is -16. A decoder that moved on by the stated length would go
    // backwards, so known records are stepped over by their fixed size whatever this byte says.
    QTest::newRow("negative") << quint8(0xF0);
}

void TestRawFiles::kpwLengthByteOfKnownRecordsIgnored()
{
    QFETCH(quint8, lengthByte);

    KpwFileBuilder builder;
    builder.motion(kpwMotionAt(100), lengthByte).chrono(900, lengthByte).motion(kpwMotionAt(200));
    const RawSession session = decodeKpw(builder.bytes());
    QCOMPARE(session.motionList.size(), 2);
    QCOMPARE(session.motionList.last().timeStamp, 200u);
    QCOMPARE(session.chronoList.size(), 1);
    QCOMPARE(session.chronoList.first().timeStamp, 900u);
}

void TestRawFiles::kpwUnknownRecordSkipped_data()
{
    QTest::addColumn<quint8>("id");
    QTest::addColumn<QByteArray>("body");

    // The bodies hold the ids of known records, 0x21 and 0x20. If the decoder looked for records
    // inside a skipped body it would find false ones, and the counts would be off.
    QTest::newRow("id 0x30, three bytes") << quint8(0x30) << hex("212121");
    QTest::newRow("id 0x22, no body") << quint8(0x22) << QByteArray();
    QTest::newRow("id 0x00, a motion-like body") << quint8(0x00) << hex("20112020202020");
    QTest::newRow("id 0x80, read as negative") << quint8(0x80) << hex("2104");
    // The longest body that can be skipped, since the length is read as a signed byte.
    QTest::newRow("length 127") << quint8(0x7E) << QByteArray(127, '\x21');
}

void TestRawFiles::kpwUnknownRecordSkipped()
{
    QFETCH(quint8, id);
    QFETCH(QByteArray, body);

    KpwFileBuilder builder;
    // The chrono after the unknown record shows that the skip ended on the right byte: it can be
    // read only if exactly the body was passed over.
    builder.chrono(1000).record(id, quint8(body.size()), body).chrono(5000);

    LogCapture log;
    const RawSession session = decodeKpw(builder.bytes());
    QCOMPARE(log.lines().count(unknownKpwRecordLine), 1);
    QCOMPARE(session.chronoList.size(), 2);
    QCOMPARE(session.chronoList.last().timeStamp, 5000u);
    QVERIFY(session.motionList.isEmpty());
}

void TestRawFiles::kpwNegativeLengthEndsDecoding_data()
{
    QTest::addColumn<quint8>("lengthByte");

    QTest::newRow("-1") << quint8(0xFF);
    // The id and the length take two bytes, so going back by two would land on the same id and
    // never end. For that reason a negative length stops the decoding.
    QTest::newRow("-2: would read the same record again") << quint8(0xFE);
    QTest::newRow("-128") << quint8(0x80);
}

void TestRawFiles::kpwNegativeLengthEndsDecoding()
{
    QFETCH(quint8, lengthByte);

    KpwFileBuilder builder;
    // The records before the bad length are kept, while the chrono at 1800 behind it is lost,
    // because there is no way to tell where the next record begins.
    builder.motion(kpwMotionAt(100)).chrono(900).record(0x30, lengthByte, hex("00")).chrono(1800);

    LogCapture log;
    const RawSession session = decodeKpw(builder.bytes());
    QCOMPARE(session.motionList.size(), 1);
    QCOMPARE(session.chronoList.size(), 1);
    QCOMPARE(session.chronoList.first().timeStamp, 900u);
    QCOMPARE(log.lines().count(unknownKpwRecordLine), 1);
    QCOMPARE(countContaining(log.lines(), negativeLengthText), 1);
}

void TestRawFiles::kpwLastRecordCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("motions");
    QTest::addColumn<int>("chronos");
    QTest::addColumn<int>("dropped");

    KpwFileBuilder builder;
    builder.motion(kpwMotionAt(100)).chrono(900);
    KpwFileBuilder endingWithMotion = builder;
    endingWithMotion.motion(kpwMotionAt(200));

    // A motion takes 19 bytes with its id and length, and a chrono 6. Cutting 17 from a final
    // motion leaves id and length, cutting 18 leaves the id; either way the remains are reported
    // once and give no record.
    QTest::newRow("whole") << endingWithMotion.bytes() << 2 << 1 << 0;
    // The spare byte holds nothing that is decoded, but the record still counts as cut short
    // without it.
    QTest::newRow("motion without its spare byte") << endingWithMotion.bytesCutBy(1) << 1 << 1 << 1;
    QTest::newRow("motion id and length alone") << endingWithMotion.bytesCutBy(17) << 1 << 1 << 1;
    QTest::newRow("motion id alone") << endingWithMotion.bytesCutBy(18) << 1 << 1 << 1;
    QTest::newRow("chrono without its last byte") << builder.bytesCutBy(1) << 1 << 0 << 1;
    QTest::newRow("chrono id and length alone") << builder.bytesCutBy(4) << 1 << 0 << 1;
    // An unfinished header is not a record, so nothing is reported as dropped.
    QTest::newRow("header without its NUL") << QByteArray("KPW 1.0") << 0 << 0 << 0;
}

void TestRawFiles::kpwLastRecordCut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, motions);
    QFETCH(int, chronos);
    QFETCH(int, dropped);

    LogCapture log;
    const RawSession session = decodeKpw(bytes);
    QCOMPARE(session.motionList.size(), motions);
    QCOMPARE(session.chronoList.size(), chronos);
    QCOMPARE(countContaining(log.lines(), droppedRecordText), dropped);
    for (const CMotionMeasurement &m : session.motionList)
        QVERIFY(m.timeStamp != 0 && m.coordX != 0.0f);
    for (const CMotionMeasurement &chrono : session.chronoList)
        QVERIFY(chrono.timeStamp != 0);
}

void TestRawFiles::formatBySuffix_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("tkd");

    // The suffix only has to contain "tkd", in upper or lower case. Whatever doesn't is decoded as
    // .kpw, with no third outcome.
    QTest::newRow("TKD") << "TKD" << true;
    QTest::newRow("tkd") << "tkd" << true;
    QTest::newRow("contains Tkd") << "xTkd1" << true;
    QTest::newRow("KPW") << "KPW" << false;
    QTest::newRow("anything else is .kpw") << "BIN" << false;
    QTest::newRow("no suffix") << "" << false;
}

void TestRawFiles::formatBySuffix()
{
    QFETCH(QString, suffix);
    QFETCH(bool, tkd);

    QCOMPARE(RawSession::isTkdSuffix(suffix), tkd);
    // Each format read by the other's decoder would give other records.
    const QByteArray bytes = tkd ? TkdFileBuilder().motion(motionAt(3)).bytes()
                                 : KpwFileBuilder().chrono(700).bytes();
    QList<std::int32_t> kpwNumbers;
    // The list of numbers is empty, so a .tkd file can't be refused here and a session must come
    // back for both formats.
    const auto session = RawSession::decode(suffix, toByteVector(bytes), sessionName, fileNumber,
                                            kpwNumbers);
    QVERIFY(session);
    QCOMPARE(session->startTime.has_value(), tkd);
    QCOMPARE(session->motionList.size(), tkd ? 1 : 0);
    QCOMPARE(session->chronoList.size(), tkd ? 0 : 1);
}

void TestRawFiles::mutatedFilesEnd_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<quint32>("seed");

    // The junk bytes and the unknown record put the skipping code on the path too, so that the
    // random changes can also hit it.
    const QByteArray tkd
        = TkdFileBuilder::ride(60, true).raw(hex("05ff00")).motion(motionAt(61)).bytes();
    const QByteArray kpw
        = KpwFileBuilder::ride(120).record(0x30, 3, hex("010203")).chrono(1).bytes();
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        QTest::addRow("tkd, seed %u", seed) << "TKD" << tkd << seed;
        QTest::addRow("kpw, seed %u", seed) << "KPW" << kpw << seed;
    }
    // From an empty file only the changes that add bytes have an effect, so these rows feed the
    // decoders short runs of pure noise.
    QTest::newRow("tkd from nothing") << "TKD" << QByteArray() << 5u;
    QTest::newRow("kpw from nothing") << "KPW" << QByteArray() << 6u;
}

// Bit flips, cuts and inserted bytes must never make a decoder loop or
// produce more than the bytes can hold.
void TestRawFiles::mutatedFilesEnd()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, original);
    QFETCH(quint32, seed);

    constexpr int rounds = 300;
    // A fixed seed makes a failing row repeatable; the round in the failure message tells which
    // mutated file it was.
    QRandomGenerator random(seed);
    const bool tkd = RawSession::isTkdSuffix(suffix);
    for (int round = 0; round < rounds; ++round) {
        // Each round starts again from the undamaged file. Otherwise the damage would pile up and
        // later rounds would hardly contain a valid record.
        QByteArray bytes = original;
        for (int changes = random.bounded(1, 5); changes > 0; --changes)
            mutate(bytes, random);

        LogCapture quiet;
        // The twin is listed on purpose: a change that damages the version can then lead to a
        // refusal, which is handled below.
        QList<std::int32_t> kpwNumbers{fileNumber};
        const auto session = RawSession::decode(suffix, toByteVector(bytes), sessionName,
                                                fileNumber, kpwNumbers);
        if (!session) {
            QVERIFY(tkd); // a `.tkd` file below 1.2.0.0 gives way to its twin
            continue;
        }
        const qsizetype size = bytes.size();
        if (tkd) {
            // A suspension record yields ten samples or none, so any other remainder would mean
            // that a partial record got through.
            QCOMPARE(session->frontList.size() % 10, 0);
            QCOMPARE(session->rearList.size() % 10, 0);
            const qsizetype suspensionRecords = (session->frontList.size()
                                                 + session->rearList.size())
                                                / 10;
            // Each record must come from bytes of its own, so the sizes of all decoded records
            // can't add up to more than the file. Reading some bytes twice or past the end could
            // break this bound.
            QVERIFY2(session->motionList.size() * TkdFileBuilder::motionRecordSize
                             + suspensionRecords * TkdFileBuilder::suspensionRecordSize
                         <= size,
                     qPrintable(QString("round %1: more records than bytes").arg(round)));
            QVERIFY(session->chronoList.isEmpty());
        } else {
            QVERIFY2(session->motionList.size() * KpwFileBuilder::motionRecordSize
                             + session->chronoList.size() * KpwFileBuilder::chronoRecordSize
                         <= size,
                     qPrintable(QString("round %1: more records than bytes").arg(round)));
            QVERIFY(session->frontList.isEmpty() && session->rearList.isEmpty());
        }
    }
}

void TestRawFiles::fatDateTime_data()
{
    QTest::addColumn<QList<int>>("fields"); // year, month, day, hour, minute, second
    QTest::addColumn<quint16>("date");
    QTest::addColumn<quint16>("time");

    // The date is (year - 1980) * 512 + month * 32 + day: 44 * 512 + 5 * 32 + 17 = 0x58B1. The
    // time is hour * 2048 + minute * 32 + second / 2: 12 * 2048 + 5 * 32 + 5 = 0x60A5.
    QTest::newRow("2024-05-17 12:05:10")
        << QList<int>{2024, 5, 17, 12, 5, 10} << quint16(0x58B1) << quint16(0x60A5);
    QTest::newRow("odd seconds are halved down")
        << QList<int>{2024, 5, 17, 12, 5, 11} << quint16(0x58B1) << quint16(0x60A5);
    // The fields are packed without checking that they form a real date, so zeros pass straight
    // through.
    QTest::newRow("month 0 and day 0")
        << QList<int>{2024, 0, 0, 0, 0, 0} << quint16(0x5800) << quint16(0);
    QTest::newRow("first day of 1980")
        << QList<int>{1980, 1, 1, 0, 0, 0} << quint16(0x0021) << quint16(0);
    // The year has seven bits, so 1980 + 127 = 2107 is the last one that fits.
    QTest::newRow("last second of 2107")
        << QList<int>{2107, 12, 31, 23, 59, 59} << quint16(0xFF9F) << quint16(0xBF7D);
}

void TestRawFiles::fatDateTime()
{
    QFETCH(QList<int>, fields);
    QFETCH(quint16, date);
    QFETCH(quint16, time);

    const FatDateTime packed = FatDateTime::pack(fields[0], fields[1], fields[2], fields[3],
                                                 fields[4], fields[5]);
    QCOMPARE(packed.date, date);
    QCOMPARE(packed.time, time);

    const QDate day(fields[0], fields[1], fields[2]);
    // QDate rejects month 0 and day 0, so that row tests only the packing of separate fields.
    if (day.isValid()) {
        // A time given in another zone is packed as the logger's UTC clock.
        const QDateTime utc(day, QTime(fields[3], fields[4], fields[5]), Qt::UTC);
        // The same moment, shown two hours ahead. For the 2107 row the shifted clock already reads
        // 01:59:59 on 1 January 2108, a year that doesn't fit, so the test passes only if the time
        // is turned back to UTC before packing.
        const FatDateTime fromZone = FatDateTime::pack(utc.toOffsetFromUtc(2 * 3600));
        QCOMPARE(fromZone.date, date);
        QCOMPARE(fromZone.time, time);
    }
}

// Gives the test a main function with a core application and no GUI, so it needs no display. The
// moc output is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestRawFiles)
#include "tst_rawfiles.moc"
