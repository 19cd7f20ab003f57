#pragma once

#include "filefailure.h"
#include "fileidentity.h"
#include "sessionfilewrites.h"

#include <QFile>
#include <QString>

// Held by whoever reads, rewrites, copies, moves, renames or deletes a
// session file, from taking it to the end of the work: a rewrite changes
// the file in place, so no one may read it, copy it or rewrite it
// meanwhile, in this program (the window and the statistics worker may both
// reach one file) or in another one. It is an advisory lock on the session
// file itself, shared to read and exclusive otherwise (ProcessFileLocks),
// taken before anything of the file is read.
//
// Taking it also undoes what a rewrite of the file cut short by a crash left
// (its folder's journal, SessionFolderJournal), so that the file is read,
// copied or moved as it was before.
class SessionFileLock
{
public:
    enum class Access {
        Read,    // shared; the file open for reading
        Rewrite, // exclusive; the file open for reading and writing
        Hold,    // exclusive; the file open for reading: it is moved, renamed or deleted
    };

    SessionFileLock(const QString &path, Access access,
                    SessionFileWrites &writes = SessionFileWrites::system());
    ~SessionFileLock();
    SessionFileLock(const SessionFileLock &) = delete;
    SessionFileLock &operator=(const SessionFileLock &) = delete;

    // False when the file cannot be opened, is no regular file (a folder,
    // a pipe) or cannot be locked; failure() says why, errorString() in the
    // system's words.
    bool isLocked() const { return m_locked; }
    const FileFailure &failure() const { return m_failure; }
    QString errorString() const { return m_failure.detail; }

    QString path() const { return m_path; }
    // The file locked, open as asked (for reading and writing after an
    // unfinished rewrite was undone); closed unless isLocked().
    QFile &file() { return m_file; }
    const FileIdentity &identity() const { return m_identity; }

private:
    bool take(Access access);
    void letGo();

    QString m_path;
    QFile m_file;
    FileIdentity m_identity;
    bool m_locked = false;
    FileFailure m_failure;
};
