/*
 * Cuts the byte stream at the raw start and end bytes, then lets decode() un-escape and check each
 * piece as a whole. The frame state lives in members, so a frame may arrive spread over several
 * feed() calls.
 */
#include "wireframeparser.h"

namespace {

constexpr char frameStart = 0x02;
constexpr char frameEnd = 0x03;
constexpr char escape = 0x04;
// Command, two length bytes and the checksum around the payload.
constexpr int overhead = 4;

} // namespace

QList<WireFrameParser::Frame> WireFrameParser::feed(const QByteArray &bytes)
{
    QList<Frame> frames;
    for (char byte : bytes) {
        if (byte == frameStart) {
            // Inside a frame a 0x02 travels escaped, so a raw one means the previous frame never
            // ended.
            if (m_inFrame)
                ++m_rejected;
            m_inFrame = true;
            m_raw.clear();
        } else if (!m_inFrame) {
            continue;
        } else if (byte == frameEnd) {
            m_inFrame = false;
            Frame frame;
            if (decode(m_raw, &frame))
                frames.append(frame);
            else
                ++m_rejected;
        } else {
            m_raw.append(byte);
        }
    }
    return frames;
}

bool WireFrameParser::decode(const QByteArray &raw, Frame *frame) const
{
    QByteArray plain;
    plain.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) != escape) {
            plain.append(raw.at(i));
            continue;
        }
        // Steps onto the escaped byte; an escape at the very end has none to restore.
        if (++i == raw.size())
            return false;
        plain.append(char(~raw.at(i)));
    }
    if (plain.size() < overhead)
        return false;
    // The quint8 casts prevent sign extension: 0x2C 0x01 gives 300.
    const int length = quint8(plain.at(1)) | (quint8(plain.at(2)) << 8);
    if (plain.size() != length + overhead)
        return false;
    quint8 sum = 0;
    for (char byte : plain)
        sum ^= quint8(byte);
    // The checksum byte is part of the sum, so a matching one cancels the rest to 0.
    if (sum != 0)
        return false;
    frame->command = quint8(plain.at(0));
    frame->payload = plain.mid(3, length);
    return true;
}
