/*
 * Feeds a session file reader with hand-built binary files and checks what comes back: points,
 * time stamps, suspension samples, trailer texts, and the shorter answers of isNew, peek and
 * readSummary. A typical test composes bytes with the Builder, writes them into the temporary
 * folder that init() renews, and opens that file by its path; the _data slots pair such bytes with
 * the expected result. Many inputs are damaged or cut on purpose, and two tests repeat their
 * checks at every file length from 0 to the whole, holding one way of reading against another. The
 * tests share no state but the folder, so their order does not matter.
 */
#include "logcapture.h"
#include "loggerclock.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <memory>
#include <utility>

using Builder = SessionFileBuilder;
// Makes Item a meta type, so that the table of cutInsideBody can keep it in a column and QFETCH
// can take it out again. The macro specialises a Qt template and therefore stands at global scope,
// outside the anonymous namespace.
Q_DECLARE_METATYPE(Builder::Item)
Q_DECLARE_METATYPE(SessionFilePeek::Verdict)

namespace {

// The other fields keep the Builder's start values; this is for tests in which only the stamps or
// the number of points matter.
Builder::Point pointAt(quint32 timeStamp)
{
    Builder::Point p;
    p.timeStamp = timeStamp;
    return p;
}

// Makes a steady ramp: samples(3, 10.0) gives stamps 0, 10, 20 with positions 10, 11, 12. The
// fixed slope of 1 mm in 10 ms is what lets suspensionBlock expect 100 mm/s throughout. A count of
// 0 gives an empty list.
QList<Builder::Sample> samples(int count, double firstPosition)
{
    QList<Builder::Sample> list;
    for (int i = 0; i < count; ++i)
        list.append({quint32(i * 10), firstPosition + i});
    return list;
}

// A device that counts the bytes read from it.
class CountingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    // Grows with delivered bytes only. Seeking past a stretch of the file adds nothing, and
    // peekSeeksPastThePoints rests on that difference.
    qint64 bytesRead = 0;

protected:
    // Reads on the device arrive here, while seeks do not, so the override sees exactly what was
    // fetched.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        // A failed read returns -1 and must not lower the total; the end of the data adds nothing
        // either.
        if (n > 0)
            bytesRead += n;
        return n;
    }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and calls init() ahead of each
// test and each of its data rows. Plain private methods are helpers and are not run as tests.
class TestSessionFileReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows this slot by its name; renamed, it would run as an ordinary test and leave
    // m_dir null for the others.
    void init();

    void smallestFile();
    void missingFile();
    // Qt Test pairs a slot with its table by the suffix _data, so the two names must be changed
    // together.
    void magicAndVersion_data();
    void magicAndVersion();
    void pointFields();
    void timeStampWrap_data();
    void timeStampWrap();
    void hundredsOfWraps_data();
    void hundredsOfWraps();
    void fileEndingAfterFlag();
    void suspensionBlock_data();
    void suspensionBlock();
    void sampleSpeeds_data();
    void sampleSpeeds();
    void emptySuspensionLeavesPointsUntouched();
    void announcedSamplesThatNeverCome_data();
    void announcedSamplesThatNeverCome();
    void oldFileStepsBack();
    void trailerFields();
    void textWithOutOfRangeWordsReadsBack();
    void textStopsAtZeroByte();
    void longTextsOfAnOlderWriter_data();
    void longTextsOfAnOlderWriter();
    void truncatedTrailer_data();
    void truncatedTrailer();
    void countsBeyondTheBytes_data();
    void countsBeyondTheBytes();
    void cutInsideBody_data();
    void cutInsideBody();
    void peekOnFreshAndRewrittenFiles_data();
    void peekOnFreshAndRewrittenFiles();
    void peekAgreesWithFullReadAtEveryCut();
    void peekSeeksPastThePoints();
    void peekTellsWhatTheFileHolds_data();
    void peekTellsWhatTheFileHolds();
    void peekOfWhatCannotBeOpened();
    void summaryAgreesWithFullReadAtEveryCut_data();
    void summaryAgreesWithFullReadAtEveryCut();

private:
    // Returns the path of the written file. The default name carries a date and an hour in the
    // form that smallestFile expects to find again in the session.
    QString write(const QByteArray &bytes, const QString &name = "2024-05-14 at 09h05.tq1");
    // Gives null when the reader refuses the file, so callers check the pointer before they use
    // it.
    std::unique_ptr<Session> read(const QByteArray &bytes);
    // The session, and how many diagnostics of damaged time stamps reading it
    // gave.
    std::pair<std::unique_ptr<Session>, qsizetype> readWithStampDiagnostics(
        const QByteArray &bytes);

    // Replaced for each run of a test. Destroying the old object removes its folder with the files
    // in it, so no file of one row reaches the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSessionFileReader::init()
{
    // The new folder is made first, and the assignment then destroys the old one.
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails, Qt Test skips the test function that would have followed.
    QVERIFY(m_dir->isValid());
}

QString TestSessionFileReader::write(const QByteArray &bytes, const QString &name)
{
    return writeTestFile(*m_dir, name, bytes);
}

std::unique_ptr<Session> TestSessionFileReader::read(const QByteArray &bytes)
{
    return SessionFileReader::read(write(bytes));
}

std::pair<std::unique_ptr<Session>, qsizetype> TestSessionFileReader::readWithStampDiagnostics(
    const QByteArray &bytes)
{
    // The capture has to exist before the file is read, or the reader's messages would be missed.
    const LogCapture log;
    std::unique_ptr<Session> session = read(bytes);
    // Counts the lines that contain the phrase, so the result is 0 for a file without such a
    // message. If the reader's wording changes, this filter must change too, or the count stays at
    // 0.
    return {std::move(session), log.lines().filter("damaged time stamps").size()};
}

void TestSessionFileReader::smallestFile()
{
    const QByteArray bytes = QByteArray::fromHex("035451310731 2e302e302e30 00000000");
    QCOMPARE(bytes.size(), 16);
    const auto session = read(bytes);
    QVERIFY(session);
    // A session without points exists but is not valid; it is not the same as a null result.
    QVERIFY(!session->isValid());
    QVERIFY(!session->getFlagNew());
    QVERIFY(!session->getHasLinearSensorData());
    // Dry and 20 are the values a session has when no trailer was read.
    QCOMPARE(session->getInfosTrackCondition(), QString("Dry"));
    QCOMPARE(session->getInfosTrackTemp(), 20);
    // The 16 bytes hold no date, so date and hour can only be those in the file name given by
    // write().
    QCOMPARE(session->getSessionDate(), QString("2024-05-14"));
    QCOMPARE(session->getSessionHour(), QString("09h05"));
}

void TestSessionFileReader::missingFile()
{
    // ignoreMessage also works as a check: the test fails if no such warning arrives. One call
    // covers one message, hence a second call before isNew.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open"));
    QVERIFY(!SessionFileReader::read(m_dir->filePath("none.tq1")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open"));
    QVERIFY(!SessionFileReader::isNew(m_dir->filePath("none.tq1")));
}

void TestSessionFileReader::magicAndVersion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    // The one point lets the test tell an accepted file that was read on from one that merely
    // passed the header.
    const auto withHeader = [](const QByteArray &magic, const QByteArray &version) {
        return Builder().magic(magic).version(version).point(pointAt(100)).bytes();
    };
    QTest::newRow("TQ1 1.0.0.0") << withHeader("TQ1", "1.0.0.0") << true;
    QTest::newRow("lower-case magic") << withHeader("tq1", "1.0.0.0") << false;
    QTest::newRow("short magic") << withHeader("TQ", "1.0.0.0") << false;
    QTest::newRow("long magic") << withHeader("TQ1X", "1.0.0.0") << false;
    QTest::newRow("1.0.0.1") << withHeader("TQ1", "1.0.0.1") << true;
    QTest::newRow("1.1") << withHeader("TQ1", "1.1") << true;
    QTest::newRow("2") << withHeader("TQ1", "2") << true;
    QTest::newRow("1.0.0.0.1") << withHeader("TQ1", "1.0.0.0.1") << true;
    QTest::newRow("0.9") << withHeader("TQ1", "0.9") << false;
    QTest::newRow("1.0") << withHeader("TQ1", "1.0") << false;
    QTest::newRow("1.0.0") << withHeader("TQ1", "1.0.0") << false;
    QTest::newRow("empty version") << withHeader("TQ1", "") << false;
    // The second argument replaces the length byte. As a signed byte 0x83 is -125, which cannot be
    // the length of the magic.
    QTest::newRow("negative magic length") << Builder().magic("TQ1", 0x83).bytes() << false;
    QTest::newRow("negative version length") << Builder().version("1.0.0.0", 0xF0).bytes() << false;
    // The version's length byte says 7, but a single character follows it.
    QTest::newRow("version past the end") << QByteArray::fromHex("035451310731") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("text file") << QByteArray("hello, this is not a session\n") << false;
}

void TestSessionFileReader::magicAndVersion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    // Has to be set before the call that warns. Refused files must give the warning, since an
    // unmet ignoreMessage fails the test.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a session file"));
    const auto session = read(bytes);
    QCOMPARE(bool(session), accepted);
    if (session)
        QCOMPARE(session->getAcquisitionList().size(), 1);
    // isNew warns on its own about the same bytes, so the expectation is set again.
    if (!accepted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a session file"));
    // For the accepted rows this also shows that isNew answers true, as their flag is set.
    QCOMPARE(SessionFileReader::isNew(write(bytes)), accepted);
}

void TestSessionFileReader::pointFields()
{
    // Values such as 0.25 and 47.5 are exact in binary, so they survive the way from float to
    // double and can be compared without rounding. No two fields of a point are equal, so swapped
    // fields would show.
    Builder::Point first{100, 0.25f, 47.5f, 123.5f, -42.25f, 0.75f, -0.5f};
    Builder::Point second{200, -1.5f, -33.0f, 0.0f, 12.0f, -1.25f, 0.125f};
    const auto session = read(Builder().point(first).point(second).bytes());
    QVERIFY(session);
    const auto points = session->getAcquisitionList();
    QCOMPARE(points.size(), 2);
    const PointAcquisition &p = points.at(0);
    // Points are numbered from 1 in file order, while the list is indexed from 0.
    QCOMPARE(p.getAcquisitionNumber(), 1u);
    QCOMPARE(p.getDataTimeStamp(), 100u);
    // Seconds are the millisecond stamp divided by 1000: 100 gives 0.1.
    QCOMPARE(p.getDataTimeSec(), 0.1);
    QCOMPARE(p.getDataCoordX(), 0.25);
    QCOMPARE(p.getDataCoordY(), 47.5);
    QCOMPARE(p.getDataSpeed(), 123.5);
    QCOMPARE(p.getDataAngle(), -42.25);
    QCOMPARE(p.getDataAccelXPH(), 0.75);
    QCOMPARE(p.getDataAccelYPH(), -0.5);
    QCOMPARE(p.getDataAccelXPHComputed(), 0.0);
    // No suspension block was read, so the point keeps its start statistics.
    QCOMPARE(p.getFrontSensorMin(), 200000.0f);
    QCOMPARE(points.at(1).getAcquisitionNumber(), 2u);
    QCOMPARE(points.at(1).getDataCoordY(), -33.0);
    // The file sets no flag of its own, so this is the Builder's default, a session not yet
    // displayed.
    QVERIFY(session->getFlagNew());
}

// The counter wraps from its top, 6553500, to 0 one 100 ms step on. Stamps
// the counter cannot hold (above its top), or that disagree with both
// neighbours while those agree with each other, wherever they fall, are
// bridged from their neighbours with one diagnostic, and so are a few in a
// row; a change of the counter is taken from the stamps that follow it: a
// jump or a wrap across a gap as it is, a counter that goes back and on
// from there from the stamp before the step. Stamps that read as a logger
// writes them give no diagnostic.
void TestSessionFileReader::timeStampWrap_data()
{
    // raw is what the file holds, stored is what the session must give. Both have the same length,
    // because damaged stamps are replaced and their points kept.
    QTest::addColumn<QList<quint32>>("raw");
    QTest::addColumn<QList<quint32>>("stored");
    QTest::addColumn<bool>("damaged");

    // One turn of the counter is 6553600 ms, so the raw 0 becomes 6553600 and the raw 100 becomes
    // 6553700.
    QTest::newRow("one wrap") << QList<quint32>{6553400, 6553500, 0, 100}
                              << QList<quint32>{6553400, 6553500, 6553600, 6553700} << false;
    QTest::newRow("equal stamps are no wrap")
        << QList<quint32>{100, 100, 200} << QList<quint32>{100, 100, 200} << false;
    // Each wrap adds a further turn: the last raw 0 comes after two of them and reads 2 * 6553600
    // = 13107200.
    QTest::newRow("two wraps") << QList<quint32>{6553400, 6553500, 0,       100, 3276800,
                                                 3276900, 6553400, 6553500, 0,   100}
                               << QList<quint32>{6553400, 6553500,  6553600,  6553700,  9830400,
                                                 9830500, 13107000, 13107100, 13107200, 13107300}
                               << false;
    // Records may be missing at the wrap: 200 becomes 6553600 + 200 = 6553800, a step of 400 ms
    // from 6553400, and is kept as it is.
    QTest::newRow("a wrap across a gap")
        << QList<quint32>{6553300, 6553400, 200, 300}
        << QList<quint32>{6553300, 6553400, 6553800, 6553900} << false;
    QTest::newRow("a jump the stamps go on from")
        << QList<quint32>{1000, 1100, 9000, 9100, 9200}
        << QList<quint32>{1000, 1100, 9000, 9100, 9200} << false;
    QTest::newRow("starts at zero") << QList<quint32>{0, 100} << QList<quint32>{0, 100} << false;
    // A damaged first stamp is put one step before the next one. Here that one is 0, and as a
    // stamp cannot go below 0 both read 0.
    QTest::newRow("first beyond the wrap")
        << QList<quint32>{1102522981, 0, 100, 200} << QList<quint32>{0, 0, 100, 200} << true;
    // 6553501 lies a single millisecond above the counter's top, the smallest value that the
    // counter cannot hold.
    QTest::newRow("beyond the wrap amid the ride")
        << QList<quint32>{100, 200, 6553501, 400} << QList<quint32>{100, 200, 300, 400} << true;
    // With no record behind it, the last stamp goes one 100 ms step on from the one before: 200
    // gives 300.
    QTest::newRow("last beyond the wrap")
        << QList<quint32>{100, 200, 4294967295u} << QList<quint32>{100, 200, 300} << true;
    // Without one usable stamp the points are still kept and laid out from 0 in steps of 100 ms.
    QTest::newRow("every stamp beyond the wrap")
        << QList<quint32>{7000000, 8000000, 9000000} << QList<quint32>{0, 100, 200} << true;
    // The bridge has to count the wrap hidden behind the damage: from 6553400 to 6553600 lie two
    // steps, so the middle stamp is 6553500.
    QTest::newRow("a wrap across a damaged stamp")
        << QList<quint32>{6553400, 9999999, 0, 100}
        << QList<quint32>{6553400, 6553500, 6553600, 6553700} << true;
    QTest::newRow("one stamp back, no wrap")
        << QList<quint32>{1000, 1100, 17, 1300, 1400}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400} << true;
    QTest::newRow("one stamp ahead, then back")
        << QList<quint32>{1000, 1100, 4000000, 1300, 1400}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400} << true;
    // No wrap fits a fall from the middle of the counter. The ride goes on one step after 5000000,
    // so the raw 100 becomes 5000100 and the later stamps keep their distances from it.
    QTest::newRow("back from mid-counter, and on from there")
        << QList<quint32>{4999900, 5000000, 100, 200, 300}
        << QList<quint32>{4999900, 5000000, 5000100, 5000200, 5000300} << true;
    // The bridge is the middle between the neighbours, not a fixed step: 5300 and 5400 give 5350.
    QTest::newRow("back within the wrap's reach, but not across its top")
        << QList<quint32>{5200, 5300, 5100, 5400} << QList<quint32>{5200, 5300, 5350, 5400} << true;
    // The later stamps agree with each other and outvote the first, which is then set one step
    // before 100, to 0.
    QTest::newRow("first stamp ahead of the rest")
        << QList<quint32>{3000000, 100, 200} << QList<quint32>{0, 100, 200} << true;

    // A lone stamp near either end of the counter is no wrap.
    QTest::newRow("lone high stamp near the bottom")
        << QList<quint32>{99800, 99900, 100000, 6000000, 100200, 100300}
        << QList<quint32>{99800, 99900, 100000, 100100, 100200, 100300} << true;
    QTest::newRow("lone stamp at the top near the bottom")
        << QList<quint32>{99900, 100000, 6553500, 100200}
        << QList<quint32>{99900, 100000, 100100, 100200} << true;
    QTest::newRow("lone zero near the top")
        << QList<quint32>{5899900, 5900000, 0, 5900200, 5900300}
        << QList<quint32>{5899900, 5900000, 5900100, 5900200, 5900300} << true;
    QTest::newRow("lone low stamp near the top")
        << QList<quint32>{6400000, 6400100, 50000, 6400300}
        << QList<quint32>{6400000, 6400100, 6400200, 6400300} << true;
    // A zero looks like a wrap, but the next stamp, 100300, goes on from 100100. Taking it as a
    // wrap would push the remaining points a whole turn ahead.
    QTest::newRow("lone low stamp at the bottom")
        << QList<quint32>{100000, 100100, 0, 100300}
        << QList<quint32>{100000, 100100, 100200, 100300} << true;
    // 1350 is only 250 ms ahead and within the counter's range; it is found because 1200 goes on
    // from 1100. The bridge is 1150.
    QTest::newRow("lone stamp a little ahead, the next back")
        << QList<quint32>{1000, 1100, 1350, 1200, 1300}
        << QList<quint32>{1000, 1100, 1150, 1200, 1300} << true;
    // Nothing follows that could confirm the jump to 5000000, so it counts as damage. In the row
    // with 9000, 9100 and 9200 the following stamps do confirm it.
    QTest::newRow("last stamp alone ahead") << QList<quint32>{1000, 1100, 1200, 5000000}
                                            << QList<quint32>{1000, 1100, 1200, 1300} << true;

    // A few damaged stamps in a row.
    QTest::newRow("two damaged stamps that agree")
        << QList<quint32>{1000, 1100, 5000000, 5000100, 1400, 1500}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400, 1500} << true;
    // The gap is divided evenly over the damaged records: 1100 to 1400 in three steps gives 1200
    // and 1300.
    QTest::newRow("two damaged stamps apart")
        << QList<quint32>{1000, 1100, 4000000, 17, 1400}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400} << true;
    QTest::newRow("two zeroed records near the top")
        << QList<quint32>{6400000, 6400100, 0, 0, 6400400, 6400500}
        << QList<quint32>{6400000, 6400100, 6400200, 6400300, 6400400, 6400500} << true;
    // Four damaged stamps that agree with each other still lose, because 1600 goes on from 1100 in
    // five steps of 100 ms. Any change to how far the reader looks ahead has to keep this row.
    QTest::newRow("four damaged stamps")
        << QList<quint32>{1000, 1100, 3000000, 3000100, 3000200, 3000300, 1600, 1700}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700} << true;

    // Damaged stamps that repeat an earlier one read as a counter standing
    // still over the records between: never agreeing, they outvote none of
    // the good records around them.
    QTest::newRow("a stamp repeated two records on")
        << QList<quint32>{1000, 1100, 1000, 1300, 1400}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400} << true;
    QTest::newRow("standing counters with good stamps between")
        << QList<quint32>{1000, 1100, 1000, 1300, 1000, 1500, 1600}
        << QList<quint32>{1000, 1100, 1200, 1300, 1400, 1500, 1600} << true;
    // The repeated 5100 is also the value of a good record before it, so repetition alone must not
    // count as agreement. From 5200 to 5600 the three records become 5300, 5400 and 5500.
    QTest::newRow("a counter standing over three records")
        << QList<quint32>{5000, 5100, 5200, 5100, 5100, 5100, 5600, 5700}
        << QList<quint32>{5000, 5100, 5200, 5300, 5400, 5500, 5600, 5700} << true;
    QTest::newRow("zeroed records 0 and 3")
        << QList<quint32>{0, 97300, 97400, 0, 97600, 97700}
        << QList<quint32>{97200, 97300, 97400, 97500, 97600, 97700} << true;
    // A damaged first record is bridged back from the records after it.
    QTest::newRow("a zeroed first record at the wrap")
        << QList<quint32>{0, 6553500, 0, 100, 200}
        << QList<quint32>{6553400, 6553500, 6553600, 6553700, 6553800} << true;
    // Two steps back from 97400 give 97200 and 97300. Trusting 5000 because it lies in range and
    // below the rest would leave a false gap at the start.
    QTest::newRow("two damaged first records")
        << QList<quint32>{6000000, 5000, 97400, 97500, 97600}
        << QList<quint32>{97200, 97300, 97400, 97500, 97600} << true;

    // Real wraps next to damaged stamps.
    QTest::newRow("a stamp just past the top before the wrap")
        << QList<quint32>{6553300, 6553400, 17, 6553500, 0, 100}
        << QList<quint32>{6553300, 6553400, 6553450, 6553500, 6553600, 6553700} << true;
    // The first 0 is damage and the second is the wrap. They differ only by what follows: 6553500
    // after the one, 100 after the other.
    QTest::newRow("a zeroed record before the wrap")
        << QList<quint32>{6553300, 6553400, 0, 6553500, 0, 100}
        << QList<quint32>{6553300, 6553400, 6553450, 6553500, 6553600, 6553700} << true;
    // The damaged stamp is bridged in the new turn: between 6553600 and 6553800 lies 6553700.
    QTest::newRow("a damaged stamp after the wrap")
        << QList<quint32>{6553400, 6553500, 0, 4000000, 200, 300}
        << QList<quint32>{6553400, 6553500, 6553600, 6553700, 6553800, 6553900} << true;
    QTest::newRow("a stamp near the top after the wrap")
        << QList<quint32>{6553400, 6553500, 0, 6500000, 200, 300}
        << QList<quint32>{6553400, 6553500, 6553600, 6553700, 6553800, 6553900} << true;
}

void TestSessionFileReader::timeStampWrap()
{
    QFETCH(QList<quint32>, raw);
    QFETCH(QList<quint32>, stored);
    QFETCH(bool, damaged);
    Builder builder;
    for (quint32 stamp : raw)
        builder.point(pointAt(stamp));
    // The binding takes over the session from the pair, and the diagnostics were counted while it
    // was read.
    const auto [session, diagnostics] = readWithStampDiagnostics(builder.bytes());
    // Several damaged stamps in one file still give a single diagnostic, so a badly damaged ride
    // does not flood the log.
    QCOMPARE(diagnostics, damaged ? 1 : 0);
    QVERIFY(session);
    const auto points = session->getAcquisitionList();
    // Checked before the loop, which indexes both lists by the raw count.
    QCOMPARE(points.size(), raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        QCOMPARE(points.at(i).getDataTimeStamp(), stored.at(i));
        // The time in seconds goes on past the wrap as well.
        QCOMPARE(points.at(i).getDataTimeSec(), stored.at(i) / 1000.0);
    }
}

void TestSessionFileReader::hundredsOfWraps_data()
{
    QTest::addColumn<int>("wraps");
    QTest::addColumn<bool>("damaged");

    // 32-bit stamps hold 655.4 turns of the counter: 49 days and 17 hours.
    QTest::newRow("600 wraps") << 600 << false;
    // The last stamp is 654 * 6553600 + 6553500 = 4292607900, still below the 32-bit limit of
    // 4294967295.
    QTest::newRow("654 wraps, to the counter's top") << 654 << false;
    // In turn 655 the stamp 200 still fits, as 4292608200, but 3276700 would give 4295884700 and
    // is held at the limit. Holding stamps there also counts as damage and gives the one
    // diagnostic.
    QTest::newRow("700 wraps") << 700 << true;
}

// Every wrap counted, in 64 bits: the stamps go on to the last one, and
// beyond what 32 bits hold they stay at the largest, never going back.
void TestSessionFileReader::hundredsOfWraps()
{
    QFETCH(int, wraps);
    QFETCH(bool, damaged);
    // Each turn rides through the counter's bottom, middle and top; the
    // stamps go on from each jump.
    const QList<quint32> counter{0, 100, 200, 3276700, 3276800, 6553400, 6553500};
    Builder builder;
    // Kept in 64 bits because 700 turns come to 4587520000 ms, which would overflow quint32.
    QList<quint64> truth;
    // Turn 0 comes before the first wrap, so the file has wraps + 1 turns of seven points: 4207
    // points for 600 wraps.
    for (int w = 0; w <= wraps; ++w) {
        for (quint32 stamp : counter) {
            builder.point(pointAt(stamp));
            // Widened before the multiplication; in 32 bits the product itself would wrap in the
            // late turns.
            truth.append(quint64(w) * LoggerClock::period + stamp);
        }
    }
    const auto [session, diagnostics] = readWithStampDiagnostics(builder.bytes());
    QCOMPARE(diagnostics, damaged ? 1 : 0);
    QVERIFY(session);
    const auto points = session->getAcquisitionList();
    QCOMPARE(points.size(), truth.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        // The template argument is given because the two values have different types and the
        // comparison must be made in 64 bits.
        const quint64 expected = std::min<quint64>(truth.at(i), 0xFFFFFFFFu);
        // The message gives index, value and expectation, as one wrong turn is hard to find among
        // thousands of points.
        if (points.at(i).getDataTimeStamp() != expected)
            QFAIL(qPrintable(QString("point %1: %2 ms, not %3 ms")
                                 .arg(i)
                                 .arg(points.at(i).getDataTimeStamp())
                                 .arg(expected)));
    }
}

void TestSessionFileReader::fileEndingAfterFlag()
{
    // The file ends right after the flag byte, so there is neither a suspension block nor a
    // trailer and the defaults have to stand.
    const auto session = read(Builder().point(pointAt(0)).endAfter(Builder::NewFlag).bytes());
    QVERIFY(session);
    QVERIFY(session->getFlagNew());
    QVERIFY(!session->getHasLinearSensorData());
    QCOMPARE(session->getInfosTrackCondition(), QString("Dry"));
    QCOMPARE(session->getInfosTrackTemp(), 20);
    QCOMPARE(session->getAcquisitionList().at(0).getFrontSensorPoints().size(), 0);
}

void TestSessionFileReader::suspensionBlock_data()
{
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("rear");
    QTest::addColumn<bool>("hasFront");
    QTest::addColumn<bool>("hasRear");

    QTest::newRow("both sides") << 20 << 20 << true << true;
    QTest::newRow("front only") << 20 << 0 << true << false;
    QTest::newRow("rear only") << 0 << 20 << false << true;
    // 19 front samples fill the first point's group of ten. The other nine stay in the session's
    // list but reach no point.
    QTest::newRow("incomplete front group") << 19 << 20 << true << true;
    // The lead byte alone announces sensor data, so the session reports a linear sensor although
    // neither side has samples.
    QTest::newRow("lead 1, no samples") << 0 << 0 << false << false;
}

void TestSessionFileReader::suspensionBlock()
{
    QFETCH(int, front);
    QFETCH(int, rear);
    QFETCH(bool, hasFront);
    QFETCH(bool, hasRear);

    // Two points take up to 20 samples a side, ten each. Front starts at 10 mm and rear at 500 mm,
    // so samples given to the wrong side would show.
    const QByteArray bytes = Builder()
                                 .point(pointAt(0))
                                 .point(pointAt(100))
                                 .suspensionLeadByte(1)
                                 .frontSamples(samples(front, 10.0))
                                 .rearSamples(samples(rear, 500.0))
                                 .trailer({})
                                 .bytes();
    const auto session = read(bytes);
    QVERIFY(session);
    QVERIFY(session->getHasLinearSensorData());
    QCOMPARE(session->getHasFrontSensorData(), hasFront);
    QCOMPARE(session->getHasRearSensorData(), hasRear);
    QCOMPARE(session->getFrontLinearSensorPointList().size(), front);
    QCOMPARE(session->getRearLinearSensorPointList().size(), rear);

    // Positions rise by 1 mm every 10 ms: 100 mm/s for every sample. A point
    // holds its group only when all ten samples are in the file.
    const auto points = session->getAcquisitionList();
    // Point b takes the samples from 10 * b to 10 * b + 9.
    for (int b = 0; b < 2; ++b) {
        const auto frontOfPoint = points.at(b).getFrontSensorPoints();
        const auto rearOfPoint = points.at(b).getRearSensorPoints();
        // For point 1 the bound is 20 samples, so a front count of 19 leaves it without a group.
        const bool frontGroup = front >= 10 * b + 10;
        const bool rearGroup = rear >= 10 * b + 10;
        QCOMPARE(frontOfPoint.size(), frontGroup ? 10 : 0);
        QCOMPARE(rearOfPoint.size(), rearGroup ? 10 : 0);
        // For b = 1, entry 3 is sample 13: stamp 130 and position 10 + 13 = 23.
        if (frontGroup)
            QCOMPARE(frontOfPoint.at(3),
                     (LinearSensorPoint{quint32((10 * b + 3) * 10), float(13 + 10 * b), 100.0f}));
        if (rearGroup)
            QCOMPARE(rearOfPoint.at(9),
                     (LinearSensorPoint{quint32((10 * b + 9) * 10), float(509 + 10 * b), 100.0f}));
    }
    // The trailer after the block is read in its place.
    QCOMPARE(session->getInfosTrackCondition(), QString("Dry"));
}

void TestSessionFileReader::sampleSpeeds_data()
{
    QTest::addColumn<int>("count");

    QTest::newRow("one sample") << 1;
    QTest::newRow("two samples") << 2;
    QTest::newRow("three groups") << 30;
}

// Each sample's speed from its position and the one before, 10 ms apart;
// the first takes the second's; a lone sample has none.
void TestSessionFileReader::sampleSpeeds()
{
    QFETCH(int, count);

    // The positions follow no straight line, so a speed taken from the wrong pair of samples gives
    // a different value, which an even ramp would hide.
    QList<Builder::Sample> uneven;
    for (int i = 0; i < count; ++i)
        uneven.append({quint32(i * 10), 40.0 + 3.25 * std::sin(i * 0.7) + 0.125 * (i % 3)});
    const auto session = read(Builder()
                                  .point(pointAt(0))
                                  .suspensionLeadByte(1)
                                  .frontSamples(uneven)
                                  .rearSamples({})
                                  .trailer({})
                                  .bytes());
    QVERIFY(session);
    const QList<LinearSensorPoint> front = session->getFrontLinearSensorPointList();
    QCOMPARE(front.size(), count);
    for (int i = 0; i < count; ++i) {
        // Sample 0 has none before it and uses the pair 0 and 1, as sample 1 does.
        const int from = i == 0 ? 1 : i;
        // The positions are narrowed to float before the subtraction, in the order the expected
        // result needs; subtracting the doubles first could differ in the last digits. The
        // division by 0.01 s makes mm/s.
        const float expected = count < 2 ? 0.0f
                                         : float((float(uneven.at(from).position)
                                                  - float(uneven.at(from - 1).position))
                                                 / 0.01);
        QCOMPARE(front.at(i).position, float(uneven.at(i).position));
        QCOMPARE(front.at(i).speed, expected);
    }
}

void TestSessionFileReader::emptySuspensionLeavesPointsUntouched()
{
    const auto session = read(Builder().point(pointAt(0)).trailer({}).bytes());
    QVERIFY(session);
    QVERIFY(!session->getHasLinearSensorData());
    const PointAcquisition p = session->getAcquisitionList().at(0);
    QVERIFY(p.getFrontSensorPoints().isEmpty());
    // The start minimum lies far above the start maximum of -200000, so the first real sample
    // would replace both. Finding them unchanged shows that no statistics were made from an empty
    // group.
    QCOMPARE(p.getFrontSensorMin(), 200000.0f);
    QCOMPARE(p.getRearSensorMax(), -200000.0f);
}

void TestSessionFileReader::announcedSamplesThatNeverCome_data()
{
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("rear");

    // The lead byte is 1 in these rows too, so the flag for sensor data is set even when no sample
    // follows.
    QTest::newRow("none at all") << 0 << 0;
    QTest::newRow("one front group and a half") << 15 << 0;
    QTest::newRow("a few rear samples") << 0 << 7;
}

// The block says samples follow, but the file holds few or none: the points
// hold only the samples the file brings, so a damaged file cannot make the
// session many times its size in memory.
void TestSessionFileReader::announcedSamplesThatNeverCome()
{
    QFETCH(int, front);
    QFETCH(int, rear);

    // Ten places a side in each of 1000 points would come to 20000 samples, against 15 at most in
    // the file.
    constexpr int pointCount = 1000;
    Builder builder;
    for (int i = 0; i < pointCount; ++i)
        builder.point(pointAt(quint32(100 * i)));
    const auto session = read(builder.suspensionLeadByte(1)
                                  .frontSamples(samples(front, 10.0))
                                  .rearSamples(samples(rear, 500.0))
                                  .bytes());
    QVERIFY(session);
    QVERIFY(session->getHasLinearSensorData());
    const auto points = session->getAcquisitionList();
    QCOMPARE(points.size(), pointCount);
    qsizetype frontHeld = 0;
    qsizetype rearHeld = 0;
    for (const PointAcquisition &p : points) {
        frontHeld += p.getFrontSensorPoints().size();
        rearHeld += p.getRearSensorPoints().size();
    }
    // Integer division drops the incomplete group: 15 gives 10, and 7 gives 0.
    QCOMPARE(frontHeld, front / 10 * 10);
    QCOMPARE(rearHeld, rear / 10 * 10);
    // The last point has no samples and keeps its start value, so it was not filled with zeros.
    QCOMPARE(points.last().getFrontSensorMin(), 200000.0f);
}

void TestSessionFileReader::oldFileStepsBack()
{
    Builder::Trailer trailer;
    trailer.mapName = {"Circuit", std::nullopt};
    trailer.driver = {"Ann", std::nullopt};
    trailer.trackTemperature = 31;
    const QByteArray oldTrailer = Builder::trailerBytes(trailer);
    // A file from before the suspension block: the trailer follows item 9.
    const QByteArray bytes = Builder().point(pointAt(0)).endAfter(Builder::NewFlag).bytes()
                             + oldTrailer;
    // In a newer file the suspension block's lead byte would stand here. This 7 is the length of
    // "Circuit", so the reader must give the byte back to the trailer, or the name and the fields
    // after it would be read from the wrong place.
    QCOMPARE(oldTrailer.at(0), char(7));
    const auto session = read(bytes);
    QVERIFY(session);
    QVERIFY(!session->getHasLinearSensorData());
    QCOMPARE(session->getInfosMapName(), QString("Circuit"));
    QCOMPARE(session->getInfosDriver(), QString("Ann"));
    QCOMPARE(session->getInfosTrackTemp(), 31);
}

void TestSessionFileReader::trailerFields()
{
    Builder::Trailer trailer;
    trailer.mapName = {"Le Mans", std::nullopt};
    // The text has 12 characters but 14 bytes in UTF-8, so a length taken in characters would cut
    // it and shift the fields behind it.
    trailer.event = {QString("Rallye d'\u00e9t\u00e9").toUtf8(), std::nullopt};
    trailer.driver = {"Ann", std::nullopt};
    trailer.bestLap = {"01:42.17", std::nullopt};
    trailer.idealTime = {"01:40.02", std::nullopt};
    trailer.vehicle = {"R1", std::nullopt};
    trailer.trackCondition = {"", std::nullopt};
    // A negative temperature shows that its byte is read as signed; unsigned, -5 would come back
    // as 251.
    trailer.trackTemperature = -5;
    trailer.tires = {"Slicks", std::nullopt};
    trailer.notes = {"Windy", std::nullopt};
    // The numbers have a gap, so a reader that gave back a count or a running index would fail.
    trailer.invalidLaps = {2, 4};
    const auto session = read(Builder().point(pointAt(0)).newFlag(0).trailer(trailer).bytes());
    QVERIFY(session);
    QVERIFY(!session->getFlagNew());
    QCOMPARE(session->getInfosMapName(), QString("Le Mans"));
    QCOMPARE(session->getInfosEvent(), QString("Rallye d'\u00e9t\u00e9"));
    QCOMPARE(session->getInfosDriver(), QString("Ann"));
    QCOMPARE(session->getBestLapStr(), QString("01:42.17"));
    QCOMPARE(session->getIdealTimeStr(), QString("01:40.02"));
    QCOMPARE(session->getInfosVehicle(), QString("R1"));
    // An empty stored text stays empty: the default does not come back.
    QCOMPARE(session->getInfosTrackCondition(), QString(""));
    QCOMPARE(session->getInfosTrackTemp(), -5);
    QCOMPARE(session->getInfosTires(), QString("Slicks"));
    QCOMPARE(session->getInfosNotes(), QString("Windy"));
    QCOMPARE(session->getStoredInvalidLaps(), (QList<int>{2, 4}));
}

void TestSessionFileReader::textWithOutOfRangeWordsReadsBack()
{
    Builder::Trailer trailer;
    // The words resemble an error message. They are ordinary content here and must not be taken
    // for a failed read.
    trailer.event = {"Rear sensor out of range", std::nullopt};
    trailer.notes = {"Buffer out of range (provided length greater than buffer size)",
                     std::nullopt};
    const auto session = read(Builder().trailer(trailer).bytes());
    QVERIFY(session);
    QCOMPARE(session->getInfosEvent(), QString("Rear sensor out of range"));
    QCOMPARE(session->getInfosNotes(),
             QString("Buffer out of range (provided length greater than buffer size)"));
}

void TestSessionFileReader::textStopsAtZeroByte()
{
    Builder::Trailer trailer;
    // The size is passed because a QByteArray made from the bare literal would itself stop at the
    // zero and never hold "Bob".
    trailer.driver = {QByteArray("Ann\0Bob", 7), std::nullopt};
    const auto session = read(Builder().trailer(trailer).bytes());
    QVERIFY(session);
    QCOMPARE(session->getInfosDriver(), QString("Ann"));
    // The bytes behind the zero still belong to the driver's text and are skipped with it, so they
    // do not turn up in a later field.
    QCOMPARE(session->getInfosVehicle(), QString());
}

void TestSessionFileReader::longTextsOfAnOlderWriter_data()
{
    QTest::addColumn<int>("bytes");      // of each text the row makes long
    QTest::addColumn<QString>("fields"); // which: "driver" or "all"

    // 128 is the first length that turns negative in a signed byte, and 255 is the largest one
    // byte can hold, which signed would be -1.
    for (const int bytes : {128, 200, 255}) {
        QTest::addRow("a %d-byte driver", bytes) << bytes << "driver";
        QTest::addRow("every text %d bytes", bytes) << bytes << "all";
    }
}

// Older writers stored texts of up to 255 bytes behind their length byte:
// read unsigned, each is read whole, and every field after it from its
// own place.
void TestSessionFileReader::longTextsOfAnOlderWriter()
{
    QFETCH(int, bytes);
    QFETCH(QString, fields);
    const bool all = fields == "all";
    // Each text its own letter, so that a field read from another's bytes shows.
    const auto text = [&](char letter, const QByteArray &normal) {
        // Only the driver is long in both kinds of row; here the other texts become long too or
        // keep their usual value.
        return all ? QByteArray(bytes, letter) : normal;
    };
    Builder::Trailer trailer;
    trailer.mapName = {text('m', "Le Mans"), std::nullopt};
    trailer.event = {text('e', "Cup"), std::nullopt};
    trailer.driver = {QByteArray(bytes, 'd'), std::nullopt};
    trailer.bestLap = {text('b', "01:42.17"), std::nullopt};
    trailer.idealTime = {text('i', "01:40.02"), std::nullopt};
    trailer.vehicle = {text('v', "R1"), std::nullopt};
    trailer.trackCondition = {text('c', "Wet"), std::nullopt};
    trailer.trackTemperature = -5;
    trailer.tires = {text('t', "Slicks"), std::nullopt};
    trailer.notes = {text('n', "Windy"), std::nullopt};
    trailer.invalidLaps = {2, 4};
    const auto session = read(Builder().point(pointAt(0)).newFlag(0).trailer(trailer).bytes());
    QVERIFY(session);
    // The expectation comes from the trailer that was written, so one comparison serves the short
    // and the long text.
    QCOMPARE(session->getInfosMapName(), QString::fromLatin1(trailer.mapName.bytes));
    QCOMPARE(session->getInfosEvent(), QString::fromLatin1(trailer.event.bytes));
    QCOMPARE(session->getInfosDriver(), QString(bytes, 'd'));
    QCOMPARE(session->getBestLapStr(), QString::fromLatin1(trailer.bestLap.bytes));
    QCOMPARE(session->getIdealTimeStr(), QString::fromLatin1(trailer.idealTime.bytes));
    QCOMPARE(session->getInfosVehicle(), QString::fromLatin1(trailer.vehicle.bytes));
    QCOMPARE(session->getInfosTrackCondition(), QString::fromLatin1(trailer.trackCondition.bytes));
    QCOMPARE(session->getInfosTrackTemp(), -5);
    QCOMPARE(session->getInfosTires(), QString::fromLatin1(trailer.tires.bytes));
    QCOMPARE(session->getInfosNotes(), QString::fromLatin1(trailer.notes.bytes));
    QCOMPARE(session->getStoredInvalidLaps(), (QList<int>{2, 4}));
}

void TestSessionFileReader::truncatedTrailer_data()
{
    QTest::addColumn<QByteArray>("trailer");
    QTest::addColumn<QString>("mapName");
    QTest::addColumn<QString>("trackCondition");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QList<int>>("invalidLaps");

    Builder::Trailer full;
    full.mapName = {"Magny", std::nullopt};
    full.trackCondition = {"Wet", std::nullopt};
    full.trackTemperature = 12;
    full.notes = {"Rain at noon", std::nullopt};
    full.invalidLaps = {1, 3, 5};
    const QByteArray bytes = Builder::trailerBytes(full);
    // Offsets in the full trailer: map name 0..5, five empty texts 6..10,
    // condition 11..14, temperature 15, tires 16, notes 17..29, count 30.
    QTest::newRow("whole") << bytes << "Magny"
                           << "Wet" << 12 << "Rain at noon" << QList<int>{1, 3, 5};
    // Byte 34 is the end marker. Without it the three laps in bytes 31 to 33 are still taken.
    QTest::newRow("no end marker") << bytes.left(34) << "Magny"
                                   << "Wet" << 12 << "Rain at noon" << QList<int>{1, 3, 5};
    // The count says 3, but bytes 31 and 32 are the last, so the laps that are there are kept and
    // the third is dropped.
    QTest::newRow("two of three laps") << bytes.left(33) << "Magny"
                                       << "Wet" << 12 << "Rain at noon" << QList<int>{1, 3};
    // A text cut short is left empty and its bytes are read as the next
    // fields: the notes' "R" (82) becomes the lap count, "ain at" the laps.
    QTest::newRow("cut in the notes")
        << bytes.left(25) << "Magny"
        << "Wet" << 12 << "" << QList<int>{'a', 'i', 'n', ' ', 'a', 't'};
    // Tires and notes are missing and come back empty, while the fields before the cut keep their
    // values.
    QTest::newRow("cut after the temperature") << bytes.left(16) << "Magny"
                                               << "Wet" << 12 << "" << QList<int>{};
    // A text before the notes is read only with a byte behind it; "W" (87)
    // then reads as the temperature.
    QTest::newRow("cut before the temperature") << bytes.left(15) << "Magny"
                                                << "" << 87 << "" << QList<int>{};
    // The length 3 promises one byte more than is left. After "W" has become the temperature, "e"
    // is all that remains for the fields behind it.
    QTest::newRow("cut in the condition") << bytes.left(13) << "Magny"
                                          << "" << 87 << "" << QList<int>{};
    // The name is complete but has no byte behind it, so it is dropped. Once a trailer has begun,
    // the missing fields read as empty and 0, not as the defaults Dry and 20 of a file without
    // one.
    QTest::newRow("map name only") << bytes.left(6) << ""
                                   << "" << 0 << "" << QList<int>{};
    // As a signed byte 0xfe is -2, which means no laps; the two bytes after it are not read as
    // laps.
    QTest::newRow("negative lap count") << bytes.left(30) + QByteArray::fromHex("fe0102") << "Magny"
                                        << "Wet" << 12 << "Rain at noon" << QList<int>{};
}

void TestSessionFileReader::truncatedTrailer()
{
    QFETCH(QByteArray, trailer);
    QFETCH(QString, mapName);
    QFETCH(QString, trackCondition);
    QFETCH(int, temperature);
    QFETCH(QString, notes);
    QFETCH(QList<int>, invalidLaps);

    // The trailer's bytes go in as they are, so a cut or altered one reaches the reader
    // unrepaired.
    const auto session = read(Builder().point(pointAt(0)).rawTrailer(trailer).bytes());
    QVERIFY(session);
    QCOMPARE(session->getAcquisitionList().size(), 1);
    QCOMPARE(session->getInfosMapName(), mapName);
    QCOMPARE(session->getInfosTrackCondition(), trackCondition);
    QCOMPARE(session->getInfosTrackTemp(), temperature);
    QCOMPARE(session->getInfosNotes(), notes);
    QCOMPARE(session->getStoredInvalidLaps(), invalidLaps);
}

void TestSessionFileReader::countsBeyondTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("rear");

    // Each row starts from a new Builder with counts that match its records, and then falsifies a
    // single count.
    const auto base = [] {
        return Builder()
            .point(pointAt(0))
            .point(pointAt(100))
            .frontSamples(samples(20, 0))
            .rearSamples(samples(20, 0));
    };
    // A count is cut to the records the rest of the file can hold; what
    // follows those records is then missing.
    const auto fit = [](const Builder &builder, Builder::Item item, int recordSize,
                        int countOffset) {
        const QByteArray bytes = builder.bytes();
        // The records begin after the count's four bytes and, in the suspension block, after one
        // lead byte, hence countOffset 1 there. The division rounds down, so bytes too few for a
        // whole record are left out.
        return int((bytes.size() - builder.offsetOf(item) - countOffset - 4) / recordSize);
    };
    const Builder hugeN = base().pointCount(0xFFFFFFFF);
    QTest::newRow("N huge") << hugeN.bytes() << fit(hugeN, Builder::Points, 28, 0) << 0 << 0;
    // The bytes after the two points are enough for a third record of 28, which is made from items
    // that belong further on. The suspension block is no longer found in its place.
    QTest::newRow("N one too many") << base().pointCount(3).bytes() << 3 << 0 << 0;
    // Nothing follows the two points, so the count of 3 falls back to 2.
    QTest::newRow("N one too many, nothing after")
        << base().pointCount(3).endAfter(Builder::Points).bytes() << 2 << 0 << 0;
    // The chrono list takes up the rest of the file, so the suspension block is gone while the
    // points before it stay.
    QTest::newRow("M huge") << base().chronoCount(0x7FFFFFFF).bytes() << 2 << 0 << 0;
    const Builder hugeF = base().frontCount(0x7FFFFFFF);
    // The rear samples' bytes are taken for front samples, which leaves the rear side empty.
    QTest::newRow("F huge") << hugeF.bytes() << 2 << fit(hugeF, Builder::Suspension, 12, 1) << 0;
    // The rear list comes last, so cutting its count to the bytes that are there gives the true
    // 20.
    QTest::newRow("R huge") << base().rearCount(0x7FFFFFFF).bytes() << 2 << 20 << 20;
    // 0xFFFFFFFF is -1 as a signed number and stands for no samples, not for as many as fit. For
    // the point count the same bits mean a huge number.
    QTest::newRow("F negative")
        << base().frontCount(0xFFFFFFFF).endAfter(Builder::Suspension).bytes() << 2 << 0 << 0;
}

void TestSessionFileReader::countsBeyondTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, points);
    QFETCH(int, front);
    QFETCH(int, rear);

    const auto session = read(bytes);
    QVERIFY(session);
    QCOMPARE(session->getAcquisitionList().size(), points);
    QCOMPARE(session->getFrontLinearSensorPointList().size(), front);
    QCOMPARE(session->getRearLinearSensorPointList().size(), rear);
}

void TestSessionFileReader::cutInsideBody_data()
{
    QTest::addColumn<Builder::Item>("item");
    // The cut lies this many bytes past the start of the item; 0 removes the item altogether.
    QTest::addColumn<int>("into");
    QTest::addColumn<int>("points");

    QTest::newRow("in the point count") << Builder::Points << 2 << 0;
    // Past the count's 4 bytes and the first point's 28, ten bytes of the second remain. A partial
    // record is dropped, so one point is left.
    QTest::newRow("in the second point") << Builder::Points << 4 + 28 + 10 << 1;
    QTest::newRow("at the chrono count") << Builder::Chronos << 0 << 2;
    QTest::newRow("in the chrono list") << Builder::Chronos << 6 << 2;
    QTest::newRow("in the file path") << Builder::FilePath << 2 << 2;
    QTest::newRow("at the chrono type") << Builder::ChronoType << 0 << 2;
    QTest::newRow("in the video path") << Builder::VideoFilePath << 1 << 2;
    // The offset takes 8 bytes, so the cut falls one byte before its end.
    QTest::newRow("in the video offset") << Builder::VideoOffset << 7 << 2;
    QTest::newRow("at the flag") << Builder::NewFlag << 0 << 2;
}

void TestSessionFileReader::cutInsideBody()
{
    QFETCH(Builder::Item, item);
    QFETCH(int, into);
    QFETCH(int, points);

    const Builder builder = Builder()
                                .point(pointAt(0))
                                .point(pointAt(100))
                                .chrono(5000)
                                .chrono(95000)
                                .filePath({"abc", std::nullopt})
                                .videoFilePath({"v.mp4", std::nullopt})
                                .trailer({});
    // The offset is asked of the same Builder that made the bytes, as the lengths of paths and
    // chronos move every later item.
    const QByteArray bytes = builder.bytes().left(builder.offsetOf(item) + into);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is cut short"));
    const auto session = read(bytes);
    QVERIFY(session);
    QCOMPARE(session->getAcquisitionList().size(), points);
    // A cut before the flag leaves it unread, and the session then counts as already displayed.
    QVERIFY(!session->getFlagNew());
    QVERIFY(!session->getHasLinearSensorData());
    QCOMPARE(session->getInfosTrackCondition(), QString("Dry"));
}

void TestSessionFileReader::peekOnFreshAndRewrittenFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isNew");

    QTest::newRow("fresh") << Builder::ride(50, true).bytes() << true;
    QTest::newRow("displayed once")
        << Builder::ride(50, true).newFlag(0).trailer({}).bytes() << false;
    // A flag byte other than 0 counts as new, not just the value 1.
    QTest::newRow("flag byte 2") << Builder::ride(5, false).newFlag(2).bytes() << true;
    QTest::newRow("no points, fresh") << Builder().bytes() << true;
    QTest::newRow("with texts and chronos") << Builder::ride(5, false)
                                                   .chrono(1)
                                                   .chrono(2)
                                                   .filePath({"p", std::nullopt})
                                                   .videoFilePath({"video", std::nullopt})
                                                   .bytes()
                                            << true;
    // The length byte 0xFF stands for no path here, and the 0xEE after it is the chrono type.
    // Taken as 255 it would run past the end of this short file, and the flag would be lost.
    QTest::newRow("negative path length")
        << Builder().filePath({"", 0xFF}).chronoType(0xEE).bytes() << true;
}

void TestSessionFileReader::peekOnFreshAndRewrittenFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isNew);
    const QString path = write(bytes);
    // isNew and the full reading get the same file, and both are held against the row, so they
    // cannot be wrong together unnoticed.
    QCOMPARE(SessionFileReader::isNew(path), isNew);
    const auto session = SessionFileReader::read(path);
    QVERIFY(session);
    QCOMPARE(session->getFlagNew(), isNew);
}

void TestSessionFileReader::peekAgreesWithFullReadAtEveryCut()
{
    const Builder builder = Builder()
                                .point(pointAt(0))
                                .point(pointAt(100))
                                .chrono(7)
                                .filePath({"ab", std::nullopt})
                                .videoFilePath({"c", std::nullopt})
                                .frontSamples(samples(20, 1))
                                .trailer({});
    const QByteArray bytes = builder.bytes();
    // Cut short: inside the points, items 4 to 9 or the suspension block;
    // a file ending right after the flag is whole, as the logger writes it.
    const auto cutShort = [&builder](qsizetype size) {
        // Cuts inside the trailer do not count as cut short, since a trailer may end early. At the
        // start of the suspension block the file has just its flag as last byte and is whole.
        return size < builder.offsetOf(Builder::InfoTrailer)
               && size != builder.offsetOf(Builder::Suspension);
    };
    const LogCapture log;
    // Runs from the empty file to the complete one, both included, so every boundary between two
    // items is met once from each side.
    for (qsizetype size = 0; size <= bytes.size(); ++size) {
        const QString path = write(bytes.left(size), QString("cut %1.tq1").arg(size));
        const auto session = SessionFileReader::read(path);
        // A file that gives no session counts as not new, which is what isNew must answer for it.
        const bool fullFlag = session && session->getFlagNew();
        const QString at = QString::number(size);
        // The length is given as the message, since a failure in the loop would not tell which cut
        // caused it.
        QVERIFY2(SessionFileReader::isNew(path) == fullFlag, qPrintable(at));
        // The look at the layout says the file can be shown exactly when the
        // reader gives a session with points, and counts those points.
        const SessionFilePeek peek = SessionFileReader::peek(path);
        QVERIFY2((session && session->isValid()) == peek.canShow(), qPrintable(at));
        // Skipped without a session, as there are no points to count against the peek.
        QVERIFY2(!session || session->getAcquisitionList().size() == qsizetype(peek.pointCount),
                 qPrintable(at));
        // A cut before the first complete point has verdicts of its own, so isCutShort holds only
        // for files that can still be shown.
        QVERIFY2(peek.isCutShort() == (peek.canShow() && cutShort(size)), qPrintable(at));
    }
}

void TestSessionFileReader::peekSeeksPastThePoints()
{
    const QByteArray bytes = Builder::ride(2000, true).bytes();
    // A device in memory takes the place of the file here, so that the scan's reads can be
    // counted.
    CountingBuffer device;
    device.setData(bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    const auto layout = SessionFileLayout::scanUpToFlag(device);
    QVERIFY(layout);
    QVERIFY(layout->flagNew);
    QCOMPARE(layout->pointCount, 2000u);
    // 16 bytes for header and point count, 2000 points of 28, then chrono count 4, empty file path
    // 1, chrono type 1, empty video path 1 and video offset 8: the flag is at 56031.
    QCOMPARE(*layout->flagOffset, quint64(16 + 28 * 2000 + 4 + 1 + 1 + 1 + 8));
    // Outside the points, the part up to and including the flag is 32 bytes. The limit leaves some
    // room, but reading a mere four points would already exceed it.
    QVERIFY2(device.bytesRead < 100, qPrintable(QString::number(device.bytesRead)));
}

void TestSessionFileReader::peekTellsWhatTheFileHolds_data()
{
    using Verdict = SessionFilePeek::Verdict;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<int>("points");

    const Builder twoPoints
        = Builder().point(pointAt(0)).point(pointAt(100)).frontSamples(samples(20, 1));
    // The start of the point count, which is also the length of the header.
    const qsizetype points = twoPoints.offsetOf(Builder::Points);
    QTest::newRow("whole") << twoPoints.bytes() << Verdict::Whole << 2;
    QTest::newRow("fresh from the logger")
        << Builder().point(pointAt(0)).endAfter(Builder::NewFlag).bytes() << Verdict::Whole << 1;
    QTest::newRow("cut inside the second point")
        << twoPoints.bytes().left(points + 4 + 28 + 10) << Verdict::CutShort << 1;
    // Lead byte and front count take 5 of the 30 bytes, so the cut falls inside the third sample
    // of 12 bytes. Both points lie before it and can be shown.
    QTest::newRow("cut inside the suspension block")
        << twoPoints.bytes().left(twoPoints.offsetOf(Builder::Suspension) + 30) << Verdict::CutShort
        << 2;
    // One byte short of a complete point, the nearest cut that still leaves nothing to show.
    QTest::newRow("cut inside the first point")
        << twoPoints.bytes().left(points + 4 + 27) << Verdict::CutBeforeFirstPoint << 0;
    QTest::newRow("cut after the point count")
        << twoPoints.bytes().left(points + 4) << Verdict::CutBeforeFirstPoint << 0;
    QTest::newRow("header alone") << twoPoints.bytes().left(points) << Verdict::CutBeforeFirstPoint
                                  << 0;
    // A complete file with a point count of 0 is told apart from one that promised points and lost
    // them.
    QTest::newRow("no point") << Builder().bytes() << Verdict::NoPoint << 0;
    QTest::newRow("text file") << QByteArray("hello, this is not a session\n")
                               << Verdict::NotASession << 0;
    QTest::newRow("empty file") << QByteArray() << Verdict::NotASession << 0;
    QTest::newRow("older version")
        << Builder().version("0.9").point(pointAt(0)).bytes() << Verdict::NotASession << 0;
}

// Every verdict names the file's trouble, and the reader agrees with it.
void TestSessionFileReader::peekTellsWhatTheFileHolds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SessionFilePeek::Verdict, verdict);
    QFETCH(int, points);

    const QString path = write(bytes);
    const LogCapture log;
    const SessionFilePeek peek = SessionFileReader::peek(path);
    // Peeking is silent. This has to be checked before the full reading below, which may warn into
    // the same capture.
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(peek.verdict, verdict);
    QCOMPARE(int(peek.pointCount), points);
    // A reason is given exactly when the file cannot be shown; callers can rely on one or the
    // other.
    QCOMPARE(peek.reason().isEmpty(), peek.canShow());
    QCOMPARE(peek.reasonForLog().isEmpty(), peek.canShow());
    const auto session = SessionFileReader::read(path);
    QCOMPARE(session && session->isValid(), peek.canShow());
    if (session)
        QCOMPARE(session->getAcquisitionList().size(), points);
}

// Missing files and folders cannot be opened: the rider reads why in words
// of the program's own, which have a translation; the log has the system's.
void TestSessionFileReader::peekOfWhatCannotBeOpened()
{
    // Listed in the body and not in a _data slot, because Qt Test fills tables before init() has
    // made the folder for the row.
    const QList<std::pair<QString, FileFailure::Kind>> cases{
        {m_dir->filePath("none.tq1"), FileFailure::Kind::Missing},
        {m_dir->filePath("none/a.tq1"), FileFailure::Kind::Missing},
        {m_dir->path(), FileFailure::Kind::NotAFile},
    };
    for (const auto &[path, kind] : cases) {
        const SessionFilePeek peek = SessionFileReader::peek(path);
        QCOMPARE(peek.verdict, SessionFilePeek::Verdict::CannotOpen);
        QCOMPARE(peek.failure.kind, kind);
        // The detail has to be there for the log, while reason() is compared below with a text
        // that is built from the failure's kind of wording alone.
        QVERIFY(!peek.failure.detail.isEmpty());
        QCOMPARE(peek.reason(), QString("it cannot be opened (%1).").arg(peek.failure.text()));
        QVERIFY(peek.reasonForLog().contains(peek.failure.detail));
    }
}

void TestSessionFileReader::summaryAgreesWithFullReadAtEveryCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    Builder::Trailer trailer;
    trailer.mapName.bytes = "Oval";
    trailer.driver.bytes = "Ann";
    trailer.bestLap.bytes = "01:12.34";
    trailer.idealTime.bytes = "01:11.02";
    trailer.trackCondition.bytes = "Wet";
    trailer.trackTemperature = -3;
    trailer.notes.bytes = "Rear shock";
    trailer.invalidLaps = {2, 4};
    QTest::newRow("with suspension and trailer") << Builder()
                                                        .point(pointAt(0))
                                                        .point(pointAt(100))
                                                        .chrono(7)
                                                        .filePath({"ab", std::nullopt})
                                                        .frontSamples(samples(20, 1))
                                                        .rearSamples(samples(20, 5))
                                                        .newFlag(0)
                                                        .trailer(trailer)
                                                        .bytes();
    // No suspension block lies between flag and trailer, so the summary too has to find the
    // trailer by its own first byte.
    QTest::newRow("old trailer after the flag")
        << Builder().point(pointAt(0)).endAfter(Builder::NewFlag).bytes()
               + Builder::trailerBytes(trailer);
}

// What the statistics take of a session seen before, read without its
// recording, is what the full reading gives once the recording is let go,
// however the file is cut.
void TestSessionFileReader::summaryAgreesWithFullReadAtEveryCut()
{
    QFETCH(QByteArray, bytes);
    const LogCapture log;
    // The cuts fall inside the points, the block and the trailer in turn, so the summary has to
    // lose and keep the same fields as the full reading at each length.
    for (qsizetype size = 0; size <= bytes.size(); ++size) {
        const QByteArray where = "cut at " + QByteArray::number(size);
        const QString path = write(bytes.left(size), QString("cut %1.tq1").arg(size));
        const auto full = SessionFileReader::read(path);
        const auto summary = SessionFileReader::readSummary(path);
        QVERIFY2(bool(full) == bool(summary), where);
        // With no session from either reading there is nothing more to compare at this length.
        if (!full)
            continue;
        // Compared before releaseRecording(), after which the full session no longer has its
        // points. The summary keeps the count beside its session for the same reason.
        QVERIFY2(summary->pointCount == quint32(full->getAcquisitionList().size()), where);
        full->releaseRecording();
        const Session &read = *summary->session;
        // The summary's session holds no points, so it is not valid even where the file has a
        // complete recording.
        QVERIFY2(!read.isValid(), where);
        QVERIFY2(read.getFileSessionPath() == path, where);
        QVERIFY2(read.getFlagNew() == full->getFlagNew(), where);
        QVERIFY2(read.getHasLinearSensorData() == full->getHasLinearSensorData(), where);
        QVERIFY2(read.getInfosMapName() == full->getInfosMapName(), where);
        QVERIFY2(read.getInfosEvent() == full->getInfosEvent(), where);
        QVERIFY2(read.getInfosDriver() == full->getInfosDriver(), where);
        QVERIFY2(summary->session->getBestLapStr() == full->getBestLapStr(), where);
        QVERIFY2(summary->session->getIdealTimeStr() == full->getIdealTimeStr(), where);
        QVERIFY2(read.getInfosVehicle() == full->getInfosVehicle(), where);
        QVERIFY2(read.getInfosTrackCondition() == full->getInfosTrackCondition(), where);
        QVERIFY2(read.getInfosTrackTemp() == full->getInfosTrackTemp(), where);
        QVERIFY2(read.getInfosTires() == full->getInfosTires(), where);
        QVERIFY2(read.getInfosNotes() == full->getInfosNotes(), where);
        QVERIFY2(read.getStoredInvalidLaps() == full->getStoredInvalidLaps(), where);
    }
    // The whole file: every field there.
    QCOMPARE(SessionFileReader::readSummary(write(bytes))->session->getInfosDriver(), "Ann");
}

// The tests need no window, so a core application is enough and they run without a display. The
// .moc file is included at the end because the Q_OBJECT class is declared in this source and not
// in a header.
QTEST_GUILESS_MAIN(TestSessionFileReader)
#include "tst_sessionfilereader.moc"
