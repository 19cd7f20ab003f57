#pragma once

#include "sessionfilelock.h"

#include <QString>

#include <optional>

// Holds a file of the session tree while it is copied, moved, renamed or
// deleted as a whole (SessionFileLock), so that no rewrite of it runs
// meanwhile and one cut short by a crash is put back first: a torn file is
// whole only beside its journal. A file that cannot be put back now is not
// copied, but can still be moved on its drive, renamed or deleted, its own
// journal going with it (sessionfilestorage.h). Folders, and files this
// user cannot read, are not held: no one who could rewrite them opens them.
class SessionFileHold
{
public:
    // Read: copied, read meanwhile; Move: moved, renamed or deleted, held
    // alone.
    using Purpose = SessionFileLock::Purpose;

    SessionFileHold(const QString &path, Purpose purpose);

    // False when a file that needed holding could not be held.
    bool isHeld() const { return !m_lock || m_lock->isLocked(); }
    QString errorString() const { return m_lock ? m_lock->errorString() : QString(); }
    FileFailure failure() const { return m_lock ? m_lock->failure() : FileFailure(); }

    // Moves the held file to target (a path where nothing is). A torn file
    // only changes its name on its drive, never copied, and what waits for
    // it follows it.
    bool moveTo(const QString &target);
    // The held file was deleted: what waited for it goes too.
    void removed();

private:
    QString m_path;
    std::optional<SessionFileLock> m_lock;
};
