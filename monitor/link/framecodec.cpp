/*
 * Packs a command and its payload into an escaped, checksummed frame, and rebuilds frames from
 * received bytes. Incoming data may be split anywhere: receiveByte keeps its state between calls,
 * and endFrame checks a finished frame before handing it to onFrame. A frame that fails a check is
 * logged and dropped, and reading resumes at the next start byte.
 */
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
    // Covers the unescaped values, as the receiver computes it after unescaping.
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
    // Set by reset, so a handler that calls it during this loop discards the rest of this chunk;
    // the next chunk is read again.
    rxDropRest = false;
    for (qsizetype i = 0; i < size && !rxDropRest; ++i)
        receiveByte(static_cast<std::uint8_t>(data[i]));
}

void FrameCodec::reset()
{
    rxIndex = rxIdle;
    rxEscape = false;
    rxDropRest = true;
}

void FrameCodec::receiveByte(std::uint8_t b)
{
    if (b == startByte) {
        if (rxIndex != rxIdle)
            logFrameError("Data losted");
        rxIndex = 0;
        rxChecksum = 0;
        rxEscape = false;
        return;
    }
    if (rxIndex == rxIdle)
        return;
    if (b == endByte) {
        endFrame();
        return;
    }
    // Tested after the end byte, so a frame of exactly rxCapacity stored bytes can still finish.
    if (rxIndex >= rxCapacity) {
        rxIndex = rxIdle;
        logFrameError("Data count greater than reception buffer");
        return;
    }
    if (b == escapeByte) {
        rxEscape = true;
        return;
    }
    const std::uint8_t v = rxEscape ? static_cast<std::uint8_t>(~b) : b;
    rxEscape = false;
    rxBuffer[rxIndex++] = v;
    rxChecksum ^= v;
}

void FrameCodec::endFrame()
{
    const std::uint16_t stored = rxIndex;
    rxIndex = rxIdle;
    if (stored <= headerSize) {
        logFrameError("Unknown data count");
        return;
    }
    const auto length = static_cast<std::uint16_t>(rxBuffer[1] | (rxBuffer[2] << 8));
    // Three header bytes, the payload and the checksum: a 2-byte payload must have stored 6.
    if (length + headerSize + 1 != stored) {
        logFrameError("Incorrect data count");
        return;
    }
    // The sender's checksum is the XOR of the other bytes, so including it brings an intact frame
    // to 0.
    if (rxChecksum != 0) {
        logFrameError("Cs error");
        return;
    }
    // The pointer leads into rxBuffer, which the next frame overwrites.
    onFrame(rxBuffer[0], rxBuffer.data() + headerSize, length);
}
