#pragma once

#include "rawsession.h"

#include <QString>

#include <vector>

// Decoder of the logger's `.kpw` raw session files ("0:/"): a text header,
// then records of an id byte and a length byte: motion points (id 0x20) and
// chrono stamps (id 0x21). Unknown records are skipped by their length.
//
// It reads only the bytes present: a record cut short at the end is dropped
// and a negative length ends the decoding, so decoding ends on any input
// with output bounded by the input.
class KpwFileDecoder
{
public:
    static RawSession decode(const std::vector<unsigned char> &bytes, const QString &sessionName);
};
