#pragma once

#include "fileidentity.h"
#include "filelockwait.h"
#include "processfilelocks.h"

#include <QFile>
#include <QString>

#include <cerrno>

class SessionFileWrites;

// A file of the storage taken in the one order that makes it safe to
// trust (sessionfilestorage.h): opened without following a link (unless
// asked) and without waiting for a pipe, found to be a regular file, its
// identity taken from what was opened, locked across threads and programs
// (ProcessFileLocks, waited for within a FileLockWait), and then found still
// named by its path, so that a file moved or replaced between the opening
// and the lock is never taken for the one its name gives. A session file
// (SessionFileLock), the folder's journal and a file a record names are
// taken so. It can be taken again once let go.
class LockedFile
{
public:
    enum class Opening {
        Read,  // for reading
        Write, // for reading and writing
    };
    // What open() gives for what is found but is no regular file (a
    // folder, a pipe, a device); FileFailure says "not a regular file".
    static constexpr int notRegular = ENODEV;

    explicit LockedFile(const QString &path,
                        FileIdentity::Links links = FileIdentity::Links::DoNotFollow);
    ~LockedFile();
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // Opens the file found at the path; 0, or errno (notRegular).
    int open(Opening opening);
    // Makes it anew for reading and writing, never over one found
    // (EEXIST), through writes; 0 or errno.
    int create(SessionFileWrites &writes);
    // Locks what open() or create() opened.
    ProcessFileLocks::Result lock(ProcessFileLocks::Kind kind, const FileLockWait &wait,
                                  const QByteArray &waitingMark = {});
    // The path names what is open and locked: it was not moved or replaced
    // meanwhile.
    bool isStillNamed() const;
    // Unlocks and closes it.
    void letGo();

    QString path() const { return m_path; }
    bool isLocked() const { return m_locked; }
    QFile &file() { return m_file; }
    const FileIdentity &identity() const { return m_identity; }

private:
    int adopt(int fd, QIODevice::OpenMode mode);

    QString m_path;
    FileIdentity::Links m_links;
    QFile m_file;
    FileIdentity m_identity;
    bool m_locked = false;
};
