#pragma once

// One 100 Hz suspension sample.
struct LinearSensorPoint
{
    // Samples a side that belong to each 10 Hz motion point.
    static constexpr int perMotionPoint = 10;
    static constexpr int intervalMs = 10;

    unsigned int timeStamp = 0; // ms
    float position = 0.0f;      // mm
    float speed = 0.0f;         // mm/s

    bool operator==(const LinearSensorPoint &) const = default;
};
