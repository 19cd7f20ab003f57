#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

class QIODevice;

// Where the items of a session file lie, found by walking its counts and
// lengths without decoding the records. The full reader, the new-flag peek
// and the rewriter share this walk, so they agree on every damaged file.
//
// A count or length that claims more bytes than the file holds means the
// file was cut there: the complete records before the cut are kept and
// every later item counts as missing.
struct SessionFileLayout
{
    static constexpr quint64 pointRecordSize = 28;
    static constexpr quint64 chronoRecordSize = 4;
    static constexpr quint64 sampleRecordSize = 12;

    // Item 10, the suspension block, as found after the new-session flag.
    enum class Suspension {
        Missing,    // the file ends right after the flag
        Empty,      // lead byte 0 and two zero counts
        Samples,    // lead byte 1, front and rear samples
        OldTrailer, // no block: an old trailer starts right after the flag
        Cut,        // the block is cut short
    };

    quint64 fileSize = 0;
    quint64 pointsOffset = 0; // first 28-byte point record
    quint32 pointCount = 0;   // complete point records present
    quint64 chronoOffset = 0; // first 4-byte chrono stamp
    quint32 chronoCount = 0;  // complete chrono stamps present
    // The new-session byte; missing when the file is cut before it.
    std::optional<quint64> flagOffset;
    bool flagNew = false;
    Suspension suspension = Suspension::Missing;
    // The block's lead byte says samples follow, whether or not they are all there.
    bool withSamples = false;
    quint64 frontOffset = 0;
    quint32 frontCount = 0; // complete samples present
    quint64 rearOffset = 0;
    quint32 rearCount = 0;
    // Where the information trailer starts (the end of item 10, or the flag's
    // end for an old file without item 10); meaningful once the flag is there.
    quint64 trailerOffset = 0;

    // The file ends inside one of items 3 to 10.
    bool isCut() const { return !flagOffset || suspension == Suspension::Cut; }
    bool hasTrailer() const { return !isCut() && trailerOffset < fileSize; }

    // Nothing when the bytes do not start with the magic "TQ1" and a version
    // of at least "1.0.0.0".
    static std::optional<SessionFileLayout> scan(const std::vector<unsigned char> &bytes);
    // The same walk over an open file, seeking over the records: the header
    // and the few bytes of items 4 to 10 are read.
    static std::optional<SessionFileLayout> scan(QIODevice &file);
    // The same walk over an open file, stopped at the new-session flag: it
    // reads the header and the few bytes of items 4 to 9 and seeks over the
    // rest, so the suspension block is left as Missing.
    static std::optional<SessionFileLayout> scanUpToFlag(QIODevice &file);
};
