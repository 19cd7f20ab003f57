/*
 * Takes from an open device what later tells whether a file still holds the same recording, using
 * a layout found beforehand. A failed seek, a short read or a missing hash yields nothing, so the
 * caller gets a complete origin or none.
 */
#include "sessionfileorigin.h"

#include "sessionfilejournal.h"
#include "sessionfilelayout.h"

#include <QIODevice>

std::optional<SessionFileOrigin> SessionFileOrigin::of(QIODevice &device,
                                                       const SessionFileLayout &layout,
                                                       quint64 inode)
{
    // Checked first, since flagOffset is dereferenced below without a test of its own.
    if (layout.isCut())
        return std::nullopt;
    SessionFileOrigin origin;
    origin.inode = inode;
    origin.flagOffset = *layout.flagOffset;
    origin.size = layout.fileSize;
    origin.trailerOffset = layout.trailerOffset;
    if (!device.seek(qint64(origin.flagOffset)) || !device.getChar(&origin.flag))
        return std::nullopt;
    // With the trailer at 900 in a file of 1000 bytes, exactly 100 must arrive.
    if (origin.trailerOffset < origin.size) {
        if (!device.seek(qint64(origin.trailerOffset)))
            return std::nullopt;
        origin.trailer = device.read(qint64(origin.size - origin.trailerOffset));
        if (quint64(origin.trailer.size()) != origin.size - origin.trailerOffset)
            return std::nullopt;
    }
    // The stretch before the byte, the byte itself left out.
    std::optional<QByteArray> hash = SessionFileJournal::stretchHashOf(device, origin.flagOffset, 0,
                                                                       origin.flagOffset);
    if (!hash)
        return std::nullopt;
    origin.recordingHash = std::move(*hash);
    return origin;
}
