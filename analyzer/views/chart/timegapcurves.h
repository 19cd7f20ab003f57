#pragma once

#include <QList>
#include <QPointF>

// The two curves of the comparison by time, over the reference lap's point
// index: where the compared lap was ahead (a positive gap) and where it was
// behind (a gap of 0 or less), each 0 elsewhere, and the range of the gaps
// with 0 always in it.
struct TimeGapCurves
{
    QList<QPointF> ahead;
    QList<QPointF> delay;
    double min = 0.0;
    double max = 0.0;

    static TimeGapCurves of(const QList<double> &gaps);
};
