#include "seriesplacement.h"

#include <QAbstractAxis>
#include <QChart>
#include <QXYSeries>

void SeriesPlacement::add(QChart *chart, QXYSeries *series, QAbstractAxis *axis)
{
    const QList<QPointF> points = series->points();
    const std::optional<QList<QPointF>> corners = rangeCorners(points);
    if (corners) {
        // Off the chart, nobody needs to hear of the corners.
        const QSignalBlocker quiet(series);
        series->replace(*corners);
    }
    chart->addSeries(series);
    if (axis)
        series->attachAxis(axis);
    if (corners)
        series->replace(points);
}

std::optional<QList<QPointF>> SeriesPlacement::rangeCorners(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return std::nullopt;
    qreal minX = points.first().x();
    qreal maxX = minX;
    qreal minY = points.first().y();
    qreal maxY = minY;
    for (const QPointF &point : points) {
        minX = qMin(minX, point.x());
        minY = qMin(minY, point.y());
        maxX = qMax(maxX, point.x());
        maxY = qMax(maxY, point.y());
    }
    // Strictly apart, so that the corners measure back to the same range
    // (false for a value that is not a number).
    if (!(minX < maxX && minY < maxY))
        return std::nullopt;
    return QList<QPointF>{QPointF(minX, minY), QPointF(maxX, maxY)};
}
