#pragma once

#include "pointrun.h"

#include <array>
#include <cstddef>
#include <limits>

// What one walk over a run of points gives, for a lap's figures and its
// session's extremes.
//
// Where the run holds each of the fourteen extremes a session keeps: for
// each, the first point that beats every point before it and a point
// without values, and the value it beats them by. A speed or lean angle is
// taken rounded, the acceleration filtered, and a suspension figure from
// the point's samples. Runs taken in order combine as the points would: a
// later run takes an extreme only when it beats the earlier ones.
//
// And the run's own figures: its rounded speed and lean extremes, its
// acceleration extremes, and each side's samples over the whole run, their
// extremes and their sums in sample order.
class RunFigures
{
public:
    enum Kind : std::size_t {
        MaxSpeed,
        MinSpeed,
        MaxAccel,
        MaxDecel,
        MaxAngleRight,
        MaxAngleLeft,
        MinFrontSuspension,
        MaxFrontSuspension,
        MinRearSuspension,
        MaxRearSuspension,
        MinFrontSuspensionSpeed,
        MaxFrontSuspensionSpeed,
        MinRearSuspensionSpeed,
        MaxRearSuspensionSpeed,
        KindCount
    };

    struct Leader
    {
        // The place of the point in its run; none when no point beats a
        // point without values.
        qsizetype place = none;
        double value = 0.0;

        static constexpr qsizetype none = -1;
    };

    // A side's samples. Without samples the extremes are infinities; a
    // sample that is not a number is no extreme but counts in the sums.
    struct SampleTotals
    {
        float lowest = std::numeric_limits<float>::infinity();
        float highest = -std::numeric_limits<float>::infinity();
        float slowest = std::numeric_limits<float>::infinity();
        float fastest = -std::numeric_limits<float>::infinity();
        float positionSum = 0.0f;
        float speedSum = 0.0f;
        int count = 0;
    };

    // The points' rounded speeds and lean angles and their filtered
    // accelerations. Without points the extremes are the bounds of their
    // types.
    struct PointTotals
    {
        int fastest = std::numeric_limits<int>::min();
        int slowest = std::numeric_limits<int>::max();
        int rightmost = std::numeric_limits<int>::min();
        int leftmost = std::numeric_limits<int>::max();
        double accelHighest = -std::numeric_limits<double>::infinity();
        double accelLowest = std::numeric_limits<double>::infinity();
    };

    // The leaders as a point without values leaves them: none.
    RunFigures();
    static RunFigures of(const PointRun &points);

    const Leader &leader(Kind kind) const { return m_leaders[kind]; }
    const PointTotals &points() const { return m_points; }
    const SampleTotals &front() const { return m_front; }
    const SampleTotals &rear() const { return m_rear; }
    static constexpr bool highest(Kind kind)
    {
        return kind == MaxSpeed || kind == MaxAccel || kind == MaxAngleRight
               || kind == MaxFrontSuspension || kind == MaxRearSuspension
               || kind == MaxFrontSuspensionSpeed || kind == MaxRearSuspensionSpeed;
    }
    // Whether the value would take the kind's lead from `leader`. Strict: on
    // equal values the earlier point keeps the lead.
    static bool beats(Kind kind, double value, const Leader &leader)
    {
        return highest(kind) ? value > leader.value : value < leader.value;
    }

private:
    template<Kind kind>
    void offer(qsizetype place, double value)
    {
        Leader &leader = m_leaders[kind];
        if (beats(kind, value, leader)) {
            leader.place = place;
            leader.value = value;
        }
    }
    void takeValues(qsizetype place, const PointValues &values);
    void takeSamples(qsizetype place, SampleSpan front, SampleSpan rear);
    template<Kind min, Kind max, Kind speedMin, Kind speedMax>
    void offerSamples(qsizetype place, const SampleTotals &point, SampleTotals &run);

    std::array<Leader, KindCount> m_leaders;
    PointTotals m_points;
    SampleTotals m_front;
    SampleTotals m_rear;
};
