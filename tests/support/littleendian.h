#pragma once

#include <QByteArray>
#include <QtEndian>

#include <optional>

// Appends a number (integer, float or double) as its little-endian bytes.
template<typename T>
void appendLittleEndian(QByteArray &out, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof raw);
}

// A number's little-endian bytes alone.
template<typename T>
QByteArray littleEndianBytes(T value)
{
    QByteArray bytes;
    appendLittleEndian(bytes, value);
    return bytes;
}

// A short text as the suite's files store it: one length byte, then the
// bytes. A length byte of its own builds a damaged file.
inline void appendShortText(QByteArray &out, const QByteArray &text,
                            std::optional<quint8> lengthByte = std::nullopt)
{
    out.append(char(lengthByte.value_or(quint8(text.size()))));
    out.append(text);
}

// A short text's bytes alone.
inline QByteArray shortText(const QByteArray &text)
{
    QByteArray bytes;
    appendShortText(bytes, text);
    return bytes;
}
