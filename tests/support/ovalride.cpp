/*
 * Computes the ride from sines and cosines of the index alone, so the same index gives the same
 * values wherever it is asked for.
 */
#include "ovalride.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double suspensionPeriodSamples = 250.0;

} // namespace

OvalRide::Point OvalRide::point(int index)
{
    // Index 900 wraps to 0. Index 225 is a quarter lap: latitude 47.955, speed 60.
    const double phase = 2.0 * pi * (index % pointsPerLap) / pointsPerLap;
    Point p;
    p.longitude = 0.21 + 0.01 * std::cos(phase);
    p.latitude = 47.95 + 0.005 * std::sin(phase);
    p.speed = 120.0 + 60.0 * std::sin(3.0 * phase);
    p.angle = 45.0 * std::sin(2.0 * phase);
    p.accelX = 0.8 * std::cos(3.0 * phase);
    return p;
}

double OvalRide::frontPosition(int sampleIndex)
{
    // Swings between 20 and 100 mm, once every 2.5 seconds.
    return 60.0 + 40.0 * std::sin(2.0 * pi * sampleIndex / suspensionPeriodSamples);
}

double OvalRide::rearPosition(int sampleIndex)
{
    return 50.0 + 30.0 * std::cos(2.0 * pi * sampleIndex / suspensionPeriodSamples);
}
