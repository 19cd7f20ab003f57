#pragma once

#include <QList>
#include <QPointF>

// The points a chart series draws, thinned from its stored full-rate
// points, with the minimum, maximum and average of exactly those points,
// computed in the same pass.
struct VisiblePoints
{
    // Figures of no point: the largest float and minus ten million; the
    // average is then 0 / 0.
    static constexpr double noMinimum = 3.4028234663852886e38;
    static constexpr double noMaximum = -10000000.0;

    QList<QPointF> points;
    double minimum = noMinimum;
    double maximum = noMaximum;
    double average = 0.0;

    // Every step-th stored point of the whole list. The running sum is kept
    // at single precision, as the series has always shown it.
    static VisiblePoints ofWholeList(const QList<QPointF> &stored, int step);
    // Stored points start, start + step, ... below end and below the list's
    // size (the range is half open; indexes before 0 are skipped), summed at
    // double precision and averaged at single precision.
    static VisiblePoints ofRange(const QList<QPointF> &stored, qint64 start, qint64 end, int step);
};
