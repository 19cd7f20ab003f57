/*
 * Holds one timed reading as a plain value that copies member by member; the virtual destructor
 * lets a derived object be deleted through a base pointer.
 */
#pragma once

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
