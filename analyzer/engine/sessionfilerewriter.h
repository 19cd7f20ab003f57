#pragma once

#include "sessionfilewrites.h"

#include <QString>

struct SessionTrailer;

// Stores what the Analyzer knows about a session back into its file: items
// 1 to 8 and the suspension block are kept byte for byte, the new-session
// byte is set, a file without suspension block gains an empty one, and
// everything after the block is replaced by the given trailer.
//
// Only what changes is written, in place: the new-session byte and the
// tail after the suspension block, never the recording. Unless the byte
// alone changes, an undo journal goes to the disk first, into the folder's
// journal (SessionFolderJournal), so a crash, a full disk or a failed write
// at any byte leaves a file that reads as before or as after. The file is
// locked meanwhile (SessionFileLock): rewrites and reads of one file never
// overlap.
class SessionFileRewriter
{
public:
    // False, with one diagnostic line and the file untouched, when the file
    // cannot be read, is not a session file, is cut short inside items 3 to
    // 10, or cannot be written. A rewrite that would give the same bytes
    // leaves the file alone and succeeds. The changes are made through
    // writes.
    static bool rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer,
                        SessionFileWrites &writes = SessionFileWrites::system());
};
