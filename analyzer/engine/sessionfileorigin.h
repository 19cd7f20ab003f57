#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QIODevice;
struct SessionFileLayout;

// What a session read from its file came from: enough to tell later, under
// the file's lock, whether the file is still that one with the bytes the
// session was read with. The file is told by what survives a re-plug of its
// drive (its inode, its size and a hash of the stretch of recording before
// its trailer, as a journal's record keeps it), the bytes by its
// new-session byte and its trailer as read. A writer that read before it
// locked writes only over what it read (SessionFileRewriter::save).
struct SessionFileOrigin
{
    quint64 inode = 0;
    quint64 size = 0;
    QByteArray stretchHash;
    char flag = 0;
    // From where the trailer starts to the end of the file.
    QByteArray trailer;

    // Unknown for a session not read from a file, or from one cut short.
    bool isKnown() const { return !stretchHash.isEmpty(); }
    bool operator==(const SessionFileOrigin &) const = default;

    // The origin of the file open on the device (of that inode), its layout
    // found already; nothing when the file is cut short or cannot be read.
    static std::optional<SessionFileOrigin> of(QIODevice &device, const SessionFileLayout &layout,
                                               quint64 inode);
};
