#pragma once

#include "filefailure.h"
#include "fileidentity.h"
#include "filelockwait.h"
#include "sessionfilewrites.h"

#include <QFile>
#include <QString>

// Held by whoever reads, rewrites, copies, moves, renames or deletes a
// session file, from taking it to the end of the work: a rewrite changes
// the file in place, so no one may read it, copy it or rewrite it
// meanwhile, in this program (the window and the statistics worker may both
// reach one file) or in another one. It is an advisory lock on the session
// file itself, shared to read and exclusive otherwise (ProcessFileLocks,
// where a writer waiting goes before new readers), taken before anything of
// the file is read, and waited for within a bound (FileLockWait).
//
// Taking it also undoes what a rewrite of the file cut short by a crash left
// (in its folder's journal, SessionFolderJournal, or its own,
// SessionFileOwnJournal), so that the file is read, copied or moved as it
// was before. That needs the file alone and written: a file whose
// unfinished rewrite cannot be undone now (it cannot be written, or another
// program holds it) is not read as a session; it can still be held to be
// moved or deleted.
class SessionFileLock
{
public:
    enum class Access {
        Read,    // shared; the file open for reading
        Rewrite, // exclusive; the file open for reading and writing
        Hold,    // exclusive; the file open for reading: it is moved, renamed or deleted
    };

    SessionFileLock(const QString &path, Access access,
                    SessionFileWrites &writes = SessionFileWrites::system(),
                    const FileLockWait &wait = FileLockWait::ofThisThread());
    ~SessionFileLock();
    SessionFileLock(const SessionFileLock &) = delete;
    SessionFileLock &operator=(const SessionFileLock &) = delete;

    // False when the file cannot be opened, is no regular file (a folder,
    // a pipe), cannot be locked or, unless it is held to be moved or
    // deleted, waits for an unfinished rewrite to be undone; failure() says
    // why (Denied: it cannot be written, and a rewrite or an undo needs
    // that; InUse: another thread or program held it until the wait ended;
    // Unsettled: an unfinished rewrite of it could not be undone),
    // errorString() in the system's words.
    bool isLocked() const { return m_locked; }
    const FileFailure &failure() const { return m_failure; }
    QString errorString() const { return m_failure.detail; }
    // Held to be moved or deleted although an unfinished rewrite of it
    // waits in its own journal, which goes with it.
    bool isUnfinished() const { return m_unfinished; }

    // The path the file is taken by: the one given or, when that is a
    // symbolic link, the file's own (its records and marks are beside it).
    QString path() const { return m_path; }
    // The file locked, open as asked (for reading and writing after an
    // unfinished rewrite was undone); closed unless isLocked().
    QFile &file() { return m_file; }
    const FileIdentity &identity() const { return m_identity; }

    // The path of the mark a writer waiting for the file puts up
    // (ProcessFileLocks): beside it, named after its inode.
    static QByteArray waitingMarkFor(const QString &path, quint64 inode);

private:
    bool take(Access access, const FileLockWait &wait);
    // Undoes what is pending for the file, held alone; false when it waits on.
    bool putBack(SessionFileWrites &writes, const FileLockWait &wait);
    bool isPending() const;
    // Every record pending for the file finds it as before or as after:
    // nothing torn is read.
    bool isWholeAsItIs();
    void fail(FileFailure::Kind kind, const QString &detail);
    void letGo();

    QString m_path;
    QFile m_file;
    FileIdentity m_identity;
    bool m_locked = false;
    bool m_unfinished = false;
    FileFailure m_failure;
};
