#pragma once

// Edition of a logger. The numbers are stored in settings and compared, so
// they stay fixed.
enum deviceType {
    DEVICE_STANDARD = 1,
    DEVICE_OXA = 2,
};
