#pragma once

#include "chartdragselection.h"
#include "lap.h"

#include <QChartView>
#include <QList>
#include <QPoint>

class DetailedLineSeries;
class DetailledChartViewDialog;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;

// The view of the main window's lap chart. Over the chart it draws a
// vertical cursor line that follows the pointer (reported with
// mouseMovedOnGraph), a translucent red band over a stretch selected by a
// left-button drag, which opens the detailed chart dialog on that stretch
// (a double click opens it on the whole lap), and the sector marks P1,
// P2, … of the current lap.
class CustomChartView : public QChartView
{
    Q_OBJECT

public:
    // The series list is the lap chart's list of the series on the chart;
    // the view reads it on every opening, so it must outlive the view.
    CustomChartView(QChart *chart, const QList<DetailedLineSeries *> &series,
                    QWidget *parent = nullptr);
    ~CustomChartView() override;

    // Places the cursor line and the band for p and reports p.
    void updateLine(QPoint p);
    // The cursor back to x = 0.
    void reInitLine();
    // Makes lap the current lap and draws its sector marks; none clears them.
    // The view holds the lap until the next call.
    void updatePartiels(LapPtr lap);
    void openDetailedView();
    void openAllinDetailedView();
    QString buildTitle() const;

    const LapPtr &currentLap() const { return m_currentLap; }
    DetailledChartViewDialog *detailedDialog() const { return m_dialog; }
    const ChartDragSelection &selection() const { return m_selection; }
    QGraphicsLineItem *cursorLine() const { return m_line; }
    QGraphicsRectItem *selectionBand() const { return m_band; }
    const QList<int> &markColumns() const { return m_markColumns; }
    const QList<QGraphicsSimpleTextItem *> &markLabels() const { return m_markLabels; }
    const QList<QGraphicsLineItem *> &markLines() const { return m_markLines; }

signals:
    void mouseMovedOnGraph(QPoint point);

public slots:
    void onDetailledViewClose(int result);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearMarks();
    // The sector marks of the current lap where the plot is now.
    void placeMarks();
    // Opens a dialog on lap points range of the current lap, replacing any
    // open one.
    void openDialog(LapRange range);
    void closeDialog();

    QGraphicsLineItem *m_line;
    QGraphicsRectItem *m_band;
    QList<QGraphicsLineItem *> m_markLines;
    QList<QGraphicsSimpleTextItem *> m_markLabels;
    QList<int> m_markColumns;
    LapPtr m_currentLap;
    ChartDragSelection m_selection;
    DetailledChartViewDialog *m_dialog = nullptr;
    bool m_reopening = false;
    const QList<DetailedLineSeries *> &m_series;
};
