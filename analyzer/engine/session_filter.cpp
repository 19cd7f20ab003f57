// Speed smoothing: a two-state Kalman filter (speed in km/h, longitudinal
// acceleration in g) run once over the session's points in recorded order.

#include "ckalmanfilter.h"
#include "session.h"
#include "utils.h"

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

    CKalmanFilter filter = speedFilter();
    for (PointAcquisition &point : acquisitionList) {
        const CMatrix &x = filter.Update(
            {{float(point.getDataSpeed())}, {float(point.getDataAccelXPH())}});
        const float speed = Utils::Min(Utils::Max(x(0, 0), lowestSpeed), highestSpeed);
        const float accel = Utils::Min(Utils::Max(x(1, 0), lowestAccel), highestAccel);
        point.setDataSpeed(speed);
        point.setDataAccelXPHComputed(accel);
    }
}
