#pragma once

#include "pointacquisition.h"

// The extreme points of a session over its valid laps, one slot per kind of
// extreme. Every slot holds a default point until the extremes are computed.
struct maxAcquisition
{
    PointAcquisition maxSpeedPoint;
    PointAcquisition minSpeedPoint;
    PointAcquisition maxAccelPoint;
    PointAcquisition maxDecelPoint;
    PointAcquisition maxAngleRightPoint;
    PointAcquisition maxAngleLeftPoint;
    PointAcquisition minFrontSuspensionPoint;
    PointAcquisition maxFrontSuspensionPoint;
    PointAcquisition minRearSuspensionPoint;
    PointAcquisition maxRearSuspensionPoint;
    PointAcquisition minFrontSuspensionSpeedPoint;
    PointAcquisition maxFrontSuspensionSpeedPoint;
    PointAcquisition minRearSuspensionSpeedPoint;
    PointAcquisition maxRearSuspensionSpeedPoint;
};
