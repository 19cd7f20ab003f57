#pragma once

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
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

    // The labels a time axis from first to last writes at that many ticks,
    // as the axis makes them: evenly spread, in the format and the locale.
    static QStringList timeAxisLabels(const QDateTime &first, const QDateTime &last, int ticks,
                                      const QString &format, const QLocale &locale);
    // The most ticks, from `most` down to 2, at which a time axis that wide
    // writes every label whole: the axis gives each label its width divided
    // by the tick count, less timeLabelPadding either side, and cuts a
    // longer one. labelWidth measures a label as the axis draws it. `most`
    // while the axis has no width yet.
    static int fittingTimeTicks(double axisWidth, const QDateTime &first, const QDateTime &last,
                                const QString &format, const QLocale &locale, int most,
                                const std::function<double(const QString &)> &labelWidth);
    static constexpr double timeLabelPadding = 4.0; // pixels

    // The range a value axis shows for values from min to max: those
    // values, or, when they are all one value, a span around it (an axis
    // without span draws neither its labels nor the curves on it). A range
    // without values (min above max) is left as it is.
    static std::pair<double, double> valueAxisRange(double min, double max);
};
