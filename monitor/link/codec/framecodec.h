#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>

class Buffer;

// The frame layer of the logger link: start byte, command, 16-bit length,
// payload, XOR checksum, end byte, with 0x02, 0x03 and 0x04 escaped inside.
// encode() builds one frame; receive() runs the receive state machine over
// whatever bytes the transport delivers, split or merged anywhere, and hands
// every frame that passes its checks to the frame handler.
class FrameCodec
{
public:
    static constexpr std::uint8_t startByte = 0x02;
    static constexpr std::uint8_t endByte = 0x03;
    static constexpr std::uint8_t escapeByte = 0x04;
    static constexpr int maxPayload = 2048;
    // Command byte, two length bytes, payload, checksum byte.
    static constexpr int rxCapacity = maxPayload + 4;
    static constexpr std::uint16_t rxIdle = 0xFFFF;

    using FrameHandler
        = std::function<void(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len)>;

    explicit FrameCodec(FrameHandler onFrame);

    // Appends one byte of a frame under construction, escaped when needed.
    static void appendEscaped(Buffer *buffer, std::uint8_t value);
    static QByteArray encode(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len);

    // The handler runs before the bytes after its frame are looked at; it may
    // send frames, reset the codec, and run an event loop in which the next
    // bytes are received: those wait behind the bytes not looked at yet, so
    // every byte is taken once, in the order it came. Its payload is not to
    // be read after such a loop: the frames received there overwrite it.
    void receive(const char *data, qsizetype size);

    // The link ended: a frame left open is dropped, so that the next link's
    // bytes never complete it. Called from the handler, it also drops the
    // rest of the bytes being received: they came over the link that ended.
    void reset();

private:
    // Each true when a sound frame now waits in rxBuffer for the handler.
    bool receiveByte(std::uint8_t b);
    bool endFrame();
    std::uint16_t payloadLength() const;

    FrameHandler onFrame;
    std::uint16_t rxIndex = rxIdle; // bytes stored of the open frame
    bool rxEscape = false;          // the previous byte was the escape byte
    std::uint8_t rxChecksum = 0;    // XOR of the stored bytes: 0 for a sound frame
    // The bytes received and not looked at yet, from rxNext on.
    QByteArray rxQueue;
    qsizetype rxNext = 0;
    std::array<std::uint8_t, rxCapacity> rxBuffer{};
};
