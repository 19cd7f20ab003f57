/*
 * Sets a sample's two values and defines its virtual destructor.
 */
#include "clinearsensormeasurement.h"

CLinearSensorMeasurement::CLinearSensorMeasurement(std::uint32_t time, float value)
    : time(time)
    , value(value)
{
}

CLinearSensorMeasurement::~CLinearSensorMeasurement() = default;
