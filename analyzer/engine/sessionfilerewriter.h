#pragma once

#include <QMutex>
#include <QString>

struct SessionTrailer;

// Stores what the Analyzer knows about a session back into its file: items
// 1 to 8 and the suspension block are kept byte for byte, the new-session
// byte is set, a file without suspension block gains an empty one, and
// everything after the block is replaced by the given trailer.
//
// The file is written through a temporary file and an atomic rename, so a
// failed write leaves the original as it was.
class SessionFileRewriter
{
public:
    // False, with one diagnostic line and the file untouched, when the file
    // cannot be read, is not a session file, is cut short inside items 3 to
    // 10, or cannot be written. A rewrite that would give the same bytes
    // leaves the file alone and succeeds.
    static bool rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer);

private:
    // Rewrites come from the GUI thread and the statistics worker, possibly
    // for the same file: each one holds this lock from its read to its rename.
    static QMutex s_rewriteLock;
};
