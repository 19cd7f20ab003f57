#pragma once

#include "sessionfilelock.h"

#include <QString>

#include <optional>

// Holds a file of the session tree while it is copied, moved, renamed or
// deleted as a whole (SessionFileLock), so that no rewrite of it runs
// meanwhile and one cut short by a crash is put back first: a torn file is
// whole only beside its journal. A file that cannot be put back now is not
// copied, but can still be moved on its drive, renamed or deleted, its
// record going first (sessionfilestorage.h). A symbolic link is moved or
// deleted as a link: the file it reaches, and what waits for it, stay.
// Folders, and files this user cannot read, are not held: no one who could
// rewrite them opens them.
class SessionFileHold
{
public:
    // Read: copied, read meanwhile; Move: moved, renamed or deleted, held
    // alone, the spent marks of its folder's journal put on the disk first.
    using Purpose = SessionFileLock::Purpose;

    SessionFileHold(const QString &path, Purpose purpose,
                    SessionFileWrites &writes = SessionFileWrites::system());

    // False when a file that needed holding could not be held.
    bool isHeld() const { return !m_lock || (m_lock->isLocked() && !m_failure.isFailure()); }
    QString errorString() const { return failure().detail; }
    FileFailure failure() const
    {
        return m_failure.isFailure() ? m_failure : m_lock ? m_lock->failure() : FileFailure();
    }

    // Moves the held file to target (a path where nothing is). A torn file
    // only changes its name on its drive, never copied, its record going
    // first.
    bool moveTo(const QString &target);
    // The held file was deleted: what waited for it goes too.
    void removed();

private:
    // The path given names a symbolic link, not the file held.
    bool isLink() const { return m_lock && m_lock->path() != m_path; }
    // A journal of the held file's inode beside target, which its file
    // never reached, set aside before the file comes in.
    void clearStaleJournalAt(const QString &target);

    QString m_path;
    SessionFileWrites &m_writes;
    std::optional<SessionFileLock> m_lock;
    FileFailure m_failure;
};
