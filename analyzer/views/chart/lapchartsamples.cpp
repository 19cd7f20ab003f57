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

// The position and speed curves of one side's samples, read where the
// lap's points keep them.
void appendSamples(QList<QPointF> &positions, QList<QPointF> &speeds, const PointRun &points,
                   SampleSpan (PointView::*samplesOf)() const)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        count += qsizetype((points.at(i).*samplesOf)().size());
    if (count == 0)
        return;
    QPointF *position = grow(positions, count);
    QPointF *speed = grow(speeds, count);
    const qsizetype firstSpeed = speeds.size() - count;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double x = double(storedPerPoint * i);
        const SampleSpan samples = (points.at(i).*samplesOf)();
        for (std::size_t j = 0; j < samples.size(); ++j) {
            *position++ = QPointF(x + double(j), samples[j].position);
            *speed++ = QPointF(x + double(j), samples[j].speed);
        }
    }
    // The first sample's speed has no predecessor to be measured from; the
    // curve starts with the value of its last sample instead.
    speeds[firstSpeed].setY(speeds.last().y());
}

} // namespace

void LapChartSamples::append(const Lap &lap, const Curves &curves)
{
    const PointRun &points = lap.pointRun();
    std::array<QPointF *, Decel + 1> out{};
    for (int k = Speed; k <= Decel; ++k)
        out[k] = grow(*curves[k], points.size() * storedPerPoint);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointValues &point = points.at(i).values();
        const double x = double(storedPerPoint * i);
        const int angle = point.angleRounded();
        const double accel = point.dataAccelXPHComputed;
        out[Speed] = writeTen(out[Speed], x, point.speedRounded());
        out[RightLean] = writeTen(out[RightLean], x, rightLean(angle));
        out[LeftLean] = writeTen(out[LeftLean], x, leftLean(angle));
        out[Accel] = writeTen(out[Accel], x, acceleration(accel));
        out[Decel] = writeTen(out[Decel], x, deceleration(accel));
    }
    appendSamples(*curves[FrontSuspension], *curves[FrontSuspensionSpeed], points,
                  &PointView::front);
    appendSamples(*curves[RearSuspension], *curves[RearSuspensionSpeed], points, &PointView::rear);
}
