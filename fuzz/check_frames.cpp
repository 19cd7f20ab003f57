// The link's frame receiver: whatever the split of the byte stream, the same
// frames come out, and each one encodes back to a frame received alone.

#include "fuzzchecks.h"

#include "framecodec.h"
#include "wireframebuilder.h"

namespace {

// Start byte, command, two length bytes, checksum, end byte.
constexpr qsizetype smallestFrame = 6;

struct Frame
{
    std::uint8_t command;
    QByteArray payload;
    bool operator==(const Frame &other) const = default;
};

// Receives the input in pieces of the given sizes, taken in turn.
QList<Frame> receiveInPieces(const QByteArray &input, const QList<qsizetype> &pieces)
{
    QList<Frame> frames;
    FrameCodec codec(
        [&frames](std::uint8_t command, const std::uint8_t *payload, std::uint16_t length) {
            frames.append({command, QByteArray(reinterpret_cast<const char *>(payload), length)});
        });
    qsizetype offset = 0;
    for (qsizetype i = 0; offset < input.size(); ++i) {
        const qsizetype size = std::min(pieces.at(i % pieces.size()), input.size() - offset);
        codec.receive(input.constData() + offset, size);
        offset += size;
    }
    return frames;
}

bool isFrameByte(std::uint8_t command)
{
    return command == FrameCodec::startByte || command == FrameCodec::endByte
           || command == FrameCodec::escapeByte;
}

QString check(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    const QList<Frame> whole = receiveInPieces(input, {input.size()});
    if (whole.size() * smallestFrame > input.size())
        return QStringLiteral("%1 frames from %2 bytes").arg(whole.size()).arg(input.size());
    // Piece sizes of 1 to 16 bytes taken from the input itself.
    QList<qsizetype> pieces;
    for (const char byte : input)
        pieces.append(1 + (static_cast<unsigned char>(byte) & 0x0f));
    if (receiveInPieces(input, {1}) != whole || receiveInPieces(input, pieces) != whole)
        return QStringLiteral("the frames depend on how the bytes were split");

    for (const Frame &frame : whole) {
        if (frame.payload.size() > FrameCodec::maxPayload)
            return QStringLiteral("a payload of %1 bytes").arg(frame.payload.size());
        // No command of the protocol is a frame byte; the encoder sends the
        // command as it is.
        if (isFrameByte(frame.command))
            continue;
        const QByteArray again = FrameCodec::encode(
            frame.command, reinterpret_cast<const std::uint8_t *>(frame.payload.constData()),
            std::uint16_t(frame.payload.size()));
        if (receiveInPieces(again, {again.size()}) != QList<Frame>{frame})
            return QStringLiteral("a frame does not survive its encoding");
    }
    return {};
}

QList<QByteArray> seeds()
{
    const QByteArray escaped("\x02\x03\x04\xfd\xfc\xfb", 6);
    return {
        WireFrameBuilder::frame(1) + WireFrameBuilder::frame(128, "1.5.0.0")
            + WireFrameBuilder::frame(146, escaped),
        QByteArray("noise") + WireFrameBuilder(240, "Vrin Oxa").corruptChecksum().bytes()
            + WireFrameBuilder::frame(5, QByteArray(6, '\x01')),
        WireFrameBuilder(16, QByteArray(300, '\x7e')).lengthField(200).bytes()
            + WireFrameBuilder::frame(20, QByteArray(512, '\x03')),
    };
}

} // namespace

FuzzTarget framesTarget()
{
    return {"frames", check, seeds};
}
