/*
 * Finds, in one pass over a run, which point leads for each extreme and by what value. The
 * constructor seeds the leaders with the figures of an empty point, then each point's values and
 * sample extremes are offered against them in run order. That order matters, because a tie leaves
 * the lead with the earlier point.
 */
#include "runextremes.h"

#include <limits>

// A point without values: the default speed, no lean nor acceleration, and
// the statistics of no samples.
RunExtremes::RunExtremes()
{
    const PointValues values;
    const SampleStatistics samples;
    // The seed is a bar to beat, not a measured value: with a default speed of 10, a run that
    // never rounds below 10 leaves MinSpeed without a place.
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
// sample is the lowest, and so on for each figure. A sample that is not a
// number is no extreme.
template<RunExtremes::Kind min, RunExtremes::Kind max, RunExtremes::Kind speedMin,
         RunExtremes::Kind speedMax>
void RunExtremes::offerSamples(qsizetype place, SampleSpan samples)
{
    // With no samples these infinities are offered unchanged, and none can win a strict
    // comparison, so the leaders stay as they were.
    constexpr float infinity = std::numeric_limits<float>::infinity();
    float lowest = infinity;
    float highest = -infinity;
    float slowest = infinity;
    float fastest = -infinity;
    for (const LinearSensorPoint &sample : samples) {
        // The running value stays on the false branch, so a NaN sample, which fails every
        // comparison, is passed over.
        lowest = sample.position < lowest ? sample.position : lowest;
        highest = sample.position > highest ? sample.position : highest;
        slowest = sample.speed < slowest ? sample.speed : slowest;
        fastest = sample.speed > fastest ? sample.speed : fastest;
    }
    offer<min>(place, lowest);
    offer<max>(place, highest);
    offer<speedMin>(place, slowest);
    offer<speedMax>(place, fastest);
}

RunExtremes RunExtremes::of(const PointRun &points)
{
    RunExtremes extremes;
    const qsizetype size = points.size();
    for (qsizetype i = 0; i < size; ++i) {
        const PointView point = points.at(i);
        const PointValues &values = point.values();
        // Rounding comes before comparing, so speeds 12.4, 12.6 and 13.2 count as 12, 13 and 13,
        // and MaxSpeed stays at place 1.
        const double speed = values.speedRounded();
        extremes.offer<MaxSpeed>(i, speed);
        extremes.offer<MinSpeed>(i, speed);
        extremes.offer<MaxAccel>(i, values.dataAccelXPHComputed);
        extremes.offer<MaxDecel>(i, values.dataAccelXPHComputed);
        const double angle = values.angleRounded();
        extremes.offer<MaxAngleRight>(i, angle);
        extremes.offer<MaxAngleLeft>(i, angle);
        extremes.offerSamples<MinFrontSuspension, MaxFrontSuspension, MinFrontSuspensionSpeed,
                              MaxFrontSuspensionSpeed>(i, point.front());
        extremes.offerSamples<MinRearSuspension, MaxRearSuspension, MinRearSuspensionSpeed,
                              MaxRearSuspensionSpeed>(i, point.rear());
    }
    return extremes;
}
