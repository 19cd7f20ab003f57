#include "lapalignment.h"
#include "lapcomparison.h"
#include "session.h"
#include "simulatedride.h"

#include <QGeoCoordinate>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// About a metre of longitude per step at this latitude.
constexpr double latitude = 47.25;
constexpr double lonStep = 1.0 / 75'500.0;

PointAcquisition pointAt(double lat, double lon, unsigned int stamp = 0)
{
    PointAcquisition point;
    point.setDataCoordY(lat);
    point.setDataCoordX(lon);
    point.setDataTimeStamp(stamp);
    return point;
}

// Points along one parallel: at metre positions, 100 ms apart from stamp on.
QList<PointAcquisition> pointsAtMetres(const QList<double> &metres, unsigned int stamp = 0,
                                       unsigned int stepMs = 100)
{
    QList<PointAcquisition> points;
    for (qsizetype i = 0; i < metres.size(); ++i)
        points.append(pointAt(latitude, 2.0 + metres[i] * lonStep, stamp + unsigned(i) * stepMs));
    return points;
}

QList<double> metresFrom(double first, double step, int count)
{
    QList<double> metres;
    for (int i = 0; i < count; ++i)
        metres.append(first + step * i);
    return metres;
}

PointAcquisition withoutFix(unsigned int stamp = 0)
{
    return pointAt(FLT_MAX, FLT_MAX, stamp);
}

// The alignment exactly as it is defined: every candidate with a fix of the
// window measured with QGeoCoordinate, as a float, the later one kept on
// equal distances; a reference point without a fix, or a window without a
// candidate, moves on from the match before. For any counts.
QList<qsizetype> definedMatches(const QList<PointAcquisition> &ref,
                                const QList<PointAcquisition> &cmp)
{
    const qsizetype nRef = ref.size();
    const qsizetype nCmp = cmp.size();
    const qsizetype w = std::max(std::abs(nCmp - nRef), nRef / 4) + 1;
    QList<qsizetype> result{0};
    for (qsizetype e = 1; e < nRef - 1; ++e) {
        const qsizetype from = std::max<qsizetype>(0, e - w);
        const qsizetype to = std::min(e + w + 1, nCmp);
        const QGeoCoordinate position(ref[e].getDataCoordY(), ref[e].getDataCoordX());
        float best = 10000000.0f;
        qsizetype match = -1;
        for (qsizetype j = from; position.isValid() && j < to; ++j) {
            const QGeoCoordinate candidate(cmp[j].getDataCoordY(), cmp[j].getDataCoordX());
            if (!candidate.isValid())
                continue;
            const float d = float(candidate.distanceTo(position));
            if (d <= best) {
                best = d;
                match = j;
            }
        }
        result.append(match >= 0 ? match : std::clamp(result.constLast() + 1, from, to - 1));
    }
    result.append(nCmp - 1);
    return result;
}

QList<unsigned int> stampsOf(const QList<PointAcquisition> &points)
{
    QList<unsigned int> stamps;
    for (const PointAcquisition &point : points)
        stamps.append(point.getDataTimeStamp());
    return stamps;
}

LapPtr lapOf(Session *session, const QList<PointAcquisition> &points, unsigned int number)
{
    auto lap = std::make_shared<Lap>(session);
    lap->setNumLap(number);
    lap->setLapPoints(points);
    lap->setDuration(points.last().getDataTimeStamp() - points.first().getDataTimeStamp());
    return lap;
}

// Where a lap lost its GPS fix for a moment.
enum class Dropout { None, InReference, InCompared };

} // namespace

Q_DECLARE_METATYPE(Dropout)

class TestLapAlignment : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void agreesWithTheDefinitionOnRandomLaps();
    void alignedPointsFollowTheMatches();
    void gaps_data();
    void gaps();
    void gapsNeverReadPastEitherList();
    void gapOfLapsFromTwoSessions_data();
    void gapOfLapsFromTwoSessions();
    void orderTakesTheShorterLapAsReference();
    void comparisonWorksOnCopies();
    void comparisonKeepsItsAlignment();
    void comparisonWithoutTwoLaps();
};

using Indexes = QList<qsizetype>;

void TestLapAlignment::matches_data()
{
    QTest::addColumn<QList<PointAcquisition>>("reference");
    QTest::addColumn<QList<PointAcquisition>>("compared");
    QTest::addColumn<Indexes>("expected");

    // The compared lap starts 1 m behind on the same line, with two points
    // more: the window (3 either side) around each index holds the point
    // nearest.
    QTest::newRow("longer compared lap, within its window")
        << pointsAtMetres(metresFrom(0, 10, 6)) << pointsAtMetres(metresFrom(-1, 8, 8))
        << Indexes{0, 1, 3, 4, 5, 7};
    // The window reaches one more than the difference of the counts either
    // side (here 3): the nearest point beyond it is not taken.
    QTest::newRow("nearest point outside the window")
        << pointsAtMetres(metresFrom(0, 10, 8)) << pointsAtMetres({0, 1, 2, 3, 4, 5, 6, 7, 10, 80})
        << Indexes{0, 4, 5, 6, 7, 8, 9, 9};
    // Near its end the compared lap lies as many points behind as the counts
    // differ, or a fraction more: the window reaches that far (reference
    // point 5 matches compared point 7).
    QTest::newRow("near the end, as far behind as the counts differ")
        << pointsAtMetres(metresFrom(0, 10, 7))
        << pointsAtMetres({0, 8, 16, 24, 32, 40, 44, 50, 60}) << Indexes{0, 1, 3, 4, 5, 7, 8};
    // A quarter of the reference lap either side, when the counts differ
    // less: a lap that lost time mid-lap (three points behind at reference
    // point 5) and made some of it up again (two at the end).
    QTest::newRow("behind mid-lap by more than at the end")
        << pointsAtMetres(metresFrom(0, 10, 12))
        << pointsAtMetres({0, 10, 20, 25, 30, 35, 40, 45, 50, 60, 80, 90, 100, 110})
        << Indexes{0, 1, 2, 4, 6, 8, 9, 10, 10, 11, 12, 13};
    // Candidates 1 and 2 lie 5 m either side of reference point 1, at the
    // same distance: the later one wins.
    QTest::newRow("equal distances go to the later index")
        << pointsAtMetres({0, 10, 50}) << pointsAtMetres({0, 5, 15, 40, 90}) << Indexes{0, 2, 4};
    QTest::newRow("the same place twice goes to the later index")
        << pointsAtMetres({0, 10, 50}) << pointsAtMetres({0, 10, 10, 60, 80}) << Indexes{0, 2, 4};
    // Equal counts are searched by position too: the compared lap, far
    // apart and in another order, is no list to take as it is.
    QTest::newRow("equal counts") << pointsAtMetres({0, 10, 20, 30})
                                  << pointsAtMetres({900, 0, 400, 30}, 5000) << Indexes{0, 1, 3, 3};
    // A compared point without a fix lies nowhere: it is never matched.
    QTest::newRow("compared point without a fix")
        << pointsAtMetres({0, 10, 20, 30})
        << (pointsAtMetres({0, 10}) << withoutFix() << pointsAtMetres({20, 30}))
        << Indexes{0, 1, 3, 4};
    // Nor is a reference point without a fix anywhere: its match moves on
    // from the one before.
    QTest::newRow("reference point without a fix")
        << (pointsAtMetres({0}) << withoutFix() << pointsAtMetres({20}))
        << pointsAtMetres({0, 10, 20, 30}) << Indexes{0, 1, 3};
    QTest::newRow("no compared point with a fix in the window")
        << pointsAtMetres({0, 10, 20, 30}) << QList<PointAcquisition>(5, withoutFix())
        << Indexes{0, 1, 2, 4};

    // Fewer than 3 reference points: its first and last compared points,
    // one per reference point.
    QTest::newRow("2 reference points")
        << pointsAtMetres({0, 10}) << pointsAtMetres({0, 5, 10}) << Indexes{0, 2};
    QTest::newRow("1 reference point")
        << pointsAtMetres({0}) << pointsAtMetres({0, 5, 10}) << Indexes{0};
    QTest::newRow("1 compared point")
        << pointsAtMetres({0, 5, 10}) << pointsAtMetres({3}) << Indexes{0, 0, 0};
    QTest::newRow("no reference point")
        << QList<PointAcquisition>() << pointsAtMetres({0, 1}) << Indexes{};
    QTest::newRow("no compared point")
        << pointsAtMetres({0, 1}) << QList<PointAcquisition>() << Indexes{};

    // A compared lap with fewer points than the reference: still one
    // compared point per reference point, from its first to its last, the
    // window (k = 3) around each index cut to the compared lap. Here the
    // compared lap lost three points to a dropout after its second.
    QTest::newRow("compared lap shorter than the reference")
        << pointsAtMetres(metresFrom(0, 10, 8)) << pointsAtMetres({0, 10, 48, 60, 70})
        << Indexes{0, 1, 1, 2, 2, 2, 3, 4};
}

void TestLapAlignment::matches()
{
    QFETCH(QList<PointAcquisition>, reference);
    QFETCH(QList<PointAcquisition>, compared);
    QFETCH(Indexes, expected);

    const Indexes indexes = LapAlignment::matches(reference, compared);
    QCOMPARE(indexes, expected);
    for (const qsizetype index : indexes)
        QVERIFY(index >= 0 && index < compared.size());
    if (compared.size() >= reference.size() && reference.size() >= 3)
        QCOMPARE(indexes, definedMatches(reference, compared));
}

// The search measures only the candidates whose cheap key lies near the
// smallest; it must give what measuring every candidate gives, ties and
// points without a fix included.
void TestLapAlignment::agreesWithTheDefinitionOnRandomLaps()
{
    QRandomGenerator random(20'260'516);
    for (int round = 0; round < 40; ++round) {
        const int nRef = 3 + int(random.bounded(60));
        const int nCmp = nRef + int(random.bounded(80));
        QList<PointAcquisition> reference;
        QList<PointAcquisition> compared;
        // A wiggly path ridden twice, the second time slower and noisier,
        // on a grid of 0.5 m so that equal distances happen.
        const auto place = [&](double progress, double noise) {
            const double metres = std::round((progress + noise) * 2.0) / 2.0;
            const double across = std::round(std::sin(progress / 7.0) * 20.0) / 2.0;
            return pointAt(latitude + across / 111'000.0, 2.0 + metres * lonStep);
        };
        for (int i = 0; i < nRef; ++i)
            reference.append(place(i * 4.0, 0.0));
        for (int i = 0; i < nCmp; ++i) {
            compared.append(random.bounded(25) == 0
                                ? withoutFix()
                                : place(i * 4.0 * nRef / nCmp, random.bounded(6.0) - 3.0));
        }
        if (random.bounded(4) == 0)
            reference[1 + int(random.bounded(nRef - 2))] = withoutFix();
        QCOMPARE(LapAlignment::matches(reference, compared), definedMatches(reference, compared));
    }
}

void TestLapAlignment::alignedPointsFollowTheMatches()
{
    const QList<PointAcquisition> reference = pointsAtMetres(metresFrom(0, 10, 6));
    const QList<PointAcquisition> compared = pointsAtMetres(metresFrom(-1, 8, 8), 1000);
    const QList<PointAcquisition> aligned = LapAlignment::alignedPoints(reference, compared);
    QCOMPARE(stampsOf(aligned), (QList<unsigned int>{1000, 1100, 1300, 1400, 1500, 1700}));
}

void TestLapAlignment::gaps_data()
{
    QTest::addColumn<QList<PointAcquisition>>("reference");
    QTest::addColumn<QList<PointAcquisition>>("compared");
    QTest::addColumn<QList<double>>("expected");

    // Stamps matter only relative to each list's first point.
    QTest::newRow("compared lap earlier: positive")
        << pointsAtMetres({0, 10, 20}, 50'000, 1000) << pointsAtMetres({0, 10, 20}, 9000, 800)
        << QList<double>{0.0, 0.2, 0.4};
    QTest::newRow("compared lap later: negative")
        << pointsAtMetres({0, 10, 20}, 0, 1000) << pointsAtMetres({0, 10, 20}, 70'000, 1250)
        << QList<double>{0.0, -0.25, -0.5};
    QTest::newRow("same pace: zero")
        << pointsAtMetres({0, 10}, 0, 100) << pointsAtMetres({0, 10}, 400, 100)
        << QList<double>{0.0, 0.0};
    // Stamps are unsigned: a compared lap that took longer must not wrap.
    QTest::newRow("first stamps far apart")
        << pointsAtMetres({0, 10}, 4'000'000'000u, 100) << pointsAtMetres({0, 10}, 5, 3000)
        << QList<double>{0.0, -2.9};
    // Reference point 1 lies half way between compared points 1 and 2: the
    // compared lap passed there at 150 ms, not at the 200 ms of the point
    // it is matched to. At the finish the gap is the laps' difference.
    QTest::newRow("between two compared points")
        << pointsAtMetres({0, 15, 30}) << pointsAtMetres({0, 10, 20, 30})
        << QList<double>{0.0, -0.05, -0.1};
    // Beside the compared line, at the foot of the perpendicular.
    QTest::newRow("off the compared line")
        << (pointsAtMetres({0}) << pointAt(latitude + 3.0 / 111'000.0, 2.0 + 12.0 * lonStep, 100)
                                << pointsAtMetres({30}, 200))
        << pointsAtMetres({0, 10, 20, 30}) << QList<double>{0.0, -0.02, -0.1};
    // Across a compared point without a fix the compared lap's way runs
    // straight from the point before it to the point after it: it passed
    // 15 m a quarter of the way from 10 m (100 ms) to 30 m (300 ms).
    QTest::newRow("next to a compared point without a fix")
        << pointsAtMetres({0, 15, 30})
        << (pointsAtMetres({0, 10}) << withoutFix(200) << pointsAtMetres({30}, 300))
        << QList<double>{0.0, -0.05, -0.1};
    // Reference points 2 and 3 lie in a dropout of the compared lap: they
    // are matched to the points around it, and passed on the way across it.
    QTest::newRow("within a dropout of the compared lap")
        << pointsAtMetres(metresFrom(0, 10, 6))
        << (pointsAtMetres({0, 10}) << withoutFix(200) << withoutFix(300) << withoutFix(400)
                                    << pointsAtMetres({50, 60}, 500))
        << QList<double>{0.0, 0.0, 0.0, 0.0, 0.0, -0.1};
    // Laps of one length, 21 points each: the compared one is 2 m a point
    // faster up to 120 m and as much slower after, so it leads by 0.2 s
    // there and the gap comes back to 0 at the end.
    QList<double> aheadThenBehind;
    for (int i = 0; i <= 20; ++i)
        aheadThenBehind.append(i <= 12 ? i / 60.0 : (500.0 - 25.0 * i) / 1000.0);
    QTest::newRow("laps of one length, ahead then behind")
        << pointsAtMetres(metresFrom(0, 10, 21))
        << pointsAtMetres(metresFrom(0, 12, 11) + metresFrom(128, 8, 10)) << aheadThenBehind;
}

void TestLapAlignment::gaps()
{
    QFETCH(QList<PointAcquisition>, reference);
    QFETCH(QList<PointAcquisition>, compared);
    QFETCH(QList<double>, expected);
    const QList<double> gaps = LapAlignment::timeGaps(reference, compared,
                                                      LapAlignment::matches(reference, compared));
    QCOMPARE(gaps.size(), expected.size());
    for (qsizetype i = 0; i < gaps.size(); ++i)
        QVERIFY2(
            std::abs(gaps[i] - expected[i]) < 1e-3,
            qPrintable(QString("gap %1: %2, expected %3").arg(i).arg(gaps[i]).arg(expected[i])));
}

void TestLapAlignment::gapsNeverReadPastEitherList()
{
    const QList<PointAcquisition> three = pointsAtMetres({0, 1, 2});
    const QList<PointAcquisition> two = pointsAtMetres({0, 1});
    QCOMPARE(LapAlignment::timeGaps(three, two, LapAlignment::matches(three, two)).size(), 3);
    // Matches found on other points: held within the compared lap.
    QCOMPARE(LapAlignment::timeGaps(three, two, {0, 7, -3}).size(), 3);
    QCOMPARE(LapAlignment::timeGaps(pointsAtMetres({0}), two, {0}).size(), 1);
    QVERIFY(LapAlignment::timeGaps({}, two, {0, 1}).isEmpty());
    QVERIFY(LapAlignment::timeGaps(three, {}, {0, 0, 0}).isEmpty());
}

void TestLapAlignment::gapOfLapsFromTwoSessions_data()
{
    QTest::addColumn<double>("startArc");   // where the second ride starts: its sampling phase
    QTest::addColumn<Dropout>("dropout");   // 11 points without a fix (1.1 s)
    QTest::addColumn<double>("dropoutArc"); // where in the lap, as a share of it
    QTest::addColumn<double>("gpsNoise");   // metres, both rides

    QTest::newRow("phases apart") << 0.2504 << Dropout::None << 0.0 << 0.0;
    QTest::newRow("phases far apart") << 0.2517 << Dropout::None << 0.0 << 0.0;
    QTest::newRow("dropout of the compared lap in a turn")
        << 0.2504 << Dropout::InCompared << 0.22 << 0.0;
    QTest::newRow("dropout of the compared lap on a straight")
        << 0.2511 << Dropout::InCompared << 0.1 << 0.0;
    QTest::newRow("dropout of the reference lap in a turn")
        << 0.2504 << Dropout::InReference << 0.22 << 0.0;
    QTest::newRow("dropout of the compared lap, GPS noise")
        << 0.2509 << Dropout::InCompared << 0.22 << 1.5;
}

// Two rides of one track, as two sessions record them: their points fall at
// other places of the lap (the rides start at other places), and the
// compared lap, slower through the turns, loses time there. Along the lap
// the gap follows the truth, however the points fall and wherever one lap
// lost its fix for a second: it never jumps, as no kart does.
void TestLapAlignment::gapOfLapsFromTwoSessions()
{
    QFETCH(double, startArc);
    QFETCH(Dropout, dropout);
    QFETCH(double, dropoutArc);
    QFETCH(double, gpsNoise);

    // Lap 3 of each, its second ridden lap, is compared.
    constexpr int lapNumber = 3;
    constexpr int ridden = lapNumber - 1;
    TrackSimulator::Ride fast;
    fast.pace = {1.0, 1.0, 1.0, 1.0, 1.0};
    fast.seed = 11;
    fast.gpsNoise = gpsNoise;
    TrackSimulator::Ride slow = fast;
    slow.pace = {1.0, 1.0, 0.94, 1.0, 1.0};
    slow.seed = 12;
    slow.startArc = startArc;
    slow.firstTimeStamp = 734'561;
    const TrackSimulator::Ride::Dropout hole{ridden, dropoutArc, 11};
    if (dropout == Dropout::InReference)
        fast.dropouts = {hole};
    if (dropout == Dropout::InCompared)
        slow.dropouts = {hole};
    const SimulatedRide first({}, fast, SimulatedRide::Shown);
    const SimulatedRide second({}, slow, SimulatedRide::Shown);
    QVERIFY(first.isValid() && second.isValid());

    LapComparison comparison(second.lap(lapNumber), first.lap(lapNumber));
    QCOMPARE(comparison.reference(), first.lap(lapNumber));
    const QList<PointAcquisition> points = comparison.reference()->getLapPoints();
    const QList<double> &gaps = comparison.gaps();
    QCOMPARE(gaps.size(), points.size());

    const TrackSimulator &reference = first.simulator();
    const TrackSimulator &compared = second.simulator();
    const double referenceStart = reference.passingTime(ridden, 0.0);
    const double comparedStart = compared.passingTime(ridden, 0.0);
    // Each ride's GPS error, 1.5 m, moves its places along the track by as
    // much: the two together by up to some 6 m, 0.3 s at the turn speed.
    const double tolerance = gpsNoise > 0.0 ? 0.3 : 0.02;
    const double stepBound = gpsNoise > 0.0 ? 0.2 : 0.02;
    double worst = 0.0;
    double worstStep = 0.0;
    double largest = 0.0;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const double stamp = points.at(i).getDataTimeStamp();
        const double arc = reference.arcAt(stamp);
        const double truth = ((stamp - referenceStart)
                              - (compared.passingTime(ridden, arc) - comparedStart))
                             / 1000.0;
        worst = std::max(worst, std::abs(gaps.at(i) - truth));
        worstStep = std::max(worstStep, std::abs(gaps.at(i) - gaps.at(i - 1)));
        largest = std::max(largest, std::abs(truth));
    }
    // The compared lap is well behind somewhere along the lap.
    QVERIFY(largest > 1.0);
    QVERIFY2(worst < tolerance, qPrintable(QString("%1 s off the truth").arg(worst)));
    // The truth moves by a few milliseconds from one point to the next.
    QVERIFY2(worstStep < stepBound, qPrintable(QString("a step of %1 s").arg(worstStep)));
}

void TestLapAlignment::orderTakesTheShorterLapAsReference()
{
    Session session(QStringLiteral("2026-05-01 at 09h05.tq1"));
    const LapPtr fast = lapOf(&session, pointsAtMetres(metresFrom(0, 10, 5)), 2);
    const LapPtr slow = lapOf(&session, pointsAtMetres(metresFrom(0, 8, 6)), 3);
    QCOMPARE(LapComparison::order(slow, fast), std::pair(fast, slow));
    QCOMPARE(LapComparison::order(fast, slow), std::pair(fast, slow));

    // Equal durations: the first one given is the reference.
    const LapPtr twin = lapOf(&session, pointsAtMetres(metresFrom(0, 10, 5), 7000), 4);
    QCOMPARE(fast->getDuration(), twin->getDuration());
    QCOMPARE(LapComparison::order(twin, fast), std::pair(twin, fast));
    QCOMPARE(LapComparison::order(fast, twin), std::pair(fast, twin));

    const LapComparison comparison(slow, fast);
    QVERIFY(comparison.compares(fast, slow));
    QVERIFY(comparison.compares(slow, fast));
    QVERIFY(!comparison.compares(fast, twin));
    QVERIFY(LapComparison(fast, twin).compares(fast, twin));
    QVERIFY(!LapComparison(fast, twin).compares(twin, fast));
    QVERIFY(comparison.involves(slow));
    QVERIFY(!comparison.involves(twin));
    QVERIFY(!comparison.involves(nullptr));
}

void TestLapAlignment::comparisonWorksOnCopies()
{
    Session session(QStringLiteral("2026-05-01 at 09h05.tq1"));
    const LapPtr fast = lapOf(&session, pointsAtMetres(metresFrom(0, 10, 6)), 2);
    const LapPtr slow = lapOf(&session, pointsAtMetres(metresFrom(-1, 8, 8), 1000), 3);
    LapComparison comparison(fast, slow);
    QCOMPARE(comparison.reference(), fast);
    QCOMPARE(comparison.compared(), slow);
    QVERIFY(comparison.originalCopy() && comparison.originalCopy() != slow);
    QVERIFY(comparison.workCopy() && comparison.workCopy() != slow);
    QCOMPARE(comparison.originalCopy()->getParentSession(), &session);

    const LapPtr aligned = comparison.alignedCopy();
    QCOMPARE(aligned, comparison.workCopy());
    QCOMPARE(stampsOf(aligned->getLapPoints()),
             (QList<unsigned int>{1000, 1100, 1300, 1400, 1500, 1700}));
    // The session's lap and the original copy keep their eight points.
    QCOMPARE(slow->getLapPoints().size(), 8);
    QCOMPARE(comparison.originalCopy()->getLapPoints().size(), 8);
    QCOMPARE(comparison.gaps().size(), 6);
}

void TestLapAlignment::comparisonKeepsItsAlignment()
{
    Session session(QStringLiteral("2026-05-01 at 09h05.tq1"));
    const LapPtr fast = lapOf(&session, pointsAtMetres(metresFrom(0, 10, 6)), 2);
    const LapPtr slow = lapOf(&session, pointsAtMetres(metresFrom(-1, 8, 8), 1000), 3);
    LapComparison comparison(fast, slow);
    const QList<PointAcquisition> &first = comparison.alignedPoints();
    const QList<double> &gaps = comparison.gaps();
    // Changing the source afterwards shows that nothing is searched again.
    comparison.originalCopy()->setLapPoints(pointsAtMetres(metresFrom(0, 1, 3)));
    QCOMPARE(&comparison.alignedPoints(), &first);
    QCOMPARE(comparison.alignedPoints().size(), 6);
    QCOMPARE(&comparison.gaps(), &gaps);
    const LapPtr aligned = comparison.alignedCopy();
    aligned->setNumLap(9);
    QCOMPARE(comparison.alignedCopy()->getNumLap(), 9u);
    QCOMPARE(comparison.alignedCopy()->getLapPoints().size(), 6);
}

void TestLapAlignment::comparisonWithoutTwoLaps()
{
    Session session(QStringLiteral("2026-05-01 at 09h05.tq1"));
    const LapPtr lap = lapOf(&session, pointsAtMetres(metresFrom(0, 10, 6)), 2);
    LapComparison comparison(lap, nullptr);
    QVERIFY(!comparison.isComplete());
    QCOMPARE(comparison.reference(), lap);
    QVERIFY(!comparison.originalCopy());
    QVERIFY(comparison.alignedPoints().isEmpty());
    QVERIFY(comparison.gaps().isEmpty());
    QVERIFY(!comparison.alignedCopy());
    QVERIFY(!LapComparison(nullptr, nullptr).isComplete());
}

QTEST_GUILESS_MAIN(TestLapAlignment)
#include "tst_lapalignment.moc"
