#pragma once

#include "sessionfilesave.h"
#include "sessionfilewrites.h"

#include "sessiontrailer.h"

#include <QString>

#include <functional>
#include <optional>

class SessionFileLock;
struct SessionFileLayout;

// Stores what the Analyzer knows about a session back into its file: items
// 1 to 8 and the suspension block are kept byte for byte, the new-session
// byte is set, a file without suspension block gains an empty one, and
// everything after the block is replaced by the given trailer.
//
// Only what changes is written, in place: the new-session byte and the
// tail after the suspension block, never the recording, with an undo record
// on the disk first, so that a crash, a full disk or a failed write at any
// byte leaves a file that reads as before or as after; the order of the
// writes and syncs is the storage's (sessionfilestorage.h).
class SessionFileRewriter
{
public:
    // What to write instead, told under the file's lock from what the file
    // holds now; nothing to leave the file as it is.
    struct Wanted
    {
        bool flagNew = false;
        SessionTrailer trailer;
    };
    using Rebase = std::function<std::optional<Wanted>(const SessionFileOrigin &found)>;

    // Writes only over what was read: under the file's lock, when the
    // origin is known and the file no longer holds those bytes (another
    // program or task wrote it), what rebase wants over what the file holds
    // now is written (merged); without rebase, or when it wants nothing,
    // nothing is written and the outcome is Changed, with what the file
    // holds now. When the name now names another file, nothing is written
    // (Replaced): never one file's trailer into another. An unknown
    // origin takes the file as it is. A rewrite that would give the same
    // bytes leaves the file alone and is Saved. A file that other names
    // (hard links) reach too is never changed: Failed, for the cause
    // FileFailure::Kind::Linked; through a symbolic link, the file is
    // changed by its own name, in its own folder. Anything else that fails
    // leaves the file untouched, with one diagnostic line. The changes are
    // made through writes.
    static SessionFileSave save(const QString &path, const SessionFileOrigin &read, bool flagNew,
                                const SessionTrailer &trailer, const Rebase &rebase = {},
                                SessionFileWrites &writes = SessionFileWrites::system());
    // The same over whatever the file holds; false when it was not saved.
    static bool rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer,
                        SessionFileWrites &writes = SessionFileWrites::system());

private:
    // Writes what is wanted over what was found, the file held alone.
    static SessionFileSave write(SessionFileLock &lock, const SessionFileLayout &layout,
                                 const SessionFileOrigin &found, const Wanted &wanted,
                                 SessionFileWrites &writes);
};
