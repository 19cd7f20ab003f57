#include "geopoint.h"

#include <QRandomGenerator>
#include <QTest>

#include <cfloat>
#include <cstring>

namespace {

// Bit for bit: lap lengths and crossings are compared with exact values.
bool sameBits(double a, double b)
{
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
};

void TestGeoPoint::sameDistanceAsQtPositioning_data()
{
    QTest::addColumn<double>("latitudeA");
    QTest::addColumn<double>("longitudeA");
    QTest::addColumn<double>("latitudeB");
    QTest::addColumn<double>("longitudeB");

    QTest::newRow("10 Hz step") << 47.25 << 2.07 << 47.250012 << 2.070551;
    QTest::newRow("same spot") << 47.25 << 2.07 << 47.25 << 2.07;
    QTest::newRow("across Europe") << 37.0 << -8.0 << 55.5 << 24.5;
    QTest::newRow("antipodes") << 0.0 << 0.0 << 0.0 << 180.0;
    QTest::newRow("poles") << 90.0 << 0.0 << -90.0 << 0.0;
    QTest::newRow("across the date line") << -33.9 << 179.99 << -33.9 << -179.99;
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
    QVERIFY(sameBits(pb.distanceTo(pa), b.distanceTo(a)));
    QVERIFY(sameBits(GeoPoint(a).distanceTo(GeoPoint(b)), a.distanceTo(b)));
    QCOMPARE(pa.coordinate(), a);
}

// Neighbouring points on a track, and points anywhere on earth.
void TestGeoPoint::sameDistanceOnRandomPairs()
{
    QRandomGenerator random(20260501);
    for (int i = 0; i < 200000; ++i) {
        const bool near = i % 2 == 0;
        const double latitude = random.bounded(180.0) - 90.0;
        const double longitude = random.bounded(360.0) - 180.0;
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
    QTest::newRow("corner of the ranges") << -90.0 << 180.0;
    QTest::newRow("no fix") << double(FLT_MAX) << double(FLT_MAX);
    QTest::newRow("not a number") << 47.0 << qQNaN();
    QTest::newRow("beyond a pole") << -90.5 << 0.0;
}

void TestGeoPoint::validity()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QCOMPARE(GeoPoint(latitude, longitude).isValid(),
             QGeoCoordinate(latitude, longitude).isValid());
    QVERIFY(!GeoPoint().isValid());
    QCOMPARE(GeoPoint().distanceTo(GeoPoint(latitude, longitude)), 0.0);
}

QTEST_GUILESS_MAIN(TestGeoPoint)
#include "tst_geopoint.moc"
