// Speed smoothing: a two-state Kalman filter (speed in km/h, longitudinal
// acceleration in g) run once over the session's points in recorded order.

#include "ckalmanfilter.h"
#include "session.h"
#include "utils.h"

#include <algorithm>
#include <array>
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

// The speed at a point without a fix, on the straight line (by time)
// between the speeds recorded at the points with a fix before and after it.
float bridgedSpeed(const PointValues &point, unsigned int beforeStamp, double beforeSpeed,
                   const PointValues &after)
{
    const double span = double(after.dataTimeStamp) - beforeStamp;
    const double share = span > 0.0 ? (point.dataTimeStamp - double(beforeStamp)) / span : 0.0;
    return float(beforeSpeed + (after.dataSpeed - beforeSpeed) * std::clamp(share, 0.0, 1.0));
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

    // The logger's speed comes from its GPS: a point recorded without a fix
    // holds none (0 km/h), which taken as measured would drag the speed
    // down, throw the acceleration to its bounds and the speed past its top
    // when the fix is back. Between two points with a fix the filter
    // measures the straight line between their speeds; before the first fix
    // and after the last there is nothing to go by, and the recorded speed
    // stays. The speed recorded at the last fix is kept before the filter
    // replaces it.
    SessionRecording &points = changeRecording();
    const qsizetype count = points.size();
    qsizetype before = -1;
    unsigned int beforeStamp = 0;
    double beforeSpeed = 0.0;
    qsizetype after = 0;
    TwoStateKalman filter(speedFilter());
    for (qsizetype i = 0; i < count; ++i) {
        const PointValues &point = points.values(i);
        float measured = float(point.dataSpeed);
        if (point.hasFix()) {
            before = i;
            beforeStamp = point.dataTimeStamp;
            beforeSpeed = point.dataSpeed;
        } else {
            after = std::max(after, i);
            while (after < count && !points.values(after).hasFix())
                ++after;
            if (before >= 0 && after < count)
                measured = bridgedSpeed(point, beforeStamp, beforeSpeed, points.values(after));
        }
        const TwoStateKalman::Vec &x = filter.update({measured, float(point.dataAccelXPH)});
        const float speed = Utils::Min(Utils::Max(x[0], lowestSpeed), highestSpeed);
        const float accel = Utils::Min(Utils::Max(x[1], lowestAccel), highestAccel);
        points.setFiltered(i, speed, accel);
    }
}
