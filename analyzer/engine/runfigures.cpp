#include "runfigures.h"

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

// The first point holding the lowest sample is the first whose lowest
// sample is the lowest, and so on for each figure. Strict comparisons keep
// the first of equal values, as they do sample after sample.
template<RunFigures::Kind min, RunFigures::Kind max, RunFigures::Kind speedMin,
         RunFigures::Kind speedMax>
void RunFigures::offerSamples(qsizetype place, SampleSpan samples, SampleTotals &totals)
{
    SampleTotals point;
    for (const LinearSensorPoint &sample : samples) {
        point.lowest = sample.position < point.lowest ? sample.position : point.lowest;
        point.highest = sample.position > point.highest ? sample.position : point.highest;
        point.slowest = sample.speed < point.slowest ? sample.speed : point.slowest;
        point.fastest = sample.speed > point.fastest ? sample.speed : point.fastest;
        totals.positionSum += sample.position;
        totals.speedSum += sample.speed;
    }
    totals.count += int(samples.size());
    if (point.lowest < totals.lowest)
        totals.lowest = point.lowest;
    if (point.highest > totals.highest)
        totals.highest = point.highest;
    if (point.slowest < totals.slowest)
        totals.slowest = point.slowest;
    if (point.fastest > totals.fastest)
        totals.fastest = point.fastest;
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
        const PointValues &values = point.values();
        const double speed = values.speedRounded();
        figures.offer<MaxSpeed>(i, speed);
        figures.offer<MinSpeed>(i, speed);
        figures.offer<MaxAccel>(i, values.dataAccelXPHComputed);
        figures.offer<MaxDecel>(i, values.dataAccelXPHComputed);
        const double angle = values.angleRounded();
        figures.offer<MaxAngleRight>(i, angle);
        figures.offer<MaxAngleLeft>(i, angle);
        figures.offerSamples<MinFrontSuspension, MaxFrontSuspension, MinFrontSuspensionSpeed,
                             MaxFrontSuspensionSpeed>(i, point.front(), figures.m_front);
        figures.offerSamples<MinRearSuspension, MaxRearSuspension, MinRearSuspensionSpeed,
                             MaxRearSuspensionSpeed>(i, point.rear(), figures.m_rear);
    }
    return figures;
}
