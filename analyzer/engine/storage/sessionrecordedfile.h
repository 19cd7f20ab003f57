#pragma once

#include <QString>
#include <QtGlobal>

class LockedFile;
class SessionFileWrites;
struct SessionFileJournal;

// Which file of its folder a record was made for, and that file put back as
// before when the rewrite was cut short. The file under the record's name
// is looked at first, whatever its inode (a drive whose file system has no
// inode numbers gets new ones at each mount); the session file of the
// folder with the record's inode only when that name is gone or names a
// file that is not the record's (a file renamed since, its name given to
// another). A file is the record's only when it passes the record's checks
// (SessionFileJournal::mismatch): one that does not is left as it is, so
// that no record is ever undone into another file. The rules this serves:
// sessionfilestorage.h.
struct SessionRecordedFile
{
    enum class Outcome {
        Settled,   // its file found as before or as after, or put back as before
        Gone,      // no file of the folder under its name or with its inode
        Waits,     // its file is held by another, cannot be written, or the undo failed
        Unmatched, // what was found is not its file: each left as it is
        Again,     // a file found was moved or replaced while it was taken
    };

    Outcome outcome = Outcome::Gone;
    // Settled, Waits: the record's file.
    QString path;
    // Waits: that file's inode now, which names its own journal.
    quint64 inode = 0;
    // Settled, Waits: the file is the one held.
    bool isHeld = false;
    // Settled: it was torn, and is put back.
    bool undone = false;
    // Waits, Unmatched: why, in the system's words.
    QString why;

    // Looks for the file of a record found by whoever holds `held` alone,
    // open for writing: that file itself, or another session file of its
    // folder, then taken alone without waiting and let go before this
    // returns. When it is found torn and undo is true, it is put back
    // through writes; when undo is false, a torn file Waits.
    static SessionRecordedFile settle(const SessionFileJournal &record, LockedFile &held,
                                      SessionFileWrites &writes, bool undo = true);
};
