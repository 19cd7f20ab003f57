/*
 * Reads and writes the information trailer of a session file. decode() and encode() walk the same
 * table of texts, with the temperature after the seventh, so the text at an index belongs to the
 * bytes at that index in readBytes. decode() keeps both the bytes and the text they show; encode()
 * writes the bytes again while they still show the text, and otherwise makes new ones with
 * storedText(). The table's order is therefore the file format: moving an entry would put texts
 * under the wrong fields.
 */
#include "sessiontrailer.h"

#include "buffer.h"
#include "enginelog.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<unsigned char, 3> endMarker{0xAB, 0xCD, 0xEF};

// The texts in the file's order; the temperature lies between the track
// condition and the tires.
constexpr std::array<QString SessionTrailer::*, SessionTrailer::textCount> texts{
    &SessionTrailer::mapName,        &SessionTrailer::event,     &SessionTrailer::driver,
    &SessionTrailer::bestLap,        &SessionTrailer::idealTime, &SessionTrailer::vehicle,
    &SessionTrailer::trackCondition, &SessionTrailer::tires,     &SessionTrailer::notes};
constexpr int textsBeforeTemperature = 7;

QByteArray bytesOf(const std::string &bytes)
{
    // The size is passed so that zero bytes inside the text are kept.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// Fields before the notes: read only when the text fits with at least one
// byte behind it; otherwise the text is empty and its bytes stay unread.
// The length is unsigned: older writers stored texts of 128 to 255 bytes,
// and a signed one would read every later field from inside such a text.
QByteArray readText(Buffer &buffer)
{
    const unsigned char length = buffer.readUInt8();
    if (length > 0 && buffer.canRead(length))
        return bytesOf(buffer.readStr(length));
    return {};
}

// The notes may end the file, so they are read whenever their bytes are all there.
QByteArray readLastText(Buffer &buffer)
{
    const unsigned char length = buffer.readUInt8();
    if (length > 0 && length <= buffer.remaining())
        return bytesOf(buffer.readStr(length));
    return {};
}

// Unedited bytes go back whole: a text read from 200 bytes is written with length 200, while the
// same text edited is stored anew in at most 127. Read bytes longer than 255 are not used, as
// their length would not fit in its byte.
void writeText(Buffer &buffer, const QString &text, const QByteArray &read)
{
    const QByteArray bytes = read.size() <= SessionTrailer::maxFoundBytesPerField
                                     && text == SessionTrailer::shownText(read)
                                 ? read
                                 : SessionTrailer::storedText(text);
    buffer.writeUInt8(static_cast<unsigned char>(bytes.size()));
    buffer.writeStr(std::string(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

QByteArray SessionTrailer::storedText(const QString &text)
{
    QByteArray stored;
    for (qsizetype start = 0; start < text.size();) {
        // The two halves of a surrogate pair are converted together, as neither half is a
        // character alone.
        const bool pair = text.at(start).isHighSurrogate() && start + 1 < text.size()
                          && text.at(start + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const QByteArray character = text.mid(start, length).toLocal8Bit();
        start += length;
        if (character.contains('\0'))
            break;
        // Stops at the first character that does not fit, so the result is always a beginning of
        // the text. Example: with 126 bytes stored, a two-byte character would make 128, so the
        // text ends at 126.
        if (stored.size() + character.size() > maxTextBytes) {
            qCWarning(lcEngine).noquote() << "(SessionTrailer::storedText) text cut to"
                                          << stored.size() << "bytes:" << text.left(40);
            break;
        }
        stored += character;
    }
    return stored;
}

QString SessionTrailer::shownText(const QByteArray &stored)
{
    const qsizetype zero = stored.indexOf('\0');
    const QByteArrayView body = QByteArrayView(stored).first(zero < 0 ? stored.size() : zero);
    // Stateless makes a multi-byte character cut off at the end an error, which leads to the
    // Latin-1 reading, instead of being held back for more input.
    QStringDecoder local(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString text = local.decode(body);
    return local.hasError() ? QString::fromLatin1(body) : text;
}

SessionTrailer SessionTrailer::decode(Buffer &buffer)
{
    SessionTrailer trailer;
    const auto read = [&trailer](int i, QByteArray bytes) {
        // The text must be made before the bytes are moved away on the next line.
        trailer.*texts[std::size_t(i)] = shownText(bytes);
        trailer.readBytes[std::size_t(i)] = std::move(bytes);
    };
    for (int i = 0; i < textsBeforeTemperature; ++i)
        read(i, readText(buffer));
    trailer.trackTemperature = buffer.readInt8();
    for (int i = textsBeforeTemperature; i < textCount; ++i)
        read(i, i + 1 < textCount ? readText(buffer) : readLastText(buffer));
    // The count is signed: a byte of 200 reads as -56, and the loop then takes no laps. A count
    // larger than what is left stops at the buffer's end.
    const int count = buffer.readInt8();
    for (int i = 0; i < count && buffer.isNotEnded(); ++i)
        trailer.invalidLaps.append(buffer.readInt8());
    // The end marker is not needed to read the fields.
    return trailer;
}

void SessionTrailer::encode(Buffer &buffer) const
{
    const auto write = [&](int i) {
        writeText(buffer, this->*texts[std::size_t(i)], readBytes[std::size_t(i)]);
    };
    for (int i = 0; i < textsBeforeTemperature; ++i)
        write(i);
    // Clamped before the cast, which would otherwise wrap: 130 would be stored as -126.
    buffer.writeInt8(
        static_cast<char>(std::clamp(trackTemperature, minTemperature, maxTemperature)));
    for (int i = textsBeforeTemperature; i < textCount; ++i)
        write(i);

    // Filtered before the count is written, since the count must equal the numbers that follow.
    // Example: laps 0, 5 and 200 give a count of 1 and the number 5.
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

// Compares the shown texts, not the bytes. A text that differs keeps the bytes it had, which
// encode() uses only if they still show it.
void SessionTrailer::takeBytesOf(const SessionTrailer &other)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (this->*texts[i] == other.*texts[i])
            readBytes[i] = other.readBytes[i];
    }
}
