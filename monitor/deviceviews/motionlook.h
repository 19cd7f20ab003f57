#pragma once

#include "cmotionmeasurement.h"

#include <QString>

#include <optional>

// A lean angle in whole degrees as the status tab and the calibration
// wizard show it: a lean to the right on the right side, an upright or
// left lean on the left side with its minus sign, the other side at 0.
struct AngleLook
{
    int degrees = 0;
    QString leftText;
    QString rightText;
    int leftBar = 0; // within the bars' range, 0 to 90
    int rightBar = 0;
};

// The longitudinal acceleration: a positive one on the acceleration side,
// zero or braking on the deceleration side.
struct AccelerationLook
{
    QString accelText; // in g with one decimal, followed by " g"
    QString decelText;
    int accelBar = 0; // thousandths of g, within the bars' range, 0 to 1000
    int decelBar = 0;
};

// What the status tab shows of one live motion record. An angle or an
// acceleration that is not a finite number leaves its part unset: the tab
// keeps what it showed.
struct MotionLook
{
    QString longitude; // 6 decimals, or "No GPS data" (translated)
    QString latitude;
    std::optional<AngleLook> angle;
    std::optional<AccelerationLook> acceleration;
};

constexpr int angleBarMaximum = 90;
constexpr int accelerationBarMaximum = 1000;

MotionLook motionLook(const CMotionMeasurement &motion);
// Whole degrees, rounded half away from zero; an angle beyond a half turn
// counts as a half turn. None when the angle is not a finite number.
std::optional<int> roundedAngle(float angle);
AngleLook angleLook(int degrees);
// None when the acceleration is not a finite number.
std::optional<AccelerationLook> accelerationLook(float accelXPH);
