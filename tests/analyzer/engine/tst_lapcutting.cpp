#include "geopoint.h"
#include "lap.h"
#include "simulatedride.h"
#include "utils.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Measured against the simulator's exact crossing times: each boundary
// stamp is truncated to whole milliseconds, so a time between two of them is
// off by less than 1 ms where the rider crosses at a steady speed (the start
// line lies where the top speed is held). Under acceleration the crossing,
// interpolated linearly between 10 Hz points, adds up to about 0.4 ms at
// each end (9 m/s² of braking at the second sector landmark).
constexpr double lapTolerance = 1.0;    // ms
constexpr double sectorTolerance = 2.0; // ms
constexpr unsigned int oneDay = 86400000;

TrackSimulator::Ride threeLaps()
{
    TrackSimulator::Ride ride;
    ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    return ride;
}

PointAcquisition pointAt(const QGeoCoordinate &position, unsigned int stamp)
{
    PointAcquisition point;
    point.setAcquisitionNumber(stamp / 100);
    point.setDataTimeStamp(stamp);
    point.setDataCoordX(position.longitude());
    point.setDataCoordY(position.latitude());
    point.setDataSpeed(60.0);
    return point;
}

MapPtr mapWith(const QGeoCoordinate &start, double width)
{
    Map map;
    map.setMapFileName("/Hand.map");
    if (start.isValid())
        map.addRepereMark("Start", start);
    map.addRepereMark("Time0", start.isValid() ? start.atDistanceAndAzimuth(500.0, 0.0)
                                               : QGeoCoordinate(47.0, 2.0));
    map.setNbRepereMarks(start.isValid() ? 2 : 1);
    map.setTrackWidth(width);
    map.addTrackPoint(QGeoCoordinate(47.0, 2.0));
    map.addTrackPoint(QGeoCoordinate(47.01, 2.0));
    map.computeMapLength();
    return std::make_shared<const Map>(std::move(map));
}

} // namespace

class TestLapCutting : public QObject
{
    Q_OBJECT

private slots:
    void lapsAndTheirBoundaries();
    void completeness_data();
    void completeness();
    void timesMatchTheTruth_data();
    void timesMatchTheTruth();
    void sectorNumbering_data();
    void sectorNumbering();
    void invalidLapsFromTheFile();
    void lastPointNeverCuts();
    void travelledDistanceRoundedOnce_data();
    void travelledDistanceRoundedOnce();
    void travelledDistanceAcrossTheGlobe_data();
    void travelledDistanceAcrossTheGlobe();
    void lapsLeftAsTheyWere_data();
    void lapsLeftAsTheyWere();
    void noLaps_data();
    void noLaps();
    void jitterAtTheLine();
    void dropoutOverTheLine_data();
    void dropoutOverTheLine();
    void passesOfTheLine_data();
    void passesOfTheLine();
    void leadingPointsWithoutFix();
    void moreThanEightSectors();
};

void TestLapCutting::lapsAndTheirBoundaries()
{
    const SimulatedRide ride({}, threeLaps());
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    const QList<double> crossings = ride.simulator().lineCrossings();
    for (qsizetype i = 0; i < laps.size(); ++i) {
        const LapPtr &lap = laps.at(i);
        QCOMPARE(lap->getNumLap(), unsigned(i + 1));
        QCOMPARE(lap->getParentSession(), ride.session());
        QVERIFY(lap->isValid());
        QCOMPARE(lap->isComplete(), i >= 1 && i <= 3);
        if (i + 1 == laps.size())
            break;
        // The interpolated crossing ends one lap and starts the next.
        const PointAcquisition boundary = lap->getLapPoints().constLast();
        QCOMPARE(laps.at(i + 1)->getLapPoints().constFirst(), boundary);
        QVERIFY(std::abs(boundary.getDataTimeStamp() - crossings.at(i)) < 1.0);
        QVERIFY(boundary.getDataTimeStamp() % 100 != 0);
        QVERIFY(Utils::coordinateOf(boundary).distanceTo(ride.map()->getStartLandmark()) < 0.05);
    }
    QCOMPARE(laps.constFirst()->getLapPoints().constFirst(),
             ride.session()->getAcquisitionList().constFirst());
    QCOMPARE(laps.constLast()->getLapPoints().constLast(),
             ride.session()->getAcquisitionList().constLast());
}

// A lap is complete when its length is within 10 % of the map's (the map's
// centre line is drawn over a share of a lap, or past a whole one).
void TestLapCutting::completeness_data()
{
    QTest::addColumn<double>("mapLengthFactor");
    QTest::addColumn<bool>("complete");

    QTest::newRow("same length") << 1.0 << true;
    QTest::newRow("map 8 % shorter") << 0.92 << true;
    QTest::newRow("map 10 % shorter") << 0.90 << false;
    QTest::newRow("map 10 % longer") << 1.10 << true;
    QTest::newRow("map 12 % longer") << 1.12 << false;
}

void TestLapCutting::completeness()
{
    QFETCH(double, mapLengthFactor);
    QFETCH(bool, complete);
    TrackSimulator::Track track;
    track.mapLengthFactor = mapLengthFactor;
    const SimulatedRide ride(track, threeLaps());
    QVERIFY(ride.isValid());
    QVERIFY(std::abs(ride.map()->getMapLength() - mapLengthFactor * ride.simulator().trackLength())
            < 1.0);
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    QVERIFY(!laps.constFirst()->isComplete());
    QVERIFY(!laps.constLast()->isComplete());
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(laps.at(i)->isComplete(), complete);
    QCOMPARE(ride.session()->getNumBestLap(), complete ? 2 : -1);
}

void TestLapCutting::timesMatchTheTruth_data()
{
    QTest::addColumn<bool>("throughFiles");
    QTest::addColumn<int>("pointsWithoutFix");
    QTest::addColumn<bool>("suspension");

    QTest::newRow("in memory") << false << 0 << false;
    QTest::newRow("through the files, single-precision coordinates") << true << 0 << true;
    QTest::newRow("leading points without a fix") << false << 25 << false;
    QTest::newRow("through the files without a fix at first") << true << 40 << false;
}

void TestLapCutting::timesMatchTheTruth()
{
    QFETCH(bool, throughFiles);
    QFETCH(int, pointsWithoutFix);
    QFETCH(bool, suspension);

    TrackSimulator::Ride rideSettings;
    rideSettings.laps = 8;
    rideSettings.pace = {1.0, 1.0, 0.97, 1.01, 1.03, 0.99, 1.02, 0.96, 1.015, 1.0};
    rideSettings.pointsWithoutFix = pointsWithoutFix;
    rideSettings.suspension = suspension;
    const SimulatedRide ride({}, rideSettings, SimulatedRide::Cut, throughFiles);
    QVERIFY(ride.isValid());

    // Leading points without a fix cut nothing: they open the out lap.
    const QList<LapPtr> laps = ride.laps();
    const QList<QList<double>> sectors = ride.simulator().sectorTimes();
    const QList<double> lapTimes = ride.simulator().lapTimes();
    QCOMPARE(laps.size(), sectors.size());

    for (qsizetype r = 0; r < sectors.size(); ++r) {
        const LapPtr &lap = laps.at(r);
        if (r >= 1 && r <= lapTimes.size()) {
            QVERIFY2(std::abs(lap->getDuration() - lapTimes.at(r - 1)) < lapTolerance,
                     qPrintable(QString("lap %1: %2 ms, truly %3 ms")
                                    .arg(r)
                                    .arg(lap->getDuration())
                                    .arg(lapTimes.at(r - 1))));
        }
        for (int k = 0; k < 3; ++k) {
            const double truth = sectors.at(r).at(k);
            const unsigned int measured = lap->getDurationPartiel(k);
            if (truth < 0.0) {
                QCOMPARE(measured, Lap::noDuration);
                continue;
            }
            QVERIFY2(std::abs(measured - truth) < sectorTolerance,
                     qPrintable(QString("lap %1 sector %2: %3 ms, truly %4 ms")
                                    .arg(r)
                                    .arg(k)
                                    .arg(measured)
                                    .arg(truth)));
        }
    }

    const auto fastest = std::min_element(lapTimes.cbegin(), lapTimes.cend());
    const int bestLap = 1 + int(fastest - lapTimes.cbegin());
    QCOMPARE(ride.session()->getNumBestLap(), bestLap);
    QVERIFY(laps.at(bestLap)->isBestLap());
    QCOMPARE(ride.session()->getBestLapStr(), laps.at(bestLap)->getDurationLapStr());

    const QList<uint> best = ride.session()->getBestPartielDuration();
    double ideal = 0.0;
    for (int k = 0; k < 3; ++k) {
        QVERIFY(std::abs(best.at(k) - bestOf(sectors, k)) < sectorTolerance);
        ideal += best.at(k);
    }
    QVERIFY(std::abs(ideal - ride.simulator().idealTime()) < 3 * sectorTolerance);
    QCOMPARE(ride.session()->getIdealTimeStr(), Lap::getStrValue(unsigned(ideal)));
}

void TestLapCutting::sectorNumbering_data()
{
    QTest::addColumn<int>("sectorCount");
    QTest::addColumn<int>("firstNumber");

    QTest::newRow("numbered from 0") << 3 << 0;
    // No landmark holds 0: the sectors are numbered from the smallest
    // number a landmark holds, as the logger's own maps name them.
    QTest::newRow("numbered from 1") << 3 << 1;
    QTest::newRow("numbered from 2") << 3 << 2;
    // The start landmark only: one sector, the whole lap.
    QTest::newRow("no sector landmark") << 1 << 1;
}

void TestLapCutting::sectorNumbering()
{
    QFETCH(int, sectorCount);
    QFETCH(int, firstNumber);
    TrackSimulator::Track track;
    track.sectorCount = sectorCount;
    track.firstSectorNumber = firstNumber;
    const SimulatedRide ride(track, threeLaps());
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    const QList<QList<double>> truth = ride.simulator().sectorTimes();
    for (int i = 1; i <= 3; ++i) {
        const LapPtr &lap = laps.at(i);
        QCOMPARE(lap->getPartiels().size(), sectorCount);
        for (int k = 0; k < sectorCount; ++k)
            QVERIFY(std::abs(lap->getDurationPartiel(k) - truth.at(i).at(k)) < sectorTolerance);
    }
    unsigned int ideal = 0;
    for (int k = 0; k < sectorCount; ++k)
        ideal += ride.session()->getBestPartielDuration().at(k);
    QVERIFY(std::abs(ideal - ride.simulator().idealTime()) < sectorCount * sectorTolerance);
}

void TestLapCutting::invalidLapsFromTheFile()
{
    SessionFileBuilder::Trailer trailer;
    trailer.invalidLaps = {2, 5};
    const SimulatedRide ride({}, threeLaps(), SimulatedRide::Cut, true, &trailer);
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    QCOMPARE(ride.session()->getInvalidLaps(), (QList<int>{2, 5}));
    QVERIFY(!laps.at(1)->isValid());
    QVERIFY(!laps.at(4)->isValid());
    // Lap 3 is the fastest; lap 2 would come next but is invalid.
    QCOMPARE(ride.session()->getNumBestLap(), 2);
    laps.at(2)->setValidity(false);
    ride.session()->computeBestLap();
    QCOMPARE(ride.session()->getNumBestLap(), 3);
    QCOMPARE(ride.session()->getInvalidLaps(), (QList<int>{2, 3, 5}));
}

// The ride ends on the line: its last point is the nearest to the start
// landmark but has no successor, so the last lap stays open.
void TestLapCutting::lastPointNeverCuts()
{
    TrackSimulator::Ride settings = threeLaps();
    settings.endArc = 0.0;
    const SimulatedRide ride({}, settings);
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 4);
    const LapPtr &last = laps.constLast();
    QVERIFY(!last->isComplete());
    QVERIFY(last->getDuration() < ride.simulator().lapTimes().constLast());
    QVERIFY(last->getDuration() + 100 > ride.simulator().lapTimes().constLast());
}

void TestLapCutting::travelledDistanceRoundedOnce_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<QList<int>>("withoutFix"); // indices of points without a fix
    QTest::addColumn<int>("distance");

    // Ten steps of 0.9 m are 9 m, not ten steps of 0 m.
    QTest::newRow("ten steps of 0.9 m") << 0.9 << QList<int>{} << 9;
    QTest::newRow("ten steps of 1.5 m") << 1.5 << QList<int>{} << 15;
    QTest::newRow("ten steps of 0.04 m") << 0.04 << QList<int>{} << 0;
    // Across points without a fix the way goes straight from the last point
    // with one to the next.
    QTest::newRow("a point without a fix") << 1.5 << QList<int>{4} << 15;
    QTest::newRow("a dropout of four points") << 1.5 << QList<int>{3, 4, 5, 6} << 15;
    // Before the first fix and after the last one, nothing was measured.
    QTest::newRow("at both ends") << 1.5 << QList<int>{0, 1, 9, 10} << 9;
    QTest::newRow("only points without a fix")
        << 1.5 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << 0;
}

void TestLapCutting::travelledDistanceRoundedOnce()
{
    QFETCH(double, step);
    QFETCH(QList<int>, withoutFix);
    QFETCH(int, distance);
    const QGeoCoordinate start(47.0, 2.0);
    const MapPtr map = mapWith(start, 12.0);
    Session session("s.tq1");
    const QGeoCoordinate far = start.atDistanceAndAzimuth(2000.0, 90.0);
    for (int i = 0; i <= 10; ++i) {
        PointAcquisition point = pointAt(far.atDistanceAndAzimuth(i * step, 0.0), 100u * i);
        if (withoutFix.contains(i)) {
            point.setDataCoordX(PointAcquisition::noFixCoordinate);
            point.setDataCoordY(PointAcquisition::noFixCoordinate);
        }
        session.addAcquisitionPoint(point);
    }
    session.setMapInfos(map);
    session.computeLaps();
    QVERIFY(session.getLapList().isEmpty());
    QCOMPARE(session.getTraveledDistance(), distance);
}

// A damaged file whose points jump from one side of the globe to the other:
// the sum of its steps passes what an int holds after 108 jumps, and the
// distance stops at the largest int instead of wrapping to a negative one.
void TestLapCutting::travelledDistanceAcrossTheGlobe_data()
{
    QTest::addColumn<int>("jumps");
    QTest::addColumn<bool>("fitsInAnInt");

    QTest::newRow("107 jumps") << 107 << true;
    QTest::newRow("108 jumps") << 108 << false;
    QTest::newRow("1000 jumps") << 1000 << false;
}

void TestLapCutting::travelledDistanceAcrossTheGlobe()
{
    QFETCH(int, jumps);
    QFETCH(bool, fitsInAnInt);
    const QGeoCoordinate here(10.0, 0.0);
    const QGeoCoordinate antipode(-10.0, 180.0);
    const double jump = GeoPoint(here).distanceTo(GeoPoint(antipode));
    Session session("s.tq1");
    for (int i = 0; i <= jumps; ++i)
        session.addAcquisitionPoint(pointAt(i % 2 ? antipode : here, 100u * i));
    session.setMapInfos(mapWith(QGeoCoordinate(47.0, 2.0), 12.0));
    session.computeLaps();
    QVERIFY(session.getLapList().isEmpty());
    const double travelled = std::round(jumps * jump);
    QCOMPARE(travelled <= std::numeric_limits<int>::max(), fitsInAnInt);
    // The steps are summed one by one: a few metres of rounding apart from
    // their product.
    const int expected = int(std::min(travelled, double(std::numeric_limits<int>::max())));
    QVERIFY2(std::abs(qint64(session.getTraveledDistance()) - expected) <= (fitsInAnInt ? 1 : 0),
             qPrintable(QString::number(session.getTraveledDistance())));
}

// No map, a map without landmarks or a session without points leaves the
// laps cut earlier as they were.
void TestLapCutting::lapsLeftAsTheyWere_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("no map") << "no map";
    QTest::newRow("map without landmarks") << "no landmarks";
    QTest::newRow("no points") << "no points";
}

void TestLapCutting::lapsLeftAsTheyWere()
{
    QFETCH(QString, change);
    SimulatedRide ride({}, threeLaps());
    QVERIFY(ride.isValid());
    Session &session = *ride.session();
    const QList<LapPtr> laps = session.getLapList();
    const int distance = session.getTraveledDistance();
    if (change == "no map")
        session.setMapInfos(nullptr);
    else if (change == "no landmarks")
        session.setMapInfos(std::make_shared<const Map>());
    else
        session.setAcquisitionList({});
    session.computeLaps();
    QCOMPARE(session.getLapList(), laps);
    QCOMPARE(session.getTraveledDistance(), distance);
}

void TestLapCutting::noLaps_data()
{
    QTest::addColumn<QString>("map");
    QTest::newRow("map without start landmark") << "no start";
    QTest::newRow("track width 0") << "no width";
    QTest::newRow("never near the start") << "far";
}

// Cut again against such a map, a session that had laps has none, and no
// best lap.
void TestLapCutting::noLaps()
{
    QFETCH(QString, map);
    SimulatedRide ride({}, threeLaps());
    QVERIFY(ride.isValid());
    QCOMPARE(ride.session()->getNumBestLap(), 2);
    const QGeoCoordinate start = ride.simulator().positionAt(0.0);
    const MapPtr hand = map == "no start" ? mapWith(QGeoCoordinate(), 12.0)
                        : map == "no width"
                            ? mapWith(start, 0.0)
                            : mapWith(start.atDistanceAndAzimuth(3000.0, 0.0), 12.0);
    Session *session = ride.session();
    const TrackSimulator &simulator = ride.simulator();
    session->setMapInfos(hand);
    session->computeLaps();
    QVERIFY(session->getLapList().isEmpty());
    QCOMPARE(session->getNumBestLap(), -1);
    QCOMPARE(session->getBestLapStr(), QString());
    // Each step is truncated to whole metres.
    const qsizetype steps = session->getAcquisitionList().size() - 1;
    const double ridden = 4.25 * simulator.trackLength();
    QVERIFY(session->getTraveledDistance() <= ridden);
    QVERIFY(session->getTraveledDistance() > ridden - steps);
}

// A rider idling at the line: two points 0.1 m apart, 3.0 and 3.1 m past it.
// The crossing's foot then lies 30 steps back; unheld, its stamp fell before
// the lap's first point and the lap lasted 49.7 days.
void TestLapCutting::jitterAtTheLine()
{
    const QGeoCoordinate start(47.0, 2.0);
    const MapPtr map = mapWith(start, 12.0);
    Session session("s.tq1");
    session.addAcquisitionPoint(pointAt(start.atDistanceAndAzimuth(30.0, 180.0), 9000));
    session.addAcquisitionPoint(pointAt(start.atDistanceAndAzimuth(10.0, 180.0), 10000));
    session.addAcquisitionPoint(pointAt(start.atDistanceAndAzimuth(3.0, 0.0), 10100));
    session.addAcquisitionPoint(pointAt(start.atDistanceAndAzimuth(3.1, 0.0), 10200));
    for (int i = 1; i <= 5; ++i)
        session.addAcquisitionPoint(
            pointAt(start.atDistanceAndAzimuth(3.1 + 20.0 * i, 0.0), 10200u + 100u * i));
    session.setMapInfos(map);
    session.computeLaps();

    const QList<LapPtr> laps = session.getLapList();
    QCOMPARE(laps.size(), 2);
    for (const LapPtr &lap : laps)
        QVERIFY(lap->getDuration() < oneDay);
    const PointAcquisition crossing = laps.at(0)->getLapPoints().constLast();
    QCOMPARE(laps.at(1)->getLapPoints().constFirst(), crossing);
    // Held at the point before it.
    QCOMPARE(crossing.getDataTimeStamp(), 10000u);
    QCOMPARE(laps.at(0)->getDuration(), 1000u);
    QCOMPARE(laps.at(1)->getDuration(), 700u);
    QVERIFY(std::abs(Utils::coordinateOf(crossing).distanceTo(start) - 2.9) < 0.01);
}

// A dropout over the start line (a bridge, a gantry, the pit wall's
// shadow) hides the line from the points on both sides of it: the lap is
// cut where the straight line across the gap passes the line, at the time
// that shares the gap as the line does. The rider holds the top speed
// there, so each lap lasts as it does without the dropout, within a tenth
// of a second.
void TestLapCutting::dropoutOverTheLine_data()
{
    QTest::addColumn<int>("points");  // without a fix, 100 ms apart
    QTest::addColumn<double>("lead"); // share of the gap before the line

    for (const int points : {5, 10, 19}) {
        QTest::addRow("%.1f s, centred", points / 10.0) << points << 0.5;
        QTest::addRow("%.1f s, mostly before the line", points / 10.0) << points << 0.9;
        QTest::addRow("%.1f s, mostly after the line", points / 10.0) << points << 0.1;
    }
}

void TestLapCutting::dropoutOverTheLine()
{
    QFETCH(int, points);
    QFETCH(double, lead);
    const TrackSimulator::Ride clean = threeLaps();
    const SimulatedRide without({}, clean);
    QVERIFY(without.isValid());

    // Over every crossing of the ride, the out lap's end included.
    TrackSimulator::Ride hidden = clean;
    const double gap = points * 0.1 * clean.topSpeed / 3.6; // metres
    const double arc = 1.0 - lead * gap / without.simulator().trackLength();
    for (int r = 0; r <= clean.laps; ++r)
        hidden.dropouts.append({r, arc, points});
    const SimulatedRide with({}, hidden);
    QVERIFY(with.isValid());

    const QList<LapPtr> expected = without.laps();
    const QList<LapPtr> laps = with.laps();
    QCOMPARE(laps.size(), expected.size());
    for (qsizetype i = 0; i < laps.size(); ++i) {
        const double difference = double(laps.at(i)->getDuration()) - expected.at(i)->getDuration();
        QVERIFY2(std::abs(difference) < 100.0,
                 qPrintable(QString("lap %1: %2 ms, without the dropout %3 ms")
                                .arg(i + 1)
                                .arg(laps.at(i)->getDuration())
                                .arg(expected.at(i)->getDuration())));
        QCOMPARE(laps.at(i)->isComplete(), expected.at(i)->isComplete());
    }
    QCOMPARE(with.session()->getNumBestLap(), without.session()->getNumBestLap());
}

// A pass of the line slow enough, or on a track wide enough, that the
// point ten points after it still lies within two track widths of the
// line: it moves away from the line, each point nearer than the next, and
// is no crossing. The laps are the simulator's own, none a second long.
void TestLapCutting::passesOfTheLine_data()
{
    QTest::addColumn<double>("speed");      // km/h at the line
    QTest::addColumn<double>("trackWidth"); // metres

    for (const double speed : {40.0, 60.0, 80.0, 100.0, 120.0}) {
        for (const double width : {8.0, 12.0, 18.0, 25.0})
            QTest::addRow("%.0f km/h, %.0f m wide", speed, width) << speed << width;
    }
    // As a car's ride on a map that gives a wide track.
    QTest::newRow("160 km/h, 40 m wide") << 160.0 << 40.0;
}

void TestLapCutting::passesOfTheLine()
{
    QFETCH(double, speed);
    QFETCH(double, trackWidth);

    // The other straight lies beyond two track widths of the line, and the
    // top speed is reached before the line and held past it.
    TrackSimulator::Track track;
    track.straightLength = 400.0;
    track.turnRadius = 60.0;
    track.trackWidth = trackWidth;
    TrackSimulator::Ride ride;
    ride.topSpeed = speed;
    ride.turnSpeed = std::min(speed, 80.0);
    ride.startArc = 0.5;
    ride.endArc = 0.5;
    const SimulatedRide ridden(track, ride);
    QVERIFY(ridden.isValid());

    const QList<double> crossings = ridden.simulator().lineCrossings();
    const QList<LapPtr> laps = ridden.laps();
    QCOMPARE(laps.size(), crossings.size() + 1);
    for (qsizetype i = 0; i < laps.size(); ++i) {
        QVERIFY2(laps.at(i)->getDuration() >= 10000,
                 qPrintable(QString("lap %1: %2 ms").arg(i + 1).arg(laps.at(i)->getDuration())));
        if (i == 0)
            continue;
        const double stamp = laps.at(i)->getLapPoints().constFirst().getDataTimeStamp();
        QVERIFY2(std::abs(stamp - crossings.at(i - 1)) < lapTolerance,
                 qPrintable(QString("crossing %1 at %2 ms, truly %3 ms")
                                .arg(i)
                                .arg(stamp)
                                .arg(crossings.at(i - 1))));
    }
}

// Points recorded before the GPS has a fix lie nowhere: they cut nothing
// and open the out lap, which runs on to the first crossing of the line
// and, as the session's first lap, has no first sector.
void TestLapCutting::leadingPointsWithoutFix()
{
    TrackSimulator::Ride settings = threeLaps();
    settings.pointsWithoutFix = 30;
    const SimulatedRide ride({}, settings);
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    const QList<PointAcquisition> points = ride.session()->getAcquisitionList();
    QCOMPARE(laps.at(0)->getLapPoints().mid(0, 31), points.mid(0, 31));
    QCOMPARE(laps.at(0)->getDurationPartiel(0), Lap::noDuration);
    const QList<QList<double>> truth = ride.simulator().sectorTimes();
    QVERIFY(std::abs(laps.at(0)->getDurationPartiel(1) - truth.at(0).at(1)) < sectorTolerance);
    const QList<double> crossings = ride.simulator().lineCrossings();
    for (int i = 1; i < laps.size(); ++i) {
        QVERIFY(laps.at(i)->getLapPoints().constFirst().hasFix());
        QVERIFY(std::abs(laps.at(i)->getLapPoints().constFirst().getDataTimeStamp()
                         - crossings.at(i - 1))
                < lapTolerance);
    }
    QVERIFY(std::abs(ride.session()->getBestPartielDuration().at(0) - bestOf(truth, 0))
            < sectorTolerance);
    QCOMPARE(ride.session()->getNumBestLap(), 2);
}

// The best-sector lists hold eight sectors; the ninth and tenth are cut but
// take no part in the best values, and without them there is no ideal time.
void TestLapCutting::moreThanEightSectors()
{
    TrackSimulator::Track track;
    track.sectorCount = 10;
    TrackSimulator::Ride settings = threeLaps();
    settings.endArc = 0.45; // not on a landmark
    const SimulatedRide ride(track, settings);
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);
    const QList<QList<double>> truth = ride.simulator().sectorTimes();
    QCOMPARE(laps.at(2)->getPartiels().size(), 10);
    QVERIFY(std::abs(laps.at(2)->getDurationPartiel(9) - truth.at(2).at(9)) < sectorTolerance);
    const QList<uint> best = ride.session()->getBestPartielDuration();
    QCOMPARE(best.size(), 8);
    for (int k = 0; k < 8; ++k)
        QVERIFY(std::abs(best.at(k) - bestOf(truth, k)) < sectorTolerance);
    QCOMPARE(ride.session()->getIdealTimeStr(), QString());
    QVERIFY(!laps.at(2)->isBestPartiel(8));
}

QTEST_GUILESS_MAIN(TestLapCutting)
#include "tst_lapcutting.moc"
