#include "lapalignment.h"
#include "lapcomparison.h"
#include "session.h"

#include <QGeoCoordinate>
#include <QRandomGenerator>
#include <QTest>

#include <cfloat>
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

// The alignment exactly as it is defined: every candidate of the window
// measured with QGeoCoordinate, as a float, the later one kept on equal
// distances. For a compared lap with more points than the reference.
QList<qsizetype> definedMatches(const QList<PointAcquisition> &ref,
                                const QList<PointAcquisition> &cmp)
{
    const qsizetype nRef = ref.size();
    const qsizetype nCmp = cmp.size();
    const qsizetype k = nCmp - nRef;
    QList<qsizetype> result{0};
    for (qsizetype e = 1; e < nRef - 1; ++e) {
        const QGeoCoordinate position(ref[e].getDataCoordY(), ref[e].getDataCoordX());
        float best = 10000000.0f;
        qsizetype match = -1;
        for (qsizetype j = std::max<qsizetype>(0, e - k); j < std::min(e + k, nCmp); ++j) {
            const QGeoCoordinate candidate(cmp[j].getDataCoordY(), cmp[j].getDataCoordX());
            const float d = float(candidate.distanceTo(position));
            if (d <= best) {
                best = d;
                match = j;
            }
        }
        result.append(match);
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

} // namespace

class TestLapAlignment : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void equalCountsTakeTheComparedPointsAsTheyAre();
    void agreesWithTheDefinitionOnRandomLaps();
    void alignedPointsFollowTheMatches();
    void gaps_data();
    void gaps();
    void gapsNeverReadPastEitherList();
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
    // more: the window (k = 2) around each index holds the point nearest.
    QTest::newRow("longer compared lap, within its window")
        << pointsAtMetres(metresFrom(0, 10, 6)) << pointsAtMetres(metresFrom(-1, 8, 8))
        << Indexes{0, 1, 3, 4, 5, 7};
    // The nearest point lies outside the window: the nearest inside is taken.
    QTest::newRow("nearest point outside the window")
        << pointsAtMetres({0, 100, 200, 300}) << pointsAtMetres({0, 1, 2, 3, 4, 300})
        << Indexes{0, 2, 3, 5};
    // Candidates 1 and 2 lie 5 m either side of reference point 1, at the
    // same distance: the later one wins.
    QTest::newRow("equal distances go to the later index")
        << pointsAtMetres({0, 10, 50}) << pointsAtMetres({0, 5, 15, 40, 90}) << Indexes{0, 2, 4};
    QTest::newRow("the same place twice goes to the later index")
        << pointsAtMetres({0, 10, 50}) << pointsAtMetres({0, 10, 10, 60, 80}) << Indexes{0, 2, 4};
    // A compared point without a fix is at distance 0 from anything.
    QTest::newRow("compared point without a fix")
        << pointsAtMetres({0, 10, 20, 30})
        << (pointsAtMetres({0, 10}) << withoutFix() << pointsAtMetres({20, 30}))
        << Indexes{0, 1, 2, 4};
    // Everything is at distance 0 from a reference point without a fix: the
    // last candidate of the window.
    QTest::newRow("reference point without a fix")
        << (pointsAtMetres({0}) << withoutFix() << pointsAtMetres({20}))
        << pointsAtMetres({0, 10, 20, 30}) << Indexes{0, 1, 3};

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
    if (compared.size() > reference.size() && reference.size() >= 3)
        QCOMPARE(indexes, definedMatches(reference, compared));
}

void TestLapAlignment::equalCountsTakeTheComparedPointsAsTheyAre()
{
    // Far apart and in another order: no search by position.
    const QList<PointAcquisition> reference = pointsAtMetres({0, 10, 20, 30});
    const QList<PointAcquisition> compared = pointsAtMetres({900, 0, 400, 30}, 5000);
    QCOMPARE(LapAlignment::matches(reference, compared), (Indexes{0, 1, 2, 3}));
    QCOMPARE(stampsOf(LapAlignment::alignedPoints(reference, compared)), stampsOf(compared));
}

// The search measures only the candidates whose cheap key lies near the
// smallest; it must give what measuring every candidate gives, ties and
// points without a fix included.
void TestLapAlignment::agreesWithTheDefinitionOnRandomLaps()
{
    QRandomGenerator random(20'260'516);
    for (int round = 0; round < 40; ++round) {
        const int nRef = 3 + int(random.bounded(60));
        const int nCmp = nRef + 1 + int(random.bounded(80));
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
    QTest::addColumn<QList<PointAcquisition>>("aligned");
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
}

void TestLapAlignment::gaps()
{
    QFETCH(QList<PointAcquisition>, reference);
    QFETCH(QList<PointAcquisition>, aligned);
    QFETCH(QList<double>, expected);
    const QList<double> gaps = LapAlignment::timeGaps(reference, aligned);
    QCOMPARE(gaps.size(), expected.size());
    for (qsizetype i = 0; i < gaps.size(); ++i)
        QCOMPARE(gaps[i], expected[i]);
}

void TestLapAlignment::gapsNeverReadPastEitherList()
{
    QCOMPARE(LapAlignment::timeGaps(pointsAtMetres({0, 1, 2}), pointsAtMetres({0, 1})).size(), 2);
    QCOMPARE(LapAlignment::timeGaps(pointsAtMetres({0}), pointsAtMetres({0, 1})).size(), 1);
    QVERIFY(LapAlignment::timeGaps({}, pointsAtMetres({0, 1})).isEmpty());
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
