/*
 * Tests the lap chart in a host widget set up like the main window: it has 18 fixed series, and a
 * fill puts some of them on the chart with a new time axis and a new value axis. Two simulated
 * rides, with and without suspension, are built once, while init() and cleanup() make and destroy
 * host, chart and boxes around each test. Tests fill the chart directly with populateLapsChart(),
 * or with updateLapsChart(), which first fits the boxes to the session. Sector marks are a second
 * step: partielsDue arrives from the event loop after a fill, and its receiver calls
 * updatePartiels(). Tests that do not wait for it make that call themselves.
 */
#include "chartgeometry.h"
#include "customchartview.h"
#include "detailedlineseries.h"
#include "detailledchartviewdialog.h"
#include "lap.h"
#include "lapchart.h"
#include "pixelsapart.h"
#include "simulatedride.h"

#include <QBoxLayout>
#include <QChart>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QLocale>
#include <QMouseEvent>
#include <QPen>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>

#include <memory>

// QTest::addColumn() and QFETCH carry values as metatypes, so the flags type must be declared
// before it can be a column of the test data.
Q_DECLARE_METATYPE(ChartQuantities)

namespace {

using Q = ChartQuantity;

TrackSimulator::Ride shortRide(bool suspension)
{
    TrackSimulator::Ride ride;
    ride.laps = 2;
    ride.suspension = suspension;
    return ride;
}

// Series numbers (1 to 18) of a list of the chart's series.
QList<int> numbersOf(const LapChart &chart, const QList<QAbstractSeries *> &series)
{
    // The numbers keep the order of the given list, so comparing them also checks the order of the
    // series on the chart. A series that is none of the 18 adds no number, which makes the result
    // shorter than the list.
    QList<int> numbers;
    for (QAbstractSeries *each : series) {
        for (int n = 1; n <= LapChart::seriesCount; ++n) {
            if (chart.lapSeries(n) == each)
                numbers.append(n);
        }
    }
    return numbers;
}

// A list of derived pointers does not convert to a list of base pointers, although each pointer
// does, so the list is rebuilt from its iterators.
QList<int> numbersOf(const LapChart &chart, const QList<DetailedLineSeries *> &series)
{
    return numbersOf(chart, QList<QAbstractSeries *>(series.cbegin(), series.cend()));
}

// The numbers of the series on the chart that are attached to its Y axis.
QList<int> attachedToY(const LapChart &chart)
{
    // The result {-1} stands for a series attached to the X axis. No series has that number, so it
    // fails whichever comparison the caller makes.
    QList<QAbstractSeries *> attached;
    for (QAbstractSeries *series : chart.lapsChart()->series()) {
        if (series->attachedAxes().contains(chart.lapsAxisY()))
            attached.append(series);
        // No series uses the X axis: it only labels time.
        if (series->attachedAxes().contains(chart.lapsAxisX()))
            return {-1};
    }
    return numbersOf(chart, attached);
}

// A host widget as the window has it: the chart beside the seven quantity
// boxes, the speed box checked.
struct ChartHost
{
    // The layouts are joined to the widget before the boxes are added, so each box becomes a child
    // of the widget at once and is deleted with it. The struct itself owns only the widget; chart
    // and boxes are plain pointers, valid while the widget lives.
    ChartHost()
        : widget(std::make_unique<QWidget>())
    {
        widget->resize(1200, 420);
        auto *layout = new QHBoxLayout(widget.get());
        auto *chartLayout = new QHBoxLayout;
        auto *boxLayout = new QVBoxLayout;
        layout->addLayout(chartLayout, 1);
        layout->addLayout(boxLayout);
        QList<QCheckBox *> made;
        for (const char *text : {"Speed", "Angle", "Accel/Decel", "Front susp.", "Rear susp.",
                                 "Front speed.susp.", "Rear speed susp."}) {
            made.append(new QCheckBox(text));
            boxLayout->addWidget(made.last());
        }
        made.first()->setChecked(true);
        // Filled by position, so the order of the texts above must stay that of the members of the
        // struct.
        boxes = {made[0], made[1], made[2], made[3], made[4], made[5], made[6]};
        chart = new LapChart(chartLayout, widget.get(), widget.get());
    }

    std::unique_ptr<QWidget> widget;
    LapChart *chart = nullptr;
    LapChart::QuantityBoxes boxes;
};

// What the screen shows of the chart's view: the pixels the repaints left
// there, not a fresh drawing.
QImage onScreen(const LapChart &chart)
{
    QWidget *viewport = chart.lapsChartView()->viewport();
    QWidget *window = viewport->window();
    // grabWindow() counts from the corner of the top-level window, so the position of the viewport
    // inside that window is needed. The window must be exposed, or there are no pixels to read.
    const QPoint at = viewport->mapTo(window, QPoint(0, 0));
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage();
}

// The pointer moved over the view to the column x, and the repaint done.
void hoverAt(const LapChart &chart, int x)
{
    // The event goes straight to the viewport, so the result does not depend on where the real
    // pointer is.
    QWidget *viewport = chart.lapsChartView()->viewport();
    const QPointF position(x, viewport->height() / 2);
    QMouseEvent move(QEvent::MouseMove, position, viewport->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    // sendEvent() returns after the move is handled, but the repaint it asks for is only queued.
    // Without this call onScreen() would still read the old pixels.
    QCoreApplication::processEvents();
}

} // namespace

// The main window's lap chart in a host widget of its own, with the seven
// quantity boxes, over simulated rides cut into laps.
class TestLapChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsEmpty();
    void eighteenSeries_data();
    void eighteenSeries();
    void clearTwice();
    void singleLapWithEveryQuantity();
    void timeAxisWithHours();
    void yAxisFollowsTheBoxes_data();
    void yAxisFollowsTheBoxes();
    void replacedAxesAreDeleted();
    void sessionWithoutSuspension();
    void sessionWithSuspensionKeepsItsBoxes();
    void nothingToShow();
    void sectorMarksFollowTheFill();
    void compareModeNames();
    void dragOpensTheChartsSeries();
    void drawingFollowsRefillsAndMoves();
    void screenshot();

private:
    void check(ChartQuantities quantities);

    // The two rides are made once in initTestCase() and shared by the tests that follow, unlike
    // the chart and its host, which are new each time.
    std::unique_ptr<SimulatedRide> m_withSuspension;
    std::unique_ptr<SimulatedRide> m_plain;
    std::unique_ptr<QWidget> m_host;
    // Set by init() and left dangling once cleanup() has destroyed the host; the same holds for
    // the pointers in m_boxes.
    LapChart *m_chart = nullptr;
    LapChart::QuantityBoxes m_boxes;
    // What the window's slot places the sector marks for.
    LapPtr m_refLap;
};

// Checks the rides as well as building them: if the sensor flags were not as expected, the tests
// of the suspension boxes would prove nothing. A failure here makes QTest skip all the tests.
void TestLapChart::initTestCase()
{
    m_withSuspension = std::make_unique<SimulatedRide>(TrackSimulator::Track{}, shortRide(true),
                                                       SimulatedRide::Shown);
    m_plain = std::make_unique<SimulatedRide>(TrackSimulator::Track{}, shortRide(false),
                                              SimulatedRide::Shown);
    QVERIFY(m_withSuspension->isValid());
    QVERIFY(m_plain->isValid());
    QVERIFY(m_withSuspension->session()->getHasFrontSensorData());
    QVERIFY(!m_plain->session()->getHasRearSensorData());
}

void TestLapChart::init()
{
    ChartHost host;
    // The widget moves out of the local struct and so outlives it, which keeps the copied chart
    // and box pointers valid after init() returns.
    m_host = std::move(host.widget);
    m_boxes = host.boxes;
    m_chart = host.chart;
    m_refLap = nullptr;
    // Stands in for the window's slot. The lambda reads m_refLap when the signal arrives, so a
    // test that waits for the marks must set the lap first.
    connect(m_chart, &LapChart::partielsDue, m_chart,
            [this] { m_chart->updatePartiels(m_refLap); });
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void TestLapChart::cleanup()
{
    m_host.reset();
}

// Sets all seven boxes, so those not asked for are unchecked, including the speed box that
// ChartHost checks. Boxes and chartQuantityOrder are matched by index, so this list must be in the
// same order. A box sends toggled only if its state changes.
void TestLapChart::check(ChartQuantities quantities)
{
    const QList<QCheckBox *> inOrder{m_boxes.speed,
                                     m_boxes.angle,
                                     m_boxes.accel,
                                     m_boxes.frontSuspension,
                                     m_boxes.rearSuspension,
                                     m_boxes.frontSpeedSuspension,
                                     m_boxes.rearSpeedSuspension};
    for (int i = 0; i < 7; ++i)
        inOrder[i]->setChecked(quantities.testFlag(chartQuantityOrder[i]));
}

void TestLapChart::startsEmpty()
{
    QVERIFY(m_chart->lapsChart()->series().isEmpty());
    QVERIFY(m_chart->lapsChart()->axes().isEmpty());
    QVERIFY(!m_chart->lapsAxisX());
    QVERIFY(!m_chart->lapsAxisY());
    QVERIFY(m_chart->detailedViewSeries().isEmpty());
    CustomChartView *view = m_chart->lapsChartView();
    QCOMPARE(view->chart(), m_chart->lapsChart());
    QCOMPARE(view->parent(), m_host.get());
    QVERIFY(view->renderHints().testFlag(QPainter::Antialiasing));
    QVERIFY(!view->currentLap());
    QVERIFY(view->markLines().isEmpty());
    QCOMPARE(m_chart->lapsChart()->theme(), QChart::ChartThemeBlueCerulean);
    QCOMPARE(m_chart->lapsChart()->margins(), QMargins(1, 1, 1, 1));
    // The series exist before the first fill but belong to no chart yet. QChart takes ownership of
    // a series when it is added and gives it back when it is removed.
    for (int n = 1; n <= LapChart::seriesCount; ++n)
        QCOMPARE(m_chart->lapSeries(n)->parent(), nullptr);
}

void TestLapChart::eighteenSeries_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QColor>("colour");

    // Entry i describes series i + 1. A QColor made from a single number ignores the alpha bits
    // and is opaque, so 0x00ff00 is solid green.
    const QList<std::tuple<QString, QString, QString, QString, QColor>> table{
        {"Speed", "km/h", "Speed (km/h)", "%d", QColor(0x00ff00)},
        {"", "", QString(), QString(), QColor(0xff00ff)},
        {"Right angle", "°", "Angle", "%d", QColor(0xff00ff)},
        {"Left angle", "°", "Angle", "%d", QColor(0xffff00)},
        {"", "", QString(), QString(), QColor(0xff0000)},
        {"", "", QString(), QString(), QColor(0x00ff00)},
        {"Accel", "g", "Accel/Decel", "%.2f", QColor(0x00ffff)},
        {"Decel", "g", "Accel/Decel", "%.2f", QColor(0xff0000)},
        {"", "", QString(), QString(), QColor(0x0000ff)},
        {"", "", QString(), QString(), QColor(0xffffff)},
        {"Front suspension", "mm", "Front suspension", "%d", QColor(252, 123, 3)},
        {"", "", QString(), QString(), QColor(0xff0000)},
        {"Rear suspension", "mm", "Rear suspension", "%d", QColor(252, 3, 111)},
        {"", "", QString(), QString(), QColor(0x00ff00)},
        {"Front speed susp.", "mm/s", "Front speed susp.", "%d", QColor(255, 168, 87)},
        {"Front speed susp.", "mm/s", "Front speed susp.", "%d", QColor(0xff0000)},
        {"Rear speed susp.", "mm/s", "Rear speed susp.", "%d", QColor(247, 99, 164)},
        {"Rear speed susp.", "mm/s", "Rear speed susp.", "%d", QColor(0x00ff00)},
    };
    for (int i = 0; i < table.size(); ++i) {
        const auto &[name, unit, label, format, colour] = table.at(i);
        // The rows are named by number because the series names would not tell them apart: 15 and
        // 16, for example, are both "Front speed susp." and differ in colour only.
        QTest::addRow("series %d", i + 1) << i + 1 << name << unit << label << format << colour;
    }
}

void TestLapChart::eighteenSeries()
{
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(QString, unit);
    QFETCH(QString, label);
    QFETCH(QString, format);
    QFETCH(QColor, colour);

    DetailedLineSeries *series = m_chart->lapSeries(number);
    QCOMPARE(series->name(), name);
    QCOMPARE(series->unit(), unit);
    QCOMPARE(series->axisYLabel(), label);
    QCOMPARE(series->axisYLabelFormat(), format);
    QCOMPARE(series->pen(), QPen(QBrush(colour), 1, Qt::SolidLine));
}

// The marks are placed by a direct call, so the test need not wait for partielsDue, and there is
// something of each kind to clear.
void TestLapChart::clearTwice()
{
    const LapPtr lap = m_withSuspension->lap(2);
    m_chart->populateLapsChart(lap.get(), Q::Speed | Q::Angle);
    m_chart->updatePartiels(lap);
    QVERIFY(!m_chart->lapsChartView()->markLines().isEmpty());
    // The second round clears a chart that is already empty and has no axes, which must be as
    // harmless as the first.
    for (int round = 0; round < 2; ++round) {
        m_chart->clearChart();
        QVERIFY(m_chart->lapsChart()->series().isEmpty());
        QVERIFY(m_chart->lapsChart()->axes().isEmpty());
        QVERIFY(!m_chart->lapsAxisX());
        QVERIFY(m_chart->detailedViewSeries().isEmpty());
        QVERIFY(!m_chart->lapsChartView()->currentLap());
        QVERIFY(m_chart->lapsChartView()->markLines().isEmpty());
        for (int n = 1; n <= LapChart::seriesCount; ++n) {
            QVERIFY(m_chart->lapSeries(n)->getPoints()->isEmpty());
            QCOMPARE(m_chart->lapSeries(n)->count(), 0);
        }
    }
    // Clearing drops the samples but keeps name and unit, since the same series objects serve the
    // next fill.
    QCOMPARE(m_chart->lapSeries(1)->name(), "Speed");
    QCOMPARE(m_chart->lapSeries(1)->unit(), "km/h");
}

void TestLapChart::singleLapWithEveryQuantity()
{
    const LapPtr lap = m_withSuspension->lap(2);
    const QList<PointAcquisition> points = lap->getLapPoints();
    const qsizetype n = points.size();
    // 0x7f has seven bits set and asks for all seven quantities.
    m_chart->populateLapsChart(lap.get(), ChartQuantities(0x7f));

    // Seven quantities give nine series, because the angle has a right and a left one and the
    // acceleration has Accel and Decel. The numbers follow the order of the quantities.
    const QList<int> order{1, 3, 4, 7, 8, 11, 13, 15, 17};
    QCOMPARE(numbersOf(*m_chart, m_chart->lapsChart()->series()), order);
    QCOMPARE(numbersOf(*m_chart, m_chart->detailedViewSeries()), order);
    // With speed among the quantities, the value axis belongs to the speed curve alone; the other
    // eight series are on the chart without an axis.
    QCOMPARE(attachedToY(*m_chart), QList<int>{1});

    auto *x = qobject_cast<QDateTimeAxis *>(m_chart->lapsAxisX());
    QVERIFY(x);
    QCOMPARE(x->alignment(), Qt::AlignBottom);
    QCOMPARE(x->min(), ChartGeometry::axisTime(points.first().getDataTimeStamp()));
    QCOMPARE(x->max(), ChartGeometry::axisTime(points.last().getDataTimeStamp()));
    QCOMPARE(x->tickCount(), 10);
    QCOMPARE(x->format(), "mm:ss");
    QCOMPARE(x->titleText(), "Time (min)");
    QValueAxis *y = m_chart->lapsAxisY();
    QCOMPARE(y->alignment(), Qt::AlignRight);
    QCOMPARE(y->min(), double(lap->getVitesseMin()));
    QCOMPARE(y->max(), double(lap->getVitesseMax()));
    QCOMPARE(y->tickCount(), 5);
    QCOMPARE(y->labelFormat(), "%d");
    QCOMPARE(y->titleText(), "Speed (km/h)");

    DetailedLineSeries *speed = m_chart->lapSeries(1);
    // getPoints() holds the stored 100 Hz samples, ten per lap point, while count() is what the
    // chart draws, one per lap point. A lap of 900 points would store 9000 samples and draw 900.
    QCOMPARE(speed->getPoints()->size(), n * 10);
    QCOMPARE(speed->count(), n);
    // x counts 100 Hz samples, so lap point 3 is drawn at x = 30.
    QCOMPARE(speed->at(3), QPointF(30, points.at(3).getDataSpeedRounded()));
    QCOMPARE(speed->min().toDouble(), double(lap->getVitesseMin()));
    QCOMPARE(speed->max().toDouble(), double(lap->getVitesseMax()));
    DetailedLineSeries *front = m_chart->lapSeries(11);
    QCOMPARE(front->getPoints()->size(), n * 10);
    QCOMPARE(front->count(), n);
    QCOMPARE(m_chart->lapSeries(17)->getPoints()->size(), n * 10);
    const QStringList names{
        "Speed",           "Right angle",      "Left angle",      "Accel",
        "Decel",           "Front suspension", "Rear suspension", "Front speed susp.",
        "Rear speed susp."};
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(m_chart->lapSeries(order.at(i))->name(), names.at(i));
    // The series a single lap does not use stay empty, even with every quantity asked for.
    for (int unused : {2, 5, 6, 9, 10, 12, 14, 16, 18})
        QVERIFY(m_chart->lapSeries(unused)->getPoints()->isEmpty());
}

// Each row gives the checked boxes, the series expected on the chart, those attached to the value
// axis, and its title. With speed, the title is the speed's; in the other rows with series, it is
// that of the last quantity. The attached series can be more than that quantity's own: accel with
// rear suspension attaches 13 alone, but accel with front suspension speed attaches 7 and 8 beside
// 15.
void TestLapChart::yAxisFollowsTheBoxes_data()
{
    QTest::addColumn<ChartQuantities>("checked");
    QTest::addColumn<QList<int>>("onChart");
    QTest::addColumn<QList<int>>("attached");
    QTest::addColumn<QString>("title");

    QTest::newRow("speed and angle")
        << (Q::Speed | Q::Angle) << QList<int>{1, 3, 4} << QList<int>{1} << "Speed (km/h)";
    QTest::newRow("angle") << ChartQuantities(Q::Angle) << QList<int>{3, 4} << QList<int>{3, 4}
                           << "Angle";
    QTest::newRow("accel and rear suspension")
        << (Q::Accel | Q::RearSuspension) << QList<int>{7, 8, 13} << QList<int>{13}
        << "Rear suspension";
    QTest::newRow("both suspension speeds")
        << (Q::FrontSpeedSuspension | Q::RearSpeedSuspension) << QList<int>{15, 17}
        << QList<int>{15, 17} << "Rear speed susp.";
    QTest::newRow("accel and front suspension speed")
        << (Q::Accel | Q::FrontSpeedSuspension) << QList<int>{7, 8, 15} << QList<int>{7, 8, 15}
        << "Front speed susp.";
    // Without a checked box the chart still gets both axes. That differs from a fill without a
    // lap, which nothingToShow() expects to leave none.
    QTest::newRow("nothing") << ChartQuantities() << QList<int>() << QList<int>() << "";
}

void TestLapChart::yAxisFollowsTheBoxes()
{
    QFETCH(ChartQuantities, checked);
    QFETCH(QList<int>, onChart);
    QFETCH(QList<int>, attached);
    QFETCH(QString, title);

    const LapPtr lap = m_withSuspension->lap(2);
    m_chart->populateLapsChart(lap.get(), checked);
    QCOMPARE(numbersOf(*m_chart, m_chart->lapsChart()->series()), onChart);
    QCOMPARE(attachedToY(*m_chart), attached);
    QCOMPARE(m_chart->lapsAxisY()->titleText(), title);
    QVERIFY(m_chart->lapsAxisX());

    // The limits expected for each axis title, taken from the lap's own extremes. The angle starts
    // at 0 and ends at the larger of the right and left maximum, as both curves share the axis. A
    // title that is not listed leaves the limits unchecked.
    const QMap<QString, std::pair<double, double>> ranges{
        {"Speed (km/h)", {lap->getVitesseMin(), lap->getVitesseMax()}},
        {"Angle", {0, std::max(lap->getAngleMaxDroit(), lap->getAngleMaxGauche())}},
        {"Rear suspension", {lap->getRearSuspensionMin(), lap->getRearSuspensionMax()}},
        {"Front speed susp.",
         {lap->getFrontSpeedSuspensionMin(), lap->getFrontSpeedSuspensionMax()}},
        {"Rear speed susp.", {lap->getRearSpeedSuspensionMin(), lap->getRearSpeedSuspensionMax()}},
    };
    if (ranges.contains(title)) {
        QCOMPARE(m_chart->lapsAxisY()->min(), ranges[title].first);
        QCOMPARE(m_chart->lapsAxisY()->max(), ranges[title].second);
    }
}

void TestLapChart::replacedAxesAreDeleted()
{
    const LapPtr lap = m_withSuspension->lap(2);
    m_chart->populateLapsChart(lap.get(), Q::Speed);
    // A QPointer turns null when its object is deleted. No events run between the fill and the
    // checks, so the old axes must be deleted within the fill itself, not later.
    QPointer<QAbstractAxis> x = m_chart->lapsAxisX();
    QPointer<QValueAxis> y = m_chart->lapsAxisY();
    m_chart->populateLapsChart(lap.get(), Q::Angle);
    QVERIFY(!x);
    QVERIFY(!y);
    // Two axes and not four: the old pair has left the chart as well.
    QCOMPARE(m_chart->lapsChart()->axes().size(), 2);
    x = m_chart->lapsAxisX();
    m_chart->clearChart();
    QVERIFY(!x);
}

void TestLapChart::sessionWithoutSuspension()
{
    // Done before the boxes are connected, so these changes do not show up in the list of nested
    // refreshes.
    check(ChartQuantities(0x7f));
    Session *session = m_plain->session();
    const LapPtr lap = m_plain->lap(2);
    // The window refills the chart whenever a box toggles.
    QList<bool> nested;
    for (QCheckBox *box : {m_boxes.frontSuspension, m_boxes.rearSuspension,
                           m_boxes.frontSpeedSuspension, m_boxes.rearSpeedSuspension}) {
        // The lambda holds references to locals of this test, so none of these boxes may toggle
        // after it returns.
        connect(box, &QCheckBox::toggled, m_chart,
                [&] { nested.append(m_chart->updateLapsChart(m_boxes, session, lap.get())); });
    }
    // Every fill gives the speed curve its points twice: once shown, once
    // more as it goes on the chart.
    QSignalSpy fills(m_chart->lapSeries(1), &QXYSeries::pointsReplaced);

    // Hiding the suspension boxes also unchecks them, and each of the four toggles calls
    // updateLapsChart() again from inside this call. Those nested calls return false and fill
    // nothing; only the outer one fills the chart, which the two replacements counted below
    // confirm.
    QVERIFY(m_chart->updateLapsChart(m_boxes, session, lap.get()));
    QCOMPARE(nested, QList<bool>(4, false));
    for (QCheckBox *box : {m_boxes.frontSuspension, m_boxes.rearSuspension,
                           m_boxes.frontSpeedSuspension, m_boxes.rearSpeedSuspension}) {
        // isHidden() tells whether the box itself was hidden, whatever the state of its parents,
        // so it suits this check better than isVisible().
        QVERIFY(box->isHidden());
        QVERIFY(!box->isChecked());
    }
    QVERIFY(!m_boxes.speed->isHidden());
    QVERIFY(m_boxes.accel->isChecked());
    QCOMPARE(fills.count(), 2);
    QCOMPARE(numbersOf(*m_chart, m_chart->lapsChart()->series()), (QList<int>{1, 3, 4, 7, 8}));

    // Once unchecked, a second refresh changes no box.
    nested.clear();
    QVERIFY(m_chart->updateLapsChart(m_boxes, session, lap.get()));
    QVERIFY(nested.isEmpty());
}

void TestLapChart::sessionWithSuspensionKeepsItsBoxes()
{
    check(Q::Speed | Q::RearSuspension | Q::FrontSpeedSuspension);
    // Puts the box in the state a session without suspension leaves behind. The refresh has to
    // show it again but must not check it.
    m_boxes.frontSuspension->hide();
    QVERIFY(m_chart->updateLapsChart(m_boxes, m_withSuspension->session(),
                                     m_withSuspension->lap(2).get()));
    QVERIFY(!m_boxes.frontSuspension->isHidden());
    QVERIFY(!m_boxes.frontSuspension->isChecked());
    QVERIFY(m_boxes.rearSuspension->isChecked());
    QVERIFY(m_boxes.frontSpeedSuspension->isChecked());
    // Only the checked boxes count: the front suspension, series 11, is shown as a box but is not
    // on the chart.
    QCOMPARE(numbersOf(*m_chart, m_chart->lapsChart()->series()), (QList<int>{1, 13, 15}));
}

void TestLapChart::nothingToShow()
{
    m_chart->populateLapsChart(m_withSuspension->lap(2).get(), Q::Speed);
    // Without a session the call returns false and leaves the chart alone, so the speed curve of
    // the fill above is still there.
    QVERIFY(!m_chart->updateLapsChart(m_boxes, nullptr, m_withSuspension->lap(2).get()));
    QCOMPARE(m_chart->lapsChart()->series().size(), 1);

    // With a session but no lap the call succeeds, and the result is an empty chart.
    QVERIFY(m_chart->updateLapsChart(m_boxes, m_withSuspension->session(), nullptr));
    QVERIFY(m_chart->lapsChart()->series().isEmpty());
    QVERIFY(m_chart->lapsChart()->axes().isEmpty());
}

void TestLapChart::sectorMarksFollowTheFill()
{
    // m_refLap is set before the fill, because the receiver connected in init() reads it when the
    // signal comes.
    const LapPtr lap = m_refLap = m_withSuspension->lap(2);
    QSignalSpy due(m_chart, &LapChart::partielsDue);
    m_chart->populateLapsChart(lap.get(), Q::Speed);
    QVERIFY(m_chart->lapsChartView()->markLines().isEmpty());
    // The fill returns before the marks are placed, hence none above. wait() runs the event loop
    // until partielsDue arrives, and the marks are there when it returns.
    QVERIFY(due.wait());
    // The simulated track has three sectors: two sector landmarks.
    QCOMPARE(m_chart->lapsChartView()->currentLap(), lap);
    QCOMPARE(m_chart->lapsChartView()->markLines().size(), 2);
    // The bounds below are wide bands around one and two thirds of the plot's width. On a plot 900
    // pixels wide the first mark may lie between 225 and 378, around 300, and the second between
    // 522 and 675, around 600.
    const QRectF plot = m_chart->lapsChart()->plotArea();
    const QList<int> columns = m_chart->lapsChartView()->markColumns();
    // The landmarks lie a third and two thirds of the lap along.
    QVERIFY(columns.at(0) > plot.width() * 0.25 && columns.at(0) < plot.width() * 0.42);
    QVERIFY(columns.at(1) > plot.width() * 0.58 && columns.at(1) < plot.width() * 0.75);
}

// A lap ridden an hour and 49 minutes into the session: its time axis
// shows the hours, as every duration of the suite does from one hour on.
void TestLapChart::timeAxisWithHours()
{
    TrackSimulator::Ride late = shortRide(false);
    // 6540000 ms is 109 minutes, so 1 h 49 min. The second lap starts later, between 01:50 and
    // 01:59, which the prefix "01:5" checks.
    late.firstTimeStamp = 6540000;
    const SimulatedRide ride({}, late, SimulatedRide::Shown);
    QVERIFY(ride.isValid());
    const LapPtr lap = ride.lap(2);
    m_chart->populateLapsChart(lap.get(), Q::Speed);
    auto *x = qobject_cast<QDateTimeAxis *>(m_chart->lapsAxisX());
    QVERIFY(x);
    QCOMPARE(x->format(), "hh:mm:ss");
    const qint64 start = lap->getLapPoints().constFirst().getDataTimeStamp();
    // Formats the lower limit of the axis with the axis's own format, so the text is wrong if
    // either of them is.
    const QString label = QLocale::c().toString(x->min(), x->format());
    QCOMPARE(label, QLocale::c().toString(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC),
                                          QStringLiteral("hh:mm:ss")));
    QVERIFY2(label.startsWith("01:5"), qPrintable(label));

    // A lap's own time, from 0, stays in minutes.
    m_chart->compareLapsByTime2(m_boxes, *lap, {0.0, -0.5, -1.0});
    // Asked for again instead of reusing the old pointer, because a refill may delete the axis it
    // replaces.
    x = qobject_cast<QDateTimeAxis *>(m_chart->lapsAxisX());
    QVERIFY(x);
    QCOMPARE(x->format(), "mm:ss");
}

void TestLapChart::compareModeNames()
{
    const LapPtr lap = m_withSuspension->lap(2);
    LapChart::LapSeries series;
    // The nine slots have a fixed order: speed, right and left angle, accel and decel, front and
    // rear suspension, front and rear suspension speed. Slot 0 gets series 2, not the named speed
    // series 1, so the name it ends up with must come from its slot.
    for (int i = 0; i < 9; ++i)
        series[i] = m_chart->lapSeries(std::array{2, 3, 4, 7, 8, 11, 13, 15, 17}[i]);
    LapChart::computeSerieWithLapData(series, *lap, true);
    // The longer ending with date and duration is expected on the speed, right angle and accel
    // names only. Left angle, decel and the suspension names end with the lap number alone.
    const QString tail = QStringLiteral("2 (2026-05-01 at 09h05.tq1 - %1)")
                             .arg(lap->getDurationLapStr());
    QCOMPARE(series[0]->name(), "Speed for Lap " + tail);
    QCOMPARE(series[1]->name(), "Right angle for lap " + tail);
    QCOMPARE(series[2]->name(), "Left angle for lap 2");
    QCOMPARE(series[3]->name(), "Accel for lap " + tail);
    QCOMPARE(series[4]->name(), "Decel for lap 2");
    QCOMPARE(series[5]->name(), "Front suspension for lap 2");
    QCOMPARE(series[6]->name(), "Rear suspension for lap 2");
    QCOMPARE(series[7]->name(), "Front speed susp. for lap 2");
    QCOMPARE(series[8]->name(), "Rear speed susp. for lap 2");
    QCOMPARE(series[0]->count(), lap->getLapPoints().size());
}

// Press and release 200 pixels apart inside the plot stand for dragging over a stretch, and the
// view then holds a dialog for it. The release returns while the dialog is open, so the test can
// look into it.
void TestLapChart::dragOpensTheChartsSeries()
{
    const LapPtr lap = m_withSuspension->lap(2);
    m_chart->populateLapsChart(lap.get(), Q::Speed | Q::Angle | Q::RearSuspension);
    m_chart->updatePartiels(lap);
    CustomChartView *view = m_chart->lapsChartView();
    const QRectF plot = m_chart->lapsChart()->plotArea();
    const int y = int(plot.center().y());
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(int(plot.left()) + 100, y));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(int(plot.left()) + 300, y));

    DetailledChartViewDialog *dialog = view->detailedDialog();
    QVERIFY(dialog);
    QStringList names;
    for (const DetailedLineSeries *copy : dialog->series())
        names << copy->name();
    // The dialog gets copies of the series on the chart, in the chart's order, and none of the
    // other series.
    QCOMPARE(names, (QStringList{"Speed", "Right angle", "Left angle", "Rear suspension"}));
    QCOMPARE(m_chart->lapSeries(1)->count(), lap->getLapPoints().size());
    // The copies hold ten samples per lap point, with the end point left out, while the chart's
    // own series above keeps one per lap point. A stretch of 40 points gives 400 samples.
    QCOMPARE(dialog->series().first()->count(), (dialog->range().end - dialog->range().start) * 10);
}

// The chart keeps its drawing between changes: after a refill and a few
// cursor moves the screen shows what a chart that draws everything afresh
// shows, with the line where the pointer is and nothing of the old lap.
void TestLapChart::drawingFollowsRefillsAndMoves()
{
    const auto showLap = [](LapChart &chart, const LapPtr &lap) {
        chart.populateLapsChart(lap.get(), Q::Speed | Q::Angle | Q::FrontSuspension);
        // As the event loop does: the items of the old series and axes go, the
        // chart lays its new ones out, then the marks follow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // processEvents() does not carry out deletions deferred at the same loop level, which is
        // why they are sent by name before it. The layout must be done before the marks, whose
        // columns depend on the plot area.
        QCoreApplication::processEvents();
        chart.updatePartiels(lap);
    };
    showLap(*m_chart, m_withSuspension->lap(2));
    hoverAt(*m_chart, 350);
    const QImage before = onScreen(*m_chart);
    // The same chart is filled again with another lap, so whatever it keeps of its drawing is now
    // out of date.
    showLap(*m_chart, m_withSuspension->lap(3));
    // Takes a short step, a long one and a jump back. The last column is the one the other chart
    // is hovered at, so a cursor line left behind at 500, 502 or 700 would show as a difference.
    for (int x : {500, 502, 700, 350})
        hoverAt(*m_chart, x);
    const QImage after = onScreen(*m_chart);

    ChartHost direct;
    // Without a graphics effect the chart's items are painted straight into the view, which makes
    // this chart the reference. It has no receiver for partielsDue, so its marks come only from
    // the direct call in showLap().
    direct.chart->lapsChart()->setGraphicsEffect(nullptr);
    direct.widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(direct.widget.get()));
    showLap(*direct.chart, m_withSuspension->lap(3));
    hoverAt(*direct.chart, 350);
    // Drawn through a pixmap, a curve's antialiased edges may round one
    // step apart.
    QCOMPARE(pixelsApart(after, onScreen(*direct.chart)), 0);
    // Makes sure the two laps look different. Otherwise a chart that still showed the old lap
    // could pass the comparison above.
    QVERIFY(pixelsApart(after, before) > 1000);
}

void TestLapChart::screenshot()
{
    const LapPtr lap = m_refLap = m_withSuspension->lap(2);
    // The spy is made before the fill, and wait() lets the marks be placed, so that they are in
    // the picture.
    QSignalSpy due(m_chart, &LapChart::partielsDue);
    check(Q::Speed | Q::Angle | Q::FrontSuspension);
    QVERIFY(m_chart->updateLapsChart(m_boxes, m_withSuspension->session(), lap.get()));
    QVERIFY(due.wait());
    // Moves the pointer over the plot before the picture is taken, so the chart is saved in its
    // hovered state.
    QTest::mouseMove(m_chart->lapsChartView()->viewport(), QPoint(400, 150));
    QVERIFY(QDir().mkpath(VRIN_SCREENSHOT_DIR));
    QVERIFY(m_host->grab().save(VRIN_SCREENSHOT_DIR "/lap_chart.png"));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the test class is defined in this .cpp and not in a header.
QTEST_MAIN(TestLapChart)
#include "tst_lapchart.moc"
