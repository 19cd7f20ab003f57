/*
 * Holds GeoPoint against QGeoCoordinate as the reference: distances must agree to the last bit and
 * validity must agree as well, on chosen places and on 200000 random pairs. The second half tests
 * isSurelyAtLeast, a one-sided answer: true must be right, while false only means that the
 * distance was not shown to be that large. Random pairs come from fixed seeds, so a failing pair
 * comes back on the next run.
 */
#include "geopoint.h"

#include <QRandomGenerator>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bit for bit: lap lengths and crossings are compared with exact values.
bool sameBits(double a, double b)
{
    // Stricter than ==, which takes 0.0 and -0.0 for equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestGeoPoint : public QObject
{
    Q_OBJECT

private slots:
    void sameDistanceAsQtPositioning_data();
    void sameDistanceAsQtPositioning();
    void sameDistanceOnRandomPairs();
    void validity_data();
    void validity();
    void surelyAtLeast_data();
    void surelyAtLeast();
    void surelyAtLeastNeverWrongOnRandomPairs();
};

// Expected distances are not in the table, because the test asks Qt for them.
void TestGeoPoint::sameDistanceAsQtPositioning_data()
{
    QTest::addColumn<double>("latitudeA");
    QTest::addColumn<double>("longitudeA");
    QTest::addColumn<double>("latitudeB");
    QTest::addColumn<double>("longitudeB");

    QTest::newRow("10 Hz step") << 47.25 << 2.07 << 47.250012 << 2.070551;
    // Distance zero, where rounding could otherwise leave a tiny remainder or a NaN.
    QTest::newRow("same spot") << 47.25 << 2.07 << 47.25 << 2.07;
    QTest::newRow("across Europe") << 37.0 << -8.0 << 55.5 << 24.5;
    QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0;
    QTest::newRow("poles") << 90.0 << 0.0 << -90.0 << 0.0;
    // The longitudes differ by 359.98 degrees as numbers but by only 0.02 degrees on the ground.
    QTest::newRow("across the date line") << -33.9 << 179.99 << -33.9 << -179.99;
    // This row and the three after it have an invalid first point. GeoPoint must then return what
    // Qt returns and not compute with the numbers.
    QTest::newRow("no fix") << double(FLT_MAX) << double(FLT_MAX) << 47.25 << 2.07;
    QTest::newRow("latitude out of range") << 90.000001 << 2.0 << 47.25 << 2.07;
    QTest::newRow("longitude out of range") << 47.25 << -180.5 << 47.25 << 2.07;
    QTest::newRow("not a number") << qQNaN() << 2.0 << 47.25 << 2.07;
}

void TestGeoPoint::sameDistanceAsQtPositioning()
{
    QFETCH(double, latitudeA);
    QFETCH(double, longitudeA);
    QFETCH(double, latitudeB);
    QFETCH(double, longitudeB);

    const QGeoCoordinate a(latitudeA, longitudeA);
    const QGeoCoordinate b(latitudeB, longitudeB);
    const GeoPoint pa(latitudeA, longitudeA);
    const GeoPoint pb(latitudeB, longitudeB);
    QVERIFY(sameBits(pa.distanceTo(pb), a.distanceTo(b)));
    // Also checked the other way round, since swapping the points may change the rounding.
    QVERIFY(sameBits(pb.distanceTo(pa), b.distanceTo(a)));
    // A point made from a QGeoCoordinate must measure like one made from the two numbers.
    QVERIFY(sameBits(GeoPoint(a).distanceTo(GeoPoint(b)), a.distanceTo(b)));
    QCOMPARE(pa.coordinate(), a);
}

// Neighbouring points on a track, and points anywhere on earth.
void TestGeoPoint::sameDistanceOnRandomPairs()
{
    // Changing the seed, or the order of the draws below, changes the pairs that are tested.
    QRandomGenerator random(20260501);
    for (int i = 0; i < 200000; ++i) {
        // Even rounds take a neighbour, odd rounds a point anywhere.
        const bool near = i % 2 == 0;
        const double latitude = random.bounded(180.0) - 90.0;
        const double longitude = random.bounded(360.0) - 180.0;
        // Adds between -0.001 and 0.001 degrees, about 111 m at most. The clamp keeps a point
        // close to a pole from leaving the valid range.
        const double otherLatitude = near ? qBound(-90.0, latitude + random.bounded(0.002) - 0.001,
                                                   90.0)
                                          : random.bounded(180.0) - 90.0;
        const double otherLongitude = near ? qBound(
                                          -180.0, longitude + random.bounded(0.002) - 0.001, 180.0)
                                           : random.bounded(360.0) - 180.0;
        const double expected = QGeoCoordinate(latitude, longitude)
                                    .distanceTo(QGeoCoordinate(otherLatitude, otherLongitude));
        const double measured = GeoPoint(latitude, longitude)
                                    .distanceTo(GeoPoint(otherLatitude, otherLongitude));
        // Compared by hand so that the message is built only on failure. Its 17 digits are enough
        // to recreate the exact doubles.
        if (!sameBits(measured, expected))
            QFAIL(qPrintable(QString("%1, %2 to %3, %4: %5 m, Qt gives %6 m")
                                 .arg(latitude, 0, 'g', 17)
                                 .arg(longitude, 0, 'g', 17)
                                 .arg(otherLatitude, 0, 'g', 17)
                                 .arg(otherLongitude, 0, 'g', 17)
                                 .arg(measured, 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void TestGeoPoint::validity_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");

    QTest::newRow("track") << 47.25 << 2.07;
    // The limits themselves belong to the valid range.
    QTest::newRow("corner of the ranges") << -90.0 << 180.0;
    QTest::newRow("no fix") << double(FLT_MAX) << double(FLT_MAX);
    QTest::newRow("not a number") << 47.0 << qQNaN();
    QTest::newRow("beyond a pole") << -90.5 << 0.0;
}

void TestGeoPoint::validity()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    // Qt's own verdict is the expected value, so the table needs no column for it.
    QCOMPARE(GeoPoint(latitude, longitude).isValid(),
             QGeoCoordinate(latitude, longitude).isValid());
    QVERIFY(!GeoPoint().isValid());
    // An invalid point has distance 0 even to a valid one. A distance of 0 is therefore no proof
    // that two points coincide.
    QCOMPARE(GeoPoint().distanceTo(GeoPoint(latitude, longitude)), 0.0);
}

void TestGeoPoint::surelyAtLeast_data()
{
    QTest::addColumn<double>("latitudeA");
    QTest::addColumn<double>("longitudeA");
    QTest::addColumn<double>("latitudeB");
    QTest::addColumn<double>("longitudeB");
    QTest::addColumn<double>("metres");
    QTest::addColumn<bool>("surely");

    // 0.0009 degrees of latitude are 100.08 m.
    QTest::newRow("north, beyond") << 47.25 << 2.07 << 47.2509 << 2.07 << 100.0 << true;
    // The same pair as above, 100.08 m apart, against a radius just beyond it.
    QTest::newRow("north, within") << 47.25 << 2.07 << 47.2509 << 2.07 << 100.2 << false;
    // 0.001 degrees of longitude are 75.5 m at this latitude.
    QTest::newRow("east, beyond") << 47.25 << 2.07 << 47.25 << 2.071 << 75.0 << true;
    QTest::newRow("east, within") << 47.25 << 2.07 << 47.25 << 2.071 << 76.0 << false;
    // At least 0 m holds for a distance of 0, so the bound includes equality here.
    QTest::newRow("same spot, 0 m") << 47.25 << 2.07 << 47.25 << 2.07 << 0.0 << true;
    QTest::newRow("same spot, 1 m") << 47.25 << 2.07 << 47.25 << 2.07 << 1.0 << false;
    // Radii whose square underflows, or loses digits to it.
    QTest::newRow("same spot, 1e-170 m") << 47.25 << 2.07 << 47.25 << 2.07 << 1e-170 << false;
    // 1e-155 squared is 1e-310, too small to keep full precision. In the row above, 1e-170 squared
    // would be 1e-340, which becomes 0, and comparing squares alone would then accept 0 >= 0.
    QTest::newRow("same spot, 1e-155 m") << 47.25 << 2.07 << 47.25 << 2.07 << 1e-155 << false;
    QTest::newRow("same spot, smallest double")
        << 47.25 << 2.07 << 47.25 << 2.07 << std::numeric_limits<double>::denorm_min() << false;
    QTest::newRow("same spot, a micrometre") << 47.25 << 2.07 << 47.25 << 2.07 << 1e-6 << false;
    // A distance of 0 is more than -1. Squaring the radius would lose its sign and turn this into
    // the 1 m row.
    QTest::newRow("same spot, below 0 m") << 47.25 << 2.07 << 47.25 << 2.07 << -1.0 << true;
    // The next double of latitude lies 0.8 nm north.
    QTest::newRow("next latitude, 1e-170 m")
        << 47.25 << 2.07 << std::nextafter(47.25, 90.0) << 2.07 << 1e-170 << true;
    // 0.5 nm lies below the 0.8 nm step and 1 nm above it, so this row and the next enclose the
    // true distance.
    QTest::newRow("next latitude, 0.5 nm")
        << 47.25 << 2.07 << std::nextafter(47.25, 90.0) << 2.07 << 0.5e-9 << true;
    QTest::newRow("next latitude, 1 nm")
        << 47.25 << 2.07 << std::nextafter(47.25, 90.0) << 2.07 << 1e-9 << false;
    // 2e-11 degrees at 75.5 m per 0.001 degrees are about 1.51e-6 m.
    QTest::newRow("1.5 micrometres east, 1.4 micrometres")
        << 47.25 << 2.07 << 47.25 << 2.07 + 2e-11 << 1.4e-6 << true;
    // Half the way round the earth is about 20015.1 km, more than the radius asked for, and the
    // answer is still false: near the antipodes the bound does not commit itself.
    QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0 << 20015000.0 << false;
    // Longitudes -180 and 180 are one meridian, so a difference of 360 degrees has to count as
    // none.
    QTest::newRow("one spot, both sides of the date line")
        << 0.0 << -180.0 << 0.0 << 180.0 << 1.0 << false;
    QTest::newRow("across Europe") << 37.0 << -8.0 << 55.5 << 24.5 << 1000.0 << true;
    // An invalid point is never surely far away.
    QTest::newRow("no fix") << double(FLT_MAX) << double(FLT_MAX) << 47.25 << 2.07 << 1.0 << false;
}

void TestGeoPoint::surelyAtLeast()
{
    QFETCH(double, latitudeA);
    QFETCH(double, longitudeA);
    QFETCH(double, latitudeB);
    QFETCH(double, longitudeB);
    QFETCH(double, metres);
    QFETCH(bool, surely);

    const GeoPoint a(latitudeA, longitudeA);
    const GeoPoint b(latitudeB, longitudeB);
    QCOMPARE(a.isSurelyAtLeast(b, metres), surely);
    QCOMPARE(b.isSurelyAtLeast(a, metres), surely);
    // Only a true answer makes a claim that can be checked; false allows either outcome.
    if (surely)
        QVERIFY(a.distanceTo(b) >= metres);
}

// The bound never claims a distance it does not reach, even right at it,
// and near a track it misses by less than a millimetre in a hundred metres.
void TestGeoPoint::surelyAtLeastNeverWrongOnRandomPairs()
{
    QRandomGenerator random(20261217);
    for (int i = 0; i < 200000; ++i) {
        const bool near = i % 2 == 0;
        // Staying within 85 degrees keeps the neighbours below away from the poles, so their
        // latitude needs no clamp.
        const double latitude = random.bounded(170.0) - 85.0;
        const double longitude = random.bounded(360.0) - 180.0;
        const GeoPoint a(latitude, longitude);
        const GeoPoint b = near ? GeoPoint(
                               latitude + random.bounded(0.002) - 0.001,
                               qBound(-180.0, longitude + random.bounded(0.002) - 0.001, 180.0))
                                : GeoPoint(random.bounded(180.0) - 90.0,
                                           random.bounded(360.0) - 180.0);
        const double distance = a.distanceTo(b);
        // The smallest double above the distance, and so the tightest radius at which true would
        // be wrong.
        const double nextUp = std::nextafter(distance, qInf());
        if (a.isSurelyAtLeast(b, nextUp))
            QFAIL(qPrintable(QString("%1 m taken as at least %2 m")
                                 .arg(distance, 0, 'g', 17)
                                 .arg(nextUp, 0, 'g', 17)));
        // Stops the bound from passing by always saying false. The factor leaves 1e-5 of the
        // distance, 1 mm in 100 m. Far pairs are left out, as the bound may give up on them.
        if (near && !a.isSurelyAtLeast(b, distance * (1.0 - 1e-5)))
            QFAIL(qPrintable(QString("%1 m not taken as at least %2 m")
                                 .arg(distance, 0, 'g', 17)
                                 .arg(distance * (1.0 - 1e-5), 0, 'g', 17)));
    }
}

QTEST_GUILESS_MAIN(TestGeoPoint)
#include "tst_geopoint.moc"
