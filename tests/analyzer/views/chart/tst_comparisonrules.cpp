// What the comparison charts and the read-out under the chart decide,
// without a window: the lap points under the pointer and the texts about
// them, the labels each mode shows, the two time-gap curves and the Y axis
// of the comparison by position.

#include "chartreadout.h"
#include "lap.h"
#include "timegapcurves.h"
#include "yaxisrules.h"

#include <QTest>

#include <cfloat>

using Q = ChartQuantity;
using L = ChartReadout::Label;
using Kind = ChartReadout::CompareKind;

// Lets the comparison kind travel through a QVariant, which the data-driven visibility test needs
// for its Kind column (addColumn and QFETCH). The macro specialises a template of Qt's own, so it
// has to stay at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(ChartReadout::CompareKind)

namespace {

// The plot area the hover tests use: left edge 50, 500 pixels wide.
const QRectF plot(50.4, 10.0, 500.9, 300.0);

// Points 100 ms apart from stamp on, with speeds that tell them apart.
QList<PointAcquisition> points(int count, unsigned int stamp = 0, double speed = 100.0)
{
    // Index i can be read back from each point: its stamp is stamp + 100 * i and its speed is
    // speed + i. With the defaults, index 4 has stamp 400 and speed 104, so an expected stamp or
    // speed in a test tells which index was picked.
    QList<PointAcquisition> list;
    for (int i = 0; i < count; ++i) {
        PointAcquisition point;
        point.setAcquisitionNumber(unsigned(i) + 1);
        point.setDataTimeStamp(stamp + unsigned(i) * 100);
        point.setDataSpeed(speed + i);
        list.append(point);
    }
    return list;
}

// The caller has to keep the returned pointer for as long as it reads the chart:
// ChartReadout::State is filled with lap.get(), a plain pointer that does not keep the lap alive.
std::shared_ptr<Lap> lapOf(const QList<PointAcquisition> &list, unsigned int number)
{
    auto lap = std::make_shared<Lap>();
    lap->setLapPoints(list);
    lap->setNumLap(number);
    return lap;
}

// A point's ten suspension samples of one side, all at one position, so
// that their mean is that position.
void addFront(PointAcquisition &point, float position)
{
    // The first field steps by 10, so ten samples fill the 100 between two motion points. The
    // speed field stays 0, since the tests using this helper look only at the position.
    for (unsigned int k = 0; k < LinearSensorPoint::perMotionPoint; ++k)
        point.addFrontSensorPoint({k * 10, position, 0.0f});
}

void addRear(PointAcquisition &point, float position)
{
    for (unsigned int k = 0; k < LinearSensorPoint::perMotionPoint; ++k)
        point.addRearSensorPoint({k * 10, position, 0.0f});
}

// The pixel column of index i among count points.
double columnOf(int i, int count)
{
    // Inverse of the pointer-to-index rule: (x - 50) * count / 500 gives i again. Index 2 of 4 is
    // column 300, and 250 * 4 / 500 = 2. The factor 500.0 comes first so that the division is not
    // one of whole numbers.
    return 50.0 + 500.0 * i / count;
}

// An empty optional means that the read-out leaves the label as it is. It becomes a visible marker
// here, so a comparison with an expected text fails with a readable message rather than on an
// empty optional.
QString text(const ChartReadout::Point &point, L label)
{
    return point.texts[label].value_or(QStringLiteral("<unchanged>"));
}

} // namespace

// The slots share no fields: each builds its own laps and state and passes them to the rules, so
// they can run alone or in any order. A case that needs other figures changes its local list
// before the lap is made from it.
class TestComparisonRules : public QObject
{
    Q_OBJECT

private slots:
    void hoverAtTheEdges();
    void timeFromLapStartRoundsBy50Ms();
    void singleModeTexts();
    void singleModeAngleTexts_data();
    void singleModeAngleTexts();
    void compareModeTexts();
    void figuresNeverInExponentForm_data();
    void figuresNeverInExponentForm();
    void compareModeWithoutComparedLapReadsSingle();
    void timeComparisonReadsTheGap();
    void referenceCursorWaitsAtTheLapEnd();
    void onlyTheReferenceCursorBeyondTheComparedLap();
    void gapsShorterThanTheReference();
    void visibility_data();
    void visibility();
    void timeGapCurves();
    void positionComparisonAxes();
    void positionComparisonTakesOnlyLapsWithData();
};

void TestComparisonRules::hoverAtTheEdges()
{
    const auto lap = lapOf(points(100), 1);
    ChartReadout::State state;
    state.reference = lap.get();

    const auto left = ChartReadout::at(50.0, plot, state);
    QVERIFY(left);
    QCOMPARE(left->reference.getDataTimeStamp(), 0u);
    // 99.5 rounds to the point count: beyond the lap, nothing changes.
    QVERIFY(!ChartReadout::at(50.0 + 497.5, plot, state));
    // 497.4 * 100 / 500 = 99.48 rounds down to 99, the last index, whose stamp is 9900. A tenth of
    // a pixel further, the same rule leaves the lap.
    QVERIFY(ChartReadout::at(50.0 + 497.4, plot, state));
    QCOMPARE(ChartReadout::at(50.0 + 497.4, plot, state)->reference.getDataTimeStamp(), 9900u);
    QVERIFY(!ChartReadout::at(550.0, plot, state));
    // Less than half a point left of the plot still reads point 0; half a
    // point rounds away from zero, to -1.
    QVERIFY(ChartReadout::at(47.6, plot, state));
    // -2.5 * 100 / 500 is exactly -0.5, which becomes -1 and is out of range. At 47.6 the result
    // is -0.48, which still rounds to 0.
    QVERIFY(!ChartReadout::at(47.5, plot, state));
    // A plot less than a pixel wide shows no point.
    QVERIFY(!ChartReadout::at(50.0, QRectF(50, 10, 0.5, 300), state));

    // Without a reference lap there is nothing to read, even at a column well inside the plot.
    state.reference = nullptr;
    QVERIFY(!ChartReadout::at(200.0, plot, state));
}

// The time is taken from the lap's first stamp, raised by 50 ms and then cut to whole seconds.
// 59'950 + 50 gives 60 s, shown as 01:00, while 119'949 + 50 = 119'999 stays at 119 s, shown as
// 01:59.
void TestComparisonRules::timeFromLapStartRoundsBy50Ms()
{
    // The large first stamp shows that the text counts from the lap's start and not from stamp 0.
    QList<PointAcquisition> list = points(3, 1'000'000);
    list[1].setDataTimeStamp(1'000'000 + 59'950);
    list[2].setDataTimeStamp(1'000'000 + 59'949 + 60'000);
    const auto lap = lapOf(list, 1);
    ChartReadout::State state;
    state.reference = lap.get();
    QCOMPARE(text(*ChartReadout::at(columnOf(0, 3), plot, state), L::Info),
             "Time from lap start : 00:00 min");
    QCOMPARE(text(*ChartReadout::at(columnOf(1, 3), plot, state), L::Info),
             "Time from lap start : 01:00 min");
    QCOMPARE(text(*ChartReadout::at(columnOf(2, 3), plot, state), L::Info),
             "Time from lap start : 01:59 min");
}

void TestComparisonRules::singleModeTexts()
{
    QList<PointAcquisition> list = points(4);
    // These figures sit on or near rounding limits. 131.5 and -12.5 are halves and round away from
    // zero, to 132 and 13; the angle's sign goes into the word "Left" and not into the number. The
    // acceleration keeps its sign and two decimals, the suspension one decimal.
    list[2].setDataSpeed(131.5);
    list[2].setDataAngle(-12.5);
    list[2].setDataAccelXPHComputed(-0.456);
    addFront(list[2], 41.26f);
    addRear(list[2], 72.125f);
    const auto lap = lapOf(list, 4);
    ChartReadout::State state;
    state.reference = lap.get();

    const auto point = ChartReadout::at(columnOf(2, 4), plot, state);
    QVERIFY(point);
    QCOMPARE(text(*point, L::Speed), "Speed : 132 km/h");
    QCOMPARE(text(*point, L::Angle), "Left angle : 13 degres");
    QCOMPARE(text(*point, L::Accel), "Accel : -0.46 G");
    QCOMPARE(text(*point, L::FrontSusp), "Front suspension : 41.3 mm");
    QCOMPARE(text(*point, L::RearSusp), "Rear suspension : 72.1 mm");
    // Single mode has to leave the second row and the differences empty, so that they stay as they
    // are. Info is missing from this list because it is filled in single mode too.
    for (L untouched :
         {L::DiffTime, L::Speed2, L::Angle2, L::Accel2, L::FrontSusp2, L::RearSusp2, L::DiffSpeed,
          L::DiffAngle, L::DiffAccel, L::DiffFrontSusp, L::DiffRearSusp})
        QVERIFY2(!point->texts[untouched], qPrintable(QString::number(untouched)));
    QVERIFY(!point->compared);
}

// The side is named only when the rounded angle is not 0: 0.4 becomes 0 and reads like an upright
// bike, while -0.6 becomes 1 and keeps its side. 44.5 rounds up to 45.
void TestComparisonRules::singleModeAngleTexts_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left") << -0.6 << "Left angle : 1 degres";
    QTest::newRow("upright") << 0.0 << "Angle : 0 degres";
    QTest::newRow("barely") << 0.4 << "Angle : 0 degres";
    QTest::newRow("right") << 44.5 << "Right angle : 45 degres";
}

void TestComparisonRules::singleModeAngleTexts()
{
    QFETCH(double, angle);
    QFETCH(QString, expected);
    QList<PointAcquisition> list = points(2);
    list[0].setDataAngle(angle);
    const auto lap = lapOf(list, 1);
    ChartReadout::State state;
    state.reference = lap.get();
    QCOMPARE(text(*ChartReadout::at(50.0, plot, state), L::Angle), expected);
}

// Both laps are read at the same index, here 4, whatever their stamps: 400 in the reference and
// 5400 in the compared lap. The speed difference is signed, compared minus reference; the other
// differences are magnitudes, so the rear one is 1.3 although the compared lap has the larger
// value.
void TestComparisonRules::compareModeTexts()
{
    QList<PointAcquisition> ref = points(10);
    QList<PointAcquisition> cmp = points(10, 5000);
    ref[4].setDataSpeed(120.4);
    cmp[4].setDataSpeed(112.6);
    ref[4].setDataAngle(30.2);
    cmp[4].setDataAngle(-5.0);
    ref[4].setDataAccelXPHComputed(0.5);
    cmp[4].setDataAccelXPHComputed(-0.25);
    addFront(ref[4], 50.5f);
    addFront(cmp[4], 48.0f);
    addRear(ref[4], 60.0f);
    addRear(cmp[4], 61.3f);
    const auto reference = lapOf(ref, 3);
    const auto compared = lapOf(cmp, 7);
    // The fields are compare mode, kind, reference lap, compared lap and time gaps. The gaps may
    // stay empty here because a comparison by position shows no time difference.
    ChartReadout::State state{true, Kind::Positions, reference.get(), compared.get(), {}};

    const auto point = ChartReadout::at(columnOf(4, 10), plot, state);
    QVERIFY(point);
    QCOMPARE(point->reference.getDataTimeStamp(), 400u);
    QVERIFY(point->compared);
    QCOMPARE(point->compared->getDataTimeStamp(), 5400u);
    QCOMPARE(text(*point, L::Speed), "Lap 3\tSpeed : 120 km/h");
    QCOMPARE(text(*point, L::Speed2), "Lap 7\tSpeed : 113 km/h");
    // The delta agrees with the two speeds shown, 113 - 120 = -7. Rounding the raw difference of
    // -7.8 would give -8 and contradict the labels next to it.
    QCOMPARE(text(*point, L::DiffSpeed), "Lap 3\tDelta : -7 km/h");
    QCOMPARE(text(*point, L::Angle), "Right angle : 30 degrees");
    QCOMPARE(text(*point, L::Angle2), "Left angle : 5 degrees");
    QCOMPARE(text(*point, L::DiffAngle), "35 degrees");
    QCOMPARE(text(*point, L::Accel), "Accel : 0.5 G");
    QCOMPARE(text(*point, L::Accel2), "Accel : -0.25 G");
    QCOMPARE(text(*point, L::DiffAccel), "0.75 G");
    QCOMPARE(text(*point, L::FrontSusp), "Front susp. : 50.5 mm");
    QCOMPARE(text(*point, L::FrontSusp2), "Front susp. : 48 mm");
    QCOMPARE(text(*point, L::DiffFrontSusp), "2.5 mm");
    QCOMPARE(text(*point, L::RearSusp), "Rear susp. : 60 mm");
    QCOMPARE(text(*point, L::RearSusp2), "Rear susp. : 61.3 mm");
    QCOMPARE(text(*point, L::DiffRearSusp), "1.3 mm");
    QCOMPARE(text(*point, L::Info), "Time from lap start : 00:00 min");
    QVERIFY(!point->texts[L::DiffTime]);
}

// The accelerations and differences show two significant digits, for which a general number format
// would switch to exponents on very small or large figures. So 0.0012 stays in full, -7.1e-07
// becomes 0 without a sign, and 171 - 48 is written as 123. The last row's difference, 147.6 - 48
// = 99.6, reaches three digits only by rounding.
void TestComparisonRules::figuresNeverInExponentForm_data()
{
    QTest::addColumn<double>("accel");
    QTest::addColumn<float>("front");
    QTest::addColumn<QString>("accelText");
    QTest::addColumn<QString>("diffFront");
    QTest::newRow("filter noise on a steady speed") << -7.1e-07 << 48.0f << "Accel : 0 G"
                                                    << "0 mm";
    QTest::newRow("small but shown") << 0.0012 << 47.5f << "Accel : 0.0012 G"
                                     << "0.5 mm";
    QTest::newRow("a long suspension stroke") << 1.234 << 171.0f << "Accel : 1.2 G"
                                              << "123 mm";
    QTest::newRow("just rounding up to a hundred") << -0.996 << 147.6f << "Accel : -1 G"
                                                   << "100 mm";
}

void TestComparisonRules::figuresNeverInExponentForm()
{
    QFETCH(double, accel);
    QFETCH(float, front);
    QList<PointAcquisition> ref = points(2);
    QList<PointAcquisition> cmp = points(2, 5000);
    ref[0].setDataAccelXPHComputed(accel);
    addFront(ref[0], front);
    addFront(cmp[0], 48.0f);
    const auto reference = lapOf(ref, 1);
    const auto compared = lapOf(cmp, 2);
    ChartReadout::State state{true, Kind::Positions, reference.get(), compared.get(), {}};

    const auto point = ChartReadout::at(50.0, plot, state);
    QVERIFY(point);
    // QTEST fetches the expected value by its column name, so these strings have to match the
    // names given to addColumn.
    QTEST(text(*point, L::Accel), "accelText");
    QTEST(text(*point, L::DiffFrontSusp), "diffFront");
}

// A comparison in which no second lap is chosen yet falls back to the single-lap texts: the speed
// comes without the "Lap 3" prefix. Index 4 has speed 104.
void TestComparisonRules::compareModeWithoutComparedLapReadsSingle()
{
    const auto reference = lapOf(points(10), 3);
    ChartReadout::State state{true, Kind::Positions, reference.get(), nullptr, {}};
    const auto point = ChartReadout::at(columnOf(4, 10), plot, state);
    QCOMPARE(text(*point, L::Speed), "Speed : 104 km/h");
    QVERIFY(!point->compared);
}

void TestComparisonRules::timeComparisonReadsTheGap()
{
    const auto reference = lapOf(points(10), 3);
    const auto compared = lapOf(points(10, 900), 7);
    ChartReadout::State state{true, Kind::Time, reference.get(), compared.get(), {}};
    // Steps of 0.125 are exact in binary, so the two-decimal texts do not depend on rounding
    // noise. Index 6 holds 0.25 and index 0 holds -0.5.
    for (int i = 0; i < 10; ++i)
        state.gaps.append(i * 0.125 - 0.5);
    const auto point = ChartReadout::at(columnOf(6, 10), plot, state);
    QCOMPARE(text(*point, L::DiffTime), "Lap time diff from 3 : 0.25 s");
    QCOMPARE(point->reference.getDataTimeStamp(), 600u);
    QCOMPARE(point->compared->getDataTimeStamp(), 1500u);
    // A negative gap keeps its sign, and the second decimal is written even when it is 0.
    QCOMPARE(text(*ChartReadout::at(columnOf(0, 10), plot, state), L::DiffTime),
             "Lap time diff from 3 : -0.50 s");
}

// With a compared lap of 20 points against a reference of 10, both cursors
// move on the scale of 20; past the reference lap's end its cursor stays on
// its last point while the compared cursor moves on.
void TestComparisonRules::referenceCursorWaitsAtTheLapEnd()
{
    const auto reference = lapOf(points(10), 3);
    const auto compared = lapOf(points(20, 10'000), 7);
    ChartReadout::State state{true, Kind::Time, reference.get(), compared.get(),
                              QList<double>(10, 0.0)};

    // 200 pixels into the plot is index 8 on the scale of 20. On the reference's own scale it
    // would be 4, so the stamp of 800 proves which scale moves the cursor.
    const auto early = ChartReadout::at(columnOf(8, 20), plot, state);
    QCOMPARE(early->reference.getDataTimeStamp(), 800u);
    QCOMPARE(early->compared->getDataTimeStamp(), 10'800u);
    // Index 9 of the reference (pointer at 18/20 of the plot would be 9 of 10).
    const auto later = ChartReadout::at(columnOf(12, 20), plot, state);
    QCOMPARE(later->reference.getDataTimeStamp(), 900u);
    QCOMPARE(later->compared->getDataTimeStamp(), 11'200u);
    // Index i of the reference runs out first: 9.4 of 10 is still in it.
    const auto last = ChartReadout::at(50.0 + 500.0 * 0.94, plot, state);
    // 470 * 20 / 500 = 18.8 rounds to 19, the compared lap's last point, with stamp 10'000 + 1900.
    // The reference cursor is held at index 9.
    QCOMPARE(last->reference.getDataTimeStamp(), 900u);
    QCOMPARE(last->compared->getDataTimeStamp(), 11'900u);
    // Left of the plot, where the reference index still rounds to 0, the
    // padded one rounds to -1: the cursor stays on the first point, and the
    // compared index is out of range.
    const auto left = ChartReadout::at(35.0, plot, state);
    // 15 pixels left of the plot gives -0.3 on the scale of 10, which rounds to 0, and -0.6 on the
    // scale of 20, which rounds to -1.
    QVERIFY(left);
    QCOMPARE(left->reference.getDataTimeStamp(), 0u);
    QVERIFY(!left->compared);
}

// The compared lap has fewer points: near the plot's right edge its index
// runs out first, and only the reference cursor moves.
void TestComparisonRules::onlyTheReferenceCursorBeyondTheComparedLap()
{
    const auto reference = lapOf(points(20), 3);
    const auto compared = lapOf(points(10, 10'000), 7);
    for (Kind kind : {Kind::Positions, Kind::Time}) {
        ChartReadout::State state{true, kind, reference.get(), compared.get(),
                                  QList<double>(20, 0.5)};
        // 475 pixels into the plot is index 19 of the reference's 20 points. On the compared lap's
        // own 10 points it would be 9.5, rounded to 10, and 19 is beyond them as well, so both
        // kinds find no compared point.
        const auto point = ChartReadout::at(columnOf(19, 20), plot, state);
        QVERIFY(point);
        QCOMPARE(point->reference.getDataTimeStamp(), 1900u);
        QVERIFY(!point->compared);
        QVERIFY(point->texts[L::Info]);
        // The gap belongs to the reference index, so it can still be read without a compared
        // point, but only in a comparison by time. The texts that need both laps stay unset.
        QCOMPARE(bool(point->texts[L::DiffTime]), kind == Kind::Time);
        for (L label : {L::Speed, L::Speed2, L::DiffSpeed, L::Angle, L::Accel, L::FrontSusp})
            QVERIFY(!point->texts[label]);
    }
}

// The gaps list of a comparison is never read past its end.
void TestComparisonRules::gapsShorterThanTheReference()
{
    const auto reference = lapOf(points(10), 3);
    const auto compared = lapOf(points(12, 10'000), 7);
    ChartReadout::State state{true, Kind::Time, reference.get(), compared.get(), {0.0, 0.1}};
    // The pointer is on index 5 of the reference and 6 on the padded scale of 12. Both lie past
    // the two gaps given, so the label is left alone while the point itself is still returned.
    const auto point = ChartReadout::at(columnOf(5, 10), plot, state);
    QVERIFY(point);
    QVERIFY(!point->texts[L::DiffTime]);
    state.gaps.clear();
    // With an empty list even index 0 has no gap to show.
    QVERIFY(!ChartReadout::at(columnOf(0, 10), plot, state)->texts[L::DiffTime]);
}

using Shown = QList<int>; // 1 shown, 0 hidden, -1 kept, in label order

// Each row holds 17 values: Info, DiffTime, then three groups of five in the order speed, angle,
// acceleration, front, rear. Kept (-1) differs from hidden (0): single mode touches only its first
// row, whatever the kind, while a comparison by time hides all three groups. A suspension without
// data is hidden in each group that the mode shows.
void TestComparisonRules::visibility_data()
{
    QTest::addColumn<bool>("compareMode");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("front");
    QTest::addColumn<bool>("rear");
    QTest::addColumn<Shown>("expected");
    //                    Info DiffTime  row 1          row 2          differences
    QTest::newRow("single, no suspension")
        << false << Kind::Positions << false << false
        << Shown{-1, -1, 1, 1, 1, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QTest::newRow("single, front and rear")
        << false << Kind::Time << true << true
        << Shown{-1, -1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    QTest::newRow("compare time") << true << Kind::Time << true << true
                                  << Shown{-1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("compare positions, rear only")
        << true << Kind::Positions << false << true
        << Shown{-1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
    QTest::newRow("compare positions, front only")
        << true << Kind::Positions << true << false
        << Shown{-1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0};
    QTest::newRow("compare, neither kind")
        << true << Kind::None << true << true
        << Shown{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
}

void TestComparisonRules::visibility()
{
    QFETCH(bool, compareMode);
    QFETCH(Kind, kind);
    QFETCH(bool, front);
    QFETCH(bool, rear);
    QFETCH(Shown, expected);
    Shown shown;
    // An empty optional becomes -1, so that a label the mode leaves alone cannot pass for one it
    // hides.
    for (const std::optional<bool> &label :
         ChartReadout::visibility(compareMode, kind, front, rear))
        shown.append(label ? int(*label) : -1);
    QCOMPARE(shown, expected);
}

// Both curves get one point per gap, with the index as x. A gap goes to the curve of its sign and
// the other curve gets 0 there, so the two stay equally long: -0.25 at index 2 gives (2, 0) ahead
// and (2, -0.25) in delay.
void TestComparisonRules::timeGapCurves()
{
    const TimeGapCurves curves = TimeGapCurves::of({0.0, 0.5, -0.25, 0.0, 1.5});
    QCOMPARE(curves.ahead, (QList<QPointF>{{0, 0}, {1, 0.5}, {2, 0}, {3, 0}, {4, 1.5}}));
    QCOMPARE(curves.delay, (QList<QPointF>{{0, 0}, {1, 0}, {2, -0.25}, {3, 0}, {4, 0}}));
    QCOMPARE(curves.min, -0.25);
    QCOMPARE(curves.max, 1.5);
    // The range always holds 0.
    const TimeGapCurves ahead = TimeGapCurves::of({0.5, 0.75});
    QCOMPARE(ahead.min, 0.0);
    QCOMPARE(ahead.max, 0.75);
    QVERIFY(TimeGapCurves::of({}).ahead.isEmpty());
}

// The range spans both laps. Speed and suspension run from the lower minimum to the higher
// maximum, cut toward zero: 25.6 to 25, 99.7 to 99, -500.2 to -500. Angle and acceleration run
// from 0 to the largest magnitude, so -1.1 in the compared lap gives 1.1.
void TestComparisonRules::positionComparisonAxes()
{
    QList<PointAcquisition> a = points(3);
    QList<PointAcquisition> b = points(3);
    a[0].setDataSpeed(60.4);
    a[1].setDataSpeed(180.0);
    b[0].setDataSpeed(55.0);
    b[1].setDataSpeed(170.0);
    a[0].setDataAngle(-40.0);
    b[1].setDataAngle(52.0);
    a[0].setDataAccelXPHComputed(0.8);
    b[2].setDataAccelXPHComputed(-1.1);
    // The third point of each lap has no suspension sample. It must not count as a position of 0,
    // or the minimum would be 0 instead of 25.
    a[0].addFrontSensorPoint({0, 30.9f, -410.7f});
    a[1].addFrontSensorPoint({10, 90.2f, 350.0f});
    b[0].addFrontSensorPoint({0, 25.6f, -500.2f});
    b[1].addFrontSensorPoint({10, 99.7f, 320.0f});
    Lap ref;
    ref.setLapPoints(a);
    Lap cmp;
    cmp.setLapPoints(b);

    struct Expected
    {
        ChartQuantity quantity;
        double min;
        double max;
        QString format;
        QString title;
    };
    const QList<Expected> table{
        {Q::Speed, 55, 180, "%d", "Speed (km/h)"},
        {Q::Angle, 0, 52, "%d", "Angle"},
        {Q::Accel, 0, 1.1, "%.2f", "Accel/Decel"},
        {Q::FrontSuspension, 25, 99, "%d", "Front Suspension"},
        {Q::FrontSpeedSuspension, -500, 350, "%d", QString()},
    };
    for (const Expected &row : table) {
        const YAxisRules::Setting setting = YAxisRules::positionComparisonSetting(row.quantity, ref,
                                                                                  cmp);
        QVERIFY(setting.hasRange);
        QCOMPARE(setting.min, row.min);
        QCOMPARE(setting.max, row.max);
        QCOMPARE(setting.labelFormat, row.format);
        QCOMPARE(setting.title, row.title);
        // A null QString compares equal to an empty one, so the comparison above cannot tell them
        // apart. This line checks that the suspension speed's title is null and the other titles
        // are not.
        QCOMPARE(setting.title.isNull(), row.title.isNull());
    }
}

// Two laps of two sessions, one with rear suspension data and one without:
// the range is the one lap's, never the other's no-value marks (±FLT_MAX,
// ±250000), which cut to an int would overflow.
void TestComparisonRules::positionComparisonTakesOnlyLapsWithData()
{
    QList<PointAcquisition> withData = points(3);
    withData[0].addRearSensorPoint({0, 20.5f, -120.0f});
    withData[1].addRearSensorPoint({10, 80.5f, 240.0f});
    Lap measured;
    measured.setLapPoints(withData);
    Lap bare;
    bare.setLapPoints(points(3));
    // Makes sure that the lap without samples really carries the no-value mark; otherwise the
    // checks below would pass without testing anything.
    QCOMPARE(bare.getRearSuspensionMin(), FLT_MAX);

    // Both orders are tried, since the lap without data can be the reference or the compared one.
    // The results must be the same: 20.5 and 80.5 cut to 20 and 80, and the speeds -120 and 240.
    for (const auto &[a, b] : {std::pair(&measured, &bare), std::pair(&bare, &measured)}) {
        const auto rear = YAxisRules::positionComparisonSetting(Q::RearSuspension, *a, *b);
        QVERIFY(rear.hasRange);
        QCOMPARE(rear.min, 20.0);
        QCOMPARE(rear.max, 80.0);
        const auto speed = YAxisRules::positionComparisonSetting(Q::RearSpeedSuspension, *a, *b);
        QVERIFY(speed.hasRange);
        QCOMPARE(speed.min, -120.0);
        QCOMPARE(speed.max, 240.0);
    }
    // Neither lap has front samples, so there is no range to set. The caller has to look at
    // hasRange before it uses min and max; the label format is filled in all the same.
    for (ChartQuantity quantity : {Q::FrontSuspension, Q::FrontSpeedSuspension}) {
        const auto none = YAxisRules::positionComparisonSetting(quantity, bare, measured);
        QVERIFY(!none.hasRange);
        QCOMPARE(none.labelFormat, "%d");
    }
}

// A core application without a GUI is enough, since the rules return texts, points and ranges and
// need no widget. The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestComparisonRules)
#include "tst_comparisonrules.moc"
