#pragma once

#include "filefailure.h"
#include "fileidentity.h"
#include "filelockwait.h"
#include "lockedfile.h"
#include "sessionfilewrites.h"

#include <QFile>
#include <QString>

// Held by whoever reads, rewrites, copies, moves, renames or deletes a
// session file, from before its first byte is read to the end of the work,
// in this program (the window and the statistics worker may both reach one
// file) or in another one. Taken in two steps: the lock, then, when a
// rewrite of the file was cut short, the file put back; who may put it back
// and what happens when it cannot be are the storage's rules
// (sessionfilestorage.h).
class SessionFileLock
{
public:
    // What the file is taken for, which says how it is locked: shared
    // (ProcessFileLocks::Kind::Shared) to read, exclusive otherwise.
    enum class Purpose {
        Read,    // shared; the file open for reading (read or copied)
        Rewrite, // exclusive; the file open for reading and writing
        Move,    // exclusive; the file open for reading: it is moved, renamed or deleted
    };

    SessionFileLock(const QString &path, Purpose purpose,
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
    // Unsettled: an unfinished rewrite of it could not be undone, or, to
    // read or move it, a journal of it cannot be read by this user),
    // errorString() in the system's words.
    bool isLocked() const { return m_held.isLocked(); }
    // Locked against other programs too; false when its drive cannot lock
    // files, and the lock orders only this program's threads.
    bool isLockedAcrossPrograms() const
    {
        return isLocked() && ProcessFileLocks::isHeldAcrossPrograms(identity());
    }
    const FileFailure &failure() const { return m_failure; }
    QString errorString() const { return m_failure.detail; }
    // Held to be moved or deleted although an unfinished rewrite of it
    // waits in its own journal, which goes with it.
    bool isUnfinished() const { return m_unfinished; }

    // The path the file is taken by: the one given or, when that is a
    // symbolic link, the file's own (its records and marks are beside it).
    QString path() const { return m_held.path(); }
    // The file locked, open as asked (for reading and writing after an
    // unfinished rewrite was undone); closed unless isLocked().
    QFile &file() { return m_held.file(); }
    const FileIdentity &identity() const { return m_held.identity(); }
    // The same, for the journals that work on the file held.
    LockedFile &held() { return m_held; }

    // The path of the mark a writer waiting for the file puts up
    // (ProcessFileLocks): beside it, named after its inode.
    static QByteArray waitingMarkFor(const QString &path, quint64 inode);

private:
    // The first step: the file locked for the purpose, still named by its
    // path, within a few tries when it keeps being moved or replaced.
    bool take(Purpose purpose, const FileLockWait &wait);
    // The second, when a record is pending for the file taken: it is put
    // back by one who holds the file alone and can write it.
    void putBackPending(Purpose asked, SessionFileWrites &writes, const FileLockWait &wait);
    // The file could not be taken to be written: a reader reads on when
    // nothing torn is read, else the lock fails.
    void readAsItIs(Purpose asked, const FileLockWait &wait);
    // Undoes what is pending for the file, held alone; false when it waits on.
    bool putBack(SessionFileWrites &writes, const FileLockWait &wait);
    // unreadable, when given, is set when a journal of the file is there
    // but this user may not read it: whether it holds an unfinished change
    // of the file cannot be told.
    bool isPending(bool *unreadable = nullptr) const;
    // Every record pending for the file finds it as before or as after:
    // nothing torn is read.
    bool isWholeAsItIs();
    void fail(FileFailure::Kind kind, const QString &detail);

    LockedFile m_held;
    bool m_unfinished = false;
    FileFailure m_failure;
};
