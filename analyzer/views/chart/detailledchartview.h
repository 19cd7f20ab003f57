#pragma once

#include <QChartView>

class QGraphicsLineItem;

// The chart view of the detailed chart dialog: a vertical cursor line that
// follows the pointer over the plot, and the visible-point index under it.
class DetailledChartView : public QChartView
{
    Q_OBJECT

public:
    // pointsCount: the number of visible points of the charted series.
    DetailledChartView(QChart *chart, int pointsCount, QWidget *parent = nullptr);

    QGraphicsLineItem *cursorLine() const { return m_line; }

signals:
    // On every pointer move over the view, also outside the plot, where the
    // index lies outside 0 … pointsCount − 1.
    void mouseMovedOnGraph(int index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QGraphicsLineItem *m_line;
    int m_pointsCount;
};
