/*
 * Checks how a lap turns its list of points into figures, texts, sectors and JSON. A test builds
 * points by hand or takes them from a LineTrack, hands them to a Lap, and compares what its
 * getters then return. Setting the points triggers the computation, so whatever it depends on,
 * such as the lap number, the session's map and its suspension data, is put in place first.
 * Sessions are held by the tests and reach the laps as plain pointers.
 */
#include "lap.h"
#include "linetrack.h"
#include "session.h"

#include <QJsonArray>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Angle and acceleration default to 0, so a test names only the values it is about. The
// acquisition number follows from the stamp at one point per 100 ms: stamp 5200 gives 5200 / 100 +
// 1 = 53.
PointAcquisition pointWith(unsigned int stamp, double speed, double angle = 0.0, double accel = 0.0)
{
    PointAcquisition point;
    point.setAcquisitionNumber(stamp / 100 + 1);
    point.setDataTimeStamp(stamp);
    point.setDataSpeed(speed);
    point.setDataAngle(angle);
    point.setDataAccelXPHComputed(accel);
    return point;
}

// Points 100 ms apart with the given speeds.
QList<PointAcquisition> pointsWithSpeeds(const QList<double> &speeds)
{
    QList<PointAcquisition> points;
    // The stamp is the index times 100, so a stamp in an expected list names its point: 400 is the
    // speed at index 4.
    for (qsizetype i = 0; i < speeds.size(); ++i)
        points.append(pointWith(unsigned(i) * 100, speeds.at(i)));
    return points;
}

// Reduces points to their stamps, which identify them within one lap and keep expected lists
// short. The order is kept, so a comparison checks the order too.
QList<unsigned int> stampsOf(const QList<PointAcquisition> &points)
{
    QList<unsigned int> stamps;
    for (const PointAcquisition &point : points)
        stamps.append(point.getDataTimeStamp());
    return stamps;
}

// A session that has front and rear suspension data, so that its laps show
// their suspension figures.
std::unique_ptr<Session> sessionWithSuspension()
{
    auto session = std::make_unique<Session>("2026-05-01 at 09h05.tq1");
    // One sample in each list is enough for the laps to show their suspension figures. The front
    // list comes first, then the rear one.
    session->setLinearSensorPointLists({{0, 1.0f, 0.0f}}, {{0, 1.0f, 0.0f}});
    return session;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it fills the table of rows for the slot of the same name.
class TestLap : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void sessionSuspensionFlagsAreCopied();
    void durationTexts_data();
    void durationTexts();
    void figuresFromThePoints();
    void figuresStartFromWhatTheLapHolds();
    void suspensionFigures();
    void suspensionTexts_data();
    void suspensionTexts();
    void accelerationTexts();
    void addLapPointKeepsTheLength();
    void localSpeedExtremes_data();
    void localSpeedExtremes();
    void sectorsOnTheLandmarks();
    void firstLapHasNoFirstSector();
    void sectorNotReachedIsDropped();
    void sectorQueriesOutOfRange();
    void lapWithoutMapKeepsItsSectors();
    void copyLeavesTheBestSectorMarks();
    void json();
    void jsonWithoutMap();
};

void TestLap::startValues()
{
    const Lap lap;
    QCOMPARE(lap.getNumLap(), 1u);
    QVERIFY(lap.isValid());
    QVERIFY(!lap.isComplete());
    QVERIFY(!lap.isBestLap());
    QCOMPARE(lap.getDuration(), 0u);
    QCOMPARE(lap.getVitesseMax(), 0);
    // The minimum starts high and the maximum at 0, so that the first point replaces both. The
    // suspension limits below start crossed in the same way.
    QCOMPARE(lap.getVitesseMin(), 1000);
    QCOMPARE(lap.getFrontSuspensionMin(), FLT_MAX);
    QCOMPARE(lap.getFrontSuspensionMax(), -FLT_MAX);
    QCOMPARE(lap.getRearSpeedSuspensionMin(), 250000.0f);
    QCOMPARE(lap.getRearSpeedSuspensionMax(), -250000.0f);
    QCOMPARE(lap.getParentSession(), nullptr);
    QCOMPARE(lap.getLapLength(), 0.0);
    QVERIFY(lap.getPartiels().isEmpty());
    QCOMPARE(lap.getDurationPartiel(0), Lap::noDuration);
    // Read as an int, the value for a missing duration is -1. The sector tests below use this
    // form, while 0 remains a real duration.
    QCOMPARE(int(lap.getDurationPartiel(0)), -1);
    QCOMPARE(lap.getDurationLapStr(), QString("00:00.00"));
    QCOMPARE(lap.getFrontSuspensionMinToString(1), QString(" - "));
}

void TestLap::sessionSuspensionFlagsAreCopied()
{
    Session session("s.tq1");
    // Only the rear list has a sample, so a mix-up of front and rear would show.
    session.setLinearSensorPointLists({}, {{0, 3.0f, 0.0f}});
    const Lap lap(&session);
    QCOMPARE(lap.getParentSession(), &session);
    // The front texts show nothing, the rear ones show their figures.
    QCOMPARE(lap.getFrontSuspensionAvgToString(1), QString(" - "));
    // The text gives the lap's own average, still 0 without points, and not the 3.0 of the
    // session's sample.
    QCOMPARE(lap.getRearSuspensionAvgToString(1), QString("0.0 mm"));
}

void TestLap::durationTexts_data()
{
    QTest::addColumn<unsigned int>("ms");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0u << "00:00.00";
    QTest::newRow("994 ms") << 994u << "00:00.99";
    // Rounding to hundredths comes before the split into seconds and minutes: 995 ms becomes 100
    // hundredths, hence a full second. Splitting first would leave 100 in a field of two digits.
    QTest::newRow("995 ms carries") << 995u << "00:01.00";
    QTest::newRow("1 min 23.456 s") << 83456u << "01:23.46";
    QTest::newRow("59.996 s carries a minute") << 59996u << "01:00.00";
    QTest::newRow("89.996 s") << 89996u << "01:30.00";
    QTest::newRow("89.994 s") << 89994u << "01:29.99";
    QTest::newRow("just below an hour") << 3599994u << "59:59.99";
    // The hours field appears according to the rounded value: 59 min 59.996 s is below an hour,
    // but its text already has three fields.
    QTest::newRow("carried to an hour") << 3599996u << "01:00:00.00";
    QTest::newRow("one hour") << 3600000u << "01:00:00.00";
    QTest::newRow("1 h 2 min 5.004 s") << 3725004u << "01:02:05.00";
    // Hours run on past a day instead of starting again at 0: 90061500 ms is 25 h plus 61.5 s.
    QTest::newRow("25 h 1 min 1.5 s") << 90061500u << "25:01:01.50";
    QTest::newRow("48 h") << 172800000u << "48:00:00.00";
    // The upper end of the unsigned range must not wrap. It ends in 47.295 s and is expected as
    // 47.29, whereas 995 ms above goes up.
    QTest::newRow("largest") << 4294967295u << "1193:02:47.29";
}

void TestLap::durationTexts()
{
    QFETCH(unsigned int, ms);
    QFETCH(QString, text);
    QCOMPARE(Lap::getStrValue(ms), text);
    Lap lap;
    lap.setDuration(ms);
    lap.setCumulDuration(ms);
    QCOMPARE(lap.getDurationLapStr(), text);
    QCOMPARE(lap.getCumulDurationLapStr(), text);
}

void TestLap::figuresFromThePoints()
{
    Lap lap;
    lap.setLapPoints({pointWith(5000, 99.5, 12.5, 0.3), pointWith(5100, 143.4, -41.5, -1.1),
                      pointWith(5200, 80.2, 30.4, 0.6), pointWith(7300, 120.0, -2.0, -0.2)});
    // Last stamp minus first, 7300 - 5000, whatever the spacing in between. The speeds and angles
    // below are rounded to whole numbers, the accelerations are not.
    QCOMPARE(lap.getDuration(), 2300u);
    QCOMPARE(lap.getVitesseMax(), 143);
    QCOMPARE(lap.getVitesseMin(), 80);
    QCOMPARE(lap.getAngleMaxDroit(), 30);
    // Left lean is read as a positive number of degrees.
    QCOMPARE(lap.getAngleMaxGauche(), 42);
    QCOMPARE(lap.getAccelMax(), 0.6);
    QCOMPARE(lap.getDecelMax(), 1.1);
}

void TestLap::figuresStartFromWhatTheLapHolds()
{
    Lap lap;
    // Never below 0 g of acceleration nor above 0 g of deceleration.
    lap.setLapPoints({pointWith(0, 50.0, 0.0, -0.2), pointWith(100, 60.0, 0.0, -0.1)});
    QCOMPARE(lap.getAccelMax(), 0.0);
    QCOMPARE(lap.getDecelMax(), 0.2);
    // A copy keeps its figures as the starting values of its own computation.
    Lap copy(&lap);
    // 55 lies between the 50 and 60 taken over from the first lap, so neither limit moves. The
    // duration does not carry over: with one point, first and last stamp are the same.
    copy.setLapPoints({pointWith(0, 55.0)});
    QCOMPARE(copy.getVitesseMax(), 60);
    QCOMPARE(copy.getVitesseMin(), 50);
    QCOMPARE(copy.getDuration(), 0u);
}

void TestLap::suspensionFigures()
{
    PointAcquisition first = pointWith(0, 50.0);
    PointAcquisition second = pointWith(100, 50.0);
    for (int m = 0; m < 10; ++m) {
        first.addFrontSensorPoint({unsigned(m) * 10, float(10 + m), float(100 * m)});
        // The first point holds positions 10 to 19 and speeds 0 to 900, the second 30 to 39 and a
        // constant -50. The means over all 20 samples are (14.5 + 34.5) / 2 = 24.5 and (450 - 50)
        // / 2 = 200.
        second.addFrontSensorPoint({unsigned(100 + m * 10), float(30 + m), -50.0f});
    }
    auto session = sessionWithSuspension();
    Lap lap(session.get());
    lap.setLapPoints({first, second});
    QCOMPARE(lap.getFrontSuspensionMin(), 10.0f);
    QCOMPARE(lap.getFrontSuspensionMax(), 39.0f);
    QCOMPARE(lap.getFrontSuspensionAverage(), 24.5f);
    QCOMPARE(lap.getFrontSpeedSuspensionMin(), -50.0f);
    QCOMPARE(lap.getFrontSpeedSuspensionMax(), 900.0f);
    QCOMPARE(lap.getFrontSpeedSuspensionAvg(), 200.0f);
    QCOMPARE(lap.getFrontSuspensionAvgToString(2), QString("24.50 mm"));
    QCOMPARE(lap.getFrontSpeedSuspensionMaxToString(0), QString("900 mm/s"));
    // No rear sample: the position mean divides by the points, the speed
    // mean has nothing to divide.
    QCOMPARE(lap.getRearSuspensionAverage(), 0.0f);
    QVERIFY(std::isnan(lap.getRearSpeedSuspensionAvg()));
    // The session does have rear data here, so these dashes come from the lap, which holds no rear
    // sample.
    QCOMPARE(lap.getRearSuspensionMinToString(1), QString(" - "));
    QCOMPARE(lap.getRearSpeedSuspensionMaxToString(1), QString(" - "));
}

void TestLap::suspensionTexts_data()
{
    QTest::addColumn<bool>("withData");
    QTest::addColumn<float>("speed"); // of every front sample
    QTest::addColumn<QStringList>("texts");

    // Minimum, mean and maximum position, then speed.
    QTest::newRow("no front data, whatever the figures")
        << false << 20.0f << QStringList{" - ", " - ", " - ", " - ", " - ", " - "};
    QTest::newRow("a speed of exactly 0 shows nothing")
        << true << 0.0f << QStringList{"5.0 mm", "5.0 mm", "5.0 mm", " - ", " - ", " - "};
    QTest::newRow("figures") << true << -20.0f
                             << QStringList{"5.0 mm",     "5.0 mm",     "5.0 mm",
                                            "-20.0 mm/s", "-20.0 mm/s", "-20.0 mm/s"};
}

void TestLap::suspensionTexts()
{
    QFETCH(bool, withData);
    QFETCH(float, speed);
    QFETCH(QStringList, texts);
    PointAcquisition point = pointWith(0, 50.0);
    for (int m = 0; m < 10; ++m)
        point.addFrontSensorPoint({unsigned(m) * 10, 5.0f, speed});
    // This session has no suspension lists, although the point carries front samples either way.
    // In the first row the dashes therefore depend on the session alone. Both sessions are
    // declared before the lap and so outlive it.
    Session plain("s.tq1");
    auto withSuspension = sessionWithSuspension();
    Lap lap(withData ? withSuspension.get() : &plain);
    lap.setLapPoints({point});
    const QStringList shown{
        lap.getFrontSuspensionMinToString(1),      lap.getFrontSuspensionAvgToString(1),
        lap.getFrontSuspensionMaxToString(1),      lap.getFrontSpeedSuspensionMinToString(1),
        lap.getFrontSpeedSuspensionAvgToString(1), lap.getFrontSpeedSuspensionMaxToString(1)};
    QCOMPARE(shown, texts);
}

void TestLap::accelerationTexts()
{
    Lap lap;
    lap.setLapPoints({pointWith(0, 50.0, 0.0, 0.456), pointWith(100, 50.0, 0.0, -1.234)});
    QCOMPARE(lap.getAccelMaxToString(2), QString("0.46 g"));
    QCOMPARE(lap.getDecelMaxToString(2), QString("1.23 g"));
    // The JSON keeps the sign of the deceleration and all its decimals, while the getter and the
    // text give it as a positive number.
    QCOMPARE(lap.toJSObject().value("decelMax").toDouble(), -1.234);
}

void TestLap::addLapPointKeepsTheLength()
{
    LineTrack line(1);
    QList<PointAcquisition> points = line.points({1000}, 0, 1);
    const PointAcquisition last = points.takeLast();
    Lap lap;
    lap.setLapPoints(points);
    const double length = lap.getLapLength();
    QVERIFY(length > 99.0 && length < 101.0);
    // Adding a point brings the duration up to date but leaves the length as it was. Code that
    // adds points one by one has to call computeLapLength() afterwards to get the full length.
    lap.addLapPoint(last);
    QCOMPARE(lap.getDuration(), 1000u);
    QCOMPARE(lap.getLapLength(), length);
    lap.computeLapLength();
    QVERIFY(lap.getLapLength() > length + 11.0);
}

void TestLap::localSpeedExtremes_data()
{
    QTest::addColumn<QList<double>>("speeds");
    QTest::addColumn<QList<unsigned int>>("peaks"); // stamps of the points kept
    QTest::addColumn<QList<unsigned int>>("valleys");

    // The first fall after the climb from 0 keeps the peak; then the
    // swing counts from the point after the last kept extreme.
    QTest::newRow("valley after a swing of 11")
        << QList<double>{40, 61, 55, 50, 44, 45} << QList<unsigned int>{100}
        << QList<unsigned int>{400};
    // A swing must be more than 10. After the peak of 61 it counts from 55: down to 44 is 11 and
    // keeps the valley, down to 45 is 10 and does not.
    QTest::newRow("valley after a swing of 10")
        << QList<double>{40, 61, 55, 50, 45, 46} << QList<unsigned int>{100}
        << QList<unsigned int>{};
    // The same limit applies upwards. After the valley of 44 the count starts at 45, so 56 is a
    // peak and the 55 of the next row is not.
    QTest::newRow("peak after a swing of 11")
        << QList<double>{40, 61, 55, 44, 45, 50, 56, 55} << QList<unsigned int>{100, 600}
        << QList<unsigned int>{300};
    QTest::newRow("peak after a swing of 10")
        << QList<double>{40, 61, 55, 44, 45, 50, 55, 54} << QList<unsigned int>{100}
        << QList<unsigned int>{300};
    // 44.5 reads 45, so the swing from 55 is 10.
    QTest::newRow("speeds rounded half away from zero")
        << QList<double>{40, 60.6, 55, 44.5, 45.6} << QList<unsigned int>{100}
        << QList<unsigned int>{};
    // The climb from 0 to 80 is never followed by a fall, and a peak is kept only once the speed
    // drops.
    QTest::newRow("steady") << QList<double>{80, 80, 80} << QList<unsigned int>{}
                            << QList<unsigned int>{};
}

void TestLap::localSpeedExtremes()
{
    QFETCH(QList<double>, speeds);
    QFETCH(QList<unsigned int>, peaks);
    QFETCH(QList<unsigned int>, valleys);
    Lap lap;
    lap.setLapPoints(pointsWithSpeeds(speeds));
    QCOMPARE(stampsOf(lap.getMaxSpeeds()), peaks);
    QCOMPARE(stampsOf(lap.getMinSpeeds()), valleys);
    // Computed again from scratch.
    lap.computeLapInfos();
    // The lists must be emptied before they are filled again, otherwise each peak would appear
    // twice.
    QCOMPARE(stampsOf(lap.getMaxSpeeds()), peaks);
}

void TestLap::sectorsOnTheLandmarks()
{
    LineTrack line(3);
    Session session("s.tq1");
    // The sectors are cut at the landmarks of the session's map, so the map has to be set before
    // the lap gets its points.
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 2, {31000, 19500, 30250}, 60000));
    QCOMPARE(lap->getPartiels().size(), 3);
    QCOMPARE(lap->getDurationPartiel(0), 31000u);
    QCOMPARE(lap->getDurationPartiel(1), 19500u);
    QCOMPARE(lap->getDurationPartiel(2), 30250u);
    QCOMPARE(lap->getDurationPartielStr(2), QString("00:30.25"));
    // The three sectors add up to the whole lap, 31000 + 19500 + 30250, which works because the
    // point on a boundary belongs to both its neighbours.
    QCOMPARE(lap->getDuration(), 80750u);
    // Neighbouring sectors share their boundary point.
    const auto sectors = lap->getPartiels();
    QCOMPARE(sectors.value(0).constLast(), sectors.value(1).constFirst());
    QCOMPARE(sectors.value(1).constLast(), sectors.value(2).constFirst());
    QCOMPARE(sectors.value(2).constLast(), lap->getLapPoints().constLast());
}

void TestLap::firstLapHasNoFirstSector()
{
    LineTrack line(3);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 1, {31000, 19500, 30250}));
    QCOMPARE(lap->getPartiels().size(), 3);
    // The missing first sector keeps an empty place in the list, so the later sectors stay at
    // their usual indexes.
    QVERIFY(lap->getPartiels().value(0).isEmpty());
    QCOMPARE(int(lap->getDurationPartiel(0)), -1);
    QVERIFY(lap->getDurationPartielStr(0).isEmpty());
    QCOMPARE(lap->getDurationPartiel(1), 19500u);
}

void TestLap::sectorNotReachedIsDropped()
{
    LineTrack line(3);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    // The lap stops before the second sector landmark.
    QList<PointAcquisition> points = line.points({31000, 19500, 30250}, 0, 1);
    // The points left end past the first landmark, so sector 0 is complete, but short of the
    // second. Unlike the first sector of lap 1, the unreached ones leave no empty place.
    points.resize(16);
    Lap lap(&session);
    // A new lap has number 1, and lap 1 gets no first sector. The number must be set before the
    // points, as setLapPoints() cuts the sectors.
    lap.setNumLap(4);
    lap.setLapPoints(points);
    QCOMPARE(lap.getPartiels().size(), 1);
    QCOMPARE(lap.getDurationPartiel(0), 31000u);
    QCOMPARE(int(lap.getDurationPartiel(1)), -1);
}

void TestLap::sectorQueriesOutOfRange()
{
    LineTrack line(2);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 3, {20000, 20000}));
    QCOMPARE(int(lap->getDurationPartiel(-1)), -1);
    // With two sectors, index 2 is the first one past the end.
    QCOMPARE(int(lap->getDurationPartiel(2)), -1);
    QVERIFY(lap->getDurationPartielStr(7).isEmpty());
    QVERIFY(!lap->isBestPartiel(0));
    lap->setBestPartiel(1, true);
    QVERIFY(lap->isBestPartiel(1));
    QVERIFY(!lap->isBestPartiel(5));
}

// The map choice can take a session's map away and keep its laps; a lap
// computed again then (or a copy of it) keeps its sectors and still gets
// its figures.
void TestLap::lapWithoutMapKeepsItsSectors()
{
    LineTrack line(3);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 2, {31000, 19500, 30250}));
    session.setMapInfos(nullptr);
    Lap copy(lap.get());
    QList<PointAcquisition> points = copy.getLapPoints();
    // The copy starts from the maximum it took over, so only a speed above that shows that the
    // figures were computed again.
    points.last().setDataSpeed(230.0);
    copy.setLapPoints(points);
    QCOMPARE(copy.getVitesseMax(), 230);
    QCOMPARE(copy.getDurationPartiel(1), 19500u);
    lap->computeLapInfos();
    QCOMPARE(lap->getDurationPartiel(2), 30250u);
    QVERIFY(lap->toJSObject().value("landmarks").toArray().isEmpty());
}

void TestLap::copyLeavesTheBestSectorMarks()
{
    LineTrack line(3);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 2, {31000, 19500, 30250}));
    lap->setBestPartiel(0, true);
    lap->setBestPartiel(2, true);
    lap->setBestLap(true);
    lap->setIsComplete(true);
    // A new lap is valid, incomplete and not the best. Each flag is set to the opposite, so one
    // that the copy missed would show.
    lap->setValidity(false);
    lap->setCumulDuration(123456);
    lap->addMaxValue({MAX_SPEED, lap->getLapPoints().first()});

    const Lap copy(lap.get());
    for (int j = 0; j < 3; ++j)
        QVERIFY(!copy.isBestPartiel(j));
    QVERIFY(copy.isBestLap());
    QVERIFY(copy.isComplete());
    QVERIFY(!copy.isValid());
    QCOMPARE(copy.getNumLap(), 2u);
    QCOMPARE(copy.getCumulDuration(), 123456u);
    QCOMPARE(copy.getParentSession(), &session);
    QCOMPARE(copy.getLapPoints(), lap->getLapPoints());
    QCOMPARE(copy.getPartiels(), lap->getPartiels());
    QCOMPARE(copy.getMaxValuesList().size(), 1);
    QCOMPARE(copy.getLapLength(), lap->getLapLength());
    // A copy by value keeps the marks.
    const Lap value = *lap;
    QVERIFY(value.isBestPartiel(2));
}

void TestLap::json()
{
    LineTrack line(3);
    Session session("s.tq1");
    session.setMapInfos(line.map());
    const LapPtr lap(line.lap(&session, 2, {31000, 19500, 30250}));
    QList<PointAcquisition> points = lap->getLapPoints();
    // Point 6 is no valley although it lies between two peaks: after the peak at 5 the swing
    // counts from point 6 itself, which makes it 0. From its 120 up to 140 is 20, so point 7 is a
    // peak.
    points[5].setDataSpeed(160.0);
    points[6].setDataSpeed(120.0);
    points[7].setDataSpeed(140.0);
    points[7].setDataAccelXPHComputed(0.5);
    points[8].setDataSpeed(130.0);
    points[10].setDataSpeed(110.0);
    lap->setLapPoints(points);
    lap->setIsComplete(true);

    const QJsonObject object = lap->toJSObject();
    // The seven keys are the ones read below. A key added to the JSON changes this count.
    QCOMPARE(object.size(), 7);
    const QJsonArray drawn = object.value("lapPoints").toArray();
    // The first point is repeated at the end, so the drawn line closes on itself.
    QCOMPARE(drawn.size(), points.size() + 1);
    QCOMPARE(drawn.first(), drawn.last());
    QCOMPARE(drawn.at(5).toObject(), points.at(5).toJSObject());
    QCOMPARE(object.value("maxSpeeds").toArray(),
             QJsonArray({points.at(5).toJSObject(), points.at(7).toJSObject()}));
    QCOMPARE(object.value("minSpeeds").toArray(), QJsonArray({points.at(9).toJSObject()}));
    QCOMPARE(object.value("accelMax").toDouble(), 0.5);
    QCOMPARE(object.value("decelMax").toDouble(), 0.0);
    QCOMPARE(object.value("isComplete").toBool(), true);
    // Time0 and Time1 sort before "start".
    const QJsonArray landmarks = object.value("landmarks").toArray();
    QCOMPARE(landmarks.size(), 3);
    // Upper case sorts before lower case, which puts the start landmark last. The numbers are
    // positions on the line, which runs along latitude 0, so the longitude alone tells the
    // landmarks apart.
    const QList<int> order{10, 20, 0};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(landmarks.at(i).toObject().value("lat").toDouble(), 0.0);
        QCOMPARE(landmarks.at(i).toObject().value("lng").toDouble(),
                 LineTrack::at(order.at(i)).longitude());
    }
}

void TestLap::jsonWithoutMap()
{
    const Lap empty;
    const QJsonObject object = empty.toJSObject();
    // Without points there is no first one to repeat, so the array stays empty.
    QVERIFY(object.value("lapPoints").toArray().isEmpty());
    QVERIFY(object.value("landmarks").toArray().isEmpty());
    // The default of true makes the check fail if the key is missing, instead of passing as false.
    QCOMPARE(object.value("isComplete").toBool(true), false);
}

// Runs the tests with a core application, without a GUI. The moc file has to be included below
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestLap)
#include "tst_lap.moc"
