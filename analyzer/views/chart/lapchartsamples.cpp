#include "lapchartsamples.h"

#include "lap.h"

namespace {

constexpr int storedPerPoint = 10;

// Grows a curve by count points and returns the first of them.
QPointF *grow(QList<QPointF> &curve, qsizetype count)
{
    const qsizetype from = curve.size();
    curve.resize(from + count);
    return curve.data() + from;
}

// Writes ten stored points (x … x + 9, y) and returns the next free one.
QPointF *writeTen(QPointF *out, double x, double y)
{
    for (int i = 0; i < storedPerPoint; ++i)
        *out++ = QPointF(x + double(i), y);
    return out;
}

// The position and speed curves of one side's samples.
void appendSamples(QList<QPointF> &positions, QList<QPointF> &speeds,
                   const QList<PointAcquisition> &points,
                   QList<LinearSensorPoint> (PointAcquisition::*samplesOf)() const)
{
    qsizetype count = 0;
    for (const PointAcquisition &point : points)
        count += (point.*samplesOf)().size();
    if (count == 0)
        return;
    QPointF *position = grow(positions, count);
    QPointF *speed = grow(speeds, count);
    const qsizetype firstSpeed = speeds.size() - count;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double x = double(storedPerPoint * i);
        const QList<LinearSensorPoint> samples = (points.at(i).*samplesOf)();
        for (qsizetype j = 0; j < samples.size(); ++j) {
            *position++ = QPointF(x + double(j), samples.at(j).position);
            *speed++ = QPointF(x + double(j), samples.at(j).speed);
        }
    }
    // The first sample's speed has no predecessor to be measured from; the
    // curve starts with the value of its last sample instead.
    speeds[firstSpeed].setY(speeds.last().y());
}

} // namespace

void LapChartSamples::append(const Lap &lap, const Curves &curves)
{
    const QList<PointAcquisition> points = lap.getLapPoints();
    std::array<QPointF *, Decel + 1> out{};
    for (int k = Speed; k <= Decel; ++k)
        out[k] = grow(*curves[k], points.size() * storedPerPoint);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointAcquisition &point = points.at(i);
        const double x = double(storedPerPoint * i);
        const int angle = point.getDataAngleRounded();
        const double accel = point.getDataAccelXPHComputed();
        out[Speed] = writeTen(out[Speed], x, point.getDataSpeedRounded());
        out[RightLean] = writeTen(out[RightLean], x, rightLean(angle));
        out[LeftLean] = writeTen(out[LeftLean], x, leftLean(angle));
        out[Accel] = writeTen(out[Accel], x, acceleration(accel));
        out[Decel] = writeTen(out[Decel], x, deceleration(accel));
    }
    appendSamples(*curves[FrontSuspension], *curves[FrontSuspensionSpeed], points,
                  &PointAcquisition::getFrontSensorPoints);
    appendSamples(*curves[RearSuspension], *curves[RearSuspensionSpeed], points,
                  &PointAcquisition::getRearSensorPoints);
}
