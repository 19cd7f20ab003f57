#pragma once

#include <QTypeInfo>

#include <cstdint>

// One suspension sample.
class CLinearSensorMeasurement
{
public:
    CLinearSensorMeasurement() = default;
    CLinearSensorMeasurement(std::uint32_t time, float value);
    CLinearSensorMeasurement(const CLinearSensorMeasurement &) = default;
    CLinearSensorMeasurement &operator=(const CLinearSensorMeasurement &) = default;
    virtual ~CLinearSensorMeasurement();

    std::uint32_t time = 0; // milliseconds
    float value = 0.0f;     // suspension position
};

// Held by the hundred thousand in the download's lists: moved in memory
// as a block when a list grows.
Q_DECLARE_TYPEINFO(CLinearSensorMeasurement, Q_RELOCATABLE_TYPE);
