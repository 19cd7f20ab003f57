#pragma once

#include "fileidentity.h"
#include "filelockwait.h"
#include "sessionfilejournal.h"

#include <QFile>
#include <QString>

class SessionFileLock;
class SessionFileWrites;

// The journal of the rewrites of the session files of one folder: a hidden
// file that no listing of session files takes, made by the first rewrite
// there (its name put on the disk at once) and kept, so that a rewrite
// writes into it rather than making and removing a file (which would cost
// the disk two more waits). Locked (ProcessFileLocks) for as long as the
// object lives: the rewrites that use it follow each other, also from
// several threads or programs. It is taken only by one who holds a session
// file alone (SessionFileLock), and a rewrite never waits for it: when
// another rewrite of the folder holds it, or this user cannot write it, the
// rewrite uses its file's own journal (SessionFileOwnJournal) instead.
//
// A record it holds for another file is undone by whoever takes it, when
// that file (found by its name or, renamed in the folder since, by its
// inode) can be written and no one holds it; otherwise the record moves
// to that file's own journal, where it waits for that file alone: one file
// that cannot be put back never blocks the others, and nothing waits for
// another file's holder.
//
// What is found on disk under its name is outside input: it is opened
// without following a link, only as a regular file of its own, never
// waiting, and read only up to the largest record. One that fails these
// checks, or whose record names what must not be touched or would cut a
// recording, is set aside (renamed, kept) by whoever holds it, with one
// warning, and a new journal serves.
class SessionFolderJournal
{
public:
    enum class Open {
        Existing, // only when there is one
        Create,   // made when there is none
    };

    // The journal of the folder of the file that own holds alone, with
    // nothing unfinished left in it: a record found is undone (or found
    // done), or moved to its file's own journal. The journal's lock is
    // waited for as wait says.
    SessionFolderJournal(SessionFileLock &own, Open open, SessionFileWrites &writes,
                         const FileLockWait &wait);
    ~SessionFolderJournal();
    SessionFolderJournal(const SessionFolderJournal &) = delete;
    SessionFolderJournal &operator=(const SessionFolderJournal &) = delete;

    // The journal's path beside the session file.
    static QString pathFor(const QString &sessionPath);
    // The unfinished rewrite of this file (named so, or of its inode)
    // that the folder's journal holds. Read without the journal's lock: while
    // the caller holds the file, no record of it is made or undone.
    static std::optional<SessionFileJournal> pendingFor(const QString &sessionPath,
                                                        const FileIdentity &identity);
    // Whether it holds one for the file the path names now.
    static bool isPendingFor(const QString &sessionPath);
    // Before the file held by the caller is changed without this journal:
    // whatever it holds is put on the disk, so that no crash brings back a
    // record of the file, spent since, over the change. False when that
    // fails.
    static bool settleFor(const QString &sessionPath, SessionFileWrites &writes);

    // Open, locked, and nothing unfinished in it.
    bool isOpen() const { return m_open; }
    // Nothing unfinished is left in it, or there is none (Open::Existing).
    bool isSettled() const { return m_open || m_absent; }
    // Another rewrite of the folder held it until the wait ended.
    bool isBusy() const { return m_busy; }
    QString errorString() const { return m_error; }

    // The record of a rewrite about to start, on the disk once it returns.
    bool write(const SessionFileJournal &journal, SessionFileWrites &writes);
    // The rewrite ended (its file on the disk): the record is spent. Not
    // waited for: a record found whole later finds its file done.
    bool markSpent(SessionFileWrites &writes);

private:
    class NamedFile;
    enum class Step { Done, Again, Absent, Busy, Failed };

    Step take(Open open, SessionFileWrites &writes, const FileLockWait &wait);
    Step recover(SessionFileLock &own, SessionFileWrites &writes);
    Step settle(const SessionFileJournal &journal, QFile &file, const FileIdentity &identity,
                const QString &path, SessionFileWrites &writes);
    // The record stays pending for its file alone.
    Step keepForItsFile(const SessionFileJournal &journal, const QString &path, const QString &why,
                        SessionFileWrites &writes);
    Step setAside(const QString &reason);
    void letGo();

    QString m_folder;
    QString m_path;
    QFile m_file;
    FileIdentity m_identity;
    bool m_locked = false;
    bool m_open = false;
    bool m_absent = false;
    bool m_busy = false;
    QString m_error;
};
