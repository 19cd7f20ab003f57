/*
 * Checks the numbers and choices behind the lap chart: which stored points are visible, which
 * quantity sets the y axis, how laps become curves, how a drag selects a range, where sector marks
 * fall and how axes are labelled. Most tests pair a _data slot, which fills a table of rows, with
 * a slot of the same name that fetches one row and compares the result. The small builders in the
 * unnamed namespace supply points and laps whose values follow from their index, so expected
 * numbers can be worked out by hand. Reference curves are built a second, simpler way and compared
 * with the ones under test. The time tests depend on the zone set in initMain before anything else
 * runs.
 */
#include "chartdragselection.h"
#include "chartgeometry.h"
#include "lap.h"
#include "lapchartsamples.h"
#include "pointlists.h"
#include "processtimezone.h"
#include "sectormarks.h"
#include "session.h"
#include "simulatedride.h"
#include "visiblepoints.h"
#include "yaxisrules.h"

#include <QLocale>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <memory>

using Q = ChartQuantity;
using Steps = QList<QPair<ChartQuantity, bool>>;

// Lets the flag set be a column type, which addColumn and QFETCH need in the axisPlan table.
Q_DECLARE_METATYPE(ChartQuantities)

namespace {

// The x of each point is its position in the list, so a test can name the visible points by x
// alone. storedCount below keeps the same rule.
QList<QPointF> storedYs(const QList<double> &ys)
{
    QList<QPointF> points;
    for (qsizetype i = 0; i < ys.size(); ++i)
        points.append(QPointF(double(i), ys.at(i)));
    return points;
}

// Here y is half of x and so rises along the list: the lowest visible value belongs to the first
// visible point and the highest to the last. visiblePoints relies on that.
QList<QPointF> storedCount(int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(i, i * 0.5));
    return points;
}

// Reduces a plan to pairs that QCOMPARE can compare with a table row. The order is kept, so a plan
// with the right steps in the wrong order fails.
Steps stepsOf(const QList<YAxisRules::Step> &steps)
{
    Steps pairs;
    for (const YAxisRules::Step &step : steps)
        pairs.append({step.quantity, step.setsAxis});
    return pairs;
}

// Points 100 ms apart on the equator, 0.0001 degree (about 11 m) apart.
PointAcquisition pointAt(int i)
{
    // Angle, acceleration and sensor samples are left unset here; tests that need them set them on
    // the returned point.
    PointAcquisition point;
    point.setAcquisitionNumber(unsigned(i) + 1);
    point.setDataTimeStamp(unsigned(i) * 100);
    point.setDataCoordX(0.0001 * i);
    point.setDataCoordY(0.0);
    point.setDataSpeed(100.0);
    return point;
}

QList<PointAcquisition> linePoints(int count)
{
    QList<PointAcquisition> points;
    for (int i = 0; i < count; ++i)
        points.append(pointAt(i));
    return points;
}

// QGeoCoordinate takes latitude first, whereas pointAt puts the running value in X. The swap here
// is what makes landmark i lie exactly on point i.
QGeoCoordinate coordinateOfPoint(int i)
{
    return QGeoCoordinate(0.0, 0.0001 * i);
}

// The nine curves of a lap made the plain way, from its list of points, as
// the chart's series table has them.
std::array<QList<QPointF>, LapChartSamples::curveCount> plainCurves(const Lap &lap)
{
    // Filled by number for the first five curves and by enumerator for the suspension ones, so the
    // order of the values below must match the numbering in LapChartSamples.
    std::array<QList<QPointF>, LapChartSamples::curveCount> curves;
    const QList<PointAcquisition> points = lap.getLapPoints();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointAcquisition &point = points.at(i);
        // Lean is split on the rounded angle. For example -0.6 rounds to -1 and gives 1 on the
        // left, while 0.4 rounds to 0 and gives 0 on both sides.
        const int angle = point.getDataAngleRounded();
        // Acceleration is split on its sign without rounding, so -0.2 gives 0 and 0.2. The side
        // that doesn't apply gets a plain 0.0, which matters because the result is compared bit by
        // bit.
        const double accel = point.getDataAccelXPHComputed();
        const std::array<double, 5> values{double(point.getDataSpeedRounded()),
                                           angle >= 1 ? double(angle) : 0.0,
                                           angle < 0 ? double(-angle) : 0.0,
                                           accel > 0.0 ? accel : 0.0, accel < 0.0 ? -accel : 0.0};
        // A point has one speed, angle and acceleration but covers ten places on the x axis, so
        // each value is repeated ten times. Point 2 fills x = 20 to 29.
        for (int k = 0; k < 5; ++k) {
            for (int j = 0; j < 10; ++j)
                curves[k].append(QPointF(10.0 * i + j, values[k]));
        }
        const QList<LinearSensorPoint> front = point.getFrontSensorPoints();
        const QList<LinearSensorPoint> rear = point.getRearSensorPoints();
        // A sample's x comes from its point and its place in the group, not from how many samples
        // came before. With point 3 empty, the curve goes from x = 29 straight to x = 40 and later
        // samples keep their place.
        for (qsizetype j = 0; j < front.size(); ++j) {
            curves[LapChartSamples::FrontSuspension].append(
                QPointF(10.0 * i + j, front.at(j).position));
            curves[LapChartSamples::FrontSuspensionSpeed].append(
                QPointF(10.0 * i + j, front.at(j).speed));
        }
        // The rear group is walked on its own because it can differ in size from the front one.
        // Seven rear samples on point 1 fill x = 10 to 16, and the next sample stands at x = 20.
        for (qsizetype j = 0; j < rear.size(); ++j) {
            curves[LapChartSamples::RearSuspension].append(
                QPointF(10.0 * i + j, rear.at(j).position));
            curves[LapChartSamples::RearSuspensionSpeed].append(
                QPointF(10.0 * i + j, rear.at(j).speed));
        }
    }
    // The first speed sample takes the y of the last one and keeps its own x. This runs after the
    // loop because the last value is known only then, and a curve without samples is skipped
    // because first() needs an element.
    for (const int k :
         {LapChartSamples::FrontSuspensionSpeed, LapChartSamples::RearSuspensionSpeed}) {
        if (!curves[k].isEmpty())
            curves[k].first().setY(curves[k].last().y());
    }
    return curves;
}

// A lap of its own points whose sample groups are uneven: ten, seven or
// none a side.
std::shared_ptr<Lap> unevenLap(Session *session)
{
    // Starts from regular points and then varies them so that one lap covers rounding, both signs
    // of lean and acceleration, and missing samples.
    QList<PointAcquisition> points = linePoints(40);
    for (int i = 0; i < 40; ++i) {
        // Gives whole, half and quarter values: 80.5, 80.75, 81.25, 82.0 for the first four
        // points. Rounding therefore has to agree on exact halves too.
        points[i].setDataSpeed(80.0 + 0.5 * i + (i % 3 == 0 ? 0.5 : 0.25));
        // Runs from -20.5 upwards and changes sign between point 18 (about -0.7) and point 19
        // (about 0.4), so both lean curves get values and zeros.
        points[i].setDataAngle(-20.0 + 1.1 * i - 0.5);
        // Starts at -0.4 and comes to about zero at point 20, so the lap fills first the
        // deceleration and then the acceleration curve.
        points[i].setDataAccelXPHComputed(-0.4 + 0.02 * i);
        // Points 3, 10, 17 and so on have no front samples, while their rear groups are chosen
        // separately. The first and last points have full groups on both sides, so the
        // first-takes-last rule for speeds has samples to work on.
        const int front = i % 7 == 3 ? 0 : 10;
        // The test for seven comes first and wins where both match: point 26 gets seven samples,
        // while points 4, 15 and 37 get none.
        const int rear = i % 5 == 1 ? 7 : (i % 11 == 4 ? 0 : 10);
        for (int j = 0; j < front; ++j)
            points[i].addFrontSensorPoint({unsigned(100 * i + 10 * j),
                                           float(40 + (7 * i + 3 * j) % 50),
                                           float(-300 + (13 * i + 17 * j) % 600)});
        for (int j = 0; j < rear; ++j)
            points[i].addRearSensorPoint({unsigned(100 * i + 10 * j),
                                          float(60 + (5 * i + 9 * j) % 40),
                                          float(-200 + (11 * i + 19 * j) % 400)});
    }
    auto lap = std::make_shared<Lap>(session);
    lap->setLapPoints(points);
    return lap;
}

// The nine curves of a lap, stored as the chart stores them.
struct Curves
{
    // Hands LapChartSamples::append one pointer per curve, aimed at this object's own lists. The
    // pointers are local to the constructor, so the filled object doesn't depend on them
    // afterwards.
    explicit Curves(const Lap &lap)
    {
        LapChartSamples::Curves out;
        for (int k = 0; k < LapChartSamples::curveCount; ++k)
            out[k] = &curves[k];
        LapChartSamples::append(lap, out);
    }
    // Indexed by the LapChartSamples enumerators, in the same layout as plainCurves returns, so
    // the two can be compared curve by curve.
    std::array<QList<QPointF>, LapChartSamples::curveCount> curves;
};

} // namespace

// The decisions of the lap chart, without a screen. The whole program runs
// in a zone half an hour off the hour, where a time axis drawn in local time
// would shift its minutes.
class TestLapChartRules : public QObject
{
    Q_OBJECT

public:
    // QTest calls this before it creates the application object, so the zone is in place before a
    // test asks for local time. POSIX zone strings count westwards, which is why -5:30 means five
    // and a half hours ahead of UTC.
    static void initMain() { setProcessTimeZone("<+0530>-5:30"); }

private slots:
    // QTest runs the private slots as tests, except that a slot ending in _data is called first to
    // build the rows for the slot it is named after. Both names must stay in step or the test runs
    // without its rows.
    void visiblePoints_data();
    void visiblePoints();
    void wholeListSumsAtSinglePrecision();
    void nothingVisible_data();
    void nothingVisible();

    void axisPlan_data();
    void axisPlan();
    void singleLapSettings();
    void suspensionWithoutSamplesKeepsTheRange();

    void leanAndAccelerationSplit_data();
    void leanAndAccelerationSplit();
    void lapSamples();
    void cutLapsReadInPlace();

    void dragMapping_data();
    void dragMapping();
    void shortDragIsAClick();
    void pressOutsideThePlot();
    void bandFollowsTheDrag();
    void indexAtPixel_data();
    void indexAtPixel();

    void sectorMarksInNameOrder();
    void sectorMarksEdges();

    void timeAxisReadsTheStampsMinutes();
    void timeAxisShowsHoursFromOneHourOn_data();
    void timeAxisShowsHoursFromOneHourOn();
    void timeTicksFitTheirLabels_data();
    void timeTicksFitTheirLabels();
    void valueAxisRange_data();
    void valueAxisRange();
};

// Rows marked whole go through ofWholeList and leave start and end at an unused 0. In range rows
// the end is exclusive: 20 to 50 shows 20 to 49, and a list of 35 points stops it at 34.
void TestLapChartRules::visiblePoints_data()
{
    QTest::addColumn<QList<QPointF>>("stored");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("visible");

    // 10 Hz: one visible point an acquisition.
    QTest::newRow("whole list at 10 Hz")
        << storedCount(25) << true << 0ll << 0ll << 10 << QList<int>{0, 10, 20};
    QTest::newRow("whole list at 100 Hz")
        << storedCount(4) << true << 0ll << 0ll << 1 << QList<int>{0, 1, 2, 3};
    // The series multiplies 100 Hz range bounds by 10: acquisitions 2 to 5.
    QTest::newRow("100 Hz range") << storedCount(60) << false << 20ll << 50ll << 1
                                  << indexRange(20, 50);
    QTest::newRow("100 Hz range past the end")
        << storedCount(35) << false << 20ll << 50ll << 1 << indexRange(20, 35);
    // The bounds are stored indexes and the step counts from start: 2 is shown, and the next
    // candidate, 12, is already past 5.
    QTest::newRow("10 Hz range") << storedCount(60) << false << 2ll << 5ll << 10 << QList<int>{2};
    // The steps are counted from the start even when it lies before the list: -15, -5, 5, 15, 25.
    // The two negative ones are dropped, and the rest aren't moved to 0, 10, 20.
    QTest::newRow("range before the first point")
        << storedCount(40) << false << -15ll << 30ll << 10 << QList<int>{5, 15, 25};
}

// Compares the visible points by x, then the figures. The expected figures are worked out from the
// x values, which works only while storedCount keeps y = x / 2 and the row's visible list isn't
// empty.
void TestLapChartRules::visiblePoints()
{
    QFETCH(QList<QPointF>, stored);
    QFETCH(bool, whole);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(int, step);
    QFETCH(QList<int>, visible);

    const VisiblePoints shown = whole ? VisiblePoints::ofWholeList(stored, step)
                                      : VisiblePoints::ofRange(stored, start, end, step);
    QCOMPARE(xsOf(shown.points), visible);
    // The figures describe the visible points only (y = x / 2 here).
    QCOMPARE(shown.minimum, visible.first() * 0.5);
    QCOMPARE(shown.maximum, visible.last() * 0.5);
    double sum = 0.0;
    for (int x : visible)
        sum += x * 0.5;
    QCOMPARE(shown.average, sum / visible.size());
}

// Negative values show that the maximum doesn't start from 0, which would beat all three. The
// range 0 to 10 also runs past the three points, so it must give the same figures as the whole
// list.
void TestLapChartRules::wholeListSumsAtSinglePrecision()
{
    const QList<QPointF> negative = storedYs({-3.0, -1.0, -2.0});
    for (const VisiblePoints &shown :
         {VisiblePoints::ofWholeList(negative, 1), VisiblePoints::ofRange(negative, 0, 10, 1)}) {
        QCOMPARE(shown.minimum, -3.0);
        QCOMPARE(shown.maximum, -1.0);
        QCOMPARE(shown.average, -2.0);
    }

    // 2^24 + 1 is not a float: the whole-list sum loses each 1, the range
    // sum keeps them until the average.
    const QList<QPointF> large = storedYs({16777216.0, 1.0, 1.0});
    QCOMPARE(VisiblePoints::ofWholeList(large, 1).average, 16777216.0 / 3.0);
    QCOMPARE(VisiblePoints::ofRange(large, 0, 3, 1).average, 16777218.0 / 3.0);
}

// Four ways to show nothing: no points, an end equal to the start, an end before the start, and a
// start beyond the last point.
void TestLapChartRules::nothingVisible_data()
{
    QTest::addColumn<QList<QPointF>>("stored");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");

    QTest::newRow("no stored point") << QList<QPointF>() << true << 0ll << 0ll;
    QTest::newRow("empty range") << storedCount(30) << false << 20ll << 20ll;
    QTest::newRow("reversed range") << storedCount(30) << false << 20ll << 10ll;
    QTest::newRow("range past the points") << storedCount(30) << false << 40ll << 60ll;
}

void TestLapChartRules::nothingVisible()
{
    QFETCH(QList<QPointF>, stored);
    QFETCH(bool, whole);
    QFETCH(qint64, start);
    QFETCH(qint64, end);

    const VisiblePoints shown = whole ? VisiblePoints::ofWholeList(stored, 10)
                                      : VisiblePoints::ofRange(stored, start, end, 1);
    QVERIFY(shown.points.isEmpty());
    // With nothing visible the minimum is larger than the maximum. Code that draws an axis can
    // recognise this state from that order, and the "no values" row of valueAxisRange uses the
    // same pair. The average is not a number, so it has to be tested with isnan, as NaN is unequal
    // even to itself.
    QCOMPARE(shown.minimum, double(FLT_MAX));
    QCOMPARE(shown.maximum, -10000000.0);
    QVERIFY(std::isnan(shown.average));
}

// The flag in each expected pair is setsAxis. The rows list the steps in the order of the plan,
// which is the same whichever way the quantities are combined with |.
void TestLapChartRules::axisPlan_data()
{
    QTest::addColumn<bool>("comparison");
    QTest::addColumn<ChartQuantities>("checked");
    QTest::addColumn<Steps>("steps");

    QTest::newRow("nothing checked") << false << ChartQuantities() << Steps();
    QTest::newRow("speed") << false << ChartQuantities(Q::Speed) << Steps{{Q::Speed, true}};
    QTest::newRow("speed and angle")
        << false << (Q::Speed | Q::Angle) << Steps{{Q::Speed, true}, {Q::Angle, false}};
    QTest::newRow("angle") << false << ChartQuantities(Q::Angle) << Steps{{Q::Angle, true}};
    // A later quantity can take the axis: with acceleration and a suspension checked, the
    // suspension sets it. The comparison rules below give the opposite result for the same pair,
    // so the two rule sets can't be merged.
    QTest::newRow("accel and rear suspension")
        << false << (Q::Accel | Q::RearSuspension)
        << Steps{{Q::Accel, false}, {Q::RearSuspension, true}};
    QTest::newRow("accel and front suspension")
        << false << (Q::Accel | Q::FrontSuspension)
        << Steps{{Q::Accel, false}, {Q::FrontSuspension, true}};
    QTest::newRow("front and rear suspension")
        << false << (Q::FrontSuspension | Q::RearSuspension)
        << Steps{{Q::FrontSuspension, false}, {Q::RearSuspension, true}};
    QTest::newRow("both suspension speeds")
        << false << (Q::FrontSpeedSuspension | Q::RearSpeedSuspension)
        << Steps{{Q::FrontSpeedSuspension, true}, {Q::RearSpeedSuspension, true}};
    // Acceleration stays attached, drawn on the suspension speed's scale.
    QTest::newRow("accel and front suspension speed")
        << false << (Q::Accel | Q::FrontSpeedSuspension)
        << Steps{{Q::Accel, true}, {Q::FrontSpeedSuspension, true}};
    // 0x7f sets the seven lowest bits, one for each of the seven quantities listed. With speed
    // checked, speed alone sets the axis.
    QTest::newRow("everything") << false << ChartQuantities(0x7f)
                                << Steps{{Q::Speed, true},
                                         {Q::Angle, false},
                                         {Q::Accel, false},
                                         {Q::FrontSuspension, false},
                                         {Q::RearSuspension, false},
                                         {Q::FrontSpeedSuspension, false},
                                         {Q::RearSpeedSuspension, false}};

    QTest::newRow("comparison: speed and angle")
        << true << (Q::Speed | Q::Angle) << Steps{{Q::Speed, true}, {Q::Angle, false}};
    QTest::newRow("comparison: accel and rear suspension")
        << true << (Q::Accel | Q::RearSuspension)
        << Steps{{Q::Accel, true}, {Q::RearSuspension, false}};
    QTest::newRow("comparison: rear suspension and its speed")
        << true << (Q::RearSuspension | Q::RearSpeedSuspension)
        << Steps{{Q::RearSuspension, true}, {Q::RearSpeedSuspension, true}};
    QTest::newRow("comparison: front suspension and both speeds")
        << true << (Q::FrontSuspension | Q::FrontSpeedSuspension | Q::RearSpeedSuspension)
        << Steps{{Q::FrontSuspension, true},
                 {Q::FrontSpeedSuspension, false},
                 {Q::RearSpeedSuspension, false}};
}

void TestLapChartRules::axisPlan()
{
    QFETCH(bool, comparison);
    QFETCH(ChartQuantities, checked);
    QFETCH(Steps, steps);

    // Only the rule table differs between the two kinds of chart; the same plan function walks
    // either one.
    const auto &rules = comparison ? YAxisRules::positionComparison() : YAxisRules::singleLap();
    QCOMPARE(stepsOf(YAxisRules::plan(rules, checked)), steps);
}

// Builds three points whose extremes are spread over different points and signs, so each expected
// range has to come from the whole lap. The third point keeps the speed of 100 from pointAt, which
// lies between the other two.
void TestLapChartRules::singleLapSettings()
{
    QList<PointAcquisition> points = linePoints(3);
    points[0].setDataSpeed(42.5);
    points[1].setDataSpeed(130.2);
    points[0].setDataAngle(-47.6);
    points[1].setDataAngle(31.0);
    points[0].setDataAccelXPHComputed(0.4);
    points[2].setDataAccelXPHComputed(-1.25);
    points[0].addFrontSensorPoint({0, 40.0f, -300.0f});
    points[1].addFrontSensorPoint({10, 95.0f, 800.0f});
    Lap lap;
    lap.setLapPoints(points);

    // One row per quantity. A null title is an expected result of its own and differs from an
    // empty one.
    struct Expected
    {
        ChartQuantity quantity;
        double min;
        double max;
        QString format;
        QString title;
    };
    // Speed limits are rounded: 42.5 becomes 43 and 130.2 becomes 130. Angle and acceleration run
    // from 0 to the largest size on either side, so -47.6 gives 48 and -1.25 gives 1.25, the
    // latter unrounded. The suspension speed keeps its sign, and its -300 comes from the first
    // sample as measured, although the drawn curve replaces that sample with the last one.
    const QList<Expected> table{
        {Q::Speed, 43, 130, "%d", "Speed (km/h)"},
        {Q::Angle, 0, 48, "%d", "Angle"},
        {Q::Accel, 0, 1.25, "%.2f", "Accel/Decel"},
        {Q::FrontSuspension, 40, 95, "%d", "Front suspension"},
        {Q::FrontSpeedSuspension, -300, 800, "%d", QString()},
    };
    for (const Expected &row : table) {
        const YAxisRules::Setting setting = YAxisRules::singleLapSetting(row.quantity, lap);
        QVERIFY(setting.hasRange);
        QCOMPARE(setting.min, row.min);
        QCOMPARE(setting.max, row.max);
        QCOMPARE(setting.labelFormat, row.format);
        QCOMPARE(setting.title, row.title);
        // QString treats a null and an empty string as equal, so the comparison above can't tell
        // them apart. This line does.
        QCOMPARE(setting.title.isNull(), row.title.isNull());
    }
}

// Without samples there is no lowest or highest value, so the setting reports no range and its min
// and max must not be read. The label format is filled in all the same.
void TestLapChartRules::suspensionWithoutSamplesKeepsTheRange()
{
    Lap lap;
    lap.setLapPoints(linePoints(3));
    for (ChartQuantity quantity :
         {Q::FrontSuspension, Q::RearSuspension, Q::FrontSpeedSuspension, Q::RearSpeedSuspension}) {
        const YAxisRules::Setting setting = YAxisRules::singleLapSetting(quantity, lap);
        QVERIFY(!setting.hasRange);
        QCOMPARE(setting.labelFormat, "%d");
    }
}

// Halves round away from zero: 0.5 to 1, 1.5 to 2 and -1.5 to -2. The left column holds the size
// of the lean without its sign.
void TestLapChartRules::leanAndAccelerationSplit_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("left");

    QTest::newRow("0.4") << 0.4 << 0 << 0;
    QTest::newRow("-0.4") << -0.4 << 0 << 0;
    QTest::newRow("-0.6 rounds to -1") << -0.6 << 0 << 1;
    QTest::newRow("1.5 rounds to 2") << 1.5 << 2 << 0;
    QTest::newRow("-1.5 rounds to -2") << -1.5 << 0 << 2;
    QTest::newRow("0.5 rounds to 1") << 0.5 << 1 << 0;
}

void TestLapChartRules::leanAndAccelerationSplit()
{
    QFETCH(double, angle);
    QFETCH(int, right);
    QFETCH(int, left);

    PointAcquisition point = pointAt(0);
    point.setDataAngle(angle);
    // Half the angle gives an acceleration of the same sign. In the 0.4 row both leans are 0 while
    // the acceleration is 0.2, which shows that only the lean is rounded before it is split.
    point.setDataAccelXPHComputed(angle / 2);
    Lap lap;
    lap.setLapPoints({point});
    const Curves samples(lap);
    QCOMPARE(samples.curves[LapChartSamples::RightLean].first().y(), double(right));
    QCOMPARE(samples.curves[LapChartSamples::LeftLean].first().y(), double(left));
    QCOMPARE(samples.curves[LapChartSamples::Accel].first().y(), angle > 0 ? angle / 2 : 0.0);
    QCOMPARE(samples.curves[LapChartSamples::Decel].first().y(), angle < 0 ? -angle / 2 : 0.0);
}

void TestLapChartRules::lapSamples()
{
    // Three points of ten front samples each, no rear samples.
    QList<PointAcquisition> points = linePoints(3);
    // The samples are numbered through the lap, so a position equals its x and a speed is 1000
    // more: sample 3 of point 2 has position 23 and speed 1023.
    for (int i = 0; i < 3; ++i) {
        points[i].setDataSpeed(50.5 + i);
        for (int j = 0; j < 10; ++j)
            points[i].addFrontSensorPoint(
                {unsigned(100 * i + 10 * j), float(10 * i + j), float(1000 + 10 * i + j)});
    }
    Lap lap;
    lap.setLapPoints(points);
    const Curves samples(lap);

    const QList<QPointF> &speed = samples.curves[LapChartSamples::Speed];
    QCOMPARE(speed.size(), 30);
    QCOMPARE(xsOf(speed), indexRange(0, 30));
    // 50.5 rounds to 51 and 51.5 to 52. Index 9 is the last repeat of the first point and index 10
    // the first of the second, so the step falls exactly between them.
    QCOMPARE(speed.at(9).y(), 51.0);
    QCOMPARE(speed.at(10).y(), 52.0);
    const QList<QPointF> &front = samples.curves[LapChartSamples::FrontSuspension];
    QCOMPARE(xsOf(front), indexRange(0, 30));
    QCOMPARE(front.at(23).y(), 23.0);
    // The first sample speed takes the value of the thirtieth.
    const QList<QPointF> &frontSpeed = samples.curves[LapChartSamples::FrontSuspensionSpeed];
    QCOMPARE(frontSpeed.size(), 30);
    // The measured value was 1000; 1029 belongs to sample 9 of point 2. The next line shows that
    // the second sample is left alone.
    QCOMPARE(frontSpeed.first().y(), 1029.0);
    QCOMPARE(frontSpeed.at(1).y(), 1001.0);
    QVERIFY(samples.curves[LapChartSamples::RearSuspension].isEmpty());
    QVERIFY(samples.curves[LapChartSamples::RearSuspensionSpeed].isEmpty());
}

// The laps of a ride as the Analyzer cuts them, their crossings points of
// their own (leading points without a fix, dropouts, jittered stamps,
// suspension), and a lap of uneven sample groups: the curves and the
// sector marks read from where the laps keep their points are, to the bit,
// those of their lists of points.
void TestLapChartRules::cutLapsReadInPlace()
{
    TrackSimulator::Ride ride = SimulatedRide::smallRide();
    ride.suspension = true;
    ride.pointsWithoutFix = 12;
    ride.gpsNoise = 1.5;
    ride.stampJitter = 20;
    ride.dropouts = {{1, 0.3, 8}};
    const SimulatedRide cut(SimulatedRide::smallTrack(), ride, SimulatedRide::Shown);
    QVERIFY(cut.isValid());
    QList<LapPtr> laps = cut.laps();
    // Makes sure the loop below has real laps to compare; with an empty list it would pass without
    // checking anything. The same goes for the landmarks.
    QVERIFY(laps.size() >= 4);
    laps.append(unevenLap(cut.session()));
    const QMap<QString, QGeoCoordinate> landmarks = cut.map()->getPartialsLandmarks();
    QVERIFY(!landmarks.isEmpty());

    // Each lap is read twice, once through the code under test and once from its list of points.
    // The curves are checked with sameBits because Qt compares QPointF coordinates with a
    // tolerance, which would hide small differences.
    for (const LapPtr &lap : std::as_const(laps)) {
        const Curves samples(*lap);
        const auto plain = plainCurves(*lap);
        for (int k = 0; k < LapChartSamples::curveCount; ++k)
            QVERIFY2(sameBits(samples.curves[k], plain[k]),
                     qPrintable(QString("lap %1, curve %2").arg(lap->getNumLap()).arg(k)));
        const PointRun ownPoints = PointRun::of(lap->getLapPoints());
        // The widths range from a single column to thousands, so columns are checked both where
        // many points share one and where there is more room.
        for (const int width : {1, 250, 997, 2400})
            QCOMPARE(SectorMarks::columns(landmarks, lap->pointRun(), width),
                     SectorMarks::columns(landmarks, ownPoints, width));
    }
}

// An index is (x - 50) / 500 times the count: with 1000 points, pixel 100 gives 100 and pixel 300
// gives 500. The start is the lower index whichever way the drag goes.
void TestLapChartRules::dragMapping_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("pressX");
    QTest::addColumn<double>("releaseX");
    QTest::addColumn<int>("releaseKept");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // The plot: L = 50, W = 500.
    QTest::newRow("left to right") << 1000 << 100.0 << 300.0 << 300 << true << 100 << 500;
    QTest::newRow("right to left") << 1000 << 300.0 << 100.0 << 100 << true << 100 << 500;
    QTest::newRow("fractions cut") << 1000 << 100.9 << 300.7 << 300 << true << 100 << 500;
    // A release beyond the right side is kept at 548, two pixels short of the edge at 550, and
    // (548 - 50) * 2 = 996. Beyond the left side it is kept at 50, the edge itself, which gives 0.
    QTest::newRow("release past the plot") << 1000 << 100.0 << 700.0 << 548 << true << 100 << 996;
    QTest::newRow("release left of the plot") << 1000 << 300.0 << 10.0 << 50 << true << 0 << 500;
    // The right edge maps to index n, a point the lap does not have.
    QTest::newRow("press at the right edge") << 1000 << 550.0 << 400.0 << 400 << true << 700 << 999;
    // With few points a drag across several pixels can stay on one point: 60 and 70 give 0.04 and
    // 0.08, both index 0. The drag still counts as selected, but it has no range to open.
    QTest::newRow("short lap, one point") << 2 << 60.0 << 70.0 << 70 << false << 0 << 0;
    QTest::newRow("short lap, both ends on the last point")
        << 3 << 550.0 << 520.0 << 520 << false << 0 << 0;
    QTest::newRow("short lap, two points") << 3 << 60.0 << 500.0 << 500 << true << 0 << 2;
}

void TestLapChartRules::dragMapping()
{
    QFETCH(int, count);
    QFETCH(double, pressX);
    QFETCH(double, releaseX);
    QFETCH(int, releaseKept);
    QFETCH(bool, opens);
    QFETCH(int, start);
    QFETCH(int, end);

    const QRectF plot(50, 20, 500, 200);
    ChartDragSelection selection;
    QVERIFY(selection.press({pressX, 100}, plot));
    QVERIFY(selection.dragging());
    // Release reports a selection by the distance dragged; whether it covers enough points is left
    // to range, which needs the point count. Both kept positions are cut to whole pixels, so y =
    // 120.6 becomes 120.
    QCOMPARE(selection.release({releaseX, 120.6}, plot), ChartDragSelection::Release::Selected);
    QVERIFY(!selection.dragging());
    QCOMPARE(selection.pressPoint(), QPoint(int(pressX), 100));
    QCOMPARE(selection.releasePoint(), QPoint(releaseKept, 120));

    const std::optional<LapRange> selected = selection.range(plot, count);
    QCOMPARE(selected.has_value(), opens);
    if (opens)
        QCOMPARE(*selected, (LapRange{start, end}));
}

// A move of 4 pixels is a click, while the shortest drag in dragMapping, 10 pixels, is a
// selection. A click clears the press as well, so no band or range remains and a second release is
// ignored.
void TestLapChartRules::shortDragIsAClick()
{
    const QRectF plot(50, 20, 500, 200);
    ChartDragSelection selection;
    QVERIFY(selection.press({200, 100}, plot));
    QCOMPARE(selection.release({204, 100}, plot), ChartDragSelection::Release::Click);
    QVERIFY(!selection.pressPoint());
    QVERIFY(!selection.releasePoint());
    QVERIFY(!selection.band(204));
    QVERIFY(!selection.range(plot, 1000));
    // Only a drag in progress can end.
    QCOMPARE(selection.release({300, 100}, plot), ChartDragSelection::Release::Ignored);
}

// Both edges belong to the plot, at 50 and 550. The press is tested before its fraction is cut,
// since 550.5 would otherwise become 550 and pass. A refused press leaves no drag running.
void TestLapChartRules::pressOutsideThePlot()
{
    const QRectF plot(50, 20, 500, 200);
    ChartDragSelection selection;
    QVERIFY(!selection.press({49.5, 100}, plot));
    QVERIFY(!selection.press({550.5, 100}, plot));
    QVERIFY(!selection.dragging());
    QVERIFY(selection.press({50, 100}, plot));
    QVERIFY(selection.press({550, 100}, plot));
}

// The band comes back with its lower pixel first, whichever side of the press the cursor is on.
// During a drag it follows the argument; after a release it uses the stored end, so 90 still gives
// 300 to 400.
void TestLapChartRules::bandFollowsTheDrag()
{
    const QRectF plot(50, 20, 500, 200);
    ChartDragSelection selection;
    QVERIFY(!selection.band(100));
    QVERIFY(selection.press({300, 100}, plot));
    QCOMPARE(selection.band(200), (std::pair(200, 300)));
    QCOMPARE(selection.band(400), (std::pair(300, 400)));
    selection.release({400, 100}, plot);
    // Once selected the band stays whatever the cursor does.
    QCOMPARE(selection.band(90), (std::pair(300, 400)));
    // A new press drops the last selection.
    QVERIFY(selection.press({100, 100}, plot));
    QCOMPARE(selection.band(120), (std::pair(100, 120)));
    selection.reset();
    QVERIFY(!selection.band(120));
    QVERIFY(!selection.dragging());
}

void TestLapChartRules::indexAtPixel_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QRectF>("plot");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");

    // The left edge and width are cut to 50 and 500 before use. With the uncut 50.7, the pixel at
    // 50.0 would fall left of the plot and not give 0.
    const QRectF plot(50.7, 20, 500.9, 200);
    QTest::newRow("left edge") << 50.0 << plot << 1000 << 0;
    QTest::newRow("right edge") << 550.0 << plot << 1000 << 1000;
    // 0.25 / 500 * 1000 = 0.5, which rounds to 1; the same distance to the left gives -0.5 and
    // rounds to -1.
    QTest::newRow("half rounds up") << 50.25 << plot << 1000 << 1;
    QTest::newRow("half left rounds away from zero") << 49.75 << plot << 1000 << -1;
    // The result isn't limited to the lap: it can be negative or equal to the count, so a caller
    // has to clamp it before using it as an index.
    QTest::newRow("left of the plot") << 0.0 << plot << 1000 << -100;
    // A width of 0.9 is cut to 0, which can't be divided by, and gives -1. A pixel just left of
    // the plot gives -1 too, so the value alone doesn't tell the two cases apart.
    QTest::newRow("plot narrower than a pixel") << 50.0 << QRectF(50, 20, 0.9, 200) << 1000 << -1;
    // The quotient is far too large for an int, so it is held at INT_MAX / 2 before it is
    // converted.
    QTest::newRow("far away") << 1e30 << plot << 1000 << INT_MAX / 2;
}

void TestLapChartRules::indexAtPixel()
{
    QFETCH(double, x);
    QFETCH(QRectF, plot);
    QFETCH(int, count);
    QFETCH(int, index);
    QCOMPARE(ChartGeometry::indexAt(x, plot, count), index);
}

// QMap goes through its keys in sorted order, so the marks come out as A, B, C, not in the order
// of insertion or of position along the lap. A on point 70 of 100 gives column 140 of 200, or 35
// of 50.
void TestLapChartRules::sectorMarksInNameOrder()
{
    const QList<PointAcquisition> points = linePoints(100);
    QMap<QString, QGeoCoordinate> landmarks;
    landmarks.insert("C", coordinateOfPoint(40));
    landmarks.insert("A", coordinateOfPoint(70));
    landmarks.insert("B", coordinateOfPoint(10));
    // 200 columns: each point is shown twice, the earlier column wins.
    const PointRun run = PointRun::of(points);
    QCOMPARE(SectorMarks::columns(landmarks, run, 200), (QList<int>{140, 20, 80}));
    QCOMPARE(SectorMarks::columns(landmarks, run, 50), (QList<int>{35, 5, 20}));
}

void TestLapChartRules::sectorMarksEdges()
{
    QList<PointAcquisition> points = linePoints(100);
    QMap<QString, QGeoCoordinate> landmarks;
    // This landmark has the longitude of point 50 but lies two degrees away in latitude, over 200
    // km. It gets column 0 and not 50, so the nearest point counts only when it is close enough.
    landmarks.insert("Far", QGeoCoordinate(2.0, 0.005));
    landmarks.insert("Near", coordinateOfPoint(60));
    // A point without a fix measures 0 m to everything; it is passed over.
    for (int i = 0; i < 5; ++i) {
        // These are the first five points, so if they weren't passed over, their distance of 0 m
        // would win and "Near" would end up at column 0, not at 60.
        points[i].setDataCoordX(PointAcquisition::noFixCoordinate);
        points[i].setDataCoordY(PointAcquisition::noFixCoordinate);
    }
    const PointRun run = PointRun::of(points);
    QCOMPARE(SectorMarks::columns(landmarks, run, 100), (QList<int>{0, 60}));
    // No width: every mark at the first column.
    QCOMPARE(SectorMarks::columns(landmarks, run, 0), (QList<int>{0, 0}));
    QVERIFY(SectorMarks::columns({}, run, 100).isEmpty());
    // Without points there is still one mark per landmark, so the result keeps the length and
    // order of the map. Only an empty map gives an empty list.
    QCOMPARE(SectorMarks::columns(landmarks, {}, 100), (QList<int>{0, 0}));
}

void TestLapChartRules::timeAxisReadsTheStampsMinutes()
{
    // Checks that the zone from initMain has taken hold. In a zone without an offset the rest
    // would pass even if axisTime did nothing about local time.
    QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 5 * 3600 + 1800);
    // The last value, about 46 days, is larger than a signed 32-bit int can hold, so the stamps
    // have to stay 64-bit on the way.
    for (qint64 ms : {0ll, 59950ll, 125300ll, 3599999ll, 4000000000ll}) {
        // The axis draws the labels from the value in local time.
        const QDateTime labelled = QDateTime::fromMSecsSinceEpoch(
            ChartGeometry::axisTime(ms).toMSecsSinceEpoch());
        QCOMPARE(QLocale::c().toString(labelled, "mm:ss.zzz"),
                 QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), "mm:ss.zzz"));
    }
}

void TestLapChartRules::timeAxisShowsHoursFromOneHourOn_data()
{
    QTest::addColumn<qint64>("lastMs"); // where the axis ends
    QTest::addColumn<qint64>("ms");     // a time it labels
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tenthsLabel");

    QTest::newRow("a lap's own time") << 68820ll << 68820ll << "01:08"
                                      << "01:08.82";
    QTest::newRow("just short of an hour") << 3599999ll << 3540000ll << "59:00"
                                           << "59:00.0";
    QTest::newRow("an hour") << 3600000ll << 3540000ll << "00:59:00"
                             << "00:59:00.0";
    QTest::newRow("an hour and 49 minutes") << 6620000ll << 6546300ll << "01:49:06"
                                            << "01:49:06.3";
}

// Labelled as the axis draws them: from the value in local time.
void TestLapChartRules::timeAxisShowsHoursFromOneHourOn()
{
    QFETCH(qint64, lastMs);
    QFETCH(qint64, ms);
    QFETCH(QString, label);
    QFETCH(QString, tenthsLabel);
    // Goes through the plain number of milliseconds, as that is what the axis has to work from.
    // The hour must come out right as well here, so the whole offset of five and a half hours has
    // to be made up for.
    const QDateTime labelled = QDateTime::fromMSecsSinceEpoch(
        ChartGeometry::axisTime(ms).toMSecsSinceEpoch());
    QCOMPARE(QLocale::c().toString(labelled, ChartGeometry::timeAxisFormat(lastMs)), label);
    QCOMPARE(QLocale::c().toString(labelled, ChartGeometry::timeAxisFormat(lastMs, "ss.z")),
             tenthsLabel);
}

void TestLapChartRules::timeTicksFitTheirLabels_data()
{
    QTest::addColumn<double>("width"); // of the axis, pixels
    QTest::addColumn<qint64>("firstMs");
    QTest::addColumn<qint64>("lastMs");
    QTest::addColumn<int>("ticks");

    // Labels "mm:ss.z" of 7 to 9 characters, 7 pixels each here: ten of
    // 63 pixels need 710 pixels with the padding.
    QTest::newRow("room for ten") << 720.0 << 0ll << 9000ll << 10;
    // Nine ticks are 70.575 s apart and need 9 characters, 63 pixels; 640 / 9 - 8 is about 63.1,
    // which just fits. Ten would leave only 56.
    QTest::newRow("nine minutes in a dialog") << 640.0 << 0ll << 564600ll << 9;
    QTest::newRow("a narrow dialog") << 300.0 << 0ll << 564600ll << 4;
    // Label length depends on the spacing, so fewer ticks can have longer labels. Four ticks are 3
    // s apart with 7 characters; five would be 2.25 s apart and need 8, or 56 pixels, where only
    // 52 are free.
    QTest::newRow("labels of a few digits") << 300.0 << 0ll << 9000ll << 4;
    // Two is the lowest count, even where the labels don't fit: each has 22 pixels for 49. A width
    // of 0 says nothing about the room, so it gives the full ten.
    QTest::newRow("no room but for the two ends") << 60.0 << 0ll << 564600ll << 2;
    QTest::newRow("not laid out yet") << 0.0 << 0ll << 564600ll << 10;
}

// As many ticks as leave every label whole in its share of the axis, which
// Qt gives each label less 4 pixels either side.
void TestLapChartRules::timeTicksFitTheirLabels()
{
    QFETCH(double, width);
    QFETCH(qint64, firstMs);
    QFETCH(qint64, lastMs);
    QFETCH(int, ticks);
    const QDateTime first = ChartGeometry::axisTime(firstMs);
    const QDateTime last = ChartGeometry::axisTime(lastMs);
    const QString format = ChartGeometry::timeAxisFormat(lastMs, "ss.z");
    // A fixed 7 pixels per character stands in for font metrics, which keeps the counts the same
    // on any machine and needs no GUI.
    const auto labelWidth = [](const QString &label) { return 7.0 * label.size(); };
    const int fitting = ChartGeometry::fittingTimeTicks(width, first, last, format, QLocale::c(),
                                                        10, labelWidth);
    QCOMPARE(fitting, ticks);
    // In these rows the count is a fallback and not the result of fitting, so the width checks
    // below wouldn't hold.
    if (width <= 0.0 || ticks <= 2)
        return;
    const auto widest = [&](int count) {
        double most = 0.0;
        for (const QString &label :
             ChartGeometry::timeAxisLabels(first, last, count, format, QLocale::c()))
            most = std::max(most, labelWidth(label));
        return most;
    };
    QVERIFY(widest(ticks) <= width / ticks - 2 * ChartGeometry::timeLabelPadding);
    // Checks that one more tick would no longer fit. Ten is the limit passed in, so that row is
    // left out: at 720 pixels eleven labels of 49 pixels would fit, with about 57 free for each.
    if (ticks < 10)
        QVERIFY(widest(ticks + 1) > width / (ticks + 1) - 2 * ChartGeometry::timeLabelPadding);
    // The labels the axis writes: evenly spread, from its first to its last time.
    const QStringList labels = ChartGeometry::timeAxisLabels(first, last, 3, format, QLocale::c());
    QCOMPARE(labels.size(), 3);
    // The expected ends are formatted in UTC from the raw stamps, so this also shows that the
    // shift made by axisTime doesn't reach the text.
    QCOMPARE(labels.constFirst(),
             QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(firstMs, Qt::UTC), format));
    QCOMPARE(labels.constLast(),
             QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(lastMs, Qt::UTC), format));
}

// A range without width is widened by 2 on both sides, which turns 80 into 78 to 82. Only equal
// limits are treated so: a minimum above the maximum, as in the last row, comes back unchanged.
void TestLapChartRules::valueAxisRange_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("axisMin");
    QTest::addColumn<double>("axisMax");

    QTest::newRow("spread") << 74.0 << 222.0 << 74.0 << 222.0;
    QTest::newRow("one value") << 80.0 << 80.0 << 78.0 << 82.0;
    QTest::newRow("upright all lap") << 0.0 << 0.0 << -2.0 << 2.0;
    // What a series shows without points: no range to widen.
    QTest::newRow("no values") << 3.4028235e38 << -10000000.0 << 3.4028235e38 << -10000000.0;
}

void TestLapChartRules::valueAxisRange()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, axisMin);
    QFETCH(double, axisMax);
    const auto [shownMin, shownMax] = ChartGeometry::valueAxisRange(min, max);
    QCOMPARE(shownMin, axisMin);
    QCOMPARE(shownMax, axisMax);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLapChartRules)
#include "tst_lapchartrules.moc"
