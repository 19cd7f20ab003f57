#pragma once

#include "fileidentity.h"

#include <QFile>
#include <QString>

#include <memory>

class SessionFileLock;
class SessionFileWrites;
struct SessionFileJournal;

// The journal of the rewrites of the session files of one folder: a hidden
// file that no listing of session files takes, made by the first rewrite
// there (its name put on the disk at once) and kept, so that a rewrite
// writes into it rather than making and removing a file (which would cost
// the disk two more waits). Locked
// (ProcessFileLocks) for as long as the object lives: the rewrites of one
// folder follow each other, also from several threads or programs. It is
// taken only by one who holds a session file alone (SessionFileLock) and
// never waits for another session file while it holds the journal.
//
// What is found on disk under its name is outside input: it is opened
// without following a link, only as a regular file of its own, never
// waiting, and read only up to the largest record. One that fails these
// checks, or whose record names what must not be touched, is set aside
// (renamed, kept) with one warning, and a new journal serves.
class SessionFolderJournal
{
public:
    enum class Open {
        Existing, // only when there is one
        Create,   // made when there is none
    };

    // The journal of the folder of the file that own holds to rewrite, with
    // nothing unfinished left in it: a record found is undone (or found
    // done) first, one of another file of the folder under that file's lock.
    SessionFolderJournal(SessionFileLock &own, Open open, SessionFileWrites &writes);
    ~SessionFolderJournal();
    SessionFolderJournal(const SessionFolderJournal &) = delete;
    SessionFolderJournal &operator=(const SessionFolderJournal &) = delete;

    // The journal's path beside the session file.
    static QString pathFor(const QString &sessionPath);
    // Whether the folder's journal holds an unfinished rewrite of this file.
    // Read without the journal's lock: while the caller holds the file, no
    // record of it is made or undone.
    static bool isPendingFor(const QString &sessionPath);
    // Before the file held by the caller is changed without the journal:
    // when the journal's last record, spent, is the file's, its spent mark
    // is put on the disk first, so that no crash brings the record back
    // over the change. False when that fails.
    static bool settleFor(const QString &sessionPath, SessionFileWrites &writes);

    // Open, locked, and nothing unfinished in it.
    bool isOpen() const { return m_open; }
    // Nothing unfinished is left in it, or there is none (Open::Existing).
    bool isSettled() const { return m_open || m_absent; }
    QString errorString() const { return m_error; }

    // The record of a rewrite about to start, on the disk once it returns.
    bool write(const SessionFileJournal &journal, SessionFileWrites &writes);
    // The rewrite ended (its file on the disk): the record is spent. Not
    // waited for: a record found whole later finds its file done.
    bool markSpent(SessionFileWrites &writes);

private:
    class NamedFile;
    enum class Step { Done, Again, Absent, Failed };

    Step take(Open open, SessionFileWrites &writes);
    Step recover(SessionFileLock &own, SessionFileWrites &writes,
                 std::unique_ptr<NamedFile> &waited);
    Step settle(const SessionFileJournal &journal, QFile &file, const FileIdentity &identity,
                const QString &path, SessionFileWrites &writes);
    Step setAside(const QString &reason);
    void letGo();

    QString m_folder;
    QString m_path;
    QFile m_file;
    FileIdentity m_identity;
    bool m_locked = false;
    bool m_open = false;
    bool m_absent = false;
    QString m_error;
};
