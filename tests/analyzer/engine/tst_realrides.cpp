#include "lap.h"
#include "lapcut.h"
#include "simulatedride.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// How far the analysis may lie from the simulator's exact times. On a clean
// ride each crossing's stamp is truncated to whole milliseconds and the
// linear interpolation between 10 Hz points adds a fraction of one under
// braking. GPS noise of 2 m moves each crossing by the error along the
// track: 33 ms at the line's 220 km/h, up to 90 ms at the sector landmarks'
// 80 to 130 km/h; the bounds are three times the spread of a difference of
// two such crossings.
struct Tolerance
{
    double crossing; // ms
    double lap;
    double sector;
};

Tolerance toleranceOf(const TrackSimulator::Ride &ride)
{
    if (ride.gpsNoise > 0.0)
        return {120.0, 200.0, 400.0};
    return {1.0, 1.0, 3.0};
}

// The lap of the truth's ride (0 for the out lap) that an analysed lap
// begins, found by its first stamp: the ride's start or a crossing of the
// line. None for a lap begun anywhere else.
std::optional<int> riddenLapOf(const Lap &lap, const QList<double> &crossings, double tolerance,
                               bool first)
{
    if (first)
        return 0;
    const double stamp = lap.getLapPoints().constFirst().getDataTimeStamp();
    for (qsizetype m = 0; m < crossings.size(); ++m) {
        if (std::abs(stamp - crossings.at(m)) < tolerance)
            return int(m + 1);
    }
    return std::nullopt;
}

// Six laps between the out lap and the in lap. The third is the slowest
// (the dropout goes there), the second the fastest by most of a second.
TrackSimulator::Ride sixLaps()
{
    TrackSimulator::Ride ride;
    ride.laps = 6;
    ride.pace = {1.0, 1.0, 1.03, 0.95, 1.0, 0.99, 1.01, 1.0};
    ride.seed = 20260501;
    return ride;
}

} // namespace

class TestRealRides : public QObject
{
    Q_OBJECT

private slots:
    void lapsAndBestValuesMatchTheTruth_data();
    void lapsAndBestValuesMatchTheTruth();
    void openStretchIsNoSectorTime_data();
    void openStretchIsNoSectorTime();
    void lapCutMeasuresTheLapsItMakes_data();
    void lapCutMeasuresTheLapsItMakes();

private:
    static void addRides();
    static TrackSimulator::Ride fetchedRide();
};

void TestRealRides::addRides()
{
    QTest::addColumn<bool>("fromPits");
    QTest::addColumn<double>("endSeconds");
    QTest::addColumn<double>("gpsNoise");
    QTest::addColumn<bool>("dropout");
    QTest::addColumn<int>("stampJitter");
    QTest::addColumn<bool>("throughFiles");

    QTest::newRow("clean") << false << 0.0 << 0.0 << false << 0 << false;
    QTest::newRow("out lap from the pits") << true << 0.0 << 0.0 << false << 0 << false;
    QTest::newRow("in lap stopping 15 s after the line")
        << false << 15.0 << 0.0 << false << 0 << false;
    QTest::newRow("GPS noise of 2 m") << false << 0.0 << 2.0 << false << 0 << false;
    QTest::newRow("dropout of 3 points") << false << 0.0 << 0.0 << true << 0 << false;
    QTest::newRow("stamps with jitter") << false << 0.0 << 0.0 << false << 8 << false;
    QTest::newRow("all at once, through the file") << true << 12.0 << 2.0 << true << 8 << true;
}

// The six laps with what the row asks for.
TrackSimulator::Ride TestRealRides::fetchedRide()
{
    QFETCH(bool, fromPits);
    QFETCH(double, endSeconds);
    QFETCH(double, gpsNoise);
    QFETCH(bool, dropout);
    QFETCH(int, stampJitter);

    TrackSimulator::Ride ride = sixLaps();
    ride.fromPits = fromPits;
    if (fromPits)
        ride.startArc = 0.01;
    ride.endSeconds = endSeconds;
    ride.gpsNoise = gpsNoise;
    if (dropout)
        ride.dropouts = {{3, 0.45, 3}};
    ride.stampJitter = stampJitter;
    return ride;
}

void TestRealRides::lapsAndBestValuesMatchTheTruth_data()
{
    addRides();
}

// Every lap runs from one crossing of the line to the next and has the true
// time: a dropout cuts no lap; every sector time is a true one; best lap,
// best sectors and ideal time are the truth's.
void TestRealRides::lapsAndBestValuesMatchTheTruth()
{
    QFETCH(bool, throughFiles);
    const TrackSimulator::Ride settings = fetchedRide();
    const SimulatedRide ride({}, settings, SimulatedRide::Cut, throughFiles);
    QVERIFY(ride.isValid());
    const Tolerance tolerance = toleranceOf(settings);

    const QList<double> crossings = ride.simulator().lineCrossings();
    const QList<double> lapTimes = ride.simulator().lapTimes();
    const QList<QList<double>> sectors = ride.simulator().sectorTimes();
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), settings.laps + 2);

    int complete = 0;
    for (qsizetype i = 0; i < laps.size(); ++i) {
        const Lap &lap = *laps.at(i);
        const std::optional<int> ridden = riddenLapOf(lap, crossings, tolerance.crossing, i == 0);
        const std::optional<int> next = i + 1 < laps.size() ? riddenLapOf(
                                            *laps.at(i + 1), crossings, tolerance.crossing, false)
                                                            : std::nullopt;
        const bool wholeLap = ridden && next && *next == *ridden + 1 && *ridden >= 1;
        QCOMPARE(lap.isComplete(), wholeLap);
        if (wholeLap) {
            ++complete;
            const double truth = lapTimes.at(*ridden - 1);
            QVERIFY2(std::abs(lap.getDuration() - truth) < tolerance.lap,
                     qPrintable(QString("lap %1: %2 ms, truly %3 ms")
                                    .arg(i + 1)
                                    .arg(lap.getDuration())
                                    .arg(truth)));
        }
        for (int k = 0; k < lap.getPartiels().size(); ++k) {
            const unsigned int measured = lap.getDurationPartiel(k);
            if (measured == Lap::noDuration)
                continue;
            QVERIFY2(ridden, qPrintable(QString("lap %1 begun off the line").arg(i + 1)));
            const double truth = sectors.at(*ridden).at(k);
            QVERIFY2(truth >= 0.0 && std::abs(measured - truth) < tolerance.sector,
                     qPrintable(QString("lap %1 sector %2: %3 ms, truly %4 ms")
                                    .arg(i + 1)
                                    .arg(k)
                                    .arg(measured)
                                    .arg(truth)));
        }
    }
    QCOMPARE(complete, settings.laps);

    // The fastest lap is the second one ridden, which no dropout touched.
    const int bestLap = ride.session()->getNumBestLap();
    QVERIFY(bestLap >= 0);
    QVERIFY(std::abs(laps.at(bestLap)->getDuration() - lapTimes.at(1)) < tolerance.lap);
    QCOMPARE(ride.session()->getBestLapStr(), laps.at(bestLap)->getDurationLapStr());

    const QList<uint> best = ride.session()->getBestPartielDuration();
    unsigned int ideal = 0;
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(std::abs(best.at(k) - bestOf(sectors, k)) < tolerance.sector,
                 qPrintable(QString("best sector %1: %2 ms, truly %3 ms")
                                .arg(k)
                                .arg(best.at(k))
                                .arg(bestOf(sectors, k))));
        ideal += best.at(k);
    }
    QVERIFY(std::abs(ideal - ride.simulator().idealTime()) < 3 * tolerance.sector);
    QCOMPARE(ride.session()->getIdealTimeStr(), Lap::getStrValue(ideal));
}

void TestRealRides::openStretchIsNoSectorTime_data()
{
    QTest::addColumn<int>("sectorCount");
    QTest::addColumn<int>("firstSectorNumber");
    QTest::addColumn<double>("endSeconds"); // after the last crossing of the line
    QTest::addColumn<double>("endArc");
    QTest::addColumn<int>("openSector"); // of the final lap, where the recording stopped

    // The kart recording: a map with its start landmark only, the recording
    // stopped 12 s after the line.
    QTest::newRow("start landmark only") << 1 << 0 << 12.0 << 0.0 << 0;
    // Stopped after the last sector landmark, in the sector the line ends.
    QTest::newRow("stopped in the last sector") << 3 << 0 << 0.0 << 0.8 << 2;
    // Landmarks numbered from 1, the recording stopped in the first sector.
    QTest::newRow("sector landmarks numbered from 1") << 3 << 1 << 12.0 << 0.0 << 0;
}

// The stretch from the last crossing to where the recording stopped is no
// sector time: it must not make the best sector, nor the ideal time.
void TestRealRides::openStretchIsNoSectorTime()
{
    QFETCH(int, sectorCount);
    QFETCH(int, firstSectorNumber);
    QFETCH(double, endSeconds);
    QFETCH(double, endArc);
    QFETCH(int, openSector);

    TrackSimulator::Track track;
    track.sectorCount = sectorCount;
    track.firstSectorNumber = firstSectorNumber;
    TrackSimulator::Ride settings;
    settings.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    settings.endSeconds = endSeconds;
    settings.endArc = endArc;
    const SimulatedRide ride(track, settings, SimulatedRide::Cut, true);
    QVERIFY(ride.isValid());
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(laps.size(), 5);

    // Only the sectors that end at a landmark or at the line count.
    const LapPtr &final = laps.constLast();
    QCOMPARE(final->getDurationPartiel(openSector), Lap::noDuration);
    QVERIFY(final->getDurationPartielStr(openSector).isEmpty());
    const QList<QList<double>> truth = ride.simulator().sectorTimes();
    for (int k = 0; k < openSector; ++k)
        QVERIFY(std::abs(final->getDurationPartiel(k) - truth.constLast().at(k)) < 3.0);

    const QList<double> lapTimes = ride.simulator().lapTimes();
    const double expected = sectorCount == 1 ? *std::min_element(lapTimes.cbegin(), lapTimes.cend())
                                             : ride.simulator().idealTime();
    unsigned int ideal = 0;
    for (uint time : ride.session()->getBestPartielDuration()) {
        if (time != 10000000)
            ideal += time;
    }
    QVERIFY2(std::abs(ideal - expected) < 9.0,
             qPrintable(QString("ideal %1 ms, truly %2 ms").arg(ideal).arg(expected)));
    QCOMPARE(ride.session()->getIdealTimeStr(), Lap::getStrValue(ideal));
}

void TestRealRides::lapCutMeasuresTheLapsItMakes_data()
{
    addRides();
}

// The map choice compares the laps a map would cut without making them:
// what it measures must be, to the last bit, what the laps made then show.
void TestRealRides::lapCutMeasuresTheLapsItMakes()
{
    QFETCH(bool, throughFiles);
    const TrackSimulator::Ride settings = fetchedRide();
    const SimulatedRide ride({}, settings, SimulatedRide::Cut, throughFiles);
    QVERIFY(ride.isValid());

    const std::optional<LapCut> cut = LapCut::find(ride.session()->getAcquisitionList(),
                                                   *ride.map());
    QVERIFY(cut);
    const QList<LapPtr> laps = ride.laps();
    QCOMPARE(cut->lengths.size(), laps.size());
    QCOMPARE(cut->crossings.size(), laps.size() - 1);
    for (qsizetype i = 0; i < laps.size(); ++i) {
        QCOMPARE(cut->lengths.at(i), laps.at(i)->getLapLength());
        QCOMPARE(cut->complete.at(i), laps.at(i)->isComplete());
        if (i + 1 < laps.size())
            QCOMPARE(cut->crossings.at(i).point, laps.at(i)->getLapPoints().constLast());
    }
    QCOMPARE(cut->traveledDistance, ride.session()->getTraveledDistance());
}

QTEST_GUILESS_MAIN(TestRealRides)
#include "tst_realrides.moc"
