/*
 * Checks that SeriesPlacement::add leaves a chart in the same state as addSeries() followed by
 * attachAxis(). Each data row builds two equal rigs, fills one by each route, and compares the
 * attached axes, the Y range, some mapped positions and the rendered image. The directly filled
 * rig is the reference, so no expected ranges or pixels are written down. A second table checks
 * the corner points that SeriesPlacement::rangeCorners finds for a list.
 */
#include "pointlists.h"
#include "seriesplacement.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Points lie 10 apart in x with y between 10 and 70. With 300 of them the last x is 2990, which
// sameAsAddedDirectly() uses as a probe.
QList<QPointF> curve(int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(10.0 * i, 40.0 + 30.0 * std::sin(i / 7.0)));
    return points;
}

// The list comes by value, so the caller's curve stays intact. The index must lie inside the list.
QList<QPointF> withY(QList<QPointF> points, qsizetype at, double y)
{
    points[at].setY(y);
    return points;
}

// A chart as the lap chart has it: an X axis that only labels the plot
// and a Y axis on the right, with one series.
struct ChartRig
{
    // The series is filled but left off the chart, because the way it gets there is what the test
    // compares. Both views get one size and are shown first, so that their images can be compared
    // pixel by pixel.
    explicit ChartRig(const QList<QPointF> &points)
        : chart(new QChart)
        , view(chart)
        , series(new QLineSeries)
        , axisX(new QValueAxis)
        , axisY(new QValueAxis)
    {
        view.resize(600, 400);
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignRight);
        series->replace(points);
        view.show();
        QCoreApplication::processEvents();
    }

    // The view owns the chart, and the chart owns the axes added to it. The view's constructor
    // takes the chart, so the chart must be declared first.
    QChart *chart;
    QChartView view;
    QLineSeries *series;
    QValueAxis *axisX;
    QValueAxis *axisY;
};

} // namespace

// The chart lays out a series once when it is put on the chart this way:
// whatever the points, the chart shows what it shows when the series is
// added as it is.
class TestSeriesPlacement : public QObject
{
    Q_OBJECT

private slots:
    void sameAsAddedDirectly_data();
    void sameAsAddedDirectly();
    void rangeCorners_data();
    void rangeCorners();
};

void TestSeriesPlacement::sameAsAddedDirectly_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("onAxis");
    QTest::addColumn<bool>("axisWithRange");

    const QList<QPointF> wave = curve(300);
    const std::vector<std::pair<const char *, QList<QPointF>>> cases{
        {"curve", wave},
        {"one point", {QPointF(5, 5)}},
        {"flat", {QPointF(0, 3), QPointF(10, 3), QPointF(20, 3)}},
        {"no point", {}},
        {"not a number inside", withY(wave, 150, notANumber)},
        {"not a number first", withY(wave, 0, notANumber)},
        {"zeros of both signs", {QPointF(0, 0.0), QPointF(10, -0.0), QPointF(20, 5)}},
        {"x backwards", {QPointF(20, 1), QPointF(10, 4), QPointF(0, 2)}},
        {"one x", {QPointF(7, 1), QPointF(7, 4)}},
        {"far values", {QPointF(0, -1e30), QPointF(10, 1e30), QPointF(20, 0)}},
    };
    // Ten shapes with three placements each give thirty rows.
    for (const auto &[name, points] : cases) {
        QTest::addRow("%s, off the axes", name) << points << false << false;
        QTest::addRow("%s, on an axis with its range", name) << points << true << true;
        QTest::addRow("%s, on an axis without range", name) << points << true << false;
    }
}

void TestSeriesPlacement::sameAsAddedDirectly()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, onAxis);
    QFETCH(bool, axisWithRange);

    ChartRig direct(points);
    ChartRig placed(points);
    // The range has to be there before the series arrives. At -20 to 90 it is wider than the
    // wave's 10 to 70, so a range worked out again from the points would show up as a difference.
    for (ChartRig *rig : {&direct, &placed}) {
        if (axisWithRange)
            rig->axisY->setRange(-20.0, 90.0);
    }
    // An axis can be attached only to a series that is already on the chart, so this order is
    // fixed.
    direct.chart->addSeries(direct.series);
    if (onAxis)
        direct.series->attachAxis(direct.axisY);
    SeriesPlacement::add(placed.chart, placed.series, onAxis ? placed.axisY : nullptr);
    QCoreApplication::processEvents();

    // A comparison by value would fail on a NaN, which is unequal to itself, and would take -0.0
    // for 0.0.
    QVERIFY(sameBits(placed.series->points(), points));
    // The rigs own different axis objects, so the direct rig only tells whether an axis is
    // attached; the expected pointer is the placed rig's own.
    QCOMPARE(placed.series->attachedAxes(), direct.series->attachedAxes().isEmpty()
                                                ? QList<QAbstractAxis *>()
                                                : QList<QAbstractAxis *>{placed.axisY});
    QCOMPARE(placed.axisY->min(), direct.axisY->min());
    QCOMPARE(placed.axisY->max(), direct.axisY->max());
    // The same range: values fall on the same places.
    QList<QPointF> placedAt;
    QList<QPointF> directAt;
    for (const QPointF &probe : {QPointF(0, 0), QPointF(100, 50), QPointF(2990, 70)}) {
        placedAt.append(placed.chart->mapToPosition(probe, placed.series));
        directAt.append(direct.chart->mapToPosition(probe, direct.series));
    }
    QVERIFY(sameBits(placedAt, directAt));
    QCOMPARE(placed.view.grab().toImage(), direct.view.grab().toImage());
}

void TestSeriesPlacement::rangeCorners_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<QPointF>>("corners");

    // The x values run from 0 to 30 and the y values from -2 to 9, which gives the corners (0, -2)
    // and (30, 9) whatever the order of the points.
    QTest::newRow("points") << QList<QPointF>{QPointF(10, 4), QPointF(0, 9), QPointF(30, -2),
                                              QPointF(20, 1)}
                            << QList<QPointF>{QPointF(0, -2), QPointF(30, 9)};
    QTest::newRow("no point") << QList<QPointF>{} << QList<QPointF>{};
    QTest::newRow("one point") << QList<QPointF>{QPointF(1, 1)} << QList<QPointF>{};
    QTest::newRow("one value") << QList<QPointF>{QPointF(0, 2), QPointF(10, 2)} << QList<QPointF>{};
    QTest::newRow("one x") << QList<QPointF>{QPointF(3, 2), QPointF(3, 5)} << QList<QPointF>{};
    QTest::newRow("last y not a number")
        << QList<QPointF>{QPointF(0, 2), QPointF(10, 5), QPointF(20, notANumber)}
        << QList<QPointF>{};
}

void TestSeriesPlacement::rangeCorners()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<QPointF>, corners);

    const std::optional<QList<QPointF>> found = SeriesPlacement::rangeCorners(points);
    // An absent result and an empty list both compare as empty here, so the rows without corners
    // accept either.
    QCOMPARE(found.value_or(QList<QPointF>{}), corners);
}

QTEST_MAIN(TestSeriesPlacement)
#include "tst_seriesplacement.moc"
