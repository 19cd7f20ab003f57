#pragma once

// One 100 Hz suspension sample.
struct LinearSensorPoint
{
    unsigned int timeStamp = 0; // ms
    float position = 0.0f;      // mm
    float speed = 0.0f;         // mm/s

    bool operator==(const LinearSensorPoint &) const = default;
};
