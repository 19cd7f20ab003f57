#pragma once

// The kind of a session extreme that a lap holds. The values are those the
// laps table knows its columns by; 6 and 7 are not assigned.
enum maxValueType {
    MAX_SPEED = 0,
    MIN_SPEED = 1,
    MAX_ANGLE_LEFT = 2,
    MAX_ANGLE_RIGHT = 3,
    MAX_ACCEL = 4,
    MAX_DECEL = 5,
    MAX_FRONT_SUSPENSION = 8,
    MIN_FRONT_SUSPENSION = 9,
    MAX_REAR_SUSPENSION = 10,
    MIN_REAR_SUSPENSION = 11,
    MIN_FRONT_SUSPENSION_SPEED = 12,
    MAX_FRONT_SUSPENSION_SPEED = 13,
    MIN_REAR_SUSPENSION_SPEED = 14,
    MAX_REAR_SUSPENSION_SPEED = 15,
};
