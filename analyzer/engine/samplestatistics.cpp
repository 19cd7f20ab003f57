/*
 * Reduces a view of samples to mean and extremes in one pass, and compares or copies such views.
 */
#include "samplestatistics.h"

#include <algorithm>

namespace {
constexpr float resetMin = 250000.0f;
constexpr float resetMax = -250000.0f;
} // namespace

SampleStatistics SampleStatistics::of(SampleSpan samples)
{
    SampleStatistics stats;
    if (samples.empty())
        return stats;
    stats.min = resetMin;
    stats.max = resetMax;
    stats.speedMin = resetMin;
    stats.speedMax = resetMax;
    float sum = 0.0f;
    for (const LinearSensorPoint &sample : samples) {
        sum += sample.position;
        // A NaN position fails both comparisons, so the extremes ignore it, but the sum and mean
        // become NaN.
        if (sample.position < stats.min)
            stats.min = sample.position;
        if (sample.position > stats.max)
            stats.max = sample.position;
        stats.speedMin = std::min(stats.speedMin, sample.speed);
        stats.speedMax = std::max(stats.speedMax, sample.speed);
    }
    // Four samples at 50 give 200 / 10 = 20, not 50.
    stats.moy = sum / float(LinearSensorPoint::perMotionPoint);
    return stats;
}

bool sameSamples(SampleSpan a, SampleSpan b)
{
    // Different lengths compare unequal; two empty runs are equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void appendSamples(QList<LinearSensorPoint> &list, SampleSpan samples)
{
    // The view must not point into the list itself: appending can reallocate its storage.
    for (const LinearSensorPoint &sample : samples)
        list.append(sample);
}
