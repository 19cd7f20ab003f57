#pragma once

#include "fileidentity.h"
#include "filelockwait.h"
#include "lockedfile.h"
#include "sessionfilejournal.h"

#include <QFile>
#include <QString>

class SessionFileWrites;
struct SessionRecordedFile;

// The journal of the rewrites of the session files of one folder: a hidden
// file that no listing of session files takes, made by the first rewrite
// there and kept, so that a rewrite writes into it rather than making and
// removing a file (which would cost the disk two more waits). Locked for as
// long as the object lives, taken only by one who holds a session file
// alone; taking it puts back or moves on the record it holds. When it is
// taken, waited for and set aside, and what is done with a record of
// another file: sessionfilestorage.h.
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
    SessionFolderJournal(LockedFile &own, Open open, SessionFileWrites &writes,
                         const FileLockWait &wait);
    ~SessionFolderJournal();
    SessionFolderJournal(const SessionFolderJournal &) = delete;
    SessionFolderJournal &operator=(const SessionFolderJournal &) = delete;

    // The journal's path beside the session file.
    static QString pathFor(const QString &sessionPath);
    // The unfinished rewrite of this file (named so, or of its inode)
    // that the folder's journal holds. Read without the journal's lock: while
    // the caller holds the file, no record of it is made or undone.
    // unreadable, when given, is set when the journal is there but this
    // user may not read it.
    static std::optional<SessionFileJournal> pendingFor(const QString &sessionPath,
                                                        const FileIdentity &identity,
                                                        bool *unreadable = nullptr);
    // Whether it holds one for the file the path names now.
    static bool isPendingFor(const QString &sessionPath);
    // Before the file held by the caller is changed without this journal:
    // whatever it holds is put on the disk, so that no crash brings back a
    // record of the file, spent since, over the change. False when that
    // fails.
    static bool syncSpentMarkFor(const QString &sessionPath, SessionFileWrites &writes);

    // Open, locked, and nothing unfinished in it.
    bool isOpen() const { return m_open; }
    // Nothing unfinished is left in it, or there is none (Open::Existing).
    bool isClear() const { return m_open || m_absent; }
    // Another rewrite of the folder held it until the wait ended.
    bool isBusy() const { return m_busy; }
    QString errorString() const { return m_error; }

    // The record of a rewrite about to start, on the disk once it returns.
    bool write(const SessionFileJournal &record, SessionFileWrites &writes);
    // The rewrite ended (its file on the disk): the record is spent. Not
    // waited for: a record found whole later finds its file done.
    bool markSpent(SessionFileWrites &writes);

private:
    enum class Step { Done, Again, Absent, Busy, Failed };

    Step take(Open open, SessionFileWrites &writes, const FileLockWait &wait);
    Step recover(LockedFile &own, SessionFileWrites &writes);
    // The record stays pending for its file alone.
    Step keepForItsFile(const SessionFileJournal &record, const SessionRecordedFile &file,
                        SessionFileWrites &writes);
    // Sets aside the journal held, or what was found (checked) in its place.
    Step setAside(const QString &reason);
    Step setAside(const FileIdentity &checked, const QString &reason);

    QString m_folder;
    QString m_path;
    LockedFile m_journal;
    bool m_open = false;
    bool m_absent = false;
    bool m_busy = false;
    QString m_error;
};
