#pragma once

#include "rawfilebuilder.h"

// Builds the bytes of a logger's `.kpw` raw session file from its layout: a
// NUL-terminated header text, then records of an id byte, a length byte and
// a body. Every field takes raw values; records of unknown ids and any other
// bytes go in with record() and raw().
class KpwFileBuilder : public RawFileBuilder
{
public:
    enum Id : quint8 {
        MotionId = 0x20,
        ChronoId = 0x21,
    };

    static constexpr quint8 motionLength = 17;
    static constexpr quint8 chronoLength = 4;

    // Body of id 0x20: time in ms, speed in km/h, angle in 1/127 of 90
    // degrees, acceleration in 1/127 of 2 g, and a spare byte.
    struct Motion
    {
        quint32 timeStamp = 0;
        float longitude = 0.0f;
        float latitude = 0.0f;
        quint16 speed = 0;
        qint8 angle = 0;
        qint8 accel = 0;
        quint8 spare = 0;
    };

    KpwFileBuilder &header(const QByteArray &text, bool terminated = true);
    KpwFileBuilder &motion(const Motion &motion, quint8 lengthByte = motionLength);
    KpwFileBuilder &chrono(quint32 timeStamp, quint8 lengthByte = chronoLength);
    KpwFileBuilder &record(quint8 id, quint8 lengthByte, const QByteArray &body);
    KpwFileBuilder &raw(const QByteArray &bytes);

    // The oval ride at 10 Hz, with a chrono stamp at every lap's end.
    static KpwFileBuilder ride(int pointCount);

    static constexpr qsizetype motionRecordSize = 19;
    static constexpr qsizetype chronoRecordSize = 6;

protected:
    QByteArray header() const override;

private:
    QByteArray m_header = "KPW 1.0.0.0";
    bool m_headerTerminated = true;
};
