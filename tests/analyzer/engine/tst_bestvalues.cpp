/*
 * Checks what a Session works out from its laps: the best lap, the best sectors with the ideal
 * time they add up to, the extreme points handed to laps, and the list of invalid laps. Each test
 * fills a Session with laps, either bare ones or ones built from LineTrack points, runs the
 * compute methods and compares the session's answers and the marks left on the laps. The laps are
 * shared pointers, so a test can change a lap after handing it over and compute again. Sector
 * results also need a map in the session; best laps and extremes do not.
 */
#include "lap.h"
#include "linetrack.h"
#include "session.h"

#include <QRandomGenerator>
#include <QTest>

#include <array>
#include <limits>

namespace {

// Milliseconds. Stands in the list of best sector durations where a sector has no best, next to -1
// in the list of lap indices. A lap lasting this long is not best either, so a best must lie
// strictly below it.
constexpr unsigned int noBest = 10000000;

// Bare laps of the given durations, numbered from 1, handed to the session.
QList<LapPtr> lapsOfDurations(Session &session, const QList<unsigned int> &durations,
                              const QList<bool> &complete, const QList<bool> &valid)
{
    // The caller gets the same lap objects as the session, so later calls on them act on the
    // session's laps.
    QList<LapPtr> laps;
    // The durations set the number of laps; complete and valid need at least as many entries,
    // because at() does not accept an index past the end.
    for (qsizetype i = 0; i < durations.size(); ++i) {
        // The reference points into the list and holds only until the next emplaceBack, which may
        // move the elements; it is not used beyond its own turn of the loop.
        const LapPtr &lap = laps.emplaceBack(std::make_shared<Lap>(&session));
        lap->setNumLap(unsigned(i + 1));
        lap->setDuration(durations.at(i));
        lap->setIsComplete(complete.at(i));
        lap->setValidity(valid.at(i));
    }
    session.setLapList(laps);
    return laps;
}

// Laps on the line track with the given sector times, one after the other,
// numbered from 1 and handed to the session.
QList<LapPtr> lapsOfSectors(Session &session, const LineTrack &track,
                            const QList<QList<unsigned int>> &sectorTimes)
{
    QList<LapPtr> laps;
    unsigned int stamp = 0;
    for (qsizetype i = 0; i < sectorTimes.size(); ++i) {
        const LapPtr &lap = laps.emplaceBack(
            track.lap(&session, unsigned(i + 1), sectorTimes.at(i), stamp));
        // Each lap starts at the stamp where the one before ended: after sectors of 25000, 19000
        // and 30500 ms the next lap starts at 74500.
        stamp += lap->getDuration();
    }
    session.setLapList(laps);
    return laps;
}

// One flag per lap in lap order, so a single comparison shows both that the right lap is marked
// and that no other one is.
QList<bool> bestLapFlags(const QList<LapPtr> &laps)
{
    QList<bool> flags;
    for (const LapPtr &lap : laps)
        flags.append(lap->isBestLap());
    return flags;
}

// Keeps the order of the lap's own list, so comparisons with the result also pin the order in
// which extremes are listed.
QList<maxValueType> kindsOf(const LapPtr &lap)
{
    QList<maxValueType> kinds;
    for (const auto &value : lap->getMaxValuesList())
        kinds.append(value.first);
    return kinds;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// named without that ending. Every test makes its own Session, so none depends on another having
// run.
class TestBestValues : public QObject
{
    Q_OBJECT

private slots:
    void bestLap_data();
    void bestLap();
    void noBestLapKeepsTheStoredText();
    void bestSectorsAndIdealTime();
    void idealTimeText_data();
    void idealTimeText();
    void noSectorTimeKeepsTheStoredIdealText();
    void idealTimeNeedsEverySector_data();
    void idealTimeNeedsEverySector();
    void onlyTheFirstEightSectors();
    void mapTakenAway();
    void extremesGoToTheFirstValidLapHoldingThem();
    void extremesWithoutLaps();
    void extremesAsEachPointGivesThem();
    void invalidLaps();
};

void TestBestValues::bestLap_data()
{
    QTest::addColumn<QList<unsigned int>>("durations");
    QTest::addColumn<QList<bool>>("complete");
    QTest::addColumn<QList<bool>>("valid");
    // Index into the durations, counted from 0, or -1 when no lap qualifies.
    QTest::addColumn<int>("best");

    // The first and last laps are incomplete. In the rows using this they last 50000 and 20000 ms,
    // shorter than any complete lap, so they would win if completeness were ignored.
    const QList<bool> inner{false, true, true, true, false};
    const QList<bool> all(5, true);
    QTest::newRow("shortest complete and valid")
        << QList<unsigned int>{50000, 81000, 80500, 80900, 20000} << inner << all << 2;
    QTest::newRow("equal times: the earlier")
        << QList<unsigned int>{50000, 80500, 80500, 81000, 20000} << inner << all << 1;
    // With the 80500 at index 2 invalid, the next shortest complete lap is the 80900 at index 3.
    QTest::newRow("invalid shortest passed over")
        << QList<unsigned int>{50000, 81000, 80500, 80900, 20000} << inner
        << QList<bool>{true, true, false, true, true} << 3;
    QTest::newRow("only complete lap invalid")
        << QList<unsigned int>{50000, 80500, 20000} << QList<bool>{false, true, false}
        << QList<bool>{true, false, true} << -1;
    QTest::newRow("no complete lap") << QList<unsigned int>{50000, 20000}
                                     << QList<bool>{false, false} << QList<bool>{true, true} << -1;
    // The middle lap is complete and valid, so its duration alone keeps it from being best.
    QTest::newRow("ten million ms is never best")
        << QList<unsigned int>{50000, noBest, 20000} << QList<bool>{false, true, false}
        << QList<bool>(3, true) << -1;
}

void TestBestValues::bestLap()
{
    QFETCH(QList<unsigned int>, durations);
    QFETCH(QList<bool>, complete);
    QFETCH(QList<bool>, valid);
    QFETCH(int, best);

    Session session("s.tq1");
    // The stored text, which must come back unchanged in the rows without a best lap.
    session.setInfosBestLap("01:59.99");
    const QList<LapPtr> laps = lapsOfDurations(session, durations, complete, valid);
    laps.first()->setBestLap(true); // a mark left from an earlier run
    session.computeBestLap();

    QCOMPARE(session.getNumBestLap(), best);
    // With best at -1 all flags stay false, so the mark set above on the first lap must be gone as
    // well.
    QList<bool> flags(laps.size(), false);
    if (best >= 0)
        flags[best] = true;
    QCOMPARE(bestLapFlags(laps), flags);
    // Cumulated over every lap, invalid and incomplete ones included.
    unsigned int sum = 0;
    // For the first row the running sums are 50000, 131000, 211500, 292400 and 312400.
    for (qsizetype i = 0; i < laps.size(); ++i) {
        sum += durations.at(i);
        QCOMPARE(laps.at(i)->getCumulDuration(), sum);
    }
    QCOMPARE(session.getBestLapStr(),
             best >= 0 ? Lap::getStrValue(durations.at(best)) : QString("01:59.99"));
}

// Once a best lap was found, invalidating it leaves the session without one:
// no lap is marked and the best-lap text stays as it was last stored.
void TestBestValues::noBestLapKeepsTheStoredText()
{
    Session session("s.tq1");
    const QList<LapPtr> laps = lapsOfDurations(session, {50000, 80500, 20000}, {false, true, false},
                                               {true, true, true});
    session.computeBestLap();
    QCOMPARE(session.getBestLapStr(), QString("01:20.50"));
    laps.at(1)->setValidity(false);
    // The second run has to take back the mark that the first one set on the middle lap.
    session.computeBestLap();
    QCOMPARE(session.getNumBestLap(), -1);
    QCOMPARE(bestLapFlags(laps), (QList<bool>{false, false, false}));
    QCOMPARE(session.getBestLapStr(), QString("01:20.50"));
}

void TestBestValues::bestSectorsAndIdealTime()
{
    LineTrack track(3);
    Session session("s.tq1");
    // Sectors come from the map: without one, computeBestPartiels leaves all eight entries without
    // a best, as mapTakenAway checks.
    session.setMapInfos(track.map());
    // Lap 1 has no first sector; it and the final lap compete with the others.
    const QList<LapPtr> laps = lapsOfSectors(session, track,
                                             {{25000, 19000, 30500},
                                              {30500, 19500, 31000},
                                              {30100, 19200, 29900},
                                              {30100, 19600, 30000},
                                              {29000, 19100, 31000}});
    // Otherwise this lap's 29000 would be the best first sector.
    laps.at(4)->setValidity(false);
    session.computeBestPartiels();

    // First sector: 25000 is lap 1's and does not count, 29000 is invalid, and of the two laps
    // with 30100 the earlier, index 2, holds it. The other bests are 19000 at index 0 and 29900 at
    // index 2. The map has three sectors, so the last five entries stay empty. The sum is 79000
    // ms, or 01:19.00.
    QCOMPARE(session.getBestPartielDuration(),
             (QList<uint>{30100, 19000, 29900, noBest, noBest, noBest, noBest, noBest}));
    QCOMPARE(session.getBestPartielNumber(), (QList<int>{2, 0, 2, -1, -1, -1, -1, -1}));
    const QList<QList<bool>> marks{{false, true, false},
                                   {false, false, false},
                                   {true, false, true},
                                   {false, false, false},
                                   {false, false, false}};
    for (qsizetype i = 0; i < laps.size(); ++i) {
        for (int j = 0; j < 3; ++j)
            QCOMPARE(laps.at(i)->isBestPartiel(j), marks.at(i).at(j));
    }
    QCOMPARE(session.getIdealTimeStr(), QString("01:19.00"));

    // Invalidating the holder of two bests hands them on, ties to the earlier lap.
    laps.at(2)->setValidity(false);
    // Index 3 now holds the first sector with an equal 30100 and the third with 30000 in place of
    // 29900, so the ideal time grows by 100 ms to 79100. The old holder must lose its marks.
    session.computeBestPartiels();
    QCOMPARE(session.getBestPartielNumber().mid(0, 3), (QList<int>{3, 0, 3}));
    QVERIFY(!laps.at(2)->isBestPartiel(0));
    QCOMPARE(session.getIdealTimeStr(), QString("01:19.10"));
}

void TestBestValues::idealTimeText_data()
{
    QTest::addColumn<QList<unsigned int>>("sectors");
    QTest::addColumn<QString>("text");

    QTest::newRow("1 min 30 s") << QList<unsigned int>{30000, 30000, 30000} << "01:30.00";
    // The sum is 89996 ms, which rounds to 90.00 s: the rounding has to reach the minutes and
    // seconds, not just the hundredths. The next row's 89994 ms rounds down and stays below.
    QTest::newRow("1 min 29.996 s carries")
        << QList<unsigned int>{30000, 29998, 29998} << "01:30.00";
    QTest::newRow("1 min 29.994 s") << QList<unsigned int>{30000, 29997, 29997} << "01:29.99";
}

void TestBestValues::idealTimeText()
{
    QFETCH(QList<unsigned int>, sectors);
    QFETCH(QString, text);
    LineTrack track(3);
    Session session("s.tq1");
    session.setMapInfos(track.map());
    session.setInfosIdealTimeStr("from the file");
    // The row's sectors belong to the middle lap and are all shorter than 40000, so all three
    // bests are its own. As the first lap they would not do, since lap 1 has no first sector.
    lapsOfSectors(session, track, {{40000, 40000, 40000}, sectors, {40000, 40000, 40000}});
    session.computeBestPartiels();
    QCOMPARE(session.getIdealTimeStr(), text);
}

void TestBestValues::noSectorTimeKeepsTheStoredIdealText()
{
    LineTrack track(3);
    Session session("s.tq1");
    session.setMapInfos(track.map());
    session.setInfosIdealTimeStr("01:31.00");
    const QList<LapPtr> laps = lapsOfSectors(session, track, {{30000, 30000, 30000}});
    // As lap 1 it would lack a first sector anyway; with number 2, invalidity is the only reason
    // left for any sector to have no best.
    laps.first()->setNumLap(2);
    laps.first()->setValidity(false);
    session.computeBestPartiels();
    QCOMPARE(session.getBestPartielDuration(), QList<uint>(8, noBest));
    QCOMPARE(session.getBestPartielNumber(), QList<int>(8, -1));
    QCOMPARE(session.getIdealTimeStr(), QString("01:31.00"));
}

void TestBestValues::idealTimeNeedsEverySector_data()
{
    QTest::addColumn<bool>("secondLapValid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<uint>>("best");

    // The second lap gives 30000 and 19000, the first lap gives the last 30000: 79000 ms in all.
    // Only the first four entries of the list are compared, the fourth being past the map's three
    // sectors.
    QTest::newRow("every sector has a best")
        << true << "01:19.00" << QList<uint>{30000, 19000, 30000, noBest};
    // Lap 1 has no first sector: its other two bests alone are no lap.
    QTest::newRow("the first sector has none")
        << false << "from the file" << QList<uint>{noBest, 20000, 30000, noBest};
}

void TestBestValues::idealTimeNeedsEverySector()
{
    QFETCH(bool, secondLapValid);
    QFETCH(QString, text);
    QFETCH(QList<uint>, best);
    LineTrack track(3);
    Session session("s.tq1");
    session.setMapInfos(track.map());
    session.setInfosIdealTimeStr("from the file");
    const QList<LapPtr> laps = lapsOfSectors(session, track,
                                             {{30000, 20000, 30000}, {30000, 19000, 31000}});
    // Set after the hand-over but before computing, which reads the validity as it stands at that
    // moment.
    laps.at(1)->setValidity(secondLapValid);
    session.computeBestPartiels();
    QCOMPARE(session.getBestPartielDuration().mid(0, 4), best);
    QCOMPARE(session.getIdealTimeStr(), text);
}

// The best-sector lists hold eight sectors; a map with more keeps them to
// the first eight, and has no ideal time: eight of its sectors make no lap.
void TestBestValues::onlyTheFirstEightSectors()
{
    // Three sectors more than the lists can hold. The sector times run from 5000 to 6000 ms in
    // steps of 100.
    LineTrack track(11);
    Session session("s.tq1");
    session.setMapInfos(track.map());
    QList<unsigned int> sectors;
    for (unsigned int k = 0; k < 11; ++k)
        sectors.append(5000 + 100 * k);
    const QList<LapPtr> laps = lapsOfSectors(session, track, {sectors, sectors});
    QCOMPARE(laps.at(1)->getPartiels().size(), 11);
    QCOMPARE(laps.at(1)->getDurationPartiel(10), 6000u);
    session.computeBestPartiels();
    QCOMPARE(session.getBestPartielDuration(),
             (QList<uint>{5000, 5100, 5200, 5300, 5400, 5500, 5600, 5700}));
    // Both laps have the same times, so ties go to index 0, except in the first sector, which lap
    // 1 does not have.
    QCOMPARE(session.getBestPartielNumber(), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // Asking about a sector past the eighth must be answered with false, not read outside the
    // stored marks.
    QVERIFY(!laps.at(0)->isBestPartiel(8));
    QVERIFY(!laps.at(1)->isBestPartiel(10));
    // Nothing was stored beforehand, so the text is still empty.
    QCOMPARE(session.getIdealTimeStr(), QString());
}

// The map choice can take the map away and keep the laps: there are no
// sectors then, the lists hold nothing and the stored texts stand.
void TestBestValues::mapTakenAway()
{
    LineTrack track(3);
    Session session("s.tq1");
    session.setMapInfos(track.map());
    const QList<LapPtr> laps = lapsOfSectors(session, track,
                                             {{30000, 20000, 30000}, {30000, 19000, 31000}});
    // Both laps last 80000 ms and a tie goes to the earlier one, so the best index of 1 checked at
    // the end shows that only this lap counts as complete.
    laps.at(1)->setIsComplete(true);
    session.computeBestLap();
    session.computeBestPartiels();
    QCOMPARE(session.getIdealTimeStr(), QString("01:19.00"));

    session.setMapInfos(nullptr);
    session.computeLaps();
    // Compares pointers: the session must keep these very lap objects, not build equal ones.
    QCOMPARE(session.getLapList(), laps);
    session.computeMaxValues();
    session.computeBestValues();
    session.computeBestLap();
    session.computeBestPartiels();
    QCOMPARE(session.getBestPartielDuration(), QList<uint>(8, noBest));
    QCOMPARE(session.getBestPartielNumber(), QList<int>(8, -1));
    for (const LapPtr &lap : laps) {
        for (int j = 0; j < 3; ++j)
            QVERIFY(!lap->isBestPartiel(j));
    }
    // This text was computed while the map was there; the run without sectors must not blank it.
    // The best lap does not depend on sectors and is found again.
    QCOMPARE(session.getIdealTimeStr(), QString("01:19.00"));
    QCOMPARE(session.getNumBestLap(), 1);
    QCOMPARE(session.getBestLapStr(), QString("01:20.00"));
}

void TestBestValues::extremesGoToTheFirstValidLapHoldingThem()
{
    LineTrack track(3);
    Session session("s.tq1"); // no map: the sectors play no part here
    const QList<unsigned int> sectors{30000, 20000, 30000};
    // The three sectors add up to 80000 ms, so the runs start at 0, 80000 and 160000, each where
    // the previous one ends.
    QList<PointAcquisition> first = track.points(sectors, 0, 1);
    QList<PointAcquisition> second = track.points(sectors, 80000, 101);
    QList<PointAcquisition> third = track.points(sectors, 160000, 201);
    first[4].setDataAccelXPHComputed(0.7);
    // Laps share their boundary point.
    first.last().setDataAngle(55.0);
    // Copied after the angle was set, so both laps hold the 55 degree point and the earlier lap
    // takes the extreme.
    second.first() = first.last();
    // 200.4 and 199.6 both read 200: the earlier point keeps the extreme.
    second[12].setDataSpeed(200.4);
    third[3].setDataSpeed(199.6);
    third[7].setDataAngle(-48.0);
    third[8].setDataAccelXPHComputed(-1.2);

    QList<LapPtr> laps;
    // The braces copy the three lists, so the points must have their final values before this
    // loop.
    for (const auto &points : {first, second, third}) {
        const LapPtr &lap = laps.emplaceBack(std::make_shared<Lap>(&session));
        lap->setNumLap(unsigned(laps.size()));
        lap->setLapPoints(points);
    }
    session.setLapList(laps);
    // This settles the session's extreme points, which the test with drawn values reads after this
    // call alone. The lists of the laps are read only once computeBestValues has run too.
    session.computeMaxValues();
    session.computeBestValues();

    QCOMPARE(session.getAcquisitionMax().maxSpeedPoint, second.at(12));
    QCOMPARE(kindsOf(laps.at(0)), (QList<maxValueType>{MAX_ACCEL, MAX_ANGLE_RIGHT}));
    QCOMPARE(kindsOf(laps.at(1)), (QList<maxValueType>{MAX_SPEED}));
    QCOMPARE(kindsOf(laps.at(2)), (QList<maxValueType>{MAX_DECEL, MAX_ANGLE_LEFT}));
    QCOMPARE(laps.at(0)->getMaxValuesList().at(1).second, first.last());
    // Ridden above 10 km/h throughout: the minimum speed stays the default
    // point and goes to no lap; so do the suspension extremes without samples.
    QCOMPARE(session.getAcquisitionMax().minSpeedPoint, PointAcquisition());

    // Without the first lap, its 55 degree extreme passes to the second lap through the shared
    // point. The 0.7 acceleration was in that lap alone, so that extreme falls back to the default
    // point.
    laps.at(0)->setValidity(false);
    session.computeMaxValues();
    session.computeBestValues();
    QVERIFY(laps.at(0)->getMaxValuesList().isEmpty());
    QCOMPARE(kindsOf(laps.at(1)), (QList<maxValueType>{MAX_SPEED, MAX_ANGLE_RIGHT}));
    QCOMPARE(session.getAcquisitionMax().maxAccelPoint, PointAcquisition());
}

// Each point's own figures, its statistics of samples included, compared
// point after point over the valid laps: what the session's extremes must
// be. Values are drawn from a handful so that ties abound, within a point,
// a lap and across laps; some points have no samples, some samples are not
// numbers, and zeros come with either sign.
void TestBestValues::extremesAsEachPointGivesThem()
{
    using Slot = PointAcquisition maxAcquisition::*;
    // One extreme to check: the member of maxAcquisition holding its point, the figure it is
    // judged by, and whether the highest or the lowest figure wins.
    struct Figure
    {
        Slot slot;
        double (*value)(const PointAcquisition &);
        bool highest;
    };
    // The position in this list is the extreme's number in the failure message.
    const QList<Figure> figures{
        {&maxAcquisition::maxSpeedPoint,
         [](const PointAcquisition &p) { return double(p.getDataSpeedRounded()); }, true},
        {&maxAcquisition::minSpeedPoint,
         [](const PointAcquisition &p) { return double(p.getDataSpeedRounded()); }, false},
        {&maxAcquisition::maxAccelPoint,
         [](const PointAcquisition &p) { return p.getDataAccelXPHComputed(); }, true},
        {&maxAcquisition::maxDecelPoint,
         [](const PointAcquisition &p) { return p.getDataAccelXPHComputed(); }, false},
        {&maxAcquisition::maxAngleRightPoint,
         [](const PointAcquisition &p) { return double(p.getDataAngleRounded()); }, true},
        {&maxAcquisition::maxAngleLeftPoint,
         [](const PointAcquisition &p) { return double(p.getDataAngleRounded()); }, false},
        {&maxAcquisition::minFrontSuspensionPoint,
         [](const PointAcquisition &p) { return double(p.getFrontSensorMin()); }, false},
        {&maxAcquisition::maxFrontSuspensionPoint,
         [](const PointAcquisition &p) { return double(p.getFrontSensorMax()); }, true},
        {&maxAcquisition::minRearSuspensionPoint,
         [](const PointAcquisition &p) { return double(p.getRearSensorMin()); }, false},
        {&maxAcquisition::maxRearSuspensionPoint,
         [](const PointAcquisition &p) { return double(p.getRearSensorMax()); }, true},
        {&maxAcquisition::minFrontSuspensionSpeedPoint,
         [](const PointAcquisition &p) { return double(p.frontSensorSpeedMin); }, false},
        {&maxAcquisition::maxFrontSuspensionSpeedPoint,
         [](const PointAcquisition &p) { return double(p.frontSensorSpeedMax); }, true},
        {&maxAcquisition::minRearSuspensionSpeedPoint,
         [](const PointAcquisition &p) { return double(p.rearSensorSpeedMin); }, false},
        {&maxAcquisition::maxRearSuspensionSpeedPoint,
         [](const PointAcquisition &p) { return double(p.rearSensorSpeedMax); }, true},
    };

    // The fixed seed gives the same rides on every run, so a reported ride number can be
    // reproduced. Adding, removing or reordering a draw changes all values drawn after it.
    QRandomGenerator random(20261217);
    const auto drawn = [&random](float spread) {
        // One draw in forty gives NaN and one gives negative zero. All returns must be float, as
        // the lambda's return type is deduced from them.
        const quint32 pick = random.bounded(40u);
        if (pick == 0)
            return std::numeric_limits<float>::quiet_NaN();
        if (pick == 1)
            return -0.0f;
        // Five possible values: a spread of 10 gives -20, -10, 0, 10 or 20.
        return spread * (float(random.bounded(5)) - 2.0f);
    };
    for (int ride = 0; ride < 20; ++ride) {
        Session session("s.tq1");
        QList<LapPtr> laps;
        for (unsigned int l = 0; l < 4; ++l) {
            QList<PointAcquisition> points;
            for (unsigned int i = 0; i < 25; ++i) {
                PointAcquisition &p = points.emplaceBack();
                // Stamps run from 100 to 10000 across the four laps without repeating, the second
                // lap starting at 2600, so a stamp names one point of the ride.
                p.setDataTimeStamp((l * 25 + i + 1) * 100);
                // From 8 up to but not including 13; rounding leaves few distinct speeds, so many
                // points tie. The angles, from -2 up to 2, do the same.
                p.setDataSpeed(8.0 + random.bounded(5.0));
                p.setDataAngle(random.bounded(4.0) - 2.0);
                p.setDataAccelXPHComputed(drawn(0.25f));
                // About one point in six gets no suspension samples and keeps the figures of a
                // point without any.
                if (random.bounded(6u) == 0)
                    continue;
                std::array<LinearSensorPoint, 10> front;
                std::array<LinearSensorPoint, 10> rear;
                for (std::size_t k = 0; k < front.size(); ++k) {
                    front[k] = {p.getDataTimeStamp(), drawn(10.0f), drawn(100.0f)};
                    rear[k] = {p.getDataTimeStamp(), drawn(10.0f), drawn(100.0f)};
                }
                p.addFrontSensorPoints(front.data(), qsizetype(front.size()));
                p.addRearSensorPoints(rear.data(), qsizetype(rear.size()));
            }
            const LapPtr &lap = laps.emplaceBack(std::make_shared<Lap>(&session));
            lap->setNumLap(l + 1);
            lap->setLapPoints(points);
            // About one lap in four is invalid. A ride may have no valid lap at all, and then the
            // default point is expected everywhere.
            lap->setValidity(random.bounded(4u) != 0);
        }
        session.setLapList(laps);
        session.computeMaxValues();

        for (qsizetype f = 0; f < figures.size(); ++f) {
            const Figure &figure = figures.at(f);
            const PointAcquisition none;
            PointAcquisition expected = none;
            // The search starts from the default point's own figure, so a point must beat that to
            // be chosen, not merely be the best of the ride.
            double leading = figure.value(none);
            for (const LapPtr &lap : std::as_const(laps)) {
                if (!lap->isValid())
                    continue;
                for (const PointAcquisition &p : lap->getLapPoints()) {
                    const double value = figure.value(p);
                    // Strict on both sides: an equal figure leaves the earlier point in place, and
                    // so does -0.0 against 0.0. A comparison with NaN is false, so a NaN figure
                    // does not take the lead.
                    if (figure.highest ? value > leading : value < leading) {
                        leading = value;
                        expected = p;
                    }
                }
            }
            // Told apart by their stamps (from 100 ms on; the point without
            // values has 0): a point holding a value that is not a number
            // equals no point.
            QVERIFY2((session.getAcquisitionMax().*figure.slot).getDataTimeStamp()
                         == expected.getDataTimeStamp(),
                     qPrintable(QString("ride %1, extreme %2").arg(ride).arg(f)));
        }
    }
}

// With neither laps nor a map, every compute call must still run through and leave the values that
// stand for none.
void TestBestValues::extremesWithoutLaps()
{
    Session session("s.tq1");
    session.computeMaxValues();
    session.computeBestValues();
    session.computeBestLap();
    session.computeBestPartiels();
    QCOMPARE(session.getAcquisitionMax().maxRearSuspensionSpeedPoint, PointAcquisition());
    QCOMPARE(session.getNumBestLap(), -1);
    QCOMPARE(session.getBestPartielNumber(), QList<int>(8, -1));
    QVERIFY(session.getIdealTimeStr().isEmpty());
}

void TestBestValues::invalidLaps()
{
    Session session("s.tq1");
    // There are no laps to mark yet, so the numbers are only stored; getInvalidLaps answers from
    // the laps and is still empty.
    session.setInvalidLaps({2, 4});
    QVERIFY(session.getInvalidLaps().isEmpty());
    QCOMPARE(session.getStoredInvalidLaps(), (QList<int>{2, 4}));

    // Laps handed over take the stored marks.
    const QList<LapPtr> laps = lapsOfDurations(session, {1, 2, 3, 4, 5}, QList<bool>(5, false),
                                               QList<bool>(5, true));
    QCOMPARE(session.getInvalidLaps(), (QList<int>{2, 4}));
    // Lap numbers count from 1, so laps 2 and 4 are at indices 1 and 3. They are made valid by
    // hand because setInvalidLaps does not do that.
    laps.at(1)->setValidity(true);
    laps.at(3)->setValidity(true);
    session.setInvalidLaps({3, 5});
    QCOMPARE(session.getInvalidLaps(), (QList<int>{3, 5}));
    // Adds to the marks already there: laps 3 and 5 stay invalid beside lap 1.
    session.setInvalidLaps({1});
    QCOMPARE(session.getInvalidLaps(), (QList<int>{1, 3, 5}));
}

// Runs the tests with a core application only, without a GUI. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestBestValues)
#include "tst_bestvalues.moc"
