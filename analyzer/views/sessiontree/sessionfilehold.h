#pragma once

#include "sessionfilelock.h"

#include <QString>

#include <optional>

// Holds a file of the session tree while it is copied, moved, renamed or
// deleted as a whole, so that no rewrite of it (here or in another program)
// runs meanwhile, and a rewrite cut short by a crash is undone first: a
// file torn by one is whole only beside its folder's journal, and would
// stay torn in a copy or once moved away. Folders, and files this user
// cannot read, are not held: no one who could rewrite them opens them.
class SessionFileHold
{
public:
    enum class For {
        Copy,   // read meanwhile
        Change, // moved, renamed or deleted: held alone
    };

    SessionFileHold(const QString &path, For what);

    // False when a file that needed holding could not be held.
    bool isHeld() const { return !m_lock || m_lock->isLocked(); }
    QString errorString() const { return m_lock ? m_lock->errorString() : QString(); }
    FileFailure failure() const { return m_lock ? m_lock->failure() : FileFailure(); }

private:
    std::optional<SessionFileLock> m_lock;
};
