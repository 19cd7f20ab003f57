// Speed smoothing: a two-state Kalman filter (speed in km/h, longitudinal
// acceleration in g) run once over the session's points in recorded order.

#include "ckalmanfilter.h"
#include "session.h"
#include "utils.h"

#include <algorithm>
#include <bit>

namespace {

// Speed gained in one 10 Hz step per g of acceleration, in km/h: 0.1 s x
// 9.81 m/s² x 3.6, evaluated in single precision.
constexpr float speedPerAccelStep = 0.1f * 9.81f * 3.6f;
static_assert(std::bit_cast<quint32>(speedPerAccelStep) == 0x406205BDu);

constexpr float speedNoise = 125.0f;
constexpr float accelNoise = 1.0f;
constexpr float speedProcessNoise = 0.125f;
constexpr float accelProcessNoise = 0.01f;
constexpr float initialSpeedVariance = 1250.0f;
constexpr float initialAccelVariance = 0.01f;

constexpr float lowestSpeed = 0.0f;    // km/h
constexpr float highestSpeed = 399.0f; // km/h
constexpr float lowestAccel = -2.0f;   // g
constexpr float highestAccel = 2.0f;   // g

CKalmanFilter speedFilter()
{
    CKalmanFilter filter;
    filter.A = {{1.0f, speedPerAccelStep}, {0.0f, 1.0f}};
    filter.B = {{0.0f}, {0.0f}};
    filter.u = {{0.0f}};
    filter.H = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    filter.x = {{0.0f}, {0.0f}};
    filter.R = {{speedNoise, 0.0f}, {0.0f, accelNoise}};
    filter.Q = {{speedProcessNoise, 0.0f}, {0.0f, accelProcessNoise}};
    filter.P = {{initialSpeedVariance, 0.0f}, {0.0f, initialAccelVariance}};
    return filter;
}

// The speed the filter measures at each point. The logger's speed comes
// from its GPS: a point recorded without a fix holds none (0 km/h), which
// taken as measured would drag the speed down and throw the acceleration to
// its bounds, then past the top speed when the fix is back. Between two
// points with a fix such a point takes the straight line between their
// speeds, by time; before the first fix and after the last there is
// nothing to go by, and the recorded speed stays.
QList<float> measuredSpeeds(const QList<PointAcquisition> &points)
{
    QList<float> speeds;
    speeds.reserve(points.size());
    for (const PointAcquisition &point : points)
        speeds.append(float(point.getDataSpeed()));
    qsizetype previousFix = -1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (!points.at(i).hasFix())
            continue;
        if (previousFix >= 0 && i - previousFix > 1) {
            const PointAcquisition &before = points.at(previousFix);
            const PointAcquisition &after = points.at(i);
            const double from = before.getDataTimeStamp();
            const double span = double(after.getDataTimeStamp()) - from;
            for (qsizetype j = previousFix + 1; j < i; ++j) {
                const double share = span > 0.0 ? (points.at(j).getDataTimeStamp() - from) / span
                                                : 0.0;
                speeds[j] = float(before.getDataSpeed()
                                  + (after.getDataSpeed() - before.getDataSpeed())
                                        * std::clamp(share, 0.0, 1.0));
            }
        }
        previousFix = i;
    }
    return speeds;
}

} // namespace

// The recorded speed is replaced by the filtered one; the recorded
// acceleration stays and the filtered one goes into its own field. Filtering
// again would smooth the smoothed speeds once more, so a session is filtered
// once.
void Session::applyKalmanFilter()
{
    if (kalmanFiltered)
        return;
    kalmanFiltered = true;

    const QList<float> speeds = measuredSpeeds(acquisitionList);
    CKalmanFilter filter = speedFilter();
    for (qsizetype i = 0; i < acquisitionList.size(); ++i) {
        PointAcquisition &point = acquisitionList[i];
        const CMatrix &x = filter.Update({{speeds.at(i)}, {float(point.getDataAccelXPH())}});
        const float speed = Utils::Min(Utils::Max(x(0, 0), lowestSpeed), highestSpeed);
        const float accel = Utils::Min(Utils::Max(x(1, 0), lowestAccel), highestAccel);
        point.setDataSpeed(speed);
        point.setDataAccelXPHComputed(accel);
    }
}
