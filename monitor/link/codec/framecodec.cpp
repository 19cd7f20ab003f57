#include "framecodec.h"

#include "buffer.h"

#include <QDebug>

#include <utility>

namespace {

// Stored bytes that are not payload: command and two length bytes; the
// checksum byte completes the count of a well-formed frame.
constexpr int headerSize = 3;

void logFrameError(const char *what)
{
    qInfo().noquote() << QStringLiteral("(BluetoothManager::readSocket) CTqCom.Proc - %1\r\n")
                             .arg(QLatin1String(what));
}

} // namespace

FrameCodec::FrameCodec(FrameHandler onFrame)
    : onFrame(std::move(onFrame))
{
}

void FrameCodec::appendEscaped(Buffer *buffer, std::uint8_t value)
{
    if (value == startByte || value == endByte || value == escapeByte) {
        buffer->writeUInt8(escapeByte);
        buffer->writeUInt8(static_cast<std::uint8_t>(~value));
    } else {
        buffer->writeUInt8(value);
    }
}

QByteArray FrameCodec::encode(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len)
{
    Buffer frame;
    frame.writeUInt8(startByte);
    // No command code needs escaping.
    frame.writeUInt8(cmd);
    const auto low = static_cast<std::uint8_t>(len & 0xFF);
    const auto high = static_cast<std::uint8_t>(len >> 8);
    appendEscaped(&frame, low);
    appendEscaped(&frame, high);
    std::uint8_t checksum = high ^ low ^ cmd;
    for (std::uint16_t i = 0; i < len; ++i) {
        appendEscaped(&frame, data[i]);
        checksum ^= data[i];
    }
    appendEscaped(&frame, checksum);
    frame.writeUInt8(endByte);
    const auto &bytes = frame.getBuffer();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

void FrameCodec::receive(const char *data, qsizetype size)
{
    // A call made from a handler's event loop works through the bytes the
    // interrupted call had left, then its own; the interrupted call then
    // finds nothing left. Between two frames the queue is read through
    // locals: only a handler can change it.
    rxQueue.append(data, size);
    while (rxNext < rxQueue.size()) {
        const char *bytes = rxQueue.constData();
        const qsizetype end = rxQueue.size();
        qsizetype next = rxNext;
        bool complete = false;
        while (next < end && !complete)
            complete = receiveByte(static_cast<std::uint8_t>(bytes[next++]));
        rxNext = next;
        if (complete)
            onFrame(rxBuffer[0], rxBuffer.data() + headerSize, payloadLength());
    }
    rxQueue.resize(0); // keeps its capacity for the next delivery
    rxNext = 0;
}

void FrameCodec::reset()
{
    rxIndex = rxIdle;
    rxEscape = false;
    rxQueue.resize(0);
    rxNext = 0;
}

bool FrameCodec::receiveByte(std::uint8_t b)
{
    if (b == startByte) {
        if (rxIndex != rxIdle)
            logFrameError("Data losted");
        rxIndex = 0;
        rxChecksum = 0;
        rxEscape = false;
        return false;
    }
    if (rxIndex == rxIdle)
        return false;
    if (b == endByte)
        return endFrame();
    if (rxIndex >= rxCapacity) {
        rxIndex = rxIdle;
        logFrameError("Data count greater than reception buffer");
        return false;
    }
    if (b == escapeByte) {
        rxEscape = true;
        return false;
    }
    const std::uint8_t v = rxEscape ? static_cast<std::uint8_t>(~b) : b;
    rxEscape = false;
    rxBuffer[rxIndex++] = v;
    rxChecksum ^= v;
    return false;
}

bool FrameCodec::endFrame()
{
    const std::uint16_t stored = rxIndex;
    rxIndex = rxIdle;
    if (stored <= headerSize) {
        logFrameError("Unknown data count");
        return false;
    }
    if (payloadLength() + headerSize + 1 != stored) {
        logFrameError("Incorrect data count");
        return false;
    }
    if (rxChecksum != 0) {
        logFrameError("Cs error");
        return false;
    }
    return true;
}

std::uint16_t FrameCodec::payloadLength() const
{
    return static_cast<std::uint16_t>(rxBuffer[1] | (rxBuffer[2] << 8));
}
