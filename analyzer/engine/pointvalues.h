#pragma once

#include <QJsonObject>

#include <climits>
#include <limits>

// Rounds half away from zero, as every rounded speed and lean angle is
// shown; a value beyond int, or not a number, gives int's bound. Without a
// call to the library's round: the part after the point, value -
// trunc(value), is exact in double precision, and so is the test against a
// half.
inline int roundHalfAwayFromZero(double value)
{
    if (!(value >= double(INT_MIN)))
        return INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    const int whole = static_cast<int>(value);
    const double rest = value - whole;
    if (rest >= 0.5)
        return whole + 1;
    if (rest <= -0.5)
        return whole - 1;
    return whole;
}

// Every value of a motion point but its suspension samples: what a session
// recording keeps of each point side by side in one array, and what a
// PointAcquisition holds besides its samples.
struct PointValues
{
    // What the logger records in both coordinates of a point taken before
    // the GPS had a fix: the largest single-precision float.
    static constexpr double noFixCoordinate = std::numeric_limits<float>::max();

    unsigned int acquisitionNumber = 0;
    unsigned int dataTimeStamp = 0;
    double dataTimeSec = 0.0;
    double dataCoordX = 0.0;
    double dataCoordY = 0.0;
    double dataSpeed = 10.0;
    double dataAngle = 0.0;
    double dataAccelXPH = 0.0;
    double dataAccelXPHComputed = 0.0;
    double dataAccelYPH = 0.0;

    // Exact: a value that is not a number equals nothing.
    bool operator==(const PointValues &) const = default;

    bool hasFix() const { return dataCoordX != noFixCoordinate && dataCoordY != noFixCoordinate; }
    int speedRounded() const { return roundHalfAwayFromZero(dataSpeed); }
    int angleRounded() const { return roundHalfAwayFromZero(dataAngle); }
    // The point as the map page reads it.
    QJsonObject toJSObject() const;
};
