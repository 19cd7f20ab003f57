#pragma once

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <utility>

// Where things are on a lap chart: the lap point under a pixel column and
// the labels of a time axis.
class ChartGeometry
{
public:
    ChartGeometry() = delete;

    // The index, among count points spread over the plot's width, under
    // the pixel column x: round(count × (x − int(left)) / int(width)), half
    // away from zero. Outside 0 … count − 1 when x lies outside the plot;
    // -1 when the plot is less than one pixel wide.
    static int indexAt(double x, const QRectF &plot, qint64 count);

    // The date-time a time axis takes for a time stamp (ms), so that its
    // "mm:ss" labels read the time stamp's minutes and seconds. The axis
    // draws its labels in local time, which in a zone whose offset is not a
    // whole hour would shift the minutes.
    static QDateTime axisTime(qint64 ms);
    // The label format of a time axis that ends at lastMs: minutes and
    // seconds, with the hours in front from one hour on, as every duration
    // text of the suite; `seconds` is the seconds' part of the format.
    static QString timeAxisFormat(qint64 lastMs, const QString &seconds = QStringLiteral("ss"));

    // The range a value axis shows for values from min to max: those
    // values, or, when they are all one value, a span around it (an axis
    // without span draws neither its labels nor the curves on it). A range
    // without values (min above max) is left as it is.
    static std::pair<double, double> valueAxisRange(double min, double max);
};
