/*
 * Both entry points run the same thinning pass and differ only in the range they take and in how
 * they accumulate the sum, which they hand over as a function.
 */
#include "visiblepoints.h"

#include <algorithm>

namespace {

// Reads a sum back at single precision.
double single(double value)
{
    return double(float(value));
}

template<typename Accumulate>
VisiblePoints thin(const QList<QPointF> &stored, qint64 start, qint64 end, int step,
                   Accumulate accumulate)
{
    VisiblePoints visible;
    // A step of 0 would divide by zero below and never advance the loop.
    step = std::max(step, 1);
    // Moves a negative start up by whole steps, so the chosen indexes stay on the same grid: start
    // -7 with step 5 moves by 10 to 3.
    if (start < 0)
        start += (-start + step - 1) / step * step;
    end = std::min<qint64>(end, stored.size());
    // Rounds up to the number of points taken: 3 to 20 by 5 takes 3, 8, 13 and 18.
    if (start < end)
        visible.points.reserve((end - start + step - 1) / step);
    double sum = 0.0;
    for (qint64 i = start; i < end; i += step) {
        const QPointF &p = stored.at(i);
        sum = accumulate(sum, p.y());
        visible.minimum = std::min(visible.minimum, p.y());
        visible.maximum = std::max(visible.maximum, p.y());
        visible.points.append(p);
    }
    visible.average = single(sum) / double(visible.points.size());
    return visible;
}

} // namespace

VisiblePoints VisiblePoints::ofWholeList(const QList<QPointF> &stored, int step)
{
    return thin(stored, 0, stored.size(), step,
                [](double sum, double y) { return single(sum) + y; });
}

VisiblePoints VisiblePoints::ofRange(const QList<QPointF> &stored, qint64 start, qint64 end,
                                     int step)
{
    return thin(stored, start, end, step, [](double sum, double y) { return sum + y; });
}
