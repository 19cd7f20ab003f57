// From the logger's raw file to what the Analyzer reads: the decoders, the
// Monitor's session-file writer and the Analyzer's session-file reader must
// agree on every point, chrono stamp and suspension sample.

#include "buffer.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "loggerclock.h"
#include "rawsession.h"
#include "session.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "tq1file.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr std::int32_t fileNumber = 0x0009;

// Keeps the decoded session next to the path of the file written from it, so the tests compare
// what is read back with what the decoder gave, not with what the builder was asked for.
struct Written
{
    RawSession raw;
    QString path;
};

// What the download does on its close reply: decode, fill, flag new, save.
std::optional<Written> downloadAs(const QString &suffix, const QByteArray &bytes,
                                  const QString &path)
{
    LogCapture quiet;
    // Starts empty, as this is a single file on its own, and is not read after the call.
    QList<std::int32_t> kpwNumbers;
    const auto raw = RawSession::decode(suffix, toByteVector(bytes), "round trip", fileNumber,
                                        kpwNumbers);
    // A raw file that does not decode and a session that does not save both end as nullopt, so
    // callers must check the result before they use it.
    if (!raw)
        return std::nullopt;
    TQ1File file;
    // The order matters: the points and the new flag must both be in the file object before
    // saveAs, because sameSession looks for them in the file on disk.
    raw->fill(file);
    file.setFlagNew(true);
    if (!file.saveAs(path))
        return std::nullopt;
    return Written{*raw, path};
}

// Takes the chrono stamps straight from the file's bytes instead of through SessionFileReader. The
// scan gives the offset and the count; the stamps lie there as consecutive little-endian 32-bit
// numbers. A file whose layout does not scan gives an empty list.
QList<quint32> chronoStamps(const QString &path)
{
    const QByteArray bytes = readTestFile(path);
    const auto layout = SessionFileLayout::scan(toByteVector(bytes));
    if (!layout)
        return {};
    Buffer buffer(toByteVector(bytes));
    // Set once: the loop relies on each read moving the offset on to the next stamp.
    buffer.setReadOffset(layout->chronoOffset);
    QList<quint32> stamps;
    for (quint32 i = 0; i < layout->chronoCount; ++i)
        stamps.append(buffer.readUInt32_LE());
    return stamps;
}

// A failing QCOMPARE marks the test as failed but returns from this helper only, so the caller
// goes on. The size check comes first because it keeps read[i] in range.
void compareSamples(const QList<LinearSensorPoint> &read,
                    const QList<CLinearSensorMeasurement> &raw)
{
    QCOMPARE(read.size(), raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QCOMPARE(read[i].timeStamp, raw[i].time);
        QCOMPARE(read[i].position, raw[i].value);
    }
}

} // namespace

class TestRawSessionRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void sameSession_data();
    void sameSession();
    void cutRawFileGivesNoFalseWrap();

private:
    // Shared by all rows and tests. Each row's file is named after its tag, so tags must be
    // unique, usable as file names and different from "cut".
    QTemporaryDir m_dir;
};

void TestRawSessionRoundTrip::sameSession_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("tkd, one point") << "TKD" << TkdFileBuilder::ride(1, false).bytes();
    QTest::newRow("tkd with suspension, two laps")
        << "TKD" << TkdFileBuilder::ride(1800, true).bytes();
    TkdFileBuilder wrapping;
    // In 100 ms steps these ticks are 6553400, 6553500, 0 and 100 ms as decoded; the session must
    // read 6553400, 6553500, 6553600 and 6553700. The position stays the same, so only the time
    // changes from point to point.
    for (quint16 tick : {65534, 65535, 0, 1}) {
        TkdFileBuilder::Motion motion;
        motion.tick = tick;
        motion.longitude = 2.0f;
        motion.latitude = 47.0f;
        wrapping.motion(motion);
    }
    QTest::newRow("tkd whose time counter wraps") << "TKD" << wrapping.bytes();
    QTest::newRow("kpw, two laps and their chronos") << "KPW" << KpwFileBuilder::ride(1800).bytes();
    // The empty case: no points to compare, and the file must still be written, flagged new and
    // read.
    QTest::newRow("kpw without records") << "KPW" << KpwFileBuilder().bytes();
}

void TestRawSessionRoundTrip::sameSession()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);

    const auto written = downloadAs(suffix, bytes,
                                    m_dir.filePath(QTest::currentDataTag()) + ".tq1");
    // Must precede the next line, which binds a reference into the optional.
    QVERIFY(written);
    const RawSession &raw = written->raw;

    LogCapture quiet;
    QVERIFY(SessionFileReader::isNew(written->path));
    const auto session = SessionFileReader::read(written->path);
    QVERIFY(session);
    QVERIFY(session->getFlagNew());

    const QList<PointAcquisition> points = session->getAcquisitionList();
    QCOMPARE(points.size(), raw.motionList.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointAcquisition &p = points[i];
        const CMotionMeasurement &m = raw.motionList[i];
        // The logger's counter as written, 100 ms steps in 16 bits; the time
        // in seconds goes on past its wrap, as the stamp does.
        QCOMPARE(p.getDataTimeStamp() % LoggerClock::period, m.timeStamp);
        QCOMPARE(p.getDataTimeSec(), p.getDataTimeStamp() / 1000.0);
        QCOMPARE(p.getDataCoordX(), double(m.coordX));
        QCOMPARE(p.getDataCoordY(), double(m.coordY));
        QCOMPARE(p.getDataSpeed(), double(m.speed));
        QCOMPARE(p.getDataAngle(), double(m.angle));
        QCOMPARE(p.getDataAccelXPH(), double(m.accelXPH));
        // Unlike the X value, this one is not compared with the decoded measurement: zero is
        // expected in every row.
        QCOMPARE(p.getDataAccelYPH(), 0.0);
    }

    QList<quint32> rawChronos;
    for (const CMotionMeasurement &chrono : raw.chronoList)
        rawChronos.append(chrono.timeStamp);
    QCOMPARE(chronoStamps(written->path), rawChronos);

    const bool withSamples = !raw.frontList.isEmpty() || !raw.rearList.isEmpty();
    QCOMPARE(session->getHasLinearSensorData(), withSamples);
    // first() and last() need a list that is not empty, so a row with samples must also have
    // points, and samples on the rear side.
    if (withSamples) {
        compareSamples(session->getFrontLinearSensorPointList(), raw.frontList);
        compareSamples(session->getRearLinearSensorPointList(), raw.rearList);
        // Ten samples a side for every point.
        QCOMPARE(points.first().getFrontSensorPoints().size(), 10);
        // The last sample of the last point must be the last one decoded, which shows that none is
        // left over. With 1800 points at ten each, that is sample 17999 counted from 0.
        QCOMPARE(points.last().getRearSensorPoints().last().position, raw.rearList.last().value);
    }
}

// A download cut inside its last record once gave a point at 0°, 0° and
// time 0, which the Analyzer took for a wrap of the time counter.
void TestRawSessionRoundTrip::cutRawFileGivesNoFalseWrap()
{
    const TkdFileBuilder ride = TkdFileBuilder::ride(20, false);
    // Four bytes less leave the twentieth record incomplete, so it must be dropped whole and 19
    // points remain.
    const auto written = downloadAs("TKD", ride.bytesCutBy(4), m_dir.filePath("cut.tq1"));
    QVERIFY(written);

    LogCapture quiet;
    const auto session = SessionFileReader::read(written->path);
    QVERIFY(session);
    const QList<PointAcquisition> points = session->getAcquisitionList();
    QCOMPARE(points.size(), 19);
    // Strictly later each time: a last point with time 0 would fail here if it were kept as 0, and
    // the count above catches one moved past a wrap.
    for (qsizetype i = 1; i < points.size(); ++i)
        QVERIFY(points[i].getDataTimeSec() > points[i - 1].getDataTimeSec());
    QVERIFY(points.last().getDataCoordY() > 40.0);
}

QTEST_GUILESS_MAIN(TestRawSessionRoundTrip)
#include "tst_rawsessionroundtrip.moc"
