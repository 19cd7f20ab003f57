/*
 * Tests the dialog that shows a stretch of one lap as detailed curves, with a time axis, a value
 * axis, a list of series and a cursor time. For each test, init() builds an invented lap and two
 * series over it, open() makes a dialog from them for a range of lap points, and cleanup() deletes
 * the series. The tests drive the dialog through its list, its chart view and updateCursorValue(),
 * then read back axes, labels and pens. The expected numbers rest on a fixed ratio of ten samples
 * per lap point: sample i of a stretch belongs to lap point start + i / 10.
 */
#include "chartgeometry.h"
#include "detailedlineseries.h"
#include "detailledchartview.h"
#include "detailledchartviewdialog.h"
#include "lap.h"
#include "offscreenscreen.h"
#include "simulatedride.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QDir>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QListWidget>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace {

// With these two values the points have indexes 0 to 199 and stamps 5000 to 24900 ms. The first
// stamp is not zero, so a time read from the stamps differs from one counted from the lap's start:
// point 42 has stamp 9200 but cursor time 4.2 s.
constexpr int pointCount = 200;
constexpr unsigned int firstStamp = 5000;

// A lap of 200 points 100 ms apart with a 10 Hz speed and 100 Hz front
// suspension samples.
Lap makeLap()
{
    QList<PointAcquisition> points;
    for (int i = 0; i < pointCount; ++i) {
        PointAcquisition &point = points.emplaceBack();
        point.setAcquisitionNumber(unsigned(i) + 1);
        point.setDataTimeStamp(firstStamp + unsigned(i) * 100);
        point.setDataCoordX(0.0001 * i);
        // Swings between 60 and 140, so the limits of the value axis depend on the stretch shown.
        point.setDataSpeed(100.0 + 40.0 * std::sin(i / 20.0));
    }
    Lap lap;
    lap.setNumLap(4);
    lap.setLapPoints(points);
    return lap;
}

// The series has no parent, so the caller owns it. The tests put it in m_series, from where
// cleanup() deletes it.
DetailedLineSeries *newSeries(const QString &name, const QString &unit, const QString &label,
                              const QString &format, const QColor &colour)
{
    auto *series = new DetailedLineSeries;
    series->setName(name);
    series->setUnit(unit);
    series->setAxisYLabel(label);
    series->setAxisYLabelFormat(format);
    series->setPen(QPen(QBrush(colour), 1, Qt::SolidLine));
    return series;
}

// findChild() returns the most direct match. The blocks in the list have a label named like one of
// the dialog's own: asked for cursorValue, the dialog gives its time label, while a block gives
// the value of its series.
QLabel *label(QWidget *parent, const QString &name)
{
    return parent->findChild<QLabel *>(name);
}

} // namespace

// QTest runs init() and cleanup() around each test, so no test sees the series of another.
// QTEST_MAIN calls the static initMain() before it creates the application, so the screen is
// chosen by then.
class TestDetailledChartViewDialog : public QObject
{
    Q_OBJECT

public:
    // A screen with room for the dialog's own size.
    static void initMain() { useOffscreenScreen(QSize(1920, 1080)); }

private slots:
    void init();
    void cleanup();

    void wholeLap();
    void stretchAndCursorTime();
    void timesOfALapCutFromARide();
    void pointerOverTheChart();
    void choosingAnotherSeries();
    void callersSeriesUntouched();
    void flatSeriesKeepsItsAxis();
    void noSeries();
    void closeButton();

private:
    std::unique_ptr<DetailledChartViewDialog> open(int start, int end);

    Lap m_lap;
    // This pointer and the next are shortcuts to the two entries m_series starts with. They dangle
    // between cleanup() and the next init().
    DetailedLineSeries *m_speed = nullptr;
    DetailedLineSeries *m_front = nullptr;
    // Owns its series: cleanup() deletes each entry, so a test that appends one of its own must
    // not delete it as well.
    QList<DetailedLineSeries *> m_series;
};

void TestDetailledChartViewDialog::init()
{
    m_lap = makeLap();
    m_speed = newSeries("Speed", "km/h", "Speed (km/h)", "%d", Qt::green);
    m_front = newSeries("Front suspension", "mm", "Front suspension", "%d", QColor(252, 123, 3));
    const QList<PointAcquisition> points = m_lap.getLapPoints();
    // Both series get ten 100 Hz samples per lap point: the speed in one call with 10 as its last
    // argument, the suspension in ten calls with 1. Lap point 3 covers x from 30 to 39.
    for (int i = 0; i < pointCount; ++i) {
        m_speed->appendPoint100Hz(10.0 * i, points.at(i).getDataSpeedRounded(), 10);
        // The values climb from 60 to 96 and start over after 37 samples, out of step with the ten
        // samples of a lap point, so neighbouring samples differ and a wrong index shows.
        for (int j = 0; j < 10; ++j)
            m_front->appendPoint100Hz(10.0 * i + j, 60.0 + (10 * i + j) % 37, 1);
    }
    m_speed->displaySerieMode(DetailedLineSeries::Mode10Hz);
    m_front->displaySerieMode(DetailedLineSeries::Mode10Hz);
    m_series = {m_speed, m_front};
}

void TestDetailledChartViewDialog::cleanup()
{
    qDeleteAll(m_series);
    m_series.clear();
}

// Both arguments are indexes into the lap's points. They bound the time axis, but samples are
// taken only up to the point before end: open(40, 60) gives 20 points, so 200 samples per series,
// on an axis 2 s long.
std::unique_ptr<DetailledChartViewDialog> TestDetailledChartViewDialog::open(int start, int end)
{
    return std::make_unique<DetailledChartViewDialog>(m_lap, start, end, m_series,
                                                      "Session: Test\tLap: 4");
}

void TestDetailledChartViewDialog::wholeLap()
{
    const auto dialog = open(0, pointCount - 1);
    QCOMPARE(dialog->windowTitle(), "Session: Test\tLap: 4");
    QCOMPARE(dialog->size(), QSize(1000, 640));

    QDateTimeAxis *time = dialog->timeAxis();
    QCOMPARE(time->min(), ChartGeometry::axisTime(firstStamp));
    // The axis runs to the stamp of the last point, 5000 + 100 * 199 = 24900, although that point
    // has no samples on the chart.
    QCOMPARE(time->max(), ChartGeometry::axisTime(firstStamp + 100 * (pointCount - 1)));
    QCOMPARE(time->tickCount(), 10);
    QCOMPARE(time->format(), "mm:ss.z");
    QCOMPARE(time->titleText(), "Time (min)");
    QCOMPARE(time->alignment(), Qt::AlignBottom);

    // The last lap point lies outside the half-open range.
    QCOMPARE(dialog->series().size(), 2);
    for (DetailedLineSeries *copy : dialog->series()) {
        QCOMPARE(copy->count(), (pointCount - 1) * 10);
        QCOMPARE(copy->chart(), dialog->chartView()->chart());
        QVERIFY(copy != m_speed && copy != m_front);
    }

    DetailedLineSeries *first = dialog->series().at(0);
    QValueAxis *value = dialog->valueAxis();
    QCOMPARE(value->alignment(), Qt::AlignRight);
    // The axis limits have float precision, so the expected value is narrowed the same way.
    // QCOMPARE allows doubles far less difference than that rounding can make.
    QCOMPARE(value->min(), double(float(first->min().toDouble())));
    QCOMPARE(value->max(), double(float(first->max().toDouble())));
    QCOMPARE(value->tickCount(), 5);
    QCOMPARE(value->labelFormat(), "%d");
    QCOMPARE(value->titleText(), "Speed (km/h)");
    // Only the selected series is attached to the value axis, and a new dialog starts with the
    // first one selected.
    QCOMPARE(first->attachedAxes(), QList<QAbstractAxis *>{value});
    QVERIFY(dialog->series().at(1)->attachedAxes().isEmpty());
    QCOMPARE(dialog->selectedSerie(), 0);

    auto *list = dialog->findChild<QListWidget *>("listWidget");
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(0)->isSelected());
    // The first entry is highlighted without being the current row, so making row 0 current later
    // still counts as a change.
    QCOMPARE(list->currentRow(), -1);
    QWidget *speedBlock = list->itemWidget(list->item(0));
    QCOMPARE(label(speedBlock, "serieName")->text(), "Speed ( km/h ) ");
    QCOMPARE(label(speedBlock, "minValue")->text(),
             QString::number(first->min().toDouble(), 'f', 2));
    QCOMPARE(label(speedBlock, "maxValue")->text(),
             QString::number(first->max().toDouble(), 'f', 2));
    QCOMPARE(label(speedBlock, "averageValue")->text(),
             QString::number(first->average().toDouble(), 'f', 2));
    QCOMPARE(label(speedBlock, "cursorValue")->text(), "__");
    QCOMPARE(label(list->itemWidget(list->item(1)), "serieName")->text(),
             "Front suspension ( mm ) ");

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // save() does not create directories, so the path is made first; mkpath() also returns true
    // when it exists already. The macro must be a string literal, since it is joined to the file
    // name at compile time.
    QVERIFY(QDir().mkpath(VRIN_SCREENSHOT_DIR));
    QVERIFY(dialog->grab().save(VRIN_SCREENSHOT_DIR "/detailled_chart_dialog.png"));
}

void TestDetailledChartViewDialog::stretchAndCursorTime()
{
    const auto dialog = open(40, 60);
    QCOMPARE(dialog->range(), (LapRange{40, 60}));
    QCOMPARE(dialog->timeAxis()->min(), ChartGeometry::axisTime(firstStamp + 4000));
    QCOMPARE(dialog->timeAxis()->max(), ChartGeometry::axisTime(firstStamp + 6000));
    DetailedLineSeries *front = dialog->series().at(1);
    // 20 lap points of ten samples each. The copies keep the x values of the caller's series, so
    // the first one is 40 * 10 and not 0.
    QCOMPARE(front->count(), 200);
    QCOMPARE(front->at(0).x(), 400.0);

    auto *cursor = label(dialog.get(), "cursorValue");
    QCOMPARE(cursor->text(), "--");
    // Index 25 is a sample of lap point 42: 4.2 s from the lap's start.
    dialog->updateCursorValue(25);
    // The z of the time format drops trailing zeros, so 200 ms reads as .2.
    QCOMPARE(cursor->text(), "00:04.2");
    // The last sample: 199 / 10 is 19 in whole numbers, so it belongs to point 59 and reads 5.9 s.
    // Point 60, the end, is not reached.
    dialog->updateCursorValue(199);
    QCOMPARE(cursor->text(), "00:05.9");
    // The first index past the samples. Out of range on either side gives dashes with spaces
    // around them, unlike the bare dashes of a new dialog.
    dialog->updateCursorValue(200);
    QCOMPARE(cursor->text(), " -- ");
    dialog->updateCursorValue(-1);
    QCOMPARE(cursor->text(), " -- ");
}

// A lap cut from a ride begins and ends on crossings, points of its own
// between two recorded ones: the time axis and the cursor time read them
// as the lap's list of points has them.
void TestDetailledChartViewDialog::timesOfALapCutFromARide()
{
    TrackSimulator::Ride ride = SimulatedRide::smallRide();
    // With uneven stamps and crossings at both ends, a time cannot be reckoned as 100 ms per
    // point, so the expected times below are read from the points themselves.
    ride.stampJitter = 20;
    ride.firstTimeStamp = 3599000; // the lap's stamps lie past one hour
    const SimulatedRide cut(SimulatedRide::smallTrack(), ride);
    const LapPtr lap = cut.lap(2);
    QVERIFY(lap);
    const QList<PointAcquisition> points = lap->getLapPoints();
    const int n = int(points.size());
    QVERIFY(n > 100);
    // Both ends are crossings, none of the recorded points.
    const PointRun recorded = cut.session()->getPoints();
    for (const PointAcquisition &end : {points.first(), points.last()}) {
        for (qsizetype i = 0; i < recorded.size(); ++i)
            QVERIFY(!(recorded.at(i) == end.view()));
    }
    auto *speed = newSeries("Speed", "km/h", "Speed (km/h)", "%d", Qt::green);
    for (int i = 0; i < n; ++i)
        speed->appendPoint100Hz(10.0 * i, points.at(i).getDataSpeedRounded(), 10);
    speed->displaySerieMode(DetailedLineSeries::Mode10Hz);
    // From here cleanup() deletes it with the others. The dialogs below still get a list of this
    // one series only.
    m_series.append(speed);

    const auto stampOf = [&](int i) { return qint64(points.at(i).getDataTimeStamp()); };
    // The time since the lap's first point, whatever the stretch shown; the stamp itself would
    // read about an hour more.
    const auto fromStart = [&](int i) {
        return QDateTime::fromMSecsSinceEpoch(stampOf(i) - stampOf(0), Qt::UTC).toString("mm:ss.z");
    };
    // The whole lap, a stretch that ends on the closing crossing and one that starts on the
    // opening crossing.
    for (const auto &[start, end] :
         {std::pair(0, n - 1), std::pair(n - 30, n - 1), std::pair(0, 12)}) {
        const auto dialog = std::make_unique<DetailledChartViewDialog>(*lap, start, end,
                                                                       QList{speed}, "t");
        QCOMPARE(dialog->timeAxis()->min(), ChartGeometry::axisTime(stampOf(start)));
        QCOMPARE(dialog->timeAxis()->max(), ChartGeometry::axisTime(stampOf(end)));
        QCOMPARE(dialog->timeAxis()->format(), ChartGeometry::timeAxisFormat(stampOf(end), "ss.z"));
        auto *cursor = label(dialog.get(), "cursorValue");
        const int count = dialog->series().first()->count();
        // Indexes 0 and 9 belong to the same lap point and 10 to the next one. The last index
        // belongs to the point before end: for the stretch 0 to 12 it is 119, which gives point
        // 11.
        for (const int index : {0, 9, 10, count / 2, count - 1}) {
            dialog->updateCursorValue(index);
            QCOMPARE(cursor->text(), fromStart(start + index / 10));
        }
    }
}

void TestDetailledChartViewDialog::pointerOverTheChart()
{
    const auto dialog = open(40, 60);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    DetailledChartView *view = dialog->chartView();
    const QRectF plot = view->chart()->plotArea();
    QVERIFY(plot.width() > 100);
    auto *list = dialog->findChild<QListWidget *>("listWidget");
    QLabel *frontCursor = label(list->itemWidget(list->item(1)), "cursorValue");
    QLabel *cursor = label(dialog.get(), "cursorValue");

    // Cut to a whole pixel, because mouse positions are integers and the cursor line is expected
    // at exactly this x.
    const int x = int(plot.left() + plot.width() / 3);
    QTest::mouseMove(view->viewport(), QPoint(x, int(plot.center().y())));
    // 200 is the number of samples of points 40 to 59. If the index came out as 66, the lap point
    // would be 40 + 6 = 46 and the time 00:04.6.
    const int index = ChartGeometry::indexAt(x, plot, 200);
    DetailedLineSeries *front = dialog->series().at(1);
    QCOMPARE(frontCursor->text(), QString::number(front->at(index).y(), 'f', 2));
    QCOMPARE(cursor->text(),
             QDateTime::fromMSecsSinceEpoch(100 * (40 + index / 10), Qt::UTC).toString("mm:ss.z"));
    QGraphicsLineItem *line = view->cursorLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->line().x1(), double(x));
    QCOMPARE(line->line().y1(), double(int(plot.top())));
    QCOMPARE(line->pen().width(), 1);

    // Left of the plot the line hides; once the index is negative, no value.
    QTest::mouseMove(view->viewport(), QPoint(int(plot.left()) - 10, int(plot.center().y())));
    QVERIFY(!line->isVisible());
    QCOMPARE(frontCursor->text(), "--");
    QCOMPARE(cursor->text(), " -- ");
}

void TestDetailledChartViewDialog::choosingAnotherSeries()
{
    const auto dialog = open(0, pointCount - 1);
    auto *list = dialog->findChild<QListWidget *>("listWidget");
    DetailedLineSeries *first = dialog->series().at(0);
    DetailedLineSeries *second = dialog->series().at(1);
    // The choice is made through the list, so the link from the list to the dialog is tested as
    // well.
    list->setCurrentRow(1);

    QCOMPARE(dialog->selectedSerie(), 1);
    QVERIFY(first->attachedAxes().isEmpty());
    // The series is back to the one-pixel pen of newSeries(); square cap and bevel join are the
    // defaults QPen gave it there.
    QCOMPARE(first->pen(), QPen(QBrush(Qt::green), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QCOMPARE(second->attachedAxes(), QList<QAbstractAxis *>{dialog->valueAxis()});
    QCOMPARE(second->pen().width(), 2);
    QCOMPARE(second->pen().color(), QColor(252, 123, 3));
    QCOMPARE(dialog->valueAxis()->min(), double(float(second->min().toDouble())));
    QCOMPARE(dialog->valueAxis()->max(), double(float(second->max().toDouble())));
    QCOMPARE(dialog->valueAxis()->titleText(), "Front suspension");

    // There are only indexes 0 and 1. Others are ignored and leave the selection as it was.
    dialog->onSelectedSerie(5);
    dialog->onSelectedSerie(-1);
    QCOMPARE(dialog->selectedSerie(), 1);
    list->setCurrentRow(0);
    QCOMPARE(first->pen().width(), 2);
    QCOMPARE(second->pen().width(), 1);
    QCOMPARE(dialog->valueAxis()->titleText(), "Speed (km/h)");
}

void TestDetailledChartViewDialog::callersSeriesUntouched()
{
    // Kept by value, so a change to the series cannot change what it is compared with afterwards.
    const QList<QPointF> storedBefore = *m_front->getPoints();
    const QList<QPointF> visibleBefore = m_front->points();
    const QVariant maxBefore = m_front->max();
    const QPen penBefore = m_front->pen();
    QPointer<DetailedLineSeries> copy;
    {
        // The inner scope destroys the dialog, so the checks after it also cover its destruction.
        // The QPointer turning null shows that the copy went with it.
        auto dialog = open(10, 150);
        copy = dialog->series().at(1);
        dialog->findChild<QListWidget *>("listWidget")->setCurrentRow(1);
        QCOMPARE(m_front->points(), visibleBefore);
    }
    QVERIFY(!copy);
    QCOMPARE(*m_front->getPoints(), storedBefore);
    QCOMPARE(m_front->points(), visibleBefore);
    QCOMPARE(m_front->max(), maxBefore);
    QCOMPARE(m_front->pen(), penBefore);
    QCOMPARE(m_front->name(), "Front suspension");
    QCOMPARE(m_front->chart(), nullptr);
    QVERIFY(m_front->attachedAxes().isEmpty());
    // Still without a parent, the series remains the test's to delete, which cleanup() relies on.
    QCOMPARE(m_front->parent(), nullptr);
}

// A stretch where the speed holds one value (here one lap point): the axis
// still has a span, so labels, and the curve runs across the plot's middle.
void TestDetailledChartViewDialog::flatSeriesKeepsItsAxis()
{
    const auto dialog = open(40, 41);
    DetailedLineSeries *speed = dialog->series().first();
    QCOMPARE(speed->count(), 10);
    QCOMPARE(speed->min(), speed->max());
    const double value = speed->min().toDouble();
    // Two units on each side of the single value put it exactly in the middle of the axis, which
    // the drawn position below confirms.
    QCOMPARE(dialog->valueAxis()->min(), value - 2.0);
    QCOMPARE(dialog->valueAxis()->max(), value + 2.0);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QRectF plot = dialog->chartView()->chart()->plotArea();
    const QPointF drawn = dialog->chartView()->chart()->mapToPosition(speed->at(0), speed);
    QCOMPARE(drawn.y(), plot.center().y());
}

// Without series there is nothing to select, which the dialog reports as -1, and even cursor index
// 0 is out of range.
void TestDetailledChartViewDialog::noSeries()
{
    DetailledChartViewDialog dialog(m_lap, 0, 10, {}, "Empty");
    QVERIFY(dialog.series().isEmpty());
    QCOMPARE(dialog.selectedSerie(), -1);
    QCOMPARE(dialog.findChild<QListWidget *>("listWidget")->count(), 0);
    dialog.updateCursorValue(0);
    QCOMPARE(label(&dialog, "cursorValue")->text(), " -- ");
}

void TestDetailledChartViewDialog::closeButton()
{
    const auto dialog = open(0, 10);
    dialog->show();
    // Made before the click, because a spy records only signals sent after its construction.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    auto *close = dialog->findChild<QPushButton *>("closeBtn");
    QCOMPARE(close->text(), "Fermer");
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!dialog->isVisible());
}

// The class has Q_OBJECT and is defined in a .cpp, so its moc output is included here. The
// included name has to follow that of this source file.
QTEST_MAIN(TestDetailledChartViewDialog)
#include "tst_detailledchartviewdialog.moc"
