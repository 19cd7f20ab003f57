#pragma once

#include "sessionfilelock.h"

#include <QString>

#include <optional>

// Holds a file of the session tree while it is copied, moved, renamed or
// deleted as a whole, so that no rewrite of it (here or in another program)
// runs meanwhile, and a rewrite cut short by a crash is undone first: a
// file torn by one is whole only beside its folder's journal, and would
// stay torn in a copy or once moved away. A file whose unfinished rewrite
// cannot be undone now (it cannot be written) is not copied, but can still
// be renamed, moved on its drive or deleted: the record that waits for it
// goes with it. Folders, and files this user cannot read, are not held: no
// one who could rewrite them opens them. Like every lock the window takes,
// it is waited for within a short bound.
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
