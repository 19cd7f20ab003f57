#include "motionlook.h"

#include <QCoreApplication>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// A lean angle is at most a half turn either way; anything beyond is
// clamped before it becomes an integer.
constexpr float halfTurn = 180.0f;
constexpr int positionDecimals = 6;

QString gText(float value)
{
    return QString::number(double(value), 'f', 1) + QStringLiteral(" g");
}

// The thousandths of g of a bar, fraction cut, within the bar's range.
int thousandths(float value)
{
    return int(std::min(std::fabs(value) * 1000.0f, float(accelerationBarMaximum)));
}

} // namespace

std::optional<int> roundedAngle(float angle)
{
    if (!std::isfinite(angle))
        return std::nullopt;
    const float bounded = std::clamp(angle, -halfTurn, halfTurn);
    return int(bounded < 0 ? bounded - 0.5f : bounded + 0.5f);
}

AngleLook angleLook(int degrees)
{
    AngleLook look;
    look.degrees = degrees;
    const int bar = std::min(std::abs(degrees), angleBarMaximum);
    if (degrees > 0) {
        look.leftText = QStringLiteral("0");
        look.rightText = QString::number(degrees);
        look.rightBar = bar;
    } else {
        look.leftText = QString::number(degrees);
        look.rightText = QStringLiteral("0");
        look.leftBar = bar;
    }
    return look;
}

std::optional<AccelerationLook> accelerationLook(float accelXPH)
{
    if (!std::isfinite(accelXPH))
        return std::nullopt;
    AccelerationLook look;
    const QString zero = gText(0.0f);
    if (accelXPH > 0) {
        look.accelText = gText(accelXPH);
        look.decelText = zero;
        look.accelBar = thousandths(accelXPH);
    } else {
        look.accelText = zero;
        look.decelText = gText(accelXPH);
        look.decelBar = thousandths(accelXPH);
    }
    return look;
}

MotionLook motionLook(const CMotionMeasurement &motion)
{
    MotionLook look;
    // The logger marks a missing position by the largest float as latitude;
    // a position that is not a number is no position either.
    if (motion.coordY == FLT_MAX || !std::isfinite(motion.coordX)
        || !std::isfinite(motion.coordY)) {
        look.longitude = look.latitude = QCoreApplication::translate("OrvikMonitor", "No GPS data");
    } else {
        look.longitude = QString::number(double(motion.coordX), 'f', positionDecimals);
        look.latitude = QString::number(double(motion.coordY), 'f', positionDecimals);
    }
    if (const std::optional<int> degrees = roundedAngle(motion.angle))
        look.angle = angleLook(*degrees);
    look.acceleration = accelerationLook(motion.accelXPH);
    return look;
}
