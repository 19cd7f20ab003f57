#pragma once

#include "rawfilebuilder.h"

#include <array>

// Builds the bytes of a logger's `.tkd` raw session file from its layout:
// the version text, the six start-time bytes (UTC), the map name, then typed
// records. Every field takes raw values, so any odd value can be given;
// bodiless junk types and broken records go in with raw().
class TkdFileBuilder : public RawFileBuilder
{
public:
    enum Type : quint8 {
        MotionType = 0x01,
        Front150 = 0x10,
        Rear75 = 0x11,
        Rear150 = 0x12,
        Front75 = 0x13,
    };

    struct StartTime
    {
        quint8 second = 5;
        quint8 minute = 30;
        quint8 hour = 12;
        quint8 day = 1;
        quint8 month = 7;
        quint8 yearSince2000 = 23;
    };

    // Body of type 1: time in tenths of a second, speed in 1/65535 of
    // 399 km/h, acceleration in 1/127 of 2 g, angle in 1/127 of 90 degrees.
    struct Motion
    {
        quint16 tick = 0;
        float longitude = 0.0f;
        float latitude = 0.0f;
        quint16 speed = 0;
        qint8 accel = 0;
        qint8 angle = 0;
    };

    // Body of types 0x10 to 0x13: time in tenths of a second, the start
    // position in 1/127 of the sensor's travel, ten deltas in 0.1 mm.
    struct Suspension
    {
        quint16 tick = 0;
        qint8 start = 0;
        std::array<qint8, 10> deltas{};
    };

    TkdFileBuilder &version(const QByteArray &text, bool terminated = true);
    TkdFileBuilder &startTime(const StartTime &time);
    TkdFileBuilder &mapName(const QByteArray &utf8, bool terminated = true);
    TkdFileBuilder &motion(const Motion &motion);
    TkdFileBuilder &suspension(Type type, const Suspension &suspension);
    // Any bytes in the record stream: junk types, a record of the test's making.
    TkdFileBuilder &raw(const QByteArray &bytes);

    // The oval ride at 10 Hz: one motion record per point and, when asked,
    // a front (0x10) and a rear (0x12) suspension record after each.
    static TkdFileBuilder ride(int pointCount, bool withSuspension);

    static constexpr qsizetype motionRecordSize = 15;
    static constexpr qsizetype suspensionRecordSize = 14;

protected:
    QByteArray header() const override;

private:
    QByteArray m_version = "1.2.0.0";
    bool m_versionTerminated = true;
    StartTime m_startTime;
    QByteArray m_mapName = "Circuit";
    bool m_mapNameTerminated = true;
};
