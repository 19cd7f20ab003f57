/*
 * Tests the CSV text that CsvExport writes for sessions and laps, and the number texts of
 * CsvNumberFormat beneath it. Two kinds of check work side by side: some tests compare with
 * literal lines, while others compare with a reference text that plainRecords builds through
 * PlainNumbers, slowly but simply, one QLocale call per number. sessionText and lapText run the
 * real export into a memory buffer, and plainSessionText and plainLapText give the matching
 * reference. Sessions come from hand-made points, from a simulated ride or from bytes decoded as a
 * session file. A change to the layout of the export therefore has to be made in the reference and
 * in the literal texts too.
 */
#include "csvexport.h"
#include "csvnumberformat.h"
#include "lap.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"
#include "simulatedride.h"
#include "testfiles.h"
#include "tracksimulator.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

namespace {

const QString shortHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.";
// The two long headers are not the same text: before "Rear Susp." a session has two blanks and a
// lap has one. Merging them into one constant would make the comparisons of one kind of export
// fail.
const QString sessionLongHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.; Front "
                                  "Susp.; Front Speed Sups.;  Rear Susp.; Rear Speed Susp.";
const QString lapLongHeader = "TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.; Front "
                              "Susp.; Front Speed Sups.; Rear Susp.; Rear Speed Susp.";

// Makes a point whose fields each show one trait of the number format: 1234.5 would show a group
// separator, 0.0000123 needs an exponent, and 2.0 must lose its decimals. The sample values are
// exact as floats, so that their expected texts can be written out by hand. Positions rise by 1
// per sample, which tells the rows apart.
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

// Runs the session export in memory. A refused write comes back as the text "write failed", so a
// comparison with the expected CSV fails and shows that as the reason.
QString sessionText(const Session &session, const QLocale &locale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CsvExport::writeSessionData(buffer, session, locale))
        return "write failed";
    return QString::fromUtf8(buffer.data());
}

// The lap counterpart of sessionText, with the same "write failed" answer. The session is passed
// as well because the lap's head takes the file name and the choice of header from it.
QString lapText(const Session &session, const Lap &lap, const QLocale &locale)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!CsvExport::writeLap(buffer, session, lap, locale))
        return "write failed";
    return QString::fromUtf8(buffer.data());
}

QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Creates the "locale" column as well as its rows, so a _data slot calls it once, and rows added
// afterwards hold a QLocale and nothing else.
void addLocales()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en") << english();
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("de") << QLocale(QLocale::German, QLocale::Germany);
}

// Besides those above: a minus sign of its own (Swedish), digits of their
// own (Arabic, Bengali), a point for decimals (C).
void addEveryKindOfLocale()
{
    addLocales();
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("sv") << QLocale(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("bn") << QLocale(QLocale::Bengali, QLocale::Bangladesh);
}

// The plain way to a number's text, each number through the locale: the
// form every export wrote before the texts were made more quickly.
class PlainNumbers
{
public:
    explicit PlainNumbers(const QLocale &locale)
        : m_locale(locale)
    {
        // The locale's other options stay set. Grouping has to be off before text() turns points
        // into commas: German "1.234,5" would otherwise end up as "1,234,5", with two commas in
        // one number.
        m_locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    }

    // Lets the locale write the number, then makes two replacements: the locale's exponent sign
    // becomes "e" for format 'g', and a decimal point becomes a comma. Digits and minus sign stay
    // as the locale writes them, so an Arabic or Swedish text keeps its own.
    QString text(double value, char format, int precision) const
    {
        QString text = m_locale.toString(value, format, precision);
        if (format == 'g')
            text.replace(m_locale.exponential(), "e");
        return text.replace('.', ',');
    }

private:
    QLocale m_locale;
};

// Looks at the first point alone, since that is what decides between the short and the long
// header. Samples that begin at a later point do not change the answer, and an empty list gives
// false.
bool hasSamples(const QList<PointAcquisition> &points)
{
    return !points.isEmpty()
           && (!points.first().getFrontSensorPoints().isEmpty()
               || !points.first().getRearSensorPoints().isEmpty());
}

// A time the plain way: six significant digits, and from 10,000 s on, where
// six would drop the hundredths, two decimals.
constexpr double hundredthsKept = 9999.995;

// Points' records made the plain way, point by point, after the head.
QByteArray plainRecords(QString text, const QList<PointAcquisition> &points, const QLocale &locale)
{
    // Each point gives one row, or one row per sample if it has any. A line feed goes before each
    // record and not after it, so the text ends without one, and an empty list leaves the head as
    // it is.
    const PlainNumbers plain(locale);
    const auto general = [&plain](double v) { return plain.text(v, 'g', 6); };
    // The threshold changes the format and not just the precision. For example 1234.5 reads
    // "1234,5" with six significant digits, while 12345.67 would shrink to "12345,7" and is
    // written with two decimals as "12345,67".
    const auto time = [&plain](double v) {
        return v >= hundredthsKept ? plain.text(v, 'f', 2) : plain.text(v, 'g', 6);
    };
    for (qsizetype n = 0; n < points.size(); ++n) {
        const PointAcquisition &p = points.at(n);
        // The last point has no successor and passes nullopt, which leaves its rows nothing to
        // close in on.
        const std::optional<double> next = n + 1 < points.size()
                                               ? std::optional(points.at(n + 1).getDataTimeSec())
                                               : std::nullopt;
        // These fields belong to the point and not to a sample, so they are built once and
        // repeated on each of its rows.
        const QString fields = ';' + plain.text(p.getDataCoordX(), 'f', 7) + ';'
                               + plain.text(p.getDataCoordY(), 'f', 7) + ';'
                               + general(p.getDataSpeed()) + ';'
                               + general(p.getDataAccelXPHComputed()) + ';'
                               + general(p.getDataAngle()) + ';' + general(p.getDataAccelYPH());
        const QList<LinearSensorPoint> front = p.getFrontSensorPoints();
        const QList<LinearSensorPoint> rear = p.getRearSensorPoints();
        // A point without samples gets a single row that stops after the seventh field, even under
        // a long header: the "-" fields are for a list that is shorter than the other, not for two
        // empty ones.
        if (front.isEmpty() && rear.isEmpty()) {
            text += '\n' + time(p.getDataTimeSec()) + fields;
            continue;
        }
        const qsizetype rows = std::max(front.size(), rear.size());
        for (qsizetype i = 0; i < rows; ++i) {
            // The row's time comes from CsvExport itself, so comparing with this text checks how
            // times are written and not how they are spaced. The spacing is held by the literal
            // times in sampleRows and sampleRowsStayBeforeTheNextPoint.
            text += '\n' + time(CsvExport::sampleRowTime(p.getDataTimeSec(), next, i, rows))
                    + fields;
            for (const QList<LinearSensorPoint> *list : {&front, &rear}) {
                text += i < list->size()
                            ? ';' + general(list->at(i).position) + ';' + general(list->at(i).speed)
                            : QString(";-;-");
            }
        }
    }
    return text.toUtf8();
}

QByteArray plainSessionText(const Session &session, const QLocale &locale)
{
    const QList<PointAcquisition> points = session.getAcquisitionList();
    return plainRecords(hasSamples(points) ? sessionLongHeader : shortHeader, points, locale);
}

QByteArray plainLapText(const Session &session, const Lap &lap, const QLocale &locale)
{
    // The head is two lines, each with a blank before its line feed, and then the header: three
    // lines before the first record, which is why the tests skip three for a lap and one for a
    // session. The header follows the session's first point, whereas the records come from the
    // lap's own points.
    const QString head = QString("Session : %1 \nLap number : %2 \n")
                             .arg(session.getFileSessionName())
                             .arg(lap.getNumLap())
                         + (hasSamples(session.getAcquisitionList()) ? lapLongHeader : shortHeader);
    return plainRecords(head, lap.getLapPoints(), locale);
}

// Values an export may meet, and those where a quick way to their text
// could go wrong: exact ties, what lies a hair beside a tie or a power of
// ten, signed zeros, what is not a number, the largest and the smallest,
// whole numbers past six digits, and values drawn from their bits.
QList<double> oddValues()
{
    // Some of these are exact ties in binary as well: 4786.625 lies halfway between 4786.62 and
    // 4786.63 at six significant digits, and 0.5, 1.5 and 2.5 lie halfway at no decimals. Others
    // carry into a new power of ten, as 999999.5 does when it rounds to six digits.
    QList<double> values{0.0,      0.5,          1.5,         2.5,      123456.5,  4786.625,
                         999999.5, 9.9999995e-5, 1e-5,        1e-4,     1e6,       1e15,
                         1e21,     1e22,         1e300,       DBL_MAX,  DBL_MIN,   5e-324,
                         FLT_MAX,  1e-7,         5e-8,        1e-9,     0.1015625, 1058865.0,
                         1234.5,   12.00000005,  47.12345675, 99999.95, 9999.995,  1.0 / 3};
    values << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::infinity();
    // For each power of ten from 1e-12 to 1e16 this takes four values, each with its nearest
    // double below and above. 9.999995 times the power is where six digits begin to carry over to
    // the next power, so the two neighbours may round to texts of different form.
    for (int n = -12; n <= 16; ++n) {
        const double power = std::pow(10.0, n);
        for (double around : {power, 5 * power, 9.999995 * power, 1.0000005 * power})
            values << around << std::nextafter(around, 0.0) << std::nextafter(around, 1e300);
    }
    // The seed is fixed so that a value that fails comes up again on the next run.
    std::mt19937_64 random(31);
    for (int i = 0; i < 800; ++i) {
        // The 64 bits are copied as they are, not converted, so the draw reaches the whole range
        // of exponents and may also give a subnormal, an infinity or a NaN.
        const std::uint64_t bits = random();
        double drawn;
        std::memcpy(&drawn, &bits, sizeof drawn);
        // Three more kinds follow the raw bits: whole numbers below ten million divided by a power
        // of two up to 2^39, which gives exact binary fractions; thousandths between -1000 and
        // 1000 passed through float; and halves scaled by 1e-12 to 1e7, which land on or close to
        // ties.
        values << drawn << std::ldexp(double(random() % 10000000), -int(random() % 40))
               << double(float(double(std::int64_t(random() % 2000000) - 1000000) / 1000.0))
               << (double(random() % 10000000) + 0.5) * std::pow(10.0, int(random() % 20) - 12);
    }
    return values;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" adds. Each
// test builds its own sessions, so none depends on another having run before it.
class TestCsvExport : public QObject
{
    Q_OBJECT

private slots:
    void number_data();
    void number();
    void numberAsTheLocaleWritesIt_data();
    void numberAsTheLocaleWritesIt();
    void sessionAsTheLocaleWritesIt_data();
    void sessionAsTheLocaleWritesIt();
    void pointsWithoutSamples_data();
    void pointsWithoutSamples();
    void sampleRows_data();
    void sampleRows();
    void headerFromTheFirstPointOnly();
    void sessionWithoutPoints();
    void lapExport_data();
    void lapExport();
    void lapHeaderFollowsTheSession();
    void sampleRowsStayBeforeTheNextPoint_data();
    void sampleRowsStayBeforeTheNextPoint();
    void lapTimesNeverGoBack_data();
    void lapTimesNeverGoBack();
    void timesOfLongSessions_data();
    void timesOfLongSessions();
    void timesAcrossTheWrap();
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
    QTest::newRow("en whole") << english() << 2.0 << 'g' << 6 << "2";
    // Format 'g' goes over to an exponent below 1e-4, and also once the exponent reaches the
    // precision. With six digits 1234567 therefore becomes "1,23457e+06", while 123456.7 further
    // down still fits as "123457".
    QTest::newRow("en exponent") << english() << 0.0000123 << 'g' << 6 << "1,23e-05";
    QTest::newRow("en large exponent") << english() << 1234567.0 << 'g' << 6 << "1,23457e+06";
    // Grouped first, 1234.5 would read "1,234,5" in English, "1 234,5" in
    // French and "1,234,5" again in German.
    QTest::newRow("en thousands") << english() << 1234.5 << 'g' << 6 << "1234,5";
    QTest::newRow("fr thousands") << fr << 1234.5 << 'g' << 6 << "1234,5";
    QTest::newRow("de thousands") << de << 1234.5 << 'g' << 6 << "1234,5";
    QTest::newRow("de six digits") << de << 123456.7 << 'g' << 6 << "123457";
    QTest::newRow("fr exponent") << fr << 0.0000123 << 'g' << 6 << "1,23e-05";
    QTest::newRow("de fixed thousands") << de << 1234.5 << 'f' << 7 << "1234,5000000";
    // The largest float has 39 digits before the comma, so this is the longest whole part that a
    // coordinate held as a float can give. With format 'f' all of them are written out, with no
    // exponent and no grouping.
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

void TestCsvExport::numberAsTheLocaleWritesIt_data()
{
    addEveryKindOfLocale();
}

// Made quickly or by the locale, every text is the locale's.
void TestCsvExport::numberAsTheLocaleWritesIt()
{
    QFETCH(QLocale, locale);
    // The exports' two forms, and two others in one locale.
    QList<std::pair<char, int>> forms{{'g', 6}, {'f', 7}};
    // Format 'f' with no decimals turns 0.5, 1.5 and 2.5 into ties, and 'g' with three digits
    // moves the point at which exponents begin. Neither form is used for an export's fields, so
    // one locale is enough here.
    if (locale == english())
        forms << std::pair{'g', 3} << std::pair{'f', 0};
    const PlainNumbers plain(locale);
    const CsvNumberFormat quick(locale);
    for (const double value : oddValues()) {
        // Negating each value adds negative zero and negative infinity, and brings in the locale's
        // own minus sign.
        for (const double signedValue : {value, -value}) {
            for (const auto &[format, precision] : forms) {
                const QString expected = plain.text(signedValue, format, precision);
                const QString text = quick.text(signedValue, format, precision);
                // The texts are compared by hand so that a failure can name the number. It is
                // shown with 17 significant digits, which is enough to identify any double
                // exactly.
                if (text != expected) {
                    QFAIL(qPrintable(QString("%1 as %2%3: %4, not %5")
                                         .arg(signedValue, 0, 'g', 17)
                                         .arg(format)
                                         .arg(precision)
                                         .arg(text, expected)));
                }
            }
        }
    }
}

void TestCsvExport::sessionAsTheLocaleWritesIt_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en") << english();
    QTest::newRow("fr") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

// A ride as the Analyzer shows it (read from its file, smoothed; points
// without a fix, suspension samples), and odd values in every field: the
// export is byte for byte the plain way's.
void TestCsvExport::sessionAsTheLocaleWritesIt()
{
    QFETCH(QLocale, locale);
    TrackSimulator::Ride ride;
    ride.laps = 1;
    ride.suspension = true;
    ride.pointsWithoutFix = 20;
    ride.gpsNoise = 2.0;
    const QTemporaryDir folder;
    const QString path = folder.filePath("2026-05-01 at 09h05.tq1");
    // The ride goes through a real file and the normal reader, so the points are the ones a user's
    // session would hold. The folder object has to live until the file has been read, because its
    // destructor deletes the folder.
    QVERIFY(TrackSimulator({}, ride).sessionFile().writeTo(path));
    const std::unique_ptr<Session> session = SessionFileReader::read(path);
    QVERIFY(session);
    // The filter runs before either text is made, so that both are built from the same smoothed
    // points.
    session->applyKalmanFilter();
    QCOMPARE(sessionText(*session, locale).toUtf8(), plainSessionText(*session, locale));

    const QList<double> odd = oddValues();
    QList<PointAcquisition> points;
    // Seven values go into each point, and a remainder of fewer than seven at the end of the list
    // is left out. The times are odd values too and do not rise: the third point is at 1e300 and
    // the fourth at 1e-9.
    for (qsizetype i = 0; i + 7 <= odd.size(); i += 7) {
        PointAcquisition p;
        p.setDataTimeSec(odd[i]);
        p.setDataCoordX(odd[i + 1]);
        p.setDataCoordY(-odd[i + 2]);
        p.setDataSpeed(odd[i + 3]);
        p.setDataAccelXPHComputed(-odd[i + 4]);
        p.setDataAngle(odd[i + 5]);
        p.setDataAccelYPH(odd[i + 6]);
        // The number of front samples varies between 0 and 10 from point to point: none for the
        // first, then 7, then 3. The first point thus chooses the short header while later ones
        // still have sample rows, and the rear list stays empty, so those rows end in "-;-".
        for (qsizetype k = 0; k < i % 11; ++k)
            p.addFrontSensorPoint({0, float(odd[(i + k) % odd.size()]), -float(odd[k])});
        points.append(p);
    }
    Session oddSession("odd.tq1");
    oddSession.setAcquisitionList(points);
    QCOMPARE(sessionText(oddSession, locale).toUtf8(), plainSessionText(oddSession, locale));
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
    // Lists of equal length, one list missing, and one that ends early: with 10 front and 7 rear
    // samples, the last three rows have "-" in the rear fields.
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
    // The point is alone in the session, so no later point limits its rows and they lie 10 ms
    // apart.
    session.addAcquisitionPoint(point(100.0, front, rear));

    const QStringList lines = sessionText(session, locale).split('\n');
    QCOMPARE(lines.size(), 1 + std::max(front, rear));
    QCOMPARE(lines.first(), sessionLongHeader);
    // Trailing zeros are dropped by format 'g', hence "100" and not "100,00" for the first row.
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
    // The header is short, yet the second point still writes its four sample fields: each row
    // follows its own point, whatever the header promises. Its two rows read 1,1 and 1,11, being
    // the last point's and so 10 ms apart.
    Session session("s.tq1");
    session.addAcquisitionPoint(point(1.0));
    session.addAcquisitionPoint(point(1.1, 2, 2));
    const QStringList lines = sessionText(session, english()).split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), shortHeader);
    QCOMPARE(lines.at(1), "1" + pointFields);
    QCOMPARE(lines.at(2), "1,1" + pointFields + ";10,5;-250,25;20;1500");
    QCOMPARE(lines.at(3), "1,11" + pointFields + ";11,5;-250,25;21;1500");

    // And the other way round: a long header over a point without samples.
    Session other("s.tq1");
    other.addAcquisitionPoint(point(1.0, 0, 1));
    other.addAcquisitionPoint(point(1.1));
    const QStringList otherLines = sessionText(other, english()).split('\n');
    QCOMPARE(otherLines.at(0), sessionLongHeader);
    QCOMPARE(otherLines.at(1), "1" + pointFields + ";-;-;20;1500");
    QCOMPARE(otherLines.at(2), "1,1" + pointFields);
}

void TestCsvExport::sessionWithoutPoints()
{
    const Session session("s.tq1");
    // Without points there is still a header, with no line feed after it.
    QCOMPARE(sessionText(session, english()), shortHeader);
}

void TestCsvExport::lapExport_data()
{
    addLocales();
}

void TestCsvExport::lapExport()
{
    QFETCH(QLocale, locale);
    Session session("/data/Vrin (AA.BB.CC.DD.EE.FF)/2026-05-01 at 09h05.tq1");
    // This point is in the session and not in the lap. It has samples, which is what gives the lap
    // its long header, and its own time of 0.9 must not appear in the text.
    session.addAcquisitionPoint(point(0.9, 1, 1));
    Lap lap(&session);
    lap.setNumLap(4);
    lap.setLapPoints({point(12.5, 1, 0), point(1234.5)});

    QCOMPARE(lapText(session, lap, locale), "Session : 2026-05-01 at 09h05.tq1 \nLap number : 4 \n"
                                                + lapLongHeader + "\n12,5" + pointFields
                                                + ";10,5;-250,25;-;-" + "\n1234,5" + pointFields);
}

void TestCsvExport::lapHeaderFollowsTheSession()
{
    Session session("s.tq1");
    // The reverse of lapExport: the session's first point has no samples, so the lap gets the
    // short header although its own point writes sample fields.
    session.addAcquisitionPoint(point(0.0));
    Lap lap(&session);
    lap.setNumLap(1);
    lap.setLapPoints({point(1.0, 1, 1)});
    QCOMPARE(lapText(session, lap, english()), "Session : s.tq1 \nLap number : 1 \n" + shortHeader
                                                   + "\n1" + pointFields + ";10,5;-250,25;20;1500");

    // A line break in the file's name stays on the first line, as a blank.
    session.setFileSessionPath(QStringLiteral("/data/two\nlines\r\u2028s.tq1"));
    // Each of the three characters becomes one blank, so the carriage return and U+2028 together
    // leave two before "s.tq1". A break let through would move the header off the third line,
    // where a reader of the file looks for it.
    QVERIFY(lapText(session, lap, english())
                .startsWith("Session : two lines  s.tq1 \nLap number : 1 \n" + shortHeader));
}

// The first point has ten rows, normally 10 ms apart, so the last is 90 ms on. When the next point
// comes sooner than that, the gap is divided by ten: 60 ms gives steps of 6 ms and a last row 54
// ms on. The eleventh time in each list is the next point's own.
void TestCsvExport::sampleRowsStayBeforeTheNextPoint_data()
{
    QTest::addColumn<double>("next"); // the next point's time, s
    QTest::addColumn<QStringList>("times");

    QTest::newRow("100 ms on: 10 ms apart")
        << 100.1 << QStringList{"100",    "100,01", "100,02", "100,03", "100,04", "100,05",
                                "100,06", "100,07", "100,08", "100,09", "100,1"};
    // A lap's crossing lies between two points: its rows close in on the
    // point after it rather than run past it.
    QTest::newRow("60 ms on: 6 ms apart")
        << 100.06 << QStringList{"100",     "100,006", "100,012", "100,018", "100,024", "100,03",
                                 "100,036", "100,042", "100,048", "100,054", "100,06"};
    QTest::newRow("80 ms on: 8 ms apart")
        << 100.08 << QStringList{"100",     "100,008", "100,016", "100,024", "100,032", "100,04",
                                 "100,048", "100,056", "100,064", "100,072", "100,08"};
    // The last row 90 ms on lies just before the point: the rows keep their
    // 10 ms.
    QTest::newRow("90 ms on: 10 ms apart")
        << 100.09 << QStringList{"100",    "100,01", "100,02", "100,03", "100,04", "100,05",
                                 "100,06", "100,07", "100,08", "100,09", "100,09"};
}

void TestCsvExport::sampleRowsStayBeforeTheNextPoint()
{
    QFETCH(double, next);
    QFETCH(QStringList, times);
    Session session("s.tq1");
    session.addAcquisitionPoint(point(100.0, 10, 10));
    session.addAcquisitionPoint(point(next));
    const QStringList lines = sessionText(session, english()).split('\n');
    // The next point has no samples and adds one row, so there are ten sample rows, that one and
    // the header.
    QCOMPARE(lines.size(), 1 + times.size());
    for (qsizetype i = 0; i < times.size(); ++i)
        QCOMPARE(lines.at(i + 1).section(';', 0, 0), times.at(i));
}

void TestCsvExport::lapTimesNeverGoBack_data()
{
    QTest::addColumn<bool>("suspension");
    QTest::newRow("without suspension") << false;
    QTest::newRow("with suspension") << true;
}

// Every lap of a ride, exported and read back: its times never go back,
// from the crossing that begins it to the one that ends it, each read as
// precisely as the export writes its stamp.
void TestCsvExport::lapTimesNeverGoBack()
{
    QFETCH(bool, suspension);
    TrackSimulator::Ride ride;
    ride.laps = 3;
    ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    ride.firstTimeStamp = 140000;
    ride.stampJitter = 8;
    ride.dropouts = {{2, 0.999, 4}};
    ride.suspension = suspension;
    const SimulatedRide cut({}, ride, SimulatedRide::Cut, true);
    QVERIFY(cut.isValid());
    const QList<LapPtr> laps = cut.laps();
    // Counted before the loop, so that a ride cut into fewer laps fails here and does not pass
    // with less checked.
    QCOMPARE(laps.size(), 5);
    for (const LapPtr &lap : laps) {
        // Byte for byte the plain way's, crossings and their rows included.
        const QString text = lapText(*cut.session(), *lap, english());
        QCOMPARE(text.toUtf8(), plainLapText(*cut.session(), *lap, english()));
        const QStringList lines = text.split('\n');
        QList<double> times;
        for (const QString &line : lines.mid(3))
            times.append(line.section(';', 0, 0).replace(',', '.').toDouble());
        QVERIFY(!times.isEmpty());
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY2(times.at(i) >= times.at(i - 1),
                     qPrintable(QString("lap %1, row %2: %3 after %4")
                                    .arg(lap->getNumLap())
                                    .arg(i)
                                    .arg(times.at(i))
                                    .arg(times.at(i - 1))));
        const QList<PointAcquisition> points = lap->getLapPoints();
        // Six significant digits: hundredths of a second from 1000 s on.
        QVERIFY(std::abs(times.first() - points.first().getDataTimeStamp() / 1000.0) < 0.0051);
        // Two decimals are off by at most 0.005 s, and the limit leaves a little over that for
        // floating point. With suspension the last line is a sample row and not the point itself,
        // so it may lie later than the stamp: for ten rows 10 ms apart, by 90 ms.
        QVERIFY(std::abs(times.last() - points.last().getDataTimeStamp() / 1000.0)
                < (suspension ? 0.1 : 0.0051));
    }
}

void TestCsvExport::timesOfLongSessions_data()
{
    QTest::addColumn<bool>("lap");
    QTest::addColumn<bool>("suspension");
    QTest::newRow("session") << false << false;
    QTest::newRow("session with suspension") << false << true;
    QTest::newRow("lap") << true << false;
    QTest::newRow("lap with suspension") << true << true;
}

// Past 10,000 s (2 h 47 min) six significant digits would give the rows of
// a point one time: the times keep their hundredths there and go on
// rising, from row to row, at every session length; below 10,000 s they read
// as they always did.
void TestCsvExport::timesOfLongSessions()
{
    QFETCH(bool, lap);
    QFETCH(bool, suspension);
    const int samples = suspension ? 10 : 0;
    QList<PointAcquisition> points;
    // Each start is in milliseconds and leads 20 s of points, 100 ms apart, across a new power of
    // ten: 9990 s passes 10,000, 99,995 s passes 100,000 and 999,995 s passes a million, where six
    // digits would turn to an exponent.
    for (const unsigned int from : {9990000u, 99995000u, 999995000u}) {
        for (unsigned int stamp = from; stamp < from + 20000; stamp += 100) {
            PointAcquisition p = point(stamp / 1000.0, samples, samples);
            // point() gets its stamp by cutting timeSec * 1000 down to a whole number, which may
            // lose a millisecond to rounding, so the exact stamp is put back.
            p.setDataTimeStamp(stamp);
            points.append(p);
        }
    }
    Session session("s.tq1");
    session.setAcquisitionList(points);
    Lap ridden(&session);
    ridden.setNumLap(2);
    ridden.setLapPoints(points);
    const QString text = lap ? lapText(session, ridden, english())
                             : sessionText(session, english());
    QCOMPARE(text.toUtf8(),
             lap ? plainLapText(session, ridden, english()) : plainSessionText(session, english()));

    const QStringList rows = text.split('\n').mid(lap ? 3 : 1);
    // 200 points from each of the three stretches give 600 rows, or 6000 with ten samples per
    // point.
    QCOMPARE(rows.size(), points.size() * std::max(samples, 1));
    const PlainNumbers plain(english());
    double previous = -1.0;
    for (const QString &row : rows) {
        const QString field = row.section(';', 0, 0);
        const double time = QString(field).replace(',', '.').toDouble();
        // Strictly greater, unlike in lapTimesNeverGoBack: two rows with the same text would fail
        // here.
        QVERIFY2(time > previous, qPrintable(QString("%1 after %2").arg(field).arg(previous)));
        // Below the limit the field must be what six digits give when its own value is written
        // again, so no zeros may be added. Above it exactly two digits follow the comma, even for
        // a whole second.
        if (time < 10000.0)
            QCOMPARE(field, plain.text(time, 'g', 6));
        else
            QCOMPARE(field.section(',', 1).size(), 2);
        previous = time;
    }
}

// The logger's counter wraps from 6553500 ms to 0 one step on: read from
// the file, the times go on by a tenth of a second across the wrap, never
// twice the same.
void TestCsvExport::timesAcrossTheWrap()
{
    SessionFileBuilder file;
    // The counter values are the file's raw ones. After the wrap 0 has to be read as 6553600 ms,
    // which gives "6553,6", and the steps of 100 ms go on from there.
    for (const quint32 counter : {6553300u, 6553400u, 6553500u, 0u, 100u, 200u})
        file.point({counter, 2.35f, 48.85f, 100.0f, 0.0f, 0.0f, 0.0f});
    const std::vector<unsigned char> bytes = toByteVector(file.bytes());
    const auto session = SessionFileReader::decode(bytes, "s.tq1");
    QVERIFY(session);
    QStringList times;
    for (const QString &row : sessionText(*session, english()).split('\n').mid(1))
        times.append(row.section(';', 0, 0));
    QCOMPARE(times, QStringList({"6553,3", "6553,4", "6553,5", "6553,6", "6553,7", "6553,8"}));
}

void TestCsvExport::refusedWrite()
{
    Session session("s.tq1");
    session.addAcquisitionPoint(point(1.0));
    Lap lap(&session);
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    // A buffer opened for reading refuses what is written to it, and both exports must report that
    // by returning false. The lap has no points, so its head alone has to bring out the failure.
    QVERIFY(!CsvExport::writeSessionData(readOnly, session, english()));
    QVERIFY(!CsvExport::writeLap(readOnly, session, lap, english()));
}

// The guiless main needs no display, so the tests also run on a machine without one. The moc
// include below it is needed because a class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
