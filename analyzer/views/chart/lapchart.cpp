/*
 * Keeps one chart and eighteen reusable series, and redraws them for a lap. A refresh goes from
 * updateLapsChart, which settles the check boxes, to populateLapsChart, which empties the chart,
 * loads the lap into nine series, builds new axes and adds just the series of the checked
 * quantities. Series are kept from fill to fill while axes are not, so both axis pointers are null
 * between clearChart and setAxes. The list of series on the chart is emptied by clearChart and
 * rebuilt by the fill, which ends by starting the timer for the sector marks.
 */
#include "lapchart.h"

#include "chartdrawingcache.h"
#include "chartgeometry.h"
#include "customchartview.h"
#include "detailedlineseries.h"
#include "lap.h"
#include "lapchartsamples.h"
#include "mainwindowtext.h"
#include "seriesplacement.h"
#include "session.h"

#include <QBoxLayout>
#include <QChart>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QPen>
#include <QScopedValueRollback>
#include <QValueAxis>

namespace {

constexpr int timeTicks = 10;
constexpr int valueTicks = 5;
// A plot of 200 pixels under the legend and above the time axis.
constexpr int minimumViewHeight = 320;

struct SeriesLook
{
    // Null marks a series without texts: the constructor tests this field alone, so the other
    // three must be set whenever it is.
    const char *name;
    const char *unit;
    const char *axisLabel;
    const char *labelFormat;
    QColor colour;
};

// Series 1 to 18; those without texts are renamed by the comparisons.
const std::array<SeriesLook, LapChart::seriesCount> &seriesLooks()
{
    // The texts are listed here for the translation tools, and translated
    // when the series get them.
    static const std::array<SeriesLook, LapChart::seriesCount> looks{{
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Speed"), QT_TRANSLATE_NOOP("OrvikAnalyzer", "km/h"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Speed (km/h)"), "%d", Qt::green},
        {nullptr, nullptr, nullptr, nullptr, Qt::magenta},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Right angle"), QT_TRANSLATE_NOOP("OrvikAnalyzer", "°"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Angle"), "%d", Qt::magenta},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Left angle"), QT_TRANSLATE_NOOP("OrvikAnalyzer", "°"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Angle"), "%d", Qt::yellow},
        {nullptr, nullptr, nullptr, nullptr, Qt::red},
        {nullptr, nullptr, nullptr, nullptr, Qt::green},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Accel"), QT_TRANSLATE_NOOP("OrvikAnalyzer", "g"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Accel/Decel"), "%.2f", Qt::cyan},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Decel"), QT_TRANSLATE_NOOP("OrvikAnalyzer", "g"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Accel/Decel"), "%.2f", Qt::red},
        {nullptr, nullptr, nullptr, nullptr, Qt::blue},
        {nullptr, nullptr, nullptr, nullptr, Qt::white},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front suspension"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front suspension"), "%d", QColor(252, 123, 3)},
        {nullptr, nullptr, nullptr, nullptr, Qt::red},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear suspension"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear suspension"), "%d", QColor(252, 3, 111)},
        {nullptr, nullptr, nullptr, nullptr, Qt::green},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front speed susp."),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm/s"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front speed susp."), "%d", QColor(255, 168, 87)},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front speed susp."),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm/s"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Front speed susp."), "%d", Qt::red},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear speed susp."),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm/s"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear speed susp."), "%d", QColor(247, 99, 164)},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear speed susp."),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "mm/s"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Rear speed susp."), "%d", Qt::green},
    }};
    return looks;
}

// The names of the nine curves of a lap, outside and in compare mode.
QStringList curveNames(const Lap &lap, bool compareMode)
{
    // Both lists follow the curve order of LapSeries, because computeSerieWithLapData pairs names
    // and series by position.
    if (!compareMode) {
        return {MainWindowText::tr("Speed"),           MainWindowText::tr("Right angle"),
                MainWindowText::tr("Left angle"),      MainWindowText::tr("Accel"),
                MainWindowText::tr("Decel"),           MainWindowText::tr("Front suspension"),
                MainWindowText::tr("Rear suspension"), MainWindowText::tr("Front speed susp."),
                MainWindowText::tr("Rear speed susp.")};
    }
    const QString number = QString::number(lap.getNumLap());
    const Session *session = lap.getParentSession();
    // A lap without a parent session gets an empty file name instead of a null access.
    const QString file = session ? session->getFileSessionName() : QString();
    const QString duration = lap.getDurationLapStr();
    // Only the speed, right angle and accel names carry file and duration; the others have just
    // the lap number. The three-argument arg() replaces all markers in one pass, so a file name
    // that contains "%3" is kept as it is.
    return {
        MainWindowText::tr("Speed for Lap %1 (%2 - %3)").arg(number, file, duration),
        MainWindowText::tr("Right angle for lap %1 (%2 - %3)").arg(number, file, duration),
        MainWindowText::tr("Left angle for lap %1").arg(number),
        MainWindowText::tr("Accel for lap %1 (%2 - %3)").arg(number, file, duration),
        MainWindowText::tr("Decel for lap %1").arg(number),
        MainWindowText::tr("Front suspension for lap %1").arg(number),
        MainWindowText::tr("Rear suspension for lap %1").arg(number),
        MainWindowText::tr("Front speed susp. for lap %1").arg(number),
        MainWindowText::tr("Rear speed susp. for lap %1").arg(number),
    };
}

// Shown, and kept checked, only when the session has the box's data.
void offerWhen(QCheckBox *box, bool available)
{
    // Unchecking a checked box emits its signal, which can lead back into a refresh; m_updating in
    // updateLapsChart stops that. A box that becomes available again is shown but not checked
    // again.
    box->setVisible(available);
    if (!available)
        box->setChecked(false);
}

} // namespace

LapChart::LapChart(QBoxLayout *layout, QWidget *viewParent, QObject *parent)
    : QObject(parent)
    , m_chart(new QChart(nullptr, {}))
{
    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setMargins(QMargins(1, 1, 1, 1));
    m_chart->setTheme(QChart::ChartThemeBlueCerulean);
    m_drawingCache = new ChartDrawingCache(m_chart);
    // The chart takes ownership of the effect here, so the destructor has nothing to delete for
    // it.
    m_chart->setGraphicsEffect(m_drawingCache);

    m_view = new CustomChartView(m_chart, m_detailedViewSeries, viewParent);
    m_view->setRenderHint(QPainter::Antialiasing);
    // However the window is shared out, the curves stay readable.
    m_view->setMinimumHeight(minimumViewHeight);
    layout->addWidget(m_view);

    // Index i holds series number i + 1. The series start without a parent and off the chart; the
    // fills put them on it.
    for (int i = 0; i < seriesCount; ++i) {
        const SeriesLook &look = seriesLooks()[i];
        auto *series = new DetailedLineSeries;
        if (look.name) {
            series->setName(MainWindowText::tr(look.name));
            series->setUnit(MainWindowText::tr(look.unit));
            series->setAxisYLabel(MainWindowText::tr(look.axisLabel));
            series->setAxisYLabelFormat(QString::fromLatin1(look.labelFormat));
        }
        series->setPen(QPen(QBrush(look.colour), 1, Qt::SolidLine));
        m_series[i] = series;
    }

    // Single shot, so each start leads to at most one partielsDue.
    m_partielsTimer.setSingleShot(true);
    m_partielsTimer.setInterval(partielsDelayMs);
    connect(&m_partielsTimer, &QTimer::timeout, this, &LapChart::partielsDue);
}

LapChart::~LapChart()
{
    // The view owns the chart, which owns the series and axes on it; the
    // series off the chart are the window's.
    delete m_view.data();
    // The QPointers of series deleted along with the chart are null by now, so this loop deletes
    // only those that were off it.
    for (const QPointer<DetailedLineSeries> &series : m_series)
        delete series.data();
}

CustomChartView *LapChart::lapsChartView() const
{
    return m_view;
}

DetailedLineSeries *LapChart::lapSeries(int number) const
{
    // Series 1 is at index 0; a number outside 1 to 18 makes std::array::at throw. The result is
    // null once the series has been deleted with the chart.
    return m_series.at(number - 1);
}

void LapChart::clearChart()
{
    // Emptied before the view is checked, so that no pointers to series deleted with the chart
    // stay in the list.
    m_detailedViewSeries.clear();
    // The chart goes with its view, taking the series on it along.
    if (!m_view)
        return;
    for (DetailedLineSeries *series : m_series) {
        // removeSeries is meant for series that are on this chart, and hands ownership back, so
        // the object lives on for the next fill. Points are cleared in either case, because
        // computeSerieWithLapData needs empty series.
        if (series->chart() == m_chart)
            m_chart->removeSeries(series);
        series->clear();
    }
    // The cast gives both pointers one type, which the braced list needs. Either may be null, as
    // before the first fill.
    for (QAbstractAxis *axis : {m_axisX, static_cast<QAbstractAxis *>(m_axisY)}) {
        if (axis) {
            // The chart hides a removed axis's line but deletes its labels,
            // title and grid only later: hidden with the axis now, they
            // never reach the kept drawing.
            axis->hide();
            // removeAxis gives ownership back to the caller, so the axis has to be deleted here.
            m_chart->removeAxis(axis);
            delete axis;
        }
    }
    // Reset so that a second clearChart does not delete the axes twice and the getters report
    // none.
    m_axisX = nullptr;
    m_axisY = nullptr;
    // Dropped after the last series and axis are gone, so that the kept drawing cannot still show
    // them.
    m_drawingCache->drop();
    m_view->updatePartiels(nullptr);
}

void LapChart::computeSerieWithLapData(const LapSeries &series, const Lap &lap, bool compareMode)
{
    LapChartSamples::Curves curves;
    // Collects the point stores of the nine series in curve order, so that one append call can
    // fill them all from the lap.
    for (int k = 0; k < LapChartSamples::curveCount; ++k)
        curves[k] = series[k]->getPoints();
    LapChartSamples::append(lap, curves);
    const QStringList names = curveNames(lap, compareMode);
    for (int k = 0; k < LapChartSamples::curveCount; ++k) {
        series[k]->setName(names.at(k));
        // The mode is chosen after the fill, when the points are there. It changes only what is
        // shown: the detailed dialog can still switch a copy to Mode100Hz.
        series[k]->displaySerieMode(DetailedLineSeries::Mode10Hz);
    }
}

QList<DetailedLineSeries *> LapChart::singleLapSeries(ChartQuantity quantity) const
{
    // The first series of each list can lend its name to the Y axis title, so an angle axis would
    // read "Right angle". A new quantity needs a case here, as populateLapsChart calls first() on
    // the list when the step sets the axis.
    switch (quantity) {
    case ChartQuantity::Speed:
        return {lapSeries(1)};
    case ChartQuantity::Angle:
        return {lapSeries(3), lapSeries(4)};
    case ChartQuantity::Accel:
        return {lapSeries(7), lapSeries(8)};
    case ChartQuantity::FrontSuspension:
        return {lapSeries(11)};
    case ChartQuantity::RearSuspension:
        return {lapSeries(13)};
    case ChartQuantity::FrontSpeedSuspension:
        return {lapSeries(15)};
    case ChartQuantity::RearSpeedSuspension:
        return {lapSeries(17)};
    }
    return {};
}

void LapChart::populateLapsChart(const Lap *refLap, ChartQuantities checked)
{
    // Comes before the test for a lap, so a call without one leaves an empty chart and not the
    // previous lap.
    clearChart();
    if (!refLap || !m_view)
        return;
    // All nine curves are filled whatever is checked; the check boxes decide only which of them go
    // on the chart. The order has to be that of LapSeries.
    computeSerieWithLapData({lapSeries(1), lapSeries(3), lapSeries(4), lapSeries(7), lapSeries(8),
                             lapSeries(11), lapSeries(13), lapSeries(15), lapSeries(17)},
                            *refLap, false);

    auto *axisX = new QDateTimeAxis;
    const PointRun &points = refLap->pointRun();
    // Stays 0 for a lap without points; the time axis then keeps its default range, and the format
    // is chosen for 0.
    const qint64 lastStamp = points.isEmpty() ? 0 : points.at(points.size() - 1).timeStamp();
    if (!points.isEmpty()) {
        axisX->setRange(ChartGeometry::axisTime(points.at(0).timeStamp()),
                        ChartGeometry::axisTime(lastStamp));
    }
    axisX->setTickCount(timeTicks);
    axisX->setFormat(ChartGeometry::timeAxisFormat(lastStamp));
    axisX->setTitleText(MainWindowText::tr("Time (min)"));
    // Has to precede the loop, because setYAxis and addSeries use m_axisY, which clearChart has
    // set to null.
    setAxes(axisX, new QValueAxis);

    for (const YAxisRules::Step &step : YAxisRules::plan(YAxisRules::singleLap(), checked)) {
        const QList<DetailedLineSeries *> series = singleLapSeries(step.quantity);
        m_detailedViewSeries += series;
        // The axis first, so that its series go on it as they go on the chart.
        if (step.setsAxis) {
            YAxisRules::Setting setting = YAxisRules::singleLapSetting(step.quantity, *refLap);
            // Tests for null, not empty: a title deliberately set to an empty string stays, and
            // only an unset one takes the series' name.
            if (setting.title.isNull())
                setting.title = series.first()->name();
            setYAxis(setting);
        }
        // Series of a step that does not set the axis are added without it and drawn over their
        // own range.
        for (DetailedLineSeries *each : series)
            addSeries(each, step.setsAxis);
    }
    schedulePartiels();
}

bool LapChart::updateLapsChart(const QuantityBoxes &boxes, const Session *session,
                               const Lap *refLap)
{
    // m_updating is true only while a refresh is running, so a call that arrives through a box's
    // signal returns here and the outer call does the drawing.
    if (!session || m_updating)
        return false;
    // Restores the flag on every way out of the function, so that later refreshes are not blocked.
    const QScopedValueRollback<bool> updating(m_updating, true);
    // Offered before the boxes are read: with front suspension checked and a session without front
    // sensor data, the box is unchecked first and the quantity is left out of the chart.
    offerBoxes(boxes, session);
    populateLapsChart(refLap, checkedQuantities(boxes));
    return true;
}

void LapChart::offerBoxes(const QuantityBoxes &boxes, const Session *session)
{
    boxes.speed->setVisible(true);
    boxes.accel->setVisible(true);
    boxes.angle->setVisible(true);
    // Without a session both flags are false, which hides and unchecks the four suspension boxes.
    // Each flag governs two boxes, suspension and suspension speed.
    const bool front = session && session->getHasFrontSensorData();
    const bool rear = session && session->getHasRearSensorData();
    offerWhen(boxes.frontSuspension, front);
    offerWhen(boxes.rearSuspension, rear);
    offerWhen(boxes.frontSpeedSuspension, front);
    offerWhen(boxes.rearSpeedSuspension, rear);
}

ChartQuantities LapChart::checkedQuantities(const QuantityBoxes &boxes)
{
    // Paired by position with chartQuantityOrder, so the two must change together; a swap here
    // would draw one quantity for another's box.
    const std::array<QCheckBox *, 7> inOrder{boxes.speed,
                                             boxes.angle,
                                             boxes.accel,
                                             boxes.frontSuspension,
                                             boxes.rearSuspension,
                                             boxes.frontSpeedSuspension,
                                             boxes.rearSpeedSuspension};
    ChartQuantities checked;
    for (size_t i = 0; i < inOrder.size(); ++i)
        checked.setFlag(chartQuantityOrder[i], inOrder[i]->isChecked());
    return checked;
}

void LapChart::setAxes(QAbstractAxis *axisX, QValueAxis *axisY)
{
    // Overwrites the pointers without deleting what they held, so clearChart has to run first.
    // addAxis makes the chart the owner of the new axes.
    m_axisX = axisX;
    m_axisY = axisY;
    m_chart->addAxis(axisX, Qt::AlignBottom);
    m_chart->addAxis(axisY, Qt::AlignRight);
}

void LapChart::setYAxis(const YAxisRules::Setting &setting)
{
    // A setting without a range leaves the axis at the range it already has. setAxes must have
    // run, since m_axisY is used without a test.
    if (setting.hasRange) {
        const auto [min, max] = ChartGeometry::valueAxisRange(setting.min, setting.max);
        m_axisY->setRange(min, max);
    }
    m_axisY->setTickCount(valueTicks);
    m_axisY->setLabelFormat(setting.labelFormat);
    m_axisY->setTitleText(setting.title);
}

void LapChart::addSeries(DetailedLineSeries *series, bool attachToY)
{
    SeriesPlacement::add(m_chart, series, attachToY ? m_axisY : nullptr);
}

void LapChart::updatePartiels(LapPtr lap)
{
    // With the view gone there is nothing to mark, and the call does nothing.
    if (m_view)
        m_view->updatePartiels(std::move(lap));
}

void LapChart::schedulePartiels()
{
    // Starting a running timer restarts it: fills at 0 and 60 ms give a single partielsDue at
    // about 160 ms.
    m_partielsTimer.start();
}
