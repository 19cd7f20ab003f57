#pragma once

#include <QList>
#include <QString>

class Buffer;

// The information trailer at the end of a session file: the texts the user
// edits, the analysis results shown with them and the invalid-lap numbers.
// Texts are stored in the local 8-bit encoding behind a one-byte length.
struct SessionTrailer
{
    // Largest text, temperature and lap count or number a signed length or
    // value byte can hold.
    static constexpr int maxTextBytes = 127;
    static constexpr int minTemperature = -128;
    static constexpr int maxTemperature = 127;
    static constexpr int maxInvalidLaps = 127;
    static constexpr int maxLapNumber = 127;
    // The most bytes a trailer takes: nine texts behind their length bytes,
    // the temperature, the lap count and numbers, and the end marker.
    static constexpr int maxEncodedBytes = 9 * (1 + maxTextBytes) + 1 + 1 + maxInvalidLaps + 3;

    QString mapName;
    QString event;
    QString driver;
    QString bestLap;
    QString idealTime;
    QString vehicle;
    QString trackCondition;
    int trackTemperature = 0;
    QString tires;
    QString notes;
    QList<int> invalidLaps;

    // Reads a trailer from the read offset on. A trailer cut short gives
    // empty texts, a temperature of 0 and the lap numbers present.
    static SessionTrailer decode(Buffer &buffer);
    // Appends the trailer, end marker included. What the format cannot hold
    // is cut down: texts to 127 bytes at a character boundary, the
    // temperature to -128..127, the invalid laps to 127 numbers of 1..127.
    void encode(Buffer &buffer) const;

    // The bytes a text is stored as: its local 8-bit form up to the first
    // zero byte, cut to at most 127 bytes without splitting a character.
    static QByteArray storedText(const QString &text);
};
