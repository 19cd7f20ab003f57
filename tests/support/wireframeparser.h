#pragma once

#include <QByteArray>
#include <QList>

// Reads link frames out of a byte stream, the way the logger does: whatever
// lies between a start byte and the next end byte is un-escaped and checked
// as a whole (length field against the bytes present, XOR checksum).
// Written apart from the product's receiver.
class WireFrameParser
{
public:
    struct Frame
    {
        quint8 command = 0;
        QByteArray payload;
    };

    // The sound frames completed by these bytes, in order.
    QList<Frame> feed(const QByteArray &bytes);
    // Frames dropped as malformed or abandoned by a new start byte.
    int rejectedFrames() const { return m_rejected; }

private:
    bool decode(const QByteArray &raw, Frame *frame) const;

    QByteArray m_raw;
    bool m_inFrame = false;
    int m_rejected = 0;
};
