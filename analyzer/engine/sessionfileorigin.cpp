/*
 * Captures the flag byte, the trailer and a hash of the recording's stretch from an open session
 * file, so that two reads can be compared field by field.
 */
#include "sessionfileorigin.h"

#include "sessionfilejournal.h"
#include "sessionfilelayout.h"

#include <QIODevice>

std::optional<SessionFileOrigin> SessionFileOrigin::of(QIODevice &device,
                                                       const SessionFileLayout &layout,
                                                       quint64 inode)
{
    // Must precede the use of flagOffset, which is optional.
    if (layout.isCut())
        return std::nullopt;
    SessionFileOrigin origin;
    origin.inode = inode;
    origin.size = layout.fileSize;
    if (!device.seek(qint64(*layout.flagOffset)) || !device.getChar(&origin.flag))
        return std::nullopt;
    if (layout.trailerOffset < layout.fileSize) {
        if (!device.seek(qint64(layout.trailerOffset)))
            return std::nullopt;
        origin.trailer = device.read(qint64(layout.fileSize - layout.trailerOffset));
        // A short read is no origin: with a size of 1000 and the trailer at 900, exactly 100 bytes
        // must come.
        if (quint64(origin.trailer.size()) != layout.fileSize - layout.trailerOffset)
            return std::nullopt;
    }
    std::optional<QByteArray> hash = SessionFileJournal::stretchHashOf(
        device, *layout.flagOffset, origin.flag, layout.trailerOffset);
    if (!hash)
        return std::nullopt;
    origin.stretchHash = std::move(*hash);
    return origin;
}
