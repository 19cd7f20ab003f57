#pragma once

#include "rawsession.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class Version;

// Decoder of the logger's `.tkd` raw session files ("0:/DAQ"): a version
// text, the UTC start time, the map name, then typed records of motion
// (10 Hz) and front or rear suspension (ten 100 Hz samples per record).
//
// It reads only the bytes present: an unknown type is skipped one byte at a
// time and a record cut short at the end is dropped, so decoding ends on any
// input with output bounded by the input.
//
// The version rule decides between a `.tkd` file and a `.kpw` file carrying
// the same number: from version 1.2.0.0 on the `.tkd` file is complete and
// wins; an earlier one gives way to its `.kpw` twin when there is one.
class TkdFileDecoder
{
public:
    // Whether a `.tkd` file of this version and number is to be decoded,
    // given the numbers of the `.kpw` files kept in this cycle.
    static bool isToDecode(const Version &version, std::int32_t fileNumber,
                           const QList<std::int32_t> &kpwNumberList);

    // The version gate on the first bytes received of a `.tkd` file: true
    // when nothing has been received yet or the file is to be decoded.
    static bool isValidToDownload(const std::vector<unsigned char> &firstBytes,
                                  std::int32_t fileNumber,
                                  const QList<std::int32_t> &kpwNumberList);

    // Decodes a whole `.tkd` file. Nothing when the version rule skips it;
    // a decoded file of version 1.2.0.0 or later takes its number out of
    // kpwNumberList, so that its `.kpw` twin is not fetched.
    static std::optional<RawSession> decode(const std::vector<unsigned char> &bytes,
                                            const QString &sessionName, std::int32_t fileNumber,
                                            QList<std::int32_t> &kpwNumberList);
};
