#pragma once

#include <QJsonObject>

#include <limits>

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
    int speedRounded() const;
    int angleRounded() const;
    // The point as the map page reads it.
    QJsonObject toJSObject() const;
};

// Rounds half away from zero, as every rounded speed and lean angle is shown.
int roundHalfAwayFromZero(double value);
