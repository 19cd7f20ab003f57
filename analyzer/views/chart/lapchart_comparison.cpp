// The lap chart's two comparisons of a reference lap with a compared lap.

#include "lapchart.h"

#include "chartgeometry.h"
#include "customchartview.h"
#include "detailedlineseries.h"
#include "lap.h"
#include "mainwindowtext.h"
#include "map.h"
#include "session.h"
#include "timegapcurves.h"

#include <QCheckBox>
#include <QDateTimeAxis>
#include <QScopedValueRollback>
#include <QValueAxis>

namespace {

constexpr int timeTicks = 10;
constexpr int distanceTicks = 10;
constexpr int gapTicks = 5;

} // namespace

// Pairs the compared lap's curve with the reference lap's, following the two fill lists in
// compareLapsByPositions: speed is series 1 for the reference lap and 2 for the compared one.
// Angle alternates the laps within each lean side: 3 and 5, then 4 and 6. A change to the numbers
// here has to be made in those lists too.
QList<DetailedLineSeries *> LapChart::comparisonSeries(ChartQuantity quantity) const
{
    switch (quantity) {
    case ChartQuantity::Speed:
        return {lapSeries(1), lapSeries(2)};
    case ChartQuantity::Angle:
        return {lapSeries(3), lapSeries(5), lapSeries(4), lapSeries(6)};
    case ChartQuantity::Accel:
        return {lapSeries(7), lapSeries(8), lapSeries(9), lapSeries(10)};
    case ChartQuantity::FrontSuspension:
        return {lapSeries(11), lapSeries(12)};
    case ChartQuantity::RearSuspension:
        return {lapSeries(13), lapSeries(14)};
    case ChartQuantity::FrontSpeedSuspension:
        return {lapSeries(15), lapSeries(16)};
    case ChartQuantity::RearSpeedSuspension:
        return {lapSeries(17), lapSeries(18)};
    }
    // Reached only by a value outside the cases above. Each case returns at least two series, and
    // compareLapsByPositions relies on that when it takes the first one's name.
    return {};
}

// Draws the gaps as two curves on series 1 and 2, which the comparison by position uses for speed;
// that is why both are refilled and renamed here.
void LapChart::compareLapsByTime2(const QuantityBoxes &boxes, const Lap &refLap,
                                  const QList<double> &gaps)
{
    clearChart();
    if (!m_view)
        return;
    // The plot shows only time gaps, so there is no quantity left to choose.
    for (QCheckBox *box :
         {boxes.speed, boxes.angle, boxes.accel, boxes.frontSuspension, boxes.rearSuspension,
          boxes.frontSpeedSuspension, boxes.rearSpeedSuspension}) {
        box->setVisible(false);
    }

    const TimeGapCurves curves = TimeGapCurves::of(gaps);
    DetailedLineSeries *ahead = lapSeries(1);
    DetailedLineSeries *delay = lapSeries(2);
    // The gaps are drawn as they are, one per reference point, each curve
    // taken in one call.
    ahead->replace(curves.ahead);
    delay->replace(curves.delay);
    const Session *session = refLap.getParentSession();
    // The three texts go in with one arg call, so a percent sign followed by a digit in the
    // session name is not taken for a placeholder. Without a session the name is left empty.
    ahead->setName(MainWindowText::tr("Ahead on the lap %1 (%2 - %3)")
                       .arg(QString::number(refLap.getNumLap()),
                            session ? session->getFileSessionName() : QString(),
                            refLap.getDurationLapStr()));
    delay->setName(MainWindowText::tr("Delay on the lap %1 ").arg(refLap.getNumLap()));

    auto *axisX = new QDateTimeAxis;
    const PointRun &points = refLap.pointRun();
    // Time from the first point to the last, so the axis starts at 0 whatever the first stamp is:
    // stamps 5000 to 95000 give 90000. Both stamps are widened before the subtraction, and a lap
    // without points gives 0.
    const qint64 duration = points.isEmpty() ? 0
                                             : qint64(points.at(points.size() - 1).timeStamp())
                                                   - qint64(points.at(0).timeStamp());
    axisX->setRange(ChartGeometry::axisTime(0), ChartGeometry::axisTime(duration));
    axisX->setTickCount(timeTicks);
    axisX->setFormat(ChartGeometry::timeAxisFormat(duration));
    axisX->setTitleText(MainWindowText::tr("Lap time (min)"));
    auto *axisY = new QValueAxis;
    setAxes(axisX, axisY);
    axisY->setRange(curves.min, curves.max);
    axisY->setTickCount(gapTicks);
    // Has to follow the range and the tick count, because it adjusts both to round values: the
    // axis may end up wider than the gaps and with another number of ticks than gapTicks.
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%.2f"));
    axisY->setTitleText(MainWindowText::tr("Time Gap (s)"));

    // The curves take the point index as x: the X axis only labels the plot
    // with the reference lap's time.
    addSeries(ahead, true);
    addSeries(delay, true);
    schedulePartiels();
}

// Returns false only when another call is still running, in which case the chart is left
// untouched; without a view it still returns true. The rollback restores m_updating at every
// return after it is set.
bool LapChart::compareLapsByPositions(const QuantityBoxes &boxes, const Session *session,
                                      const Lap &refLap, const Lap &cmpLap)
{
    if (m_updating)
        return false;
    const QScopedValueRollback<bool> updating(m_updating, true);
    clearChart();
    if (!m_view)
        return true;
    offerBoxes(boxes, session);

    // All nine curves of each lap are filled, whatever is checked; the boxes only decide below
    // which of them go on the chart. The two lists share no number and together use series 1 to
    // 18.
    computeSerieWithLapData({lapSeries(1), lapSeries(5), lapSeries(6), lapSeries(9), lapSeries(10),
                             lapSeries(12), lapSeries(14), lapSeries(16), lapSeries(18)},
                            refLap, true);
    computeSerieWithLapData({lapSeries(2), lapSeries(3), lapSeries(4), lapSeries(7), lapSeries(8),
                             lapSeries(11), lapSeries(13), lapSeries(15), lapSeries(17)},
                            cmpLap, true);

    auto *axisX = new QValueAxis;
    const MapPtr map = session ? session->getMapInfos() : nullptr;
    // Without a session or a map the length is unknown and the range collapses to 0.
    axisX->setRange(0.0, map ? map->getMapLength() : 0.0);
    axisX->setTickCount(distanceTicks);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(MainWindowText::tr("Lap distance (m)"));
    // The Y axis starts with no settings of its own; the steps below that set the axis give it
    // range, format and title.
    setAxes(axisX, new QValueAxis);

    const ChartQuantities checked = checkedQuantities(boxes);
    // With angle and accel checked, the plan holds two steps: angle sets the axis, and accel is
    // drawn without being attached to it.
    for (const YAxisRules::Step &step :
         YAxisRules::plan(YAxisRules::positionComparison(), checked)) {
        const QList<DetailedLineSeries *> series = comparisonSeries(step.quantity);
        m_detailedViewSeries += series;
        // The axis first, so that its series go on it as they go on the chart.
        if (step.setsAxis) {
            YAxisRules::Setting setting = YAxisRules::positionComparisonSetting(step.quantity,
                                                                                refLap, cmpLap);
            // Tests for null, not for empty: a null title is how the rules ask for the series'
            // name.
            if (setting.title.isNull())
                setting.title = series.first()->name();
            setYAxis(setting);
        }
        // On the chart the lean curves of the compared lap come first.
        QList<DetailedLineSeries *> chartOrder = series;
        if (step.quantity == ChartQuantity::Angle)
            chartOrder = {lapSeries(3), lapSeries(4), lapSeries(5), lapSeries(6)};
        for (DetailedLineSeries *each : chartOrder)
            addSeries(each, step.setsAxis);
    }
    schedulePartiels();
    return true;
}
