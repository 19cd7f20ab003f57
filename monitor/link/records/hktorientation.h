#pragma once

#include <QMetaType>

// Mounting orientation of the logger's motion sensor; one byte on the link.
// A logger may report values beyond ORIENTATION_270, which are kept as they are.
enum HKTORIENTATION : unsigned char {
    ORIENTATION_0 = 0,
    ORIENTATION_90 = 1,
    ORIENTATION_180 = 2,
    ORIENTATION_270 = 3,
};

Q_DECLARE_METATYPE(HKTORIENTATION)
