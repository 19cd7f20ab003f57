#pragma once

#include "chartquantity.h"
#include "lap.h"
#include "yaxisrules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>

class ChartDrawingCache;
class CustomChartView;
class DetailedLineSeries;
class QAbstractAxis;
class QBoxLayout;
class QChart;
class QCheckBox;
class QValueAxis;
class Session;

// The main window's lap chart: the chart and its view, the eighteen series
// every fill uses, the current axes and the list of the series on the chart
// (which the view hands to the detailed chart dialog). Built once; every
// fill starts from clearChart and builds new axes.
//
// The series are numbered 1 to 18 as the chart's series table has them:
//  1 speed (green)               2 compared speed (magenta)
//  3 right lean (magenta)        4 left lean (yellow)
//  5, 6 reference right and left lean (red, green)
//  7 accel (cyan)                8 decel (red)
//  9, 10 reference accel and decel (blue, white)
// 11 front suspension           12 reference front suspension (red)
// 13 rear suspension            14 reference rear suspension (green)
// 15 front suspension speed     16 reference front suspension speed (red)
// 17 rear suspension speed      18 reference rear suspension speed (green)
class LapChart : public QObject
{
    Q_OBJECT

public:
    static constexpr int seriesCount = 18;
    // After a fill, the chart has its final geometry this much later.
    static constexpr int partielsDelayMs = 100;

    // The seven quantity check boxes beside the chart.
    struct QuantityBoxes
    {
        QCheckBox *speed = nullptr;
        QCheckBox *angle = nullptr;
        QCheckBox *accel = nullptr;
        QCheckBox *frontSuspension = nullptr;
        QCheckBox *rearSuspension = nullptr;
        QCheckBox *frontSpeedSuspension = nullptr;
        QCheckBox *rearSpeedSuspension = nullptr;
    };

    // The nine curves of one lap, in the order of LapChartSamples: speed,
    // right lean, left lean, accel, decel, front and rear suspension, front
    // and rear suspension speed.
    using LapSeries = std::array<DetailedLineSeries *, 9>;

    // Builds the chart, its view (a child of viewParent, added to layout)
    // and the eighteen series; the chart stays empty until the first fill.
    LapChart(QBoxLayout *layout, QWidget *viewParent, QObject *parent = nullptr);
    ~LapChart() override;

    QChart *lapsChart() const { return m_chart; }
    CustomChartView *lapsChartView() const;
    // None before the first fill and after clearChart.
    QAbstractAxis *lapsAxisX() const { return m_axisX; }
    QValueAxis *lapsAxisY() const { return m_axisY; }
    // Series 1 to 18.
    DetailedLineSeries *lapSeries(int number) const;
    // The series currently on the chart, in the order the fill added them.
    QList<DetailedLineSeries *> &detailedViewSeries() { return m_detailedViewSeries; }

    // Takes every series and both axes off the chart (the axes are deleted),
    // clears the series (names, units and pens stay), the sector marks and
    // the detailed-view list.
    void clearChart();

    // Fills and names the nine series from a lap and shows them one point
    // per acquisition. The series must be empty. In compare mode the names
    // carry the lap's number, session file and duration.
    static void computeSerieWithLapData(const LapSeries &series, const Lap &lap, bool compareMode);

    // The single-lap chart of the reference lap with the checked quantities;
    // empty without a lap. Asks for the sector marks 100 ms later.
    void populateLapsChart(const Lap *refLap, ChartQuantities checked);

    // The single-lap refresh: the suspension boxes shown, and kept checked,
    // only for the data the session has, then the chart of the reference
    // lap. False, and nothing done, without a session or when a box it
    // unchecks brings the call back in through the box's signal.
    bool updateLapsChart(const QuantityBoxes &boxes, const Session *session, const Lap *refLap);

    static ChartQuantities checkedQuantities(const QuantityBoxes &boxes);

    // The comparison by time: the quantity boxes hidden, then where the
    // compared lap was ahead (series 1) and behind (series 2) over the
    // reference lap's points, one gap per point, under the reference lap's
    // time. Asks for the sector marks 100 ms later.
    void compareLapsByTime2(const QuantityBoxes &boxes, const Lap &refLap,
                            const QList<double> &gaps);
    // The comparison by position: the boxes offered as in the single-lap
    // chart, then the checked quantities of both laps over the session's
    // map length, the compared lap given as aligned to the reference. False,
    // and nothing done, when a box it unchecks brings the call back in.
    bool compareLapsByPositions(const QuantityBoxes &boxes, const Session *session,
                                const Lap &refLap, const Lap &cmpLap);

    // Puts new axes on the chart (clearChart removed the last ones): X at
    // the bottom, Y on the right.
    void setAxes(QAbstractAxis *axisX, QValueAxis *axisY);
    // Range (when it has one), 5 ticks, label format and title of the Y axis.
    void setYAxis(const YAxisRules::Setting &setting);
    // Adds a series to the chart, attached to the Y axis or drawn over its
    // own range.
    void addSeries(DetailedLineSeries *series, bool attachToY);

    // Sector marks of lap on the view, which holds the lap (none clears them).
    void updatePartiels(LapPtr lap);
    // partielsDue 100 ms from now.
    void schedulePartiels();

signals:
    // Time to place the sector marks of the reference lap.
    void partielsDue();

private:
    // The series of a quantity in the single-lap chart.
    QList<DetailedLineSeries *> singleLapSeries(ChartQuantity quantity) const;
    // The series of a quantity in the comparison by position, in the order
    // the chart's series list takes them.
    QList<DetailedLineSeries *> comparisonSeries(ChartQuantity quantity) const;
    // The suspension boxes shown, and kept checked, only for the data the
    // session has; the other boxes shown.
    static void offerBoxes(const QuantityBoxes &boxes, const Session *session);

    QChart *m_chart;
    // Owned by the chart; dropped whenever the chart's axes or series change.
    ChartDrawingCache *m_drawingCache;
    QPointer<CustomChartView> m_view;
    QAbstractAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    std::array<QPointer<DetailedLineSeries>, seriesCount> m_series;
    QList<DetailedLineSeries *> m_detailedViewSeries;
    QTimer m_partielsTimer;
    bool m_updating = false;
};
