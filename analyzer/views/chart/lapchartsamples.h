#pragma once

#include <QList>
#include <QPointF>

#include <array>

class Lap;

// The nine curves of one lap as the lap chart stores them. x counts 10 ms
// from the lap's first point: point i starts at 10 × i and its 10 Hz values
// fill x = 10i … 10i + 9, while its suspension samples take x = 10i + j for
// sample j.
class LapChartSamples
{
public:
    LapChartSamples() = delete;

    enum Curve {
        Speed,
        RightLean,
        LeftLean,
        Accel,
        Decel,
        FrontSuspension,
        RearSuspension,
        FrontSuspensionSpeed,
        RearSuspensionSpeed,
        curveCount
    };
    using Curves = std::array<QList<QPointF> *, curveCount>;

    // Appends the lap's stored points to each curve. The lists keep their
    // capacity from one lap to the next, so a refill writes to memory the
    // chart already holds.
    static void append(const Lap &lap, const Curves &curves);

    // The two lean curves of a rounded lean angle (degrees, negative to the
    // left): the right one from 1 degree on, the left one as a positive
    // number.
    static int rightLean(int roundedAngle) { return roundedAngle >= 1 ? roundedAngle : 0; }
    static int leftLean(int roundedAngle) { return roundedAngle < 0 ? -roundedAngle : 0; }
    // The two curves of a longitudinal acceleration (g, negative braking),
    // both positive.
    static double acceleration(double g) { return g > 0.0 ? g : 0.0; }
    static double deceleration(double g) { return g < 0.0 ? -g : 0.0; }
};
