/*
 * Packs typed motion and chrono values into little-endian records and can generate a whole session
 * from the oval ride. The typed methods build a body and pass it to record(), which adds the id
 * and length byte; raw() skips even that. Records keep the order of the calls.
 */
#include "kpwfilebuilder.h"

#include "littleendian.h"
#include "ovalride.h"

#include <algorithm>

namespace {

constexpr quint32 pointSpacingMs = 100;

} // namespace

KpwFileBuilder &KpwFileBuilder::header(const QByteArray &text, bool terminated)
{
    m_header = text;
    m_headerTerminated = terminated;
    return *this;
}

KpwFileBuilder &KpwFileBuilder::motion(const Motion &motion, quint8 lengthByte)
{
    QByteArray body;
    appendLittleEndian<quint32>(body, motion.timeStamp);
    appendLittleEndian<float>(body, motion.longitude);
    appendLittleEndian<float>(body, motion.latitude);
    appendLittleEndian<quint16>(body, motion.speed);
    body.append(char(motion.angle));
    body.append(char(motion.accel));
    body.append(char(motion.spare));
    // The body is 4+4+4+2+1+1+1 = 17 bytes. record() does not compare it with lengthByte, so a
    // test can pass one that disagrees.
    return record(MotionId, lengthByte, body);
}

KpwFileBuilder &KpwFileBuilder::chrono(quint32 timeStamp, quint8 lengthByte)
{
    QByteArray body;
    appendLittleEndian<quint32>(body, timeStamp);
    return record(ChronoId, lengthByte, body);
}

KpwFileBuilder &KpwFileBuilder::record(quint8 id, quint8 lengthByte, const QByteArray &body)
{
    QByteArray record;
    record.append(char(id));
    record.append(char(lengthByte));
    record += body;
    appendRecord(record);
    return *this;
}

KpwFileBuilder &KpwFileBuilder::raw(const QByteArray &bytes)
{
    appendRecord(bytes);
    return *this;
}

QByteArray KpwFileBuilder::header() const
{
    return text(m_header, m_headerTerminated);
}

KpwFileBuilder KpwFileBuilder::ride(int pointCount)
{
    KpwFileBuilder builder;
    for (int i = 0; i < pointCount; ++i) {
        const OvalRide::Point point = OvalRide::point(i);
        Motion motion;
        motion.timeStamp = quint32(i) * pointSpacingMs;
        motion.longitude = float(point.longitude);
        motion.latitude = float(point.latitude);
        // Clamping comes before the narrowing: 70000 becomes 65535, where a bare cast would wrap
        // to 4464.
        motion.speed = quint16(std::clamp(qRound(point.speed), 0, 65535));
        motion.angle = rawAngle(point.angle);
        motion.accel = rawAccel(point.accelX);
        builder.motion(motion);
        // The stamp follows a lap's last point and shares its time: with 10 points to a lap, the
        // first would follow point 9 at 900 ms.
        if ((i + 1) % OvalRide::pointsPerLap == 0)
            builder.chrono(motion.timeStamp);
    }
    return builder;
}
