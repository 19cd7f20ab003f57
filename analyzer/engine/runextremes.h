#pragma once

#include "pointrun.h"

#include <array>
#include <cstddef>

// Where a run of points holds each of the fourteen extremes a session keeps:
// for each, the first point that beats every point before it and a point
// without values, and the value it beats them by. A speed or lean angle is
// taken rounded, the acceleration filtered, and a suspension figure from
// the point's samples. Runs taken in order combine as the points would: a
// later run takes an extreme only when it beats the earlier ones.
class RunExtremes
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

    // The leaders as a point without values leaves them: none.
    RunExtremes();
    static RunExtremes of(const PointRun &points);

    const Leader &leader(Kind kind) const { return m_leaders[kind]; }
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
    template<Kind min, Kind max, Kind speedMin, Kind speedMax>
    void offerSamples(qsizetype place, SampleSpan samples);

    std::array<Leader, KindCount> m_leaders;
};
