/*
 * Checks the geometry that finds when and where a ride passes a landmark between two GPS points,
 * and the order in which Min and Max prefer equal arguments. The crossing tests build two points 8
 * m apart with pointAt, place a landmark by fraction of that distance, and compare the stamp and
 * position that Utils::triangulate returns. Further tests cover the values carried over from the
 * first point and two points at one place. No state passes from one test to the next.
 */
#include "utils.h"

#include <QTest>

#include <cmath>

namespace {

const QGeoCoordinate origin(46.5, 6.6);
constexpr double segment = 8.0; // metres from a to b
constexpr double azimuth = 60.0;

// X holds the longitude and Y the latitude, the reverse of QGeoCoordinate's constructor order. The
// stamp is in milliseconds and the seconds are derived from it, so both clocks of a point agree:
// 61999 gives 61.999.
PointAcquisition pointAt(const QGeoCoordinate &position, unsigned int stamp)
{
    PointAcquisition point;
    point.setDataCoordX(position.longitude());
    point.setDataCoordY(position.latitude());
    point.setDataTimeStamp(stamp);
    point.setDataTimeSec(stamp / 1000.0);
    return point;
}

} // namespace

class TestUtils : public QObject
{
    Q_OBJECT

private slots:
    void triangulate_data();
    void triangulate();
    void crossingKeepsTheFirstPointsValues();
    void pointsAtOnePlaceGiveTheFirst();
    void minAndMax_data();
    void minAndMax();
};

// a lies at the origin, b 8 m further; the landmark's foot on the line lies
// at the given fraction of the way, and the landmark itself beside the line.
void TestUtils::triangulate_data()
{
    // Qt Test checks the type of each value streamed into a row against its column, hence the u
    // suffix on the stamps and the plain int for earliest.
    QTest::addColumn<unsigned int>("stampA");
    QTest::addColumn<unsigned int>("stampB");
    QTest::addColumn<int>("earliest"); // -1: the five-argument form
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("beside"); // metres to the right of the line
    QTest::addColumn<unsigned int>("stamp");
    QTest::addColumn<double>("kept"); // the fraction the crossing ends at

    // The stamp is a + fraction * (b - a), cut to whole milliseconds: 1000 + 0.505 * 100 = 1050.5
    // gives 1050. Being half a millisecond away from a whole one, it is not tipped over by a tiny
    // rounding in the projection.
    QTest::newRow("on the segment") << 1000u << 1100u << 900 << 0.505 << 0.0 << 1050u << 0.505;
    QTest::newRow("beside the line") << 1000u << 1100u << 900 << 0.305 << 5.0 << 1030u << 0.305;
    // 25.8 ms tells truncation from rounding: 1025 is expected, where rounding would give 1026.
    QTest::newRow("stamp truncated") << 1000u << 1100u << 900 << 0.258 << 0.0 << 1025u << 0.258;
    QTest::newRow("before a, after its predecessor")
        << 1000u << 1100u << 900 << -0.395 << 0.0 << 960u << -0.395;
    // Unheld, the stamp would be 1000 - 160 = 840, before the predecessor's 900. It stops at 900,
    // and the position stops with it at (900 - 1000) / 100 = -1.0.
    QTest::newRow("held at the predecessor")
        << 1000u << 1100u << 900 << -1.6 << 0.0 << 900u << -1.0;
    QTest::newRow("held at b") << 1000u << 1100u << 900 << 1.7 << 0.0 << 1100u << 1.0;
    QTest::newRow("five arguments hold at a")
        << 1000u << 1100u << -1 << -0.395 << 0.0 << 1000u << 0.0;
    // A float keeps whole milliseconds only up to about 4.6 hours.
    QTest::newRow("ten hours in") << 36000000u << 36000100u << 35999900 << 0.505 << 0.0 << 36000050u
                                  << 0.505;
    // The limit is a time, not one segment length: with 40 ms between a and b, a predecessor 100
    // ms back allows a fraction down to -100 / 40 = -2.5.
    QTest::newRow("held at a predecessor farther back")
        << 5000u << 5040u << 4900 << -3.0 << 0.0 << 4900u << -2.5;
}

void TestUtils::triangulate()
{
    QFETCH(unsigned int, stampA);
    QFETCH(unsigned int, stampB);
    QFETCH(int, earliest);
    QFETCH(double, fraction);
    QFETCH(double, beside);
    QFETCH(unsigned int, stamp);
    QFETCH(double, kept);

    const QGeoCoordinate ca = origin;
    const QGeoCoordinate cb = origin.atDistanceAndAzimuth(segment, azimuth);
    QGeoCoordinate landmark = origin.atDistanceAndAzimuth(fraction * segment, azimuth);
    // A quarter turn from the line's direction moves the landmark sideways, so its foot stays at
    // the same fraction and the expected crossing does not change.
    if (beside > 0.0)
        landmark = landmark.atDistanceAndAzimuth(beside, azimuth + 90.0);
    const PointAcquisition a = pointAt(ca, stampA);
    const PointAcquisition b = pointAt(cb, stampB);

    // The -1 must not reach the six-argument form: as unsigned it would be a huge stamp, later
    // than both points.
    const PointAcquisition crossing = earliest < 0 ? Utils::triangulate(a, b, ca, cb, landmark)
                                                   : Utils::triangulate(a, b, ca, cb, landmark,
                                                                        unsigned(earliest));

    QCOMPARE(crossing.getDataTimeStamp(), stamp);
    // The expected place is interpolated in degrees, and a negative fraction extends the line back
    // before a. The tolerance of 1e-9 degree is about 0.1 mm of latitude.
    const double latitude = ca.latitude() + (cb.latitude() - ca.latitude()) * kept;
    const double longitude = ca.longitude() + (cb.longitude() - ca.longitude()) * kept;
    QVERIFY2(std::abs(crossing.getDataCoordY() - latitude) < 1e-9,
             qPrintable(QString::number(crossing.getDataCoordY(), 'f', 12)));
    QVERIFY2(std::abs(crossing.getDataCoordX() - longitude) < 1e-9,
             qPrintable(QString::number(crossing.getDataCoordX(), 'f', 12)));
}

// Stamp, time and position are interpolated, while the rest is copied from a. The differing speeds
// show it: a blend at 0.505 would give about 146.6 instead of 143.2.
void TestUtils::crossingKeepsTheFirstPointsValues()
{
    const QGeoCoordinate cb = origin.atDistanceAndAzimuth(segment, azimuth);
    PointAcquisition a = pointAt(origin, 61999);
    a.setAcquisitionNumber(620);
    a.setDataSpeed(143.2);
    a.setDataAngle(-31.5);
    a.setDataAccelXPH(0.4);
    a.setDataAccelXPHComputed(0.35);
    a.addFrontSensorPoint({61990, 42.0f, 120.0f});
    PointAcquisition b = pointAt(cb, 62099);
    b.setAcquisitionNumber(621);
    b.setDataSpeed(150.0);

    const PointAcquisition crossing = Utils::triangulate(
        a, b, origin, cb, origin.atDistanceAndAzimuth(0.505 * segment, azimuth));
    QCOMPARE(crossing.getDataTimeStamp(), 62049u);
    // Its time in seconds follows its stamp: in whole seconds (61) the
    // crossing would lie before the point it ends a lap after.
    QCOMPARE(crossing.getDataTimeSec(), 62.049);
    QCOMPARE(crossing.getAcquisitionNumber(), 620u);
    QCOMPARE(crossing.getDataSpeed(), 143.2);
    QCOMPARE(crossing.getDataAngle(), -31.5);
    QCOMPARE(crossing.getDataAccelXPH(), 0.4);
    QCOMPARE(crossing.getDataAccelXPHComputed(), 0.35);
    QCOMPARE(crossing.getFrontSensorPoints(), a.getFrontSensorPoints());
    QCOMPARE(crossing.getFrontSensorMax(), 42.0f);
}

// A segment of zero length gives no direction to project on and no length to divide by. The answer
// is then a itself, neither b nor the earliest stamp of 600, even with the landmark 3 m away.
void TestUtils::pointsAtOnePlaceGiveTheFirst()
{
    const PointAcquisition a = pointAt(origin, 700);
    const PointAcquisition b = pointAt(origin, 800);
    const PointAcquisition crossing = Utils::triangulate(
        a, b, origin, origin, origin.atDistanceAndAzimuth(3.0, azimuth), 600);
    QCOMPARE(crossing.getDataTimeStamp(), 700u);
    QCOMPARE(crossing.getDataCoordX(), origin.longitude());
    QCOMPARE(crossing.getDataCoordY(), origin.latitude());
}

void TestUtils::minAndMax_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<bool>("minNegative"); // the sign tells which zero came back
    QTest::addColumn<bool>("maxNegative");

    QTest::newRow("ordered") << 1.5f << 2.5f << 1.5f << 2.5f << false << false;
    QTest::newRow("reversed") << 2.5f << -1.5f << -1.5f << 2.5f << true << false;
    // 0.0f and -0.0f compare equal, so the value columns cannot tell which argument came back;
    // std::signbit can. Min(0.0, -0.0) returns its second argument, the negative zero, and Max its
    // first.
    QTest::newRow("equal: Min the second, Max the first")
        << 0.0f << -0.0f << -0.0f << 0.0f << true << false;
    QTest::newRow("equal the other way") << -0.0f << 0.0f << 0.0f << -0.0f << false << true;
}

void TestUtils::minAndMax()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(bool, minNegative);
    QFETCH(bool, maxNegative);
    QCOMPARE(Utils::Min(a, b), min);
    QCOMPARE(Utils::Max(a, b), max);
    QCOMPARE(std::signbit(Utils::Min(a, b)), minNegative);
    QCOMPARE(std::signbit(Utils::Max(a, b)), maxNegative);
}

// The class is declared in this .cpp, so the moc output included below is what lets Qt Test find
// its slots.
QTEST_GUILESS_MAIN(TestUtils)
#include "tst_utils.moc"
