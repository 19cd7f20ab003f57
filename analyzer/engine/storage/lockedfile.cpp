/*
 * Holds a regular file's descriptor, identity and lock as one unit. Opening and creating drop what
 * was held before, then pass the new descriptor to adopt, which sets the identity that lock and
 * isStillNamed rely on. Both return 0 on success, otherwise errno or notRegular.
 */
#include "lockedfile.h"

#include "sessionfilewrites.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LockedFile::LockedFile(const QString &path, FileIdentity::Links links)
    : m_path(path)
    , m_links(links)
{
}

LockedFile::~LockedFile()
{
    letGo();
}

int LockedFile::open(Opening opening)
{
    letGo();
    // O_NONBLOCK keeps the open from hanging on a pipe before adopt can refuse it, and O_CLOEXEC
    // keeps the descriptor from programs started later.
    int flags = (opening == Opening::Write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    if (m_links == FileIdentity::Links::DoNotFollow)
        flags |= O_NOFOLLOW;
    const int fd = ::open(QFile::encodeName(m_path).constData(), flags);
    if (fd < 0)
        return errno;
    return adopt(fd, opening == Opening::Write ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                               : QIODevice::ReadOnly);
}

int LockedFile::create(SessionFileWrites &writes)
{
    letGo();
    const int fd = writes.create(m_path);
    if (fd < 0)
        return errno;
    return adopt(fd, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

int LockedFile::adopt(int fd, QIODevice::OpenMode mode)
{
    struct stat status;
    // The descriptor is checked rather than the path, which could meanwhile name another file.
    // m_file does not own the descriptor yet, so a refusal closes it here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return notRegular;
    }
    m_identity = FileIdentity::ofStatus(status);
    m_file.open(fd, mode, QFileDevice::AutoCloseHandle);
    return 0;
}

ProcessFileLocks::Result LockedFile::lock(ProcessFileLocks::Kind kind, const FileLockWait &wait,
                                          const QByteArray &waitingMark)
{
    const ProcessFileLocks::Result result = ProcessFileLocks::acquire(m_file.handle(), m_identity,
                                                                      kind, wait, waitingMark);
    m_locked = result == ProcessFileLocks::Result::Held;
    return result;
}

bool LockedFile::isStillNamed() const
{
    // A path that cannot be looked up gives nullopt, which equals no identity, so the answer is
    // false.
    return FileIdentity::ofPath(QFile::encodeName(m_path), m_links) == m_identity;
}

void LockedFile::letGo()
{
    // Released before the descriptor closes, and only when lock succeeded.
    if (m_locked)
        ProcessFileLocks::release(m_identity);
    m_locked = false;
    m_file.close();
}
