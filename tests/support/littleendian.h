#pragma once

#include <QByteArray>
#include <QtEndian>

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
