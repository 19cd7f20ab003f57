/*
 * Checks the text that CsvExport writes for a whole session and for one lap, character by
 * character. Points with fixed values are put in a session or lap, written to a buffer in memory
 * and compared with the expected lines. The decimal mark is a comma in every locale tested and
 * digits are never grouped. Samples of the two suspension sensors turn one point into several rows
 * and bring in the longer header.
 */
#include "csvexport.h"
#include "lap.h"
#include "session.h"

#include <QBuffer>
#include <QTest>

#include <cfloat>

namespace {

const QString shortHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.";
// The session's header has two blanks before "Rear Susp." and the lap's below has only one. Both
// are compared exactly, so they cannot share one string.
const QString sessionLongHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.; Front "
                                  "Susp.; Front Speed Sups.;  Rear Susp.; Rear Speed Susp.";
const QString lapLongHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.; Front "
                              "Susp.; Front Speed Sups.; Rear Susp.; Rear Speed Susp.";

// Only the time and the numbers of samples vary, so every expected row can be put together from
// pointFields. The sensor values are exact in a float and therefore print without stray digits:
// the first front sample gives 10,5 and -250,25.
PointAcquisition point(double timeSec, int frontSamples = 0, int rearSamples = 0)
{
    PointAcquisition p;
    p.setDataTimeSec(timeSec);
    p.setDataTimeStamp(unsigned(timeSec * 1000));
    p.setDataCoordX(2.35);
    p.setDataCoordY(48.8566);
    p.setDataSpeed(1234.5);
    p.setDataAccelXPHComputed(-0.25);
    p.setDataAngle(0.0000123);
    p.setDataAccelYPH(2.0);
    for (int i = 0; i < frontSamples; ++i)
        p.addFrontSensorPoint({unsigned(i), 10.5f + float(i), -250.25f});
    for (int i = 0; i < rearSamples; ++i)
        p.addRearSensorPoint({unsigned(i), 20.0f + float(i), 1500.0f});
    return p;
}

// The fields every record repeats after the time, in every locale tested.
const QString pointFields = ";2,3500000;48,8566000;1234,5;-0,25;1,23e-05;2";

QString sessionText(const Session &session, const QLocale &locale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A refused write becomes a text that no expected output equals, so the caller's comparison
    // fails with a readable reason.
    if (!CsvExport::writeSessionData(buffer, session, locale))
        return "write failed";
    return QString::fromUtf8(buffer.data());
}

QString lapText(const Session &session, const Lap &lap, const QLocale &locale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CsvExport::writeLap(buffer, session, lap, locale))
        return "write failed";
    return QString::fromUtf8(buffer.data());
}

// The territory is named so that the result does not depend on the machine's own settings.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

void addLocales()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en") << english();
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany);
}

} // namespace

class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void number_data();
    void number();
    void pointsWithoutSamples_data();
    void pointsWithoutSamples();
    void sampleRows_data();
    void sampleRows();
    void headerFromTheFirstPointOnly();
    void sessionWithoutPoints();
    void lapExport_data();
    void lapExport();
    void lapHeaderFollowsTheSession();
    void refusedWrite();
};

void TestCsvExport::number_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<char>("format");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");

    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("en time") << english() << 12.5 << 'g' << 6 << "12,5";
    QTest::newRow("en coordinate") << english() << 2.35 << 'f' << 7 << "2,3500000";
    QTest::newRow("en negative") << english() << -0.25 << 'g' << 6 << "-0,25";
    // The 'g' format drops trailing zeros, while 'f' in the coordinate row above keeps all seven
    // decimals.
    QTest::newRow("en whole") << english() << 2.0 << 'g' << 6 << "2";
    QTest::newRow("en exponent") << english() << 0.0000123 << 'g' << 6 << "1,23e-05";
    QTest::newRow("en large exponent") << english() << 1234567.0 << 'g' << 6 << "1,23457e+06";
    // Grouped first, 1234.5 would read "1,234,5" in English, "1 234,5" in
    // French and "1,234,5" again in German.
    QTest::newRow("en thousands") << english() << 1234.5 << 'g' << 6 << "1234,5";
    QTest::newRow("fr thousands") << fr << 1234.5 << 'g' << 6 << "1234,5";
    QTest::newRow("de thousands") << de << 1234.5 << 'g' << 6 << "1234,5";
    // Six significant digits leave no room for the decimal: 123456.7 is rounded up to 123457 and
    // has no comma.
    QTest::newRow("de six digits") << de << 123456.7 << 'g' << 6 << "123457";
    QTest::newRow("fr exponent") << fr << 0.0000123 << 'g' << 6 << "1,23e-05";
    QTest::newRow("de fixed thousands") << de << 1234.5 << 'f' << 7 << "1234,5000000";
    // The largest float, the value tst_deviceviews.cpp calls the logger's mark for no position, is
    // written out in full without grouping.
    QTest::newRow("en no fix") << english() << double(FLT_MAX) << 'f' << 7
                               << "340282346638528859811704183484516925440,0000000";
}

void TestCsvExport::number()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(char, format);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(CsvExport::number(value, format, precision, locale), text);
}

void TestCsvExport::pointsWithoutSamples_data()
{
    addLocales();
}

void TestCsvExport::pointsWithoutSamples()
{
    QFETCH(QLocale, locale);
    Session session("/data/2026-05-01 at 09h05.tq1");
    session.addAcquisitionPoint(point(12.5));
    session.addAcquisitionPoint(point(1234.5));
    // One header line, one LF before each record, none at the end.
    QCOMPARE(sessionText(session, locale),
             shortHeader + "\n12,5" + pointFields + "\n1234,5" + pointFields);
}

void TestCsvExport::sampleRows_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("front");
    QTest::addColumn<int>("rear");
    // Equal lists, one list empty, and one shorter than the other.
    const QList<std::pair<int, int>> counts{{10, 10}, {10, 0}, {10, 7}};
    for (const auto &[front, rear] : counts) {
        QTest::addRow("en %d/%d", front, rear) << english() << front << rear;
        QTest::addRow("fr %d/%d", front, rear) << QLocale(QLocale::French) << front << rear;
        QTest::addRow("de %d/%d", front, rear) << QLocale(QLocale::German) << front << rear;
    }
}

void TestCsvExport::sampleRows()
{
    QFETCH(QLocale, locale);
    QFETCH(int, front);
    QFETCH(int, rear);
    Session session("s.tq1");
    session.addAcquisitionPoint(point(100.0, front, rear));

    const QStringList lines = sessionText(session, locale).split('\n');
    // One header line, then as many rows as the longer list has samples: 10 and 7 give 11 lines.
    QCOMPARE(lines.size(), 1 + std::max(front, rear));
    QCOMPARE(lines.first(), sessionLongHeader);
    // Each further row of a point is 0.01 s later than the one before; the point's other fields
    // are repeated unchanged.
    const QStringList times{"100",    "100,01", "100,02", "100,03", "100,04",
                            "100,05", "100,06", "100,07", "100,08", "100,09"};
    for (int i = 0; i < std::max(front, rear); ++i) {
        // Rows past a list's end have "-" for its two fields.
        const QString frontFields = i < front ? QString("%1,5;-250,25").arg(10 + i) : "-;-";
        const QString rearFields = i < rear ? QString("%1;1500").arg(20 + i) : "-;-";
        QCOMPARE(lines.at(i + 1), times.at(i) + pointFields + ';' + frontFields + ';' + rearFields);
    }
}

void TestCsvExport::headerFromTheFirstPointOnly()
{
    Session session("s.tq1");
    session.addAcquisitionPoint(point(1.0));
    session.addAcquisitionPoint(point(1.1, 2, 2));
    const QStringList lines = sessionText(session, english()).split('\n');
    // The header, one row for the point without samples and two for the point with two.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), shortHeader);
    QCOMPARE(lines.at(1), "1" + pointFields);
    // This row has four fields more than the header names. The header is settled by the first
    // point and is not changed by what comes later.
    QCOMPARE(lines.at(2), "1,1" + pointFields + ";10,5;-250,25;20;1500");
    QCOMPARE(lines.at(3), "1,11" + pointFields + ";11,5;-250,25;21;1500");

    // And the other way round: a long header over a point without samples.
    Session other("s.tq1");
    other.addAcquisitionPoint(point(1.0, 0, 1));
    other.addAcquisitionPoint(point(1.1));
    const QStringList otherLines = sessionText(other, english()).split('\n');
    // A single rear sample in the first point is enough for the long header; the front list is
    // empty here.
    QCOMPARE(otherLines.at(0), sessionLongHeader);
    QCOMPARE(otherLines.at(1), "1" + pointFields + ";-;-;20;1500");
    // A point without samples leaves the four sensor fields out. The dashes appear only where the
    // other sensor has a sample.
    QCOMPARE(otherLines.at(2), "1,1" + pointFields);
}

void TestCsvExport::sessionWithoutPoints()
{
    const Session session("s.tq1");
    // The header is written even without points, and no line break follows it.
    QCOMPARE(sessionText(session, english()), shortHeader);
}

void TestCsvExport::lapExport_data()
{
    addLocales();
}

void TestCsvExport::lapExport()
{
    QFETCH(QLocale, locale);
    // The folder's name has dots, blanks and brackets, none of which may reach the output: only
    // the file's name is printed.
    Session session("/data/Vrin (AA.BB.CC.DD.EE.FF)/2026-05-01 at 09h05.tq1");
    // This point belongs to the session and not to the lap. It is here because its samples select
    // the long header.
    session.addAcquisitionPoint(point(0.9, 1, 1));
    Lap lap(&session);
    lap.setNumLap(4);
    lap.setLapPoints({point(12.5, 1, 0), point(1234.5)});

    // The blank before each of the first two line breaks is part of the format.
    QCOMPARE(lapText(session, lap, locale), "Session : 2026-05-01 at 09h05.tq1 \nLap number : 4 \n"
                                                + lapLongHeader + "\n12,5" + pointFields
                                                + ";10,5;-250,25;-;-" + "\n1234,5" + pointFields);
}

void TestCsvExport::lapHeaderFollowsTheSession()
{
    Session session("s.tq1");
    // The session's first point has no samples, so the lap gets the short header although its own
    // point fills the four sensor fields.
    session.addAcquisitionPoint(point(0.0));
    Lap lap(&session);
    lap.setNumLap(1);
    lap.setLapPoints({point(1.0, 1, 1)});
    QCOMPARE(lapText(session, lap, english()), "Session : s.tq1 \nLap number : 1 \n" + shortHeader
                                                   + "\n1" + pointFields + ";10,5;-250,25;20;1500");

    // A line break in the file's name stays on the first line, as a blank.
    session.setFileSessionPath(QStringLiteral("/data/two\nlines\r\u2028s.tq1"));
    QVERIFY(lapText(session, lap, english())
                .startsWith("Session : two lines  s.tq1 \nLap number : 1 \n" + shortHeader));
}

void TestCsvExport::refusedWrite()
{
    Session session("s.tq1");
    session.addAcquisitionPoint(point(1.0));
    Lap lap(&session);
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    // A buffer opened for reading only refuses every write. Both exports must report that by
    // returning false; the lap has no points, so its opening lines alone have to reveal the
    // failure.
    readOnly.open(QIODevice::ReadOnly);
    QVERIFY(!CsvExport::writeSessionData(readOnly, session, english()));
    QVERIFY(!CsvExport::writeLap(readOnly, session, lap, english()));
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
