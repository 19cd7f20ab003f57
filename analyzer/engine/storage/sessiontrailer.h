#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

class Buffer;

// The information trailer at the end of a session file: the texts the user
// edits, the analysis results shown with them and the invalid-lap numbers.
// Texts are stored in the local 8-bit encoding behind a one-byte length;
// files written elsewhere may hold them in another 8-bit encoding, or with
// bytes after a zero byte, or up to 255 bytes long, all of which are kept
// until the text is edited.
struct SessionTrailer
{
    static constexpr int textCount = 9;
    // Largest text this program writes, and the temperature and lap count
    // or number a signed value byte can hold.
    static constexpr int maxTextBytes = 127;
    static constexpr int minTemperature = -128;
    static constexpr int maxTemperature = 127;
    static constexpr int maxInvalidLaps = 127;
    static constexpr int maxLapNumber = 127;
    // The most a length or count byte says read unsigned: an older writer
    // stored texts that long, which are read and kept whole, and lap lists
    // that long, which this reader takes as negative (empty) but a rewrite
    // must still replace.
    static constexpr int maxFoundBytesPerField = 255;
    // The most bytes a trailer found in a file takes: nine texts behind their
    // length bytes, the temperature, the lap count and numbers, and the end
    // marker, each length and count at its largest.
    static constexpr int maxEncodedBytes = 9 * (1 + maxFoundBytesPerField) + 1 + 1
                                           + maxFoundBytesPerField + 3;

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

    // The bytes each text was read from, in the file's order (map name,
    // event, driver, best lap, ideal time, vehicle, track condition, tires,
    // notes); empty for a text not read from a file. A text still as they
    // show it is written back with them, byte for byte, however long.
    using TextBytes = std::array<QByteArray, textCount>;
    TextBytes readBytes;

    // Reads a trailer from the read offset on, each text's length byte
    // unsigned (0 to 255). A trailer cut short gives empty texts, a
    // temperature of 0 and the lap numbers present.
    static SessionTrailer decode(Buffer &buffer);
    // Appends the trailer, end marker included. A text its read bytes show
    // is written with them; the others are stored anew, and what the format
    // cannot hold is cut down: texts to 127 bytes at a character boundary,
    // the temperature to -128..127, the invalid laps to 127 numbers of
    // 1..127.
    void encode(Buffer &buffer) const;
    // Each text also held by other takes the bytes other read it from, so
    // that a text taken from another trailer is written back as it stood.
    void takeBytesOf(const SessionTrailer &other);

    // The bytes a text is stored as: its local 8-bit form up to the first
    // zero byte, cut to at most 127 bytes without splitting a character.
    static QByteArray storedText(const QString &text);
    // The text stored bytes show: those before the first zero byte, in the
    // local 8-bit encoding, or as Latin-1 when they are not valid there
    // (every byte is a Latin-1 character, so nothing is lost or replaced).
    static QString shownText(const QByteArray &stored);
};
