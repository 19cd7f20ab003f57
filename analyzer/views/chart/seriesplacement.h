#pragma once

#include <QList>
#include <QPointF>

#include <optional>

class QAbstractAxis;
class QChart;
class QXYSeries;

// Puts a line series on a chart so that the chart lays out its points once.
//
// A chart lays out a series' points (the line and the outline it is hit
// through, a stroke of every segment) twice as it takes the series, once
// for the plot's size and once for the series' range, and again whenever
// an axis changes that range; a series of a few points costs nothing. A
// series off the axes keeps the range of the points it held when it went
// on the chart. So the series goes on the chart, and on its axis, holding
// only the two corners of its points' range, and then takes all its points
// in one call: the same range, the same drawing, laid out once.
class SeriesPlacement
{
public:
    SeriesPlacement() = delete;

    // Adds the series to the chart and, when given, attaches the axis (on
    // the chart already) to it.
    static void add(QChart *chart, QXYSeries *series, QAbstractAxis *axis = nullptr);

    // The lowest and highest corners of the points' range as the chart
    // measures it (in list order, with qMin and qMax), which give a series
    // the same range; none when the range is no wider than a point in x or
    // y (no point, one value, a range the chart does not draw) or not a
    // number, where the series goes on the chart as it is.
    static std::optional<QList<QPointF>> rangeCorners(const QList<QPointF> &points);
};
