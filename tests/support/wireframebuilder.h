#pragma once

#include <QByteArray>

#include <optional>

// The bytes of one link frame, built from the frame layout: 0x02, command,
// length (16-bit little-endian), payload, XOR checksum of command, length and
// payload, 0x03; any 0x02, 0x03 or 0x04 among length, payload and checksum
// goes out as 0x04 and its complement. Written apart from the product's
// encoder so that a mistake there is not mirrored here. The length and the
// checksum can be made wrong on purpose.
class WireFrameBuilder
{
public:
    explicit WireFrameBuilder(quint8 command, const QByteArray &payload = {});

    WireFrameBuilder &lengthField(quint16 value);
    // The checksum is sent XORed with this mask.
    WireFrameBuilder &corruptChecksum(quint8 mask = 0x80);

    QByteArray bytes() const;

    static QByteArray frame(quint8 command, const QByteArray &payload = {})
    {
        return WireFrameBuilder(command, payload).bytes();
    }

private:
    quint8 m_command;
    QByteArray m_payload;
    std::optional<quint16> m_length;
    quint8 m_checksumMask = 0;
};
