/*
 * Encodes the header and typed records of a session file and can fill one with the oval ride. The
 * record methods hand their bytes to the base class in call order, while version, start time and
 * map name stay in fields until header() joins them. ride() turns each point into raw units and
 * passes it through the same motion() and suspension() methods that a test calls by hand.
 */
#include "tkdfilebuilder.h"

#include "littleendian.h"
#include "ovalride.h"

#include <algorithm>

namespace {

constexpr double speedFullScale = 399.0;
constexpr double speedRawMax = 65535.0;
// 127 raw units span the suspension sensor's travel.
constexpr double rawFullScale = 127.0;
constexpr double longSensorMm = 150.0;
constexpr double tenthsPerMm = 10.0;

// One suspension record of the ride: the start position on the 150 mm
// sensor, then the ten deltas that follow the ride's positions as closely
// as tenths of a millimetre allow.
TkdFileBuilder::Suspension rideSuspension(quint16 tick, int firstSample, double (*position)(int))
{
    TkdFileBuilder::Suspension record;
    record.tick = tick;
    // One raw unit is 150 / 127, about 1.18 mm, so the start alone can miss the true position; the
    // first delta, taken at the same sample, makes up for it.
    record.start = RawFileBuilder::clampedRaw(position(firstSample) * rawFullScale / longSensorMm);
    double reached = record.start * longSensorMm / rawFullScale;
    for (int i = 0; i < OvalRide::samplesPerPoint; ++i) {
        record.deltas[i] = RawFileBuilder::clampedRaw((position(firstSample + i) - reached)
                                                      * tenthsPerMm);
        // Advances by the delta as stored, not as wanted, so what one delta loses to whole tenths
        // or to the range of a qint8 is passed on to the next instead of adding up.
        reached += record.deltas[i] / tenthsPerMm;
    }
    return record;
}

} // namespace

TkdFileBuilder &TkdFileBuilder::version(const QByteArray &text, bool terminated)
{
    m_version = text;
    m_versionTerminated = terminated;
    return *this;
}

TkdFileBuilder &TkdFileBuilder::startTime(const StartTime &time)
{
    m_startTime = time;
    return *this;
}

TkdFileBuilder &TkdFileBuilder::mapName(const QByteArray &utf8, bool terminated)
{
    m_mapName = utf8;
    m_mapNameTerminated = terminated;
    return *this;
}

TkdFileBuilder &TkdFileBuilder::motion(const Motion &motion)
{
    QByteArray record;
    // 1 type byte, 2 for the tick, 4 + 4 for the coordinates, 2 for the speed and 1 + 1 for
    // acceleration and angle make the 15 of motionRecordSize.
    record.append(char(MotionType));
    appendLittleEndian<quint16>(record, motion.tick);
    appendLittleEndian<float>(record, motion.longitude);
    appendLittleEndian<float>(record, motion.latitude);
    appendLittleEndian<quint16>(record, motion.speed);
    record.append(char(motion.accel));
    record.append(char(motion.angle));
    appendRecord(record);
    return *this;
}

TkdFileBuilder &TkdFileBuilder::suspension(Type type, const Suspension &suspension)
{
    QByteArray record;
    record.append(char(type));
    appendLittleEndian<quint16>(record, suspension.tick);
    record.append(char(suspension.start));
    for (qint8 delta : suspension.deltas)
        record.append(char(delta));
    appendRecord(record);
    return *this;
}

TkdFileBuilder &TkdFileBuilder::raw(const QByteArray &bytes)
{
    // No type byte is added here: bytes has to bring its own.
    appendRecord(bytes);
    return *this;
}

QByteArray TkdFileBuilder::header() const
{
    QByteArray out = text(m_version, m_versionTerminated);
    for (quint8 byte : {m_startTime.second, m_startTime.minute, m_startTime.hour, m_startTime.day,
                        m_startTime.month, m_startTime.yearSince2000})
        out.append(char(byte));
    out += text(m_mapName, m_mapNameTerminated);
    return out;
}

TkdFileBuilder TkdFileBuilder::ride(int pointCount, bool withSuspension)
{
    TkdFileBuilder builder;
    for (int i = 0; i < pointCount; ++i) {
        const OvalRide::Point point = OvalRide::point(i);
        const quint16 tick = quint16(i); // wraps like the logger's counter
        Motion motion;
        motion.tick = tick;
        motion.longitude = float(point.longitude);
        motion.latitude = float(point.latitude);
        // 100 km/h gives 16424.8, stored as 16425. The clamp comes before the cast, which would
        // wrap 65536 to 0.
        motion.speed = quint16(
            std::clamp(qRound(point.speed * speedRawMax / speedFullScale), 0, 65535));
        motion.accel = rawAccel(point.accelX);
        motion.angle = rawAngle(point.angle);
        builder.motion(motion);
        if (withSuspension) {
            const int firstSample = i * OvalRide::samplesPerPoint;
            builder.suspension(Front150,
                               rideSuspension(tick, firstSample, OvalRide::frontPosition));
            builder.suspension(Rear150, rideSuspension(tick, firstSample, OvalRide::rearPosition));
        }
    }
    return builder;
}
