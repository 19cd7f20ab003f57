#include "lap.h"
#include "loggerclock.h"
#include "mapchooser.h"
#include "mapfilereader.h"
#include "session.h"
#include "sessionfilereader.h"
#include "simulatedride.h"
#include "tracksimulator.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

// Simulated rides opened as the Analyzer opens a session file (read, speed
// filter, map choice among a maps folder, laps, sectors, best values) and
// held against the simulator's truth. One maps folder holds four layouts of
// one track that share the start line, their sector landmarks named from
// Time0 or from Time1; another holds the maps of two tracks ridden both
// ways, which share their start line and length and number their sector
// landmarks the other way round. The rides bring GPS noise, dropouts
// (mid-lap, on a sector landmark, across the line, seconds long), damaged
// time stamps, an out lap from the pits and an in lap that stops.

Q_DECLARE_METATYPE(MapChooser::Variant)
Q_DECLARE_METATYPE(TrackSimulator::Track)
Q_DECLARE_METATYPE(TrackSimulator::Ride)
Q_DECLARE_METATYPE(QList<MapPtr>)

namespace {

// The layouts, in the maps folder's order: a shorter main straight makes a
// shorter lap, the start landmark staying where it is.
struct Layout
{
    const char *name;
    double straightLength; // metres
    double turnRadius;     // metres
    int sectorCount;
    int firstSectorNumber;
};

const QList<Layout> layouts{
    {"Club", 300.0, 60.0, 3, 1},
    {"East", 600.0, 130.0, 4, 0},
    {"Grand Prix", 1100.0, 130.0, 3, 0},
    {"National", 850.0, 130.0, 4, 1},
};

TrackSimulator::Track trackOf(const Layout &layout)
{
    TrackSimulator::Track track;
    track.straightLength = layout.straightLength;
    track.turnRadius = layout.turnRadius;
    track.sectorCount = layout.sectorCount;
    track.firstSectorNumber = layout.firstSectorNumber;
    return track;
}

// The tracks ridden both ways, each with a map for either direction.
const QList<Layout> bothWays{
    {"Grand Prix", 1100.0, 130.0, 3, 0},
    {"Club", 300.0, 60.0, 4, 1},
};

QString directionName(const Layout &layout, bool anticlockwise)
{
    return QString::fromLatin1(layout.name)
           + (anticlockwise ? QStringLiteral(" anticlockwise") : QStringLiteral(" clockwise"));
}

// How far the analysis may lie from the truth. On a clean ride a crossing
// is off by the truncation of its stamp, the linear interpolation between
// 10 Hz points and the session file's single-precision latitude, a step of
// 0.3 m here: up to 14 ms where a sector landmark lies in a turn ridden at
// 80 km/h, under a millisecond at the line, which the main straight crosses
// along the longitude (steps of a centimetre) at top speed. GPS noise of
// 0.5 m, drifting over seconds, moves a crossing by its error along the
// track: under 25 ms at the line's speed and under 45 ms at the slowest
// landmark, three times the spread of one.
struct Tolerance
{
    double lap;    // ms
    double sector; // ms
};

Tolerance toleranceOf(double gpsNoise)
{
    return gpsNoise > 0.0 ? Tolerance{50.0, 100.0} : Tolerance{2.0, 30.0};
}

// A landmark passed without a fix is crossed by the straight line across
// the dropout, at the time that shares the dropout as the line does: as
// true as the rider's speed was even through it, within a tenth of it here.
constexpr double dropoutShare = 0.1;

// How long the dropout lasted that the rider was in when lap r passed the
// arc position (ms); 0 when the points on either side have a fix.
double dropoutAt(const TrackSimulator &simulator, int r, double arc)
{
    const double time = simulator.passingTime(r, arc);
    const QList<TrackSimulator::Point> &points = simulator.points();
    qsizetype after = 0;
    while (after < points.size() && points.at(after).timeStamp <= time)
        ++after;
    qsizetype before = after - 1;
    if (time < 0.0 || before < 0 || after >= points.size()
        || (points.at(before).hasFix && points.at(after).hasFix))
        return 0.0;
    while (before > 0 && !points.at(before).hasFix)
        --before;
    while (after + 1 < points.size() && !points.at(after).hasFix)
        ++after;
    return double(points.at(after).timeStamp) - points.at(before).timeStamp;
}

// The speed filter follows the recorded speed a few tenths of a second late:
// it runs 2 to 3 km/h past the top speed, up to 6 km/h below the turns'
// speed after the harder braking, and a hundredth or three of a g past the
// hardest acceleration and braking.
constexpr double topSpeedLag = 3.5;      // km/h
constexpr double turnSpeedLag = 7.5;     // km/h
constexpr double accelerationLag = 0.05; // g
constexpr double leanMargin = 0.5;       // degrees
constexpr double distanceShare = 0.01;

} // namespace

class TestRidesAgainstTruth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionMatchesTheTruth_data();
    void sessionMatchesTheTruth();
    void lapsAcrossWraps_data();
    void lapsAcrossWraps();

private:
    MapPtr writeMap(const TrackSimulator::Track &track, const QString &name);

    QTemporaryDir m_folder;
    QList<MapPtr> m_maps; // in the maps folder's order
    // For each track ridden both ways, its clockwise and anticlockwise maps.
    QList<std::pair<MapPtr, MapPtr>> m_directionMaps;
};

MapPtr TestRidesAgainstTruth::writeMap(const TrackSimulator::Track &track, const QString &name)
{
    const QString path = m_folder.filePath(name + ".map");
    if (!TrackSimulator(track, TrackSimulator::Ride()).mapFile().writeTo(path))
        return nullptr;
    std::optional<Map> map = MapFileReader(MapForm::Analyzer).read(path, m_folder.path());
    return map ? std::make_shared<const Map>(std::move(*map)) : nullptr;
}

void TestRidesAgainstTruth::initTestCase()
{
    QVERIFY(m_folder.isValid());
    for (const Layout &layout : layouts) {
        const MapPtr map = writeMap(trackOf(layout), QString::fromLatin1(layout.name));
        QVERIFY(map);
        m_maps.append(map);
    }
    for (const Layout &layout : bothWays) {
        TrackSimulator::Track track = trackOf(layout);
        const MapPtr clockwise = writeMap(track, directionName(layout, false));
        track.anticlockwise = true;
        const MapPtr anticlockwise = writeMap(track, directionName(layout, true));
        QVERIFY(clockwise && anticlockwise);
        m_directionMaps.append({clockwise, anticlockwise});
    }
}

void TestRidesAgainstTruth::sessionMatchesTheTruth_data()
{
    QTest::addColumn<TrackSimulator::Track>("track"); // the one ridden
    QTest::addColumn<TrackSimulator::Ride>("ride");
    QTest::addColumn<MapChooser::Variant>("variant");
    QTest::addColumn<QList<MapPtr>>("maps"); // the maps folder, in its order
    QTest::addColumn<QString>("mapName");    // the map it must get

    TrackSimulator::Ride clean;
    clean.laps = 4;
    clean.startArc = 0.1; // off every layout's landmarks
    clean.pace = {1.0, 1.0, 0.97, 1.02, 0.99, 1.0};

    // What a track day brings, all at once.
    TrackSimulator::Ride day = clean;
    day.fromPits = true;
    day.startArc = 0.02;
    day.pointsWithoutFix = 20;
    day.endSeconds = 12.0;
    day.gpsNoise = 0.5;
    day.stampJitter = 5;
    day.suspension = true;
    day.seed = 20260701;

    // Six points (0.6 s) mid-lap, three on the first sector landmark, five
    // across the line at the end of a lap.
    const auto withDropouts = [&](TrackSimulator::Ride ride, int sectorCount) {
        ride.dropouts = {{1, 0.55, 6}, {2, 1.0 / sectorCount, 3}, {3, 0.995, 5}};
        return ride;
    };

    // Seconds without a fix, on the main straight and into the first turn,
    // away from every landmark: a step of nothing across them would lose
    // more than a hundredth of the ride's distance.
    TrackSimulator::Ride longDropouts = clean;
    longDropouts.dropouts = {{1, 0.04, 40}, {3, 0.04, 40}, {4, 0.05, 30}};

    // A damaged file: stamps beyond the counter's top (the first one among
    // them), a lone stamp back and a lone stamp ahead; the counter wraps a
    // minute into the ride (record 600 reads its top), and the record that
    // first reads 0 is damaged too.
    TrackSimulator::Ride damagedStamps = clean;
    damagedStamps.firstTimeStamp = LoggerClock::top - 60000;
    damagedStamps.damagedStamps = {
        {0, 1102522981}, {250, 4000000000u}, {601, 9999999}, {1000, 17}, {1300, 5000000}};

    // The counter wraps inside a whole lap, 100 s into the ride.
    TrackSimulator::Ride acrossTheWrap = clean;
    acrossTheWrap.firstTimeStamp = LoggerClock::top - 100000;

    // Lone stamps near either end of the counter, which read as wraps
    // would move every later stamp by 1 h 49 min: a zeroed record when the
    // counter stands near its top, and a stamp near the top when it stands
    // near its bottom, after the wrap.
    TrackSimulator::Ride loneStamps = acrossTheWrap;
    loneStamps.damagedStamps = {{100, 0}, {1100, 6000000}};

    // The first record zeroed just before the counter wraps, and records
    // that repeat the stamp of the record two before them, as a counter
    // standing still would read: the good records between keep their time.
    TrackSimulator::Ride standingStamps = clean;
    standingStamps.firstTimeStamp = LoggerClock::top - 100;
    const auto counterOf = [&](int record) {
        return quint32((quint64(standingStamps.firstTimeStamp) + 100u * quint64(record))
                       % LoggerClock::period);
    };
    standingStamps.damagedStamps = {{0, 0}, {3, 0}, {800, counterOf(798)}, {802, counterOf(800)}};

    for (const auto variant :
         {MapChooser::Variant::Analyzer, MapChooser::Variant::StatisticsWorker}) {
        const char *by = variant == MapChooser::Variant::Analyzer ? "analyzer"
                                                                  : "statistics worker";
        for (const Layout &layout : layouts) {
            const TrackSimulator::Track track = trackOf(layout);
            const QString name = QString::fromLatin1(layout.name);
            QTest::addRow("%s, clean, %s", by, layout.name)
                << track << clean << variant << m_maps << name;
            QTest::addRow("%s, track day, %s", by, layout.name)
                << track << withDropouts(day, layout.sectorCount) << variant << m_maps << name;
            QTest::addRow("%s, long dropouts, %s", by, layout.name)
                << track << longDropouts << variant << m_maps << name;
            QTest::addRow("%s, damaged stamps, %s", by, layout.name)
                << track << damagedStamps << variant << m_maps << name;
            QTest::addRow("%s, across the wrap, %s", by, layout.name)
                << track << acrossTheWrap << variant << m_maps << name;
            QTest::addRow("%s, lone stamps near the counter's ends, %s", by, layout.name)
                << track << loneStamps << variant << m_maps << name;
            QTest::addRow("%s, standing and zeroed stamps, %s", by, layout.name)
                << track << standingStamps << variant << m_maps << name;
        }
        // Each direction gets its own map, whichever comes first in the
        // folder.
        for (qsizetype t = 0; t < bothWays.size(); ++t) {
            const Layout &layout = bothWays.at(t);
            const auto &[clockwise, anticlockwise] = m_directionMaps.at(t);
            for (const bool ridden : {false, true}) {
                TrackSimulator::Track track = trackOf(layout);
                track.anticlockwise = ridden;
                const QString name = directionName(layout, ridden);
                // 2.7 s without a fix from 30 m before the first sector
                // landmark, in the first whole lap, and in the first and the
                // third.
                const double landmark = 1.0 / layout.sectorCount
                                        - 30.0 / TrackSimulator(track, clean).trackLength();
                TrackSimulator::Ride firstLapDropout = clean;
                firstLapDropout.dropouts = {{1, landmark, 27}};
                TrackSimulator::Ride twoLapsDropouts = clean;
                twoLapsDropouts.dropouts = {{1, landmark, 27}, {3, landmark, 27}};
                for (const bool clockwiseFirst : {true, false}) {
                    const QList<MapPtr> maps = clockwiseFirst
                                                   ? QList<MapPtr>{clockwise, anticlockwise}
                                                   : QList<MapPtr>{anticlockwise, clockwise};
                    const char *order = clockwiseFirst ? "clockwise map first"
                                                       : "anticlockwise map first";
                    QTest::addRow("%s, clean, %s, %s", by, qPrintable(name), order)
                        << track << clean << variant << maps << name;
                    QTest::addRow("%s, track day, %s, %s", by, qPrintable(name), order)
                        << track << withDropouts(day, layout.sectorCount) << variant << maps
                        << name;
                    QTest::addRow("%s, landmark hidden in the first whole lap, %s, %s", by,
                                  qPrintable(name), order)
                        << track << firstLapDropout << variant << maps << name;
                    QTest::addRow("%s, landmark hidden in two laps, %s, %s", by, qPrintable(name),
                                  order)
                        << track << twoLapsDropouts << variant << maps << name;
                }
            }
        }
    }
}

void TestRidesAgainstTruth::sessionMatchesTheTruth()
{
    QFETCH(TrackSimulator::Track, track);
    QFETCH(TrackSimulator::Ride, ride);
    QFETCH(MapChooser::Variant, variant);
    QFETCH(QList<MapPtr>, maps);
    QFETCH(QString, mapName);

    const TrackSimulator simulator(track, ride);
    const QString path = m_folder.filePath(QStringLiteral("2026-07-01 at 10h15.tq1"));
    QVERIFY(simulator.sessionFile().writeTo(path));
    const std::unique_ptr<Session> session = SessionFileReader::read(path);
    QVERIFY(session);
    session->applyKalmanFilter();
    const MapChooser chooser(variant);
    chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), maps));

    // Every record whose stamp is not damaged keeps the time it was taken
    // at, counted on past the counter's wraps.
    const QList<PointAcquisition> points = session->getAcquisitionList();
    QCOMPARE(points.size(), simulator.points().size());
    QList<bool> damaged(points.size(), false);
    for (const auto &[record, counter] : ride.damagedStamps)
        damaged[record] = true;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (!damaged.at(i) && points.at(i).getDataTimeStamp() != simulator.points().at(i).timeStamp)
            QFAIL(qPrintable(QString("record %1 at %2 ms, truly %3 ms")
                                 .arg(i)
                                 .arg(points.at(i).getDataTimeStamp())
                                 .arg(simulator.points().at(i).timeStamp)));
    }

    // The layout ridden, in the direction ridden, whatever the folder's order.
    QVERIFY(session->getMapInfos());
    QCOMPARE(session->getMapInfos()->getMapName(), mapName);

    // Every lap ridden, none lost to a dropout: the out lap, the whole laps,
    // the in lap.
    const Tolerance tolerance = toleranceOf(ride.gpsNoise);
    const QList<LapPtr> laps = session->getLapList();
    QCOMPARE(laps.size(), ride.laps + 2);
    const QList<double> lapTimes = simulator.lapTimes();
    const QList<QList<double>> sectorTimes = simulator.sectorTimes();
    const int sectorCount = track.sectorCount;
    for (int r = 0; r < laps.size(); ++r) {
        const Lap &lap = *laps.at(r);
        const bool whole = r >= 1 && r <= ride.laps;
        QCOMPARE(lap.isComplete(), whole);
        if (whole) {
            QVERIFY2(std::abs(lap.getDuration() - lapTimes.at(r - 1)) < tolerance.lap,
                     qPrintable(QString("lap %1: %2 ms, truly %3 ms")
                                    .arg(r + 1)
                                    .arg(lap.getDuration())
                                    .arg(lapTimes.at(r - 1))));
        }
        // The sectors of a whole lap make the lap.
        unsigned int sectorSum = 0;
        for (int k = 0; whole && k < sectorCount; ++k)
            sectorSum += lap.getDurationPartiel(k);
        QVERIFY2(!whole || sectorSum == lap.getDuration(),
                 qPrintable(QString("lap %1: %2 ms, its sectors %3 ms")
                                .arg(r + 1)
                                .arg(lap.getDuration())
                                .arg(sectorSum)));
        for (int k = 0; k < sectorCount; ++k) {
            const double truth = sectorTimes.at(r).at(k);
            const unsigned int measured = lap.getDurationPartiel(k);
            // A sector ridden in full within a whole lap always has its time.
            if (measured == Lap::noDuration) {
                QVERIFY2(!whole || truth < 0.0,
                         qPrintable(QString("lap %1 lost sector %2").arg(r + 1).arg(k)));
                continue;
            }
            const double dropout = std::max(
                dropoutAt(simulator, r, k == 0 ? 0.0 : simulator.sectorEndArc(k - 1)),
                dropoutAt(simulator, r, simulator.sectorEndArc(k)));
            QVERIFY2(truth >= 0.0
                         && std::abs(measured - truth)
                                < std::max(tolerance.sector, dropoutShare * dropout),
                     qPrintable(QString("lap %1 sector %2: %3 ms, truly %4 ms")
                                    .arg(r + 1)
                                    .arg(k)
                                    .arg(measured)
                                    .arg(truth)));
        }
    }

    // The best lap, and an ideal time within the truth's margin.
    const auto fastest = std::min_element(lapTimes.cbegin(), lapTimes.cend());
    QCOMPARE(session->getNumBestLap(), 1 + int(fastest - lapTimes.cbegin()));
    const QList<uint> bestSectors = session->getBestPartielDuration();
    double ideal = 0.0;
    double trueIdeal = 0.0;
    for (int k = 0; k < sectorCount; ++k) {
        ideal += bestSectors.at(k);
        trueIdeal += bestOf(sectorTimes, k);
    }
    QVERIFY2(std::abs(ideal - trueIdeal) < sectorCount * tolerance.sector,
             qPrintable(QString("ideal %1 ms, truly %2 ms").arg(ideal).arg(trueIdeal)));

    // The distance, and no extreme beyond what the rider did.
    const double distance = session->getTraveledDistance();
    QVERIFY2(std::abs(distance - simulator.rideDistance())
                 < distanceShare * simulator.rideDistance(),
             qPrintable(QString("%1 m, truly %2 m").arg(distance).arg(simulator.rideDistance())));
    const TrackSimulator::Extremes truth = simulator.extremes();
    const maxAcquisition extremes = session->getAcquisitionMax();
    QVERIFY2(extremes.maxSpeedPoint.getDataSpeed() < truth.topSpeed + topSpeedLag,
             qPrintable(QString("top speed %1 km/h, truly %2 km/h")
                            .arg(extremes.maxSpeedPoint.getDataSpeed())
                            .arg(truth.topSpeed)));
    // A whole lap is ridden no slower than the turns' speed: a dropout must
    // not drag it down (the filter starts from standing, in the out lap).
    for (int r = 1; r <= ride.laps; ++r) {
        const double turnSpeed = ride.turnSpeed * ride.pace.value(r, 1.0);
        QVERIFY2(laps.at(r)->getVitesseMin() > turnSpeed - turnSpeedLag,
                 qPrintable(QString("lap %1 down to %2 km/h, truly %3 km/h")
                                .arg(r + 1)
                                .arg(laps.at(r)->getVitesseMin())
                                .arg(turnSpeed)));
    }
    QVERIFY2(extremes.maxAccelPoint.getDataAccelXPHComputed()
                 < truth.acceleration + accelerationLag,
             qPrintable(QString("acceleration %1 g, truly %2 g")
                            .arg(extremes.maxAccelPoint.getDataAccelXPHComputed())
                            .arg(truth.acceleration)));
    QVERIFY2(-extremes.maxDecelPoint.getDataAccelXPHComputed() < truth.braking + accelerationLag,
             qPrintable(QString("braking %1 g, truly %2 g")
                            .arg(-extremes.maxDecelPoint.getDataAccelXPHComputed())
                            .arg(truth.braking)));
    QVERIFY(extremes.maxAngleRightPoint.getDataAngle() < truth.lean + leanMargin);
}

void TestRidesAgainstTruth::lapsAcrossWraps_data()
{
    QTest::addColumn<quint32>("firstTimeStamp");
    QTest::addColumn<int>("laps");
    QTest::addColumn<int>("wraps"); // of the counter during the ride

    QTest::newRow("one wrap, mid-lap") << quint32(LoggerClock::top - 100000) << 8 << 1;
    // Past 6553.6 s the counter wraps a second time.
    QTest::newRow("two wraps") << quint32(LoggerClock::top - 20000) << 300 << 2;
}

// A ride of twin laps through the counter's wraps: every lap, those across
// a wrap too, lasts as long as its twins and as the truth, and the stamps
// step by 100 ms throughout.
void TestRidesAgainstTruth::lapsAcrossWraps()
{
    QFETCH(quint32, firstTimeStamp);
    QFETCH(int, laps);
    QFETCH(int, wraps);

    TrackSimulator::Ride ride;
    ride.laps = laps;
    ride.startArc = 0.1;
    ride.firstTimeStamp = firstTimeStamp;
    const SimulatedRide ridden(trackOf(layouts.at(0)), ride, SimulatedRide::Cut, true);
    QVERIFY(ridden.isValid());
    const TrackSimulator &simulator = ridden.simulator();
    QCOMPARE(int(simulator.points().constLast().timeStamp / LoggerClock::period), wraps);

    const PointRun points = ridden.session()->getPoints();
    QCOMPARE(points.size(), simulator.points().size());
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (points.at(i).timeStamp() - points.at(i - 1).timeStamp() != LoggerClock::recordInterval)
            QFAIL(qPrintable(QString("point %1 at %2 ms after %3 ms")
                                 .arg(i)
                                 .arg(points.at(i).timeStamp())
                                 .arg(points.at(i - 1).timeStamp())));
    }

    const QList<LapPtr> cut = ridden.laps();
    QCOMPARE(cut.size(), laps + 2);
    const QList<double> truth = simulator.lapTimes();
    const unsigned int twin = cut.at(1)->getDuration();
    for (int r = 1; r <= laps; ++r) {
        const unsigned int duration = cut.at(r)->getDuration();
        QVERIFY2(std::abs(duration - truth.at(r - 1)) < 2.0
                     && std::abs(double(duration) - double(twin)) < 2.0,
                 qPrintable(QString("lap %1: %2 ms, its twin %3 ms, truly %4 ms")
                                .arg(r + 1)
                                .arg(duration)
                                .arg(twin)
                                .arg(truth.at(r - 1))));
    }
}

QTEST_GUILESS_MAIN(TestRidesAgainstTruth)
#include "tst_ridesagainsttruth.moc"
