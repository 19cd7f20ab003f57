/*
 * Splits each gap by its sign into two curves of equal length, so a gap of -0.4 at index 3 gives
 * (3, -0.4) in delay and (3, 0) in ahead.
 */
#include "timegapcurves.h"

#include <algorithm>

TimeGapCurves TimeGapCurves::of(const QList<double> &gaps)
{
    TimeGapCurves curves;
    curves.ahead.reserve(gaps.size());
    curves.delay.reserve(gaps.size());
    for (qsizetype i = 0; i < gaps.size(); ++i) {
        const double gap = gaps[i];
        const bool behind = gap <= 0.0;
        curves.delay.append(QPointF(double(i), behind ? gap : 0.0));
        curves.ahead.append(QPointF(double(i), behind ? 0.0 : gap));
        curves.min = std::min(curves.min, gap);
        curves.max = std::max(curves.max, gap);
    }
    return curves;
}
