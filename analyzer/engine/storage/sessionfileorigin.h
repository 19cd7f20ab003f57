#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QIODevice;
struct SessionFileLayout;

// What a session read from its file came from: enough to tell later, under
// the file's lock, whether the file is still that one, with the bytes the
// session was read with. The file is told by what survives a re-plug of its
// drive and any rewrite: its inode and a hash of the end of its recording
// just before the new-session byte. The bytes are the new-session byte and
// everything after the suspension block as read (the trailer), with where
// that starts and the file's size. A writer that read before it locked
// writes only over what it read (SessionFileRewriter::save).
struct SessionFileOrigin
{
    quint64 inode = 0;
    quint64 flagOffset = 0;
    QByteArray recordingHash;
    quint64 size = 0;
    quint64 trailerOffset = 0;
    char flag = 0;
    QByteArray trailer;

    // Unknown for a session not read from a file, or from one cut short.
    bool isKnown() const { return !recordingHash.isEmpty(); }
    bool isSameFileAs(const SessionFileOrigin &other) const
    {
        return inode == other.inode && isSameRecordingAs(other);
    }
    // The same recording's bytes, in this file or in a copy of it.
    bool isSameRecordingAs(const SessionFileOrigin &other) const
    {
        return isKnown() && flagOffset == other.flagOffset && recordingHash == other.recordingHash;
    }
    bool operator==(const SessionFileOrigin &) const = default;

    // The origin of the file open on the device (of that inode), its layout
    // found already; nothing when the file is cut short or cannot be read.
    static std::optional<SessionFileOrigin> of(QIODevice &device, const SessionFileLayout &layout,
                                               quint64 inode);
};
