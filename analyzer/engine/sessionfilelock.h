#pragma once

#include "sessionfilewrites.h"

#include <QString>

class QMutex;

// Held by whoever reads or rewrites a session file in the program: a
// rewrite changes the file in place, so no one may read it or rewrite it
// meanwhile (the window and the statistics worker may both reach one file).
// Taking it also undoes what a rewrite of the file cut short by a crash left
// (SessionFolderJournal::recover), so that the file is read as it was
// before.
class SessionFileLock
{
public:
    explicit SessionFileLock(const QString &path,
                             SessionFileWrites &writes = SessionFileWrites::system());
    ~SessionFileLock();
    SessionFileLock(const SessionFileLock &) = delete;
    SessionFileLock &operator=(const SessionFileLock &) = delete;

private:
    QMutex &m_mutex;
};
