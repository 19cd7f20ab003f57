#pragma once

// A rider lapping an oval of about 1.5 km in 90 seconds, sampled at 10 Hz
// for the motion and 100 Hz for the suspension: the common ride of the file
// builders, so that every format carries the same plausible session.
struct OvalRide
{
    static constexpr int pointsPerLap = 900;
    static constexpr int samplesPerPoint = 10;

    struct Point
    {
        double longitude = 0.0;
        double latitude = 0.0;
        double speed = 0.0;  // km/h
        double angle = 0.0;  // degrees
        double accelX = 0.0; // g
    };

    static Point point(int index);
    // Suspension positions in mm, by 100 Hz sample index.
    static double frontPosition(int sampleIndex);
    static double rearPosition(int sampleIndex);
};
