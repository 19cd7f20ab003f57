#pragma once

#include "chartdragselection.h"
#include "lap.h"

#include <QDialog>
#include <QList>

class DetailedLineSeries;
class DetailledChartView;
class QChart;
class QDateTimeAxis;
class QValueAxis;

namespace Ui {
class DetailledChartViewDialog;
}

// A stretch of one lap at the full sample rate: copies of the lap chart's
// series over lap points start … end (end exclusive), one of them on the
// value axis at a time, a cursor line, per-series read-outs and the time
// from the lap's start under the cursor. It keeps its own copies of the lap
// and of the series, so later changes of the lap chart do not reach it; the
// series it is given are left untouched.
class DetailledChartViewDialog : public QDialog
{
    Q_OBJECT

public:
    // start and end are lap point indexes, within the lap; the series are
    // the lap chart's in chart order.
    DetailledChartViewDialog(Lap lap, int start, int end, QList<DetailedLineSeries *> series,
                             QString title, QWidget *parent = nullptr);
    ~DetailledChartViewDialog() override;

    void initializeChartData(int start, int end);
    void populateChart();
    void populateListView();
    // The time axis takes as many ticks, up to ten, as its width shows whole.
    void fitTimeLabels();

    LapRange range() const { return {m_start, m_end}; }
    // The dialog's own copies, in chart order.
    const QList<DetailedLineSeries *> &series() const { return m_series; }
    int selectedSerie() const { return m_selectedSerie; }
    DetailledChartView *chartView() const { return m_chartView; }
    QDateTimeAxis *timeAxis() const { return m_timeAxis; }
    QValueAxis *valueAxis() const { return m_valueAxis; }

public slots:
    // The time from the lap's start to the lap point under the cursor, or
    // " -- " outside the visible points.
    void updateCursorValue(int index);
    // Puts the copy of that row on the value axis, drawn 2 pixels wide.
    void onSelectedSerie(int row);

private:
    void setValueAxisFrom(const DetailedLineSeries *series);

    Ui::DetailledChartViewDialog *ui;
    Lap m_lap;
    QChart *m_chart;
    DetailledChartView *m_chartView = nullptr;
    QDateTimeAxis *m_timeAxis;
    QValueAxis *m_valueAxis;
    QList<DetailedLineSeries *> m_series;
    int m_selectedSerie = -1;
    int m_start;
    int m_end;
};
