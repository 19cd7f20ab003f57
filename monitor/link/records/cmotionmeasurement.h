#pragma once

#include <QMetaType>

#include <cstdint>

// One motion sample: a live record from the link or a point decoded from a
// raw session file.
class CMotionMeasurement
{
public:
    CMotionMeasurement() = default;
    CMotionMeasurement(const CMotionMeasurement &) = default;
    CMotionMeasurement &operator=(const CMotionMeasurement &) = default;
    virtual ~CMotionMeasurement();

    std::uint32_t timeStamp = 0; // milliseconds
    float coordX = 0.0f;         // longitude, degrees
    float coordY = 0.0f;         // latitude, degrees; FLT_MAX without a GPS position
    float speed = 0.0f;
    float angle = 0.0f;    // lean angle, degrees, negative to the left
    float accelXPH = 0.0f; // longitudinal, g
    float accelYPH = 0.0f; // lateral, g
};

// Held by the ten thousand in the download's lists: moved in memory as a
// block when a list grows.
Q_DECLARE_TYPEINFO(CMotionMeasurement, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(CMotionMeasurement)
