#include "crossingfinder.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double noFix = std::numeric_limits<double>::quiet_NaN();
constexpr double trackWidth = 12.0;

enum class Kind { Laps, Sectors, SectorsOfFinalLap };

// Places along the equator, in metres east of longitude 0: the track is
// straight, so a crossing lies exactly where the law of cosines puts it.
QGeoCoordinate at(double metres)
{
    return QGeoCoordinate(0.0, 0.0).atDistanceAndAzimuth(std::fabs(metres),
                                                         metres < 0.0 ? 270.0 : 90.0);
}

// Points 100 ms apart from firstStamp on, at the given places (NaN: no fix).
QList<PointAcquisition> pointsAt(const QList<double> &places, unsigned int firstStamp)
{
    QList<PointAcquisition> points;
    for (qsizetype i = 0; i < places.size(); ++i) {
        PointAcquisition &point = points.emplaceBack();
        point.setAcquisitionNumber(unsigned(i + 1));
        point.setDataTimeStamp(firstStamp + 100u * unsigned(i));
        point.setDataTimeSec(point.getDataTimeStamp() / 1000.0);
        const bool fix = !std::isnan(places.at(i));
        point.setDataCoordX(fix ? at(places.at(i)).longitude() : PointAcquisition::noFixCoordinate);
        point.setDataCoordY(fix ? at(places.at(i)).latitude() : PointAcquisition::noFixCoordinate);
    }
    return points;
}

CrossingFinder::Rules rulesOf(Kind kind)
{
    CrossingFinder::Rules rules;
    rules.radius = kind == Kind::Laps ? 2.0 * trackWidth : trackWidth;
    rules.lastPointCloses = kind == Kind::Sectors;
    rules.landmarksRepeat = kind == Kind::Laps;
    rules.acrossGaps = true;
    rules.passesOnly = kind == Kind::Laps;
    return rules;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestCrossingFinder : public QObject
{
    Q_OBJECT

private slots:
    void crossings_data();
    void crossings();
    void crossingPointLiesOnTheLandmark();
    void runsBetweenCrossings();
    void lineAcrossAGap_data();
    void lineAcrossAGap();
};

// Points are 10 m apart unless a row says otherwise; a crossing 2.55 m
// after its point (of 10) lies 25.5 ms after its stamp, which the stamp
// truncates to 25 ms whatever the rounding of the distances.
void TestCrossingFinder::crossings_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QList<double>>("places");    // metres along the track; NaN: no fix
    QTest::addColumn<unsigned int>("firstStamp"); // ms, the points 100 ms apart
    QTest::addColumn<QList<double>>("landmarks"); // metres; NaN: a sector without landmark
    QTest::addColumn<QList<bool>>("interpolated");
    QTest::addColumn<QList<int>>("indices");         // of the points the crossings replace
    QTest::addColumn<QList<unsigned int>>("stamps"); // of the crossings

    const QList<double> pass{-32, -22, -12, -2, 8, 18, 28, 38};
    for (Kind kind : {Kind::Laps, Kind::Sectors}) {
        const char *name = kind == Kind::Laps ? "lap" : "sector";
        QTest::addRow("%s: the nearest point, interpolated", name)
            << kind << pass << 1000u << QList<double>{0.55} << QList<bool>{true} << QList<int>{3}
            << QList<unsigned int>{1325};
        QTest::addRow("%s: not interpolated", name)
            << kind << pass << 1000u << QList<double>{0.55} << QList<bool>{false} << QList<int>{3}
            << QList<unsigned int>{1300};
        // The stamp in double precision: a float holds only even
        // milliseconds from 4.7 hours on.
        QTest::addRow("%s: five and a half hours in", name)
            << kind << pass << 20000000u << QList<double>{0.55} << QList<bool>{true}
            << QList<int>{3} << QList<unsigned int>{20000325};
    }

    // Laps cut within two track widths (24 m), sectors within one (12 m).
    // The nearest point lies past the landmark, whose crossing lies between
    // it and the point before: found back along the way to the next point.
    const QList<double> wide{-61, -46, -31, -16, 14, 29, 44};
    QTest::newRow("lap: nearest 14 m away")
        << Kind::Laps << wide << 1000u << QList<double>{0} << QList<bool>{true} << QList<int>{4}
        << QList<unsigned int>{1306};
    QTest::newRow("sector: nearest 14 m away")
        << Kind::Sectors << wide << 1000u << QList<double>{0} << QList<bool>{true} << QList<int>{}
        << QList<unsigned int>{};

    // Idling back to the line within the hold-off of ten points: not cut
    // again, though the ninth point is the nearest yet.
    QList<double> idling{-32, -22, -12, -2, 8};
    for (int i = 0; i < 8; ++i)
        idling.append(8 - 1.0 * i);
    idling.append({30, 40});
    QTest::newRow("lap: the hold-off")
        << Kind::Laps << idling << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{3} << QList<unsigned int>{1325};
    // A slow pass, a metre a point: ten points after the crossing the rider
    // is still well within two track widths, each point nearer than the
    // next, but moving away from the line already crossed: not cut again.
    QList<double> slowPass;
    for (int i = 0; i <= 30; ++i)
        slowPass.append(-10.0 + i);
    QTest::newRow("lap: a slow pass, within the radius past the hold-off")
        << Kind::Laps << slowPass << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{11} << QList<unsigned int>{2055};
    // Starting just past the line, moving away: no pass, no crossing.
    QTest::newRow("lap: the first point just past the line")
        << Kind::Laps << slowPass.mid(11) << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{} << QList<unsigned int>{};
    // Back across the line once the hold-off has run out: cut again, the
    // crossing found back towards the point before.
    QList<double> twoLaps = pass;
    twoLaps.append({48, 58, 48, 38, 28, 18, 8, -2, -12, -22});
    QTest::newRow("lap: the line crossed again")
        << Kind::Laps << twoLaps << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{3, 15} << QList<unsigned int>{1325, 2474};

    // A point without a fix lies nowhere: it never closes anything, and the
    // points around it are compared past it.
    const QList<double> away{-300, -290, noFix, noFix, -250, -240, -230};
    for (Kind kind : {Kind::Laps, Kind::Sectors}) {
        const char *name = kind == Kind::Laps ? "lap" : "sector";
        QTest::addRow("%s: a dropout far from the landmark closes nothing", name)
            << kind << away << 1000u << QList<double>{0.55} << QList<bool>{true} << QList<int>{}
            << QList<unsigned int>{};
        // The landmark lies in the gap, nearer the last point before it: the
        // crossing, interpolated across the gap, takes the place of the
        // point of the gap it falls on in time.
        QTest::addRow("%s: a dropout at the landmark, the point before nearer", name)
            << kind << QList<double>{-32, -22, -12, -2, noFix, noFix, 28, 38} << 1000u
            << QList<double>{0.55} << QList<bool>{true} << QList<int>{3}
            << QList<unsigned int>{1325};
        // Nearer the first point after it: found back across the gap.
        QTest::addRow("%s: a dropout at the landmark, the point after nearer", name)
            << kind << QList<double>{-32, -22, -12, noFix, noFix, 8, 18, 28} << 1000u
            << QList<double>{0.55} << QList<bool>{true} << QList<int>{3}
            << QList<unsigned int>{1388};
    }
    // A dropout over the line that hides it from both sides: the straight
    // line across the gap passes it, as for sectors.
    QTest::newRow("lap: a landmark hidden in a long gap")
        << Kind::Laps
        << QList<double>{-62, -52, -42, noFix, noFix, noFix, noFix, noFix, noFix, noFix, 38, 48}
        << 1000u << QList<double>{0.55} << QList<bool>{true} << QList<int>{6}
        << QList<unsigned int>{1625};
    QTest::newRow("lap: the crossing in the middle of a long gap")
        << Kind::Laps << QList<double>{-32, -22, -12, noFix, noFix, noFix, 28, 38} << 1000u
        << QList<double>{0.55} << QList<bool>{true} << QList<int>{3} << QList<unsigned int>{1325};
    // Sectors are cut within one track width: a landmark hidden in a gap,
    // beyond it from the points on either side, is crossed by the straight
    // line across the gap.
    QTest::newRow("sector: a landmark hidden in a long gap")
        << Kind::Sectors << QList<double>{-32, -22, -12, noFix, noFix, noFix, 28, 38} << 1000u
        << QList<double>{0.55} << QList<bool>{true} << QList<int>{3} << QList<unsigned int>{1325};
    QTest::newRow("sector: a landmark hidden in a long gap, not interpolated")
        << Kind::SectorsOfFinalLap << QList<double>{-32, -22, -12, noFix, noFix, noFix, 28, 38}
        << 1000u << QList<double>{0.55} << QList<bool>{false} << QList<int>{3}
        << QList<unsigned int>{1325};
    QTest::newRow("sector: a gap short of the landmark, the point after it closes")
        << Kind::Sectors << QList<double>{-62, -52, -42, noFix, noFix, noFix, -2, 8} << 1000u
        << QList<double>{0.55} << QList<bool>{true} << QList<int>{6} << QList<unsigned int>{1625};
    QTest::newRow("lap: past the last point with a fix nothing is cut")
        << Kind::Laps << QList<double>{-32, -22, -12, -2, noFix, noFix} << 1000u
        << QList<double>{0.55} << QList<bool>{true} << QList<int>{} << QList<unsigned int>{};

    // The run ends on the landmark.
    const QList<double> ending{-32, -22, -12, -2};
    QTest::newRow("lap: never cut at the session's last point")
        << Kind::Laps << ending << 1000u << QList<double>{0.55} << QList<bool>{true} << QList<int>{}
        << QList<unsigned int>{};
    QTest::newRow("sector: closed at the lap's last point, not interpolated")
        << Kind::Sectors << ending << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{3} << QList<unsigned int>{1300};
    QTest::newRow("sector: not at the last point of a session's final lap")
        << Kind::SectorsOfFinalLap << ending << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{} << QList<unsigned int>{};
    // A sector without landmark (the one ending at the line) lies at
    // distance 0 from every point: only the lap's last point closes it.
    QList<double> lap;
    for (int i = 0; i < 17; ++i)
        lap.append(-32 + 10.0 * i);
    QTest::newRow("sector: no landmark, closed at the lap's end")
        << Kind::Sectors << lap << 1000u << QList<double>{0.55, noFix} << QList<bool>{true, false}
        << QList<int>{3, 16} << QList<unsigned int>{1325, 2600};
    QTest::newRow("sector: no landmark, final lap")
        << Kind::SectorsOfFinalLap << lap << 1000u << QList<double>{0.55, noFix}
        << QList<bool>{true, false} << QList<int>{3} << QList<unsigned int>{1325};
    // Within the hold-off of the previous closing, not even the last point.
    QTest::newRow("sector: no landmark, the hold-off")
        << Kind::Sectors << pass << 1000u << QList<double>{0.55, noFix} << QList<bool>{true, false}
        << QList<int>{3} << QList<unsigned int>{1325};

    // Sectors meet their landmarks in order: the second one, passed first,
    // is not closed until the first one was.
    QTest::newRow("sectors in order")
        << Kind::Sectors << lap << 1000u << QList<double>{100.55, 0.55} << QList<bool>{true, true}
        << QList<int>{13} << QList<unsigned int>{2325};
    QTest::newRow("each sector landmark once")
        << Kind::Sectors << twoLaps << 1000u << QList<double>{0.55} << QList<bool>{true}
        << QList<int>{3} << QList<unsigned int>{1325};
}

void TestCrossingFinder::crossings()
{
    QFETCH(Kind, kind);
    QFETCH(QList<double>, places);
    QFETCH(unsigned int, firstStamp);
    QFETCH(QList<double>, landmarks);
    QFETCH(QList<bool>, interpolated);
    QFETCH(QList<int>, indices);
    QFETCH(QList<unsigned int>, stamps);

    const QList<PointAcquisition> points = pointsAt(places, firstStamp);
    QList<CrossingFinder::Landmark> marks;
    for (qsizetype k = 0; k < landmarks.size(); ++k)
        marks.append({std::isnan(landmarks.at(k)) ? QGeoCoordinate() : at(landmarks.at(k)),
                      interpolated.at(k)});
    const QList<CrossingFinder::Crossing> crossings = CrossingFinder::find(
        points, CrossingFinder::positionsOf(points), marks, rulesOf(kind));

    QList<int> foundIndices;
    QList<unsigned int> foundStamps;
    for (const CrossingFinder::Crossing &crossing : crossings) {
        foundIndices.append(int(crossing.index));
        foundStamps.append(crossing.point.getDataTimeStamp());
        // A copy of the point it replaces, but for its stamp and place.
        QCOMPARE(crossing.point.getAcquisitionNumber(),
                 points.at(crossing.index).getAcquisitionNumber());
    }
    QCOMPARE(foundIndices, indices);
    QCOMPARE(foundStamps, stamps);
}

void TestCrossingFinder::crossingPointLiesOnTheLandmark()
{
    const QList<PointAcquisition> points = pointsAt({-32, -22, -12, -2, 8, 18}, 1000);
    const QList<CrossingFinder::Crossing> crossings = CrossingFinder::find(
        points, CrossingFinder::positionsOf(points), {{at(0.55), true}}, rulesOf(Kind::Laps));
    QCOMPARE(crossings.size(), 1);
    const PointAcquisition &crossing = crossings.constFirst().point;
    const QGeoCoordinate place(crossing.getDataCoordY(), crossing.getDataCoordX());
    QVERIFY(place.distanceTo(at(0.55)) < 0.001);
    // Its time in seconds as precise as its stamp, not whole seconds.
    QCOMPARE(crossing.getDataTimeStamp(), 1325u);
    QCOMPARE(crossing.getDataTimeSec(), 1.325);
}

void TestCrossingFinder::lineAcrossAGap_data()
{
    QTest::addColumn<double>("beside"); // metres north of the line; NaN: no landmark
    QTest::addColumn<bool>("acrossGaps");
    QTest::addColumn<bool>("met");

    QTest::newRow("on the line") << 0.0 << true << true;
    QTest::newRow("within a track width of it") << 8.0 << true << true;
    QTest::newRow("beyond a track width of it") << 15.0 << true << false;
    QTest::newRow("a sector without landmark") << noFix << true << false;
    QTest::newRow("on the line, without the rule") << 0.0 << false << false;
}

// The line across a gap meets a landmark within the radius of it; a sector
// without landmark is not closed by any gap.
void TestCrossingFinder::lineAcrossAGap()
{
    QFETCH(double, beside);
    QFETCH(bool, acrossGaps);
    QFETCH(bool, met);

    const QList<PointAcquisition> points = pointsAt(
        {-40, -30, -20, noFix, noFix, noFix, 20, 30, 40}, 1000);
    const QGeoCoordinate landmark = std::isnan(beside) ? QGeoCoordinate()
                                                       : at(0.0).atDistanceAndAzimuth(beside, 0.0);
    CrossingFinder::Rules rules = rulesOf(Kind::SectorsOfFinalLap);
    rules.acrossGaps = acrossGaps;
    const QList<CrossingFinder::Crossing> crossings = CrossingFinder::find(
        points, CrossingFinder::positionsOf(points), {{landmark, true}}, rules);
    QCOMPARE(crossings.size(), met ? 1 : 0);
    if (met)
        QCOMPARE(crossings.constFirst().point.getDataTimeStamp(), 1400u);
}

// Neighbouring runs share their crossing; without a tail the points after
// the last crossing are left out.
void TestCrossingFinder::runsBetweenCrossings()
{
    const QList<PointAcquisition> points = pointsAt({0, 10, 20, 30, 40, 50, 60}, 0);
    const QList<CrossingFinder::Crossing> crossings{{2, points.at(2)}, {4, points.at(4)}};
    const QList<QList<PointAcquisition>> withTail = CrossingFinder::runs(points, crossings, true);
    QCOMPARE(withTail.size(), 3);
    QCOMPARE(withTail.at(0), points.mid(0, 3));
    QCOMPARE(withTail.at(1), points.mid(2, 3));
    QCOMPARE(withTail.at(2), points.mid(4, 3));
    const QList<QList<PointAcquisition>> withoutTail = CrossingFinder::runs(points, crossings,
                                                                            false);
    QCOMPARE(withoutTail.size(), 2);
    QVERIFY(CrossingFinder::runs(points, {}, false).isEmpty());
    QCOMPARE(CrossingFinder::runs(points, {}, true), QList<QList<PointAcquisition>>{points});
}

QTEST_GUILESS_MAIN(TestCrossingFinder)
#include "tst_crossingfinder.moc"
