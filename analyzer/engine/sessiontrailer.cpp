/*
 * Turns the trailer into bytes and back. Nothing in the bytes names a field, so decode and encode
 * must go through the fields in the same order. Decoding goes on after a text it cannot take,
 * leaving that one empty. Encoding first cuts each value down to what its byte can hold, with
 * storedText deciding the bytes of every text.
 */
#include "sessiontrailer.h"

#include "buffer.h"
#include "enginelog.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<unsigned char, 3> endMarker{0xAB, 0xCD, 0xEF};

QString textFromBytes(const std::string &bytes)
{
    const auto zero = bytes.find('\0');
    const std::string body = zero == std::string::npos ? bytes : bytes.substr(0, zero);
    return QString::fromLocal8Bit(body.data(), qsizetype(body.size()));
}

// Fields before the notes: read only when the text fits with at least one
// byte behind it; otherwise the text is empty and its bytes stay unread.
QString readText(Buffer &buffer)
{
    // Zero and negative lengths both mean no text, so the casts below only see positive values.
    const int length = buffer.readInt8();
    if (length > 0 && buffer.canRead(static_cast<unsigned short>(length)))
        return textFromBytes(buffer.readStr(static_cast<unsigned long long>(length)));
    return {};
}

// The notes may end the file, so they are read whenever their bytes are all there.
QString readLastText(Buffer &buffer)
{
    const int length = buffer.readInt8();
    if (length > 0 && static_cast<unsigned long long>(length) <= buffer.remaining())
        return textFromBytes(buffer.readStr(static_cast<unsigned long long>(length)));
    return {};
}

void writeText(Buffer &buffer, const QString &text)
{
    const QByteArray bytes = SessionTrailer::storedText(text);
    // The size fits the signed length byte because storedText stops at 127 bytes.
    buffer.writeInt8(static_cast<char>(bytes.size()));
    buffer.writeStr(std::string(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

QByteArray SessionTrailer::storedText(const QString &text)
{
    QByteArray stored;
    for (qsizetype start = 0; start < text.size();) {
        // The two halves of a surrogate pair are converted together, since neither is a character
        // by itself.
        const bool pair = text.at(start).isHighSurrogate() && start + 1 < text.size()
                          && text.at(start + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QByteArray character = text.mid(start, length).toLocal8Bit();
        start += length;
        // Reading ends a text at its first zero byte, so nothing behind one is stored.
        if (character.contains('\0'))
            break;
        // A character that does not fit ends the text rather than being skipped, so the result
        // stays a prefix. With 126 bytes stored, a two-byte character would make 128, and the text
        // ends at 126.
        if (stored.size() + character.size() > maxTextBytes) {
            qCWarning(lcEngine).noquote() << "(SessionTrailer::storedText) text cut to"
                                          << stored.size() << "bytes:" << text.left(40);
            break;
        }
        stored += character;
    }
    return stored;
}

SessionTrailer SessionTrailer::decode(Buffer &buffer)
{
    SessionTrailer trailer;
    trailer.mapName = readText(buffer);
    trailer.event = readText(buffer);
    trailer.driver = readText(buffer);
    trailer.bestLap = readText(buffer);
    trailer.idealTime = readText(buffer);
    trailer.vehicle = readText(buffer);
    trailer.trackCondition = readText(buffer);
    trailer.trackTemperature = buffer.readInt8();
    trailer.tires = readText(buffer);
    trailer.notes = readLastText(buffer);
    const int count = buffer.readInt8();
    // A negative count reads nothing, and a count larger than the bytes left stops at the end of
    // the buffer.
    for (int i = 0; i < count && buffer.isNotEnded(); ++i)
        trailer.invalidLaps.append(buffer.readInt8());
    // The end marker is not needed to read the fields.
    return trailer;
}

void SessionTrailer::encode(Buffer &buffer) const
{
    writeText(buffer, mapName);
    writeText(buffer, event);
    writeText(buffer, driver);
    writeText(buffer, bestLap);
    writeText(buffer, idealTime);
    writeText(buffer, vehicle);
    writeText(buffer, trackCondition);
    // Clamped before the cast, which would otherwise turn 200 into -56.
    buffer.writeInt8(
        static_cast<char>(std::clamp(trackTemperature, minTemperature, maxTemperature)));
    writeText(buffer, tires);
    writeText(buffer, notes);

    // Collected first because the count is written ahead of the numbers and must match them. Laps
    // 0 and 128 are dropped, the others keep their order, and duplicates stay.
    QList<int> laps;
    for (int lap : invalidLaps) {
        if (lap >= 1 && lap <= maxLapNumber && laps.size() < maxInvalidLaps)
            laps.append(lap);
    }
    if (laps.size() != invalidLaps.size())
        qCWarning(lcEngine).noquote() << "(SessionTrailer::encode) only" << laps.size() << "of"
                                      << invalidLaps.size() << "invalid laps can be stored";
    buffer.writeInt8(static_cast<char>(laps.size()));
    for (int lap : laps)
        buffer.writeInt8(static_cast<char>(lap));
    for (unsigned char byte : endMarker)
        buffer.writeUInt8(byte);
}
