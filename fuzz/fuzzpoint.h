#pragma once

#include "fuzztarget.h"
#include "pointacquisition.h"

// An acquisition point whose every value comes from the input: its number
// and time stamp (32 bits each), then its time, longitude, latitude, speed,
// lean angle, acceleration as recorded and filtered and lateral
// acceleration (doubles).
namespace FuzzPoint {

constexpr qsizetype bytes = 2 * 4 + 8 * 8;

PointAcquisition read(FuzzInput &in);
// The bytes read() takes, for the seeds.
QByteArray bytesOf(quint32 number, quint32 stamp, const QList<double> &values);

} // namespace FuzzPoint
