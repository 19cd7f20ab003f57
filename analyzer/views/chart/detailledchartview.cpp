/*
 * Turns pointer moves over a chart into a vertical cursor line and an index signal, both from the
 * same rounded x so that line and read-outs agree.
 */
#include "detailledchartview.h"

#include "chartgeometry.h"

#include <QGraphicsLineItem>
#include <QMouseEvent>
#include <QPen>

#include <cmath>

DetailledChartView::DetailledChartView(QChart *chart, int pointsCount, QWidget *parent)
    : QChartView(chart, parent)
    , m_line(new QGraphicsLineItem(0, 0, 0, 1))
    , m_pointsCount(pointsCount)
{
    m_line->setPen(QPen(Qt::yellow, 2));
    scene()->addItem(m_line);
}

void DetailledChartView::mouseMoveEvent(QMouseEvent *event)
{
    const int x = int(std::round(event->position().x()));
    const QRectF plot = chart()->plotArea();
    m_line->setPen(QPen(Qt::yellow, 1));
    // Outside the plot the line is only hidden; the index signal below still goes out.
    m_line->setVisible(x >= plot.left() && x <= plot.left() + plot.width());
    const int top = int(plot.top());
    m_line->setLine(x, top, x, int(plot.top() + plot.height()));
    emit mouseMovedOnGraph(ChartGeometry::indexAt(x, plot, m_pointsCount));
}
