/*
 * Turns a lap's acquisition points into the chart's curves, all on one x axis where a point spans
 * ten units. A value known once per point is repeated ten times, while suspension samples stand
 * one unit apart, so both kinds line up.
 */
#include "lapchartsamples.h"

#include "lap.h"

namespace {

constexpr int storedPerPoint = 10;

void appendTen(QList<QPointF> &curve, double x, double y)
{
    // Point 3 with the value 80 becomes (30, 80) to (39, 80), a flat step.
    for (int i = 0; i < storedPerPoint; ++i)
        curve.append(QPointF(x + double(i), y));
}

void appendSamples(QList<QPointF> &positions, QList<QPointF> &speeds, double x,
                   const QList<LinearSensorPoint> &samples)
{
    // x keeps rising along the curve as long as a point holds at most ten samples; with fewer, the
    // rest of its span stays without points.
    for (qsizetype j = 0; j < samples.size(); ++j) {
        positions.append(QPointF(x + double(j), samples.at(j).position));
        speeds.append(QPointF(x + double(j), samples.at(j).speed));
    }
}

// The first sample's speed has no predecessor to be measured from; the
// curve starts with the value of its last sample instead.
void patchFirstSpeed(QList<QPointF> &speeds)
{
    if (!speeds.isEmpty())
        speeds.first().setY(speeds.last().y());
}

} // namespace

LapChartSamples LapChartSamples::fromLap(const Lap &lap)
{
    const QList<PointAcquisition> points = lap.getLapPoints();
    LapChartSamples samples;
    for (QList<QPointF> &curve : samples.curves)
        curve.reserve(points.size() * storedPerPoint);

    auto &c = samples.curves;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointAcquisition &point = points.at(i);
        const double x = double(storedPerPoint * i);
        const int angle = point.getDataAngleRounded();
        const double accel = point.getDataAccelXPHComputed();
        appendTen(c[Speed], x, point.getDataSpeedRounded());
        appendTen(c[RightLean], x, rightLean(angle));
        appendTen(c[LeftLean], x, leftLean(angle));
        appendTen(c[Accel], x, acceleration(accel));
        appendTen(c[Decel], x, deceleration(accel));
        appendSamples(c[FrontSuspension], c[FrontSuspensionSpeed], x, point.getFrontSensorPoints());
        appendSamples(c[RearSuspension], c[RearSuspensionSpeed], x, point.getRearSensorPoints());
    }
    // Done after the loop, since the last sample's speed is known only then.
    patchFirstSpeed(c[FrontSuspensionSpeed]);
    patchFirstSpeed(c[RearSuspensionSpeed]);
    return samples;
}
