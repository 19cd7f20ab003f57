#include "runfigures.h"

#include <algorithm>
#include <limits>

// A point without values: the default speed, no lean nor acceleration, and
// the statistics of no samples.
RunFigures::RunFigures()
{
    const PointValues values;
    const SampleStatistics samples;
    m_leaders[MaxSpeed].value = m_leaders[MinSpeed].value = values.speedRounded();
    m_leaders[MaxAccel].value = m_leaders[MaxDecel].value = values.dataAccelXPHComputed;
    m_leaders[MaxAngleRight].value = m_leaders[MaxAngleLeft].value = values.angleRounded();
    for (const Kind kind : {MinFrontSuspension, MinRearSuspension})
        m_leaders[kind].value = samples.min;
    for (const Kind kind : {MaxFrontSuspension, MaxRearSuspension})
        m_leaders[kind].value = samples.max;
    for (const Kind kind : {MinFrontSuspensionSpeed, MinRearSuspensionSpeed})
        m_leaders[kind].value = samples.speedMin;
    for (const Kind kind : {MaxFrontSuspensionSpeed, MaxRearSuspensionSpeed})
        m_leaders[kind].value = samples.speedMax;
}

namespace {

// One sample into its point's extremes and its run's sums.
void take(RunFigures::SampleTotals &point, RunFigures::SampleTotals &run,
          const LinearSensorPoint &sample)
{
    point.lowest = sample.position < point.lowest ? sample.position : point.lowest;
    point.highest = sample.position > point.highest ? sample.position : point.highest;
    point.slowest = sample.speed < point.slowest ? sample.speed : point.slowest;
    point.fastest = sample.speed > point.fastest ? sample.speed : point.fastest;
    run.positionSum += sample.position;
    run.speedSum += sample.speed;
}

} // namespace

void RunFigures::takeValues(qsizetype place, const PointValues &values)
{
    const int speed = values.speedRounded();
    m_points.fastest = std::max(m_points.fastest, speed);
    m_points.slowest = std::min(m_points.slowest, speed);
    offer<MaxSpeed>(place, speed);
    offer<MinSpeed>(place, speed);
    const int angle = values.angleRounded();
    m_points.rightmost = std::max(m_points.rightmost, angle);
    m_points.leftmost = std::min(m_points.leftmost, angle);
    offer<MaxAngleRight>(place, angle);
    offer<MaxAngleLeft>(place, angle);
    const double accel = values.dataAccelXPHComputed;
    if (accel > m_points.accelHighest)
        m_points.accelHighest = accel;
    if (accel < m_points.accelLowest)
        m_points.accelLowest = accel;
    offer<MaxAccel>(place, accel);
    offer<MaxDecel>(place, accel);
}

// Both sides' samples side by side: each sum is a chain of additions in
// sample order, and two sides make twice as many chains to run at once.
void RunFigures::takeSamples(qsizetype place, SampleSpan front, SampleSpan rear)
{
    SampleTotals frontPoint;
    SampleTotals rearPoint;
    const std::size_t both = std::min(front.size(), rear.size());
    for (std::size_t k = 0; k < both; ++k) {
        take(frontPoint, m_front, front[k]);
        take(rearPoint, m_rear, rear[k]);
    }
    for (std::size_t k = both; k < front.size(); ++k)
        take(frontPoint, m_front, front[k]);
    for (std::size_t k = both; k < rear.size(); ++k)
        take(rearPoint, m_rear, rear[k]);
    m_front.count += int(front.size());
    m_rear.count += int(rear.size());
    offerSamples<MinFrontSuspension, MaxFrontSuspension, MinFrontSuspensionSpeed,
                 MaxFrontSuspensionSpeed>(place, frontPoint, m_front);
    offerSamples<MinRearSuspension, MaxRearSuspension, MinRearSuspensionSpeed,
                 MaxRearSuspensionSpeed>(place, rearPoint, m_rear);
}

// The first point holding the lowest sample is the first whose lowest
// sample is the lowest, and so on for each figure. Strict comparisons keep
// the first of equal values, as they do sample after sample.
template<RunFigures::Kind min, RunFigures::Kind max, RunFigures::Kind speedMin,
         RunFigures::Kind speedMax>
void RunFigures::offerSamples(qsizetype place, const SampleTotals &point, SampleTotals &run)
{
    if (point.lowest < run.lowest)
        run.lowest = point.lowest;
    if (point.highest > run.highest)
        run.highest = point.highest;
    if (point.slowest < run.slowest)
        run.slowest = point.slowest;
    if (point.fastest > run.fastest)
        run.fastest = point.fastest;
    offer<min>(place, point.lowest);
    offer<max>(place, point.highest);
    offer<speedMin>(place, point.slowest);
    offer<speedMax>(place, point.fastest);
}

RunFigures RunFigures::of(const PointRun &points)
{
    RunFigures figures;
    const qsizetype size = points.size();
    for (qsizetype i = 0; i < size; ++i) {
        const PointView point = points.at(i);
        figures.takeValues(i, point.values());
        figures.takeSamples(i, point.front(), point.rear());
    }
    return figures;
}
