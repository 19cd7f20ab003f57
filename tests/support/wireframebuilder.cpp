/*
 * Gathers length and payload unescaped, takes the checksum over them and the command, and escapes
 * only while writing the output. The setters return the builder, so wrong values can be chained in
 * before bytes() is called.
 */
#include "wireframebuilder.h"

namespace {

constexpr char frameStart = 0x02;
constexpr char frameEnd = 0x03;
constexpr char escape = 0x04;

void appendStuffed(QByteArray &out, char byte)
{
    // For example 0x02 goes out as 0x04 0xFD; no complement of the three is itself a marker.
    if (byte == frameStart || byte == frameEnd || byte == escape) {
        out.append(escape);
        out.append(char(~byte));
    } else {
        out.append(byte);
    }
}

} // namespace

WireFrameBuilder::WireFrameBuilder(quint8 command, const QByteArray &payload)
    : m_command(command)
    , m_payload(payload)
{
}

WireFrameBuilder &WireFrameBuilder::lengthField(quint16 value)
{
    m_length = value;
    return *this;
}

WireFrameBuilder &WireFrameBuilder::corruptChecksum(quint8 mask)
{
    m_checksumMask = mask;
    return *this;
}

QByteArray WireFrameBuilder::bytes() const
{
    // The checksum below covers an overridden length too, so such a frame fails on its length
    // alone.
    const quint16 length = m_length.value_or(quint16(m_payload.size()));
    QByteArray body;
    body.append(char(length & 0xFF));
    body.append(char(length >> 8));
    body.append(m_payload);

    quint8 sum = m_command;
    for (char byte : body)
        sum ^= quint8(byte);

    QByteArray out;
    out.reserve(2 * body.size() + 6);
    out.append(frameStart);
    out.append(char(m_command));
    for (char byte : body)
        appendStuffed(out, byte);
    appendStuffed(out, char(sum ^ m_checksumMask));
    out.append(frameEnd);
    return out;
}
