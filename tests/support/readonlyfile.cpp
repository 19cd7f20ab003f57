/*
 * Sets the immutable flag by ioctl on construction and clears it on destruction, provided that
 * setting it worked.
 */
#include "readonlyfile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

// setImmutable() reads m_path, so that member has to be initialized before m_active.
ReadOnlyFile::ReadOnlyFile(const QString &path)
    : m_path(path)
    , m_active(setImmutable(true))
{
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_active)
        setImmutable(false);
}

bool ReadOnlyFile::setImmutable(bool immutable) const
{
#if defined(__linux__)
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
        // Changes one bit of the flags just read, so the file's other attributes survive.
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return set;
#else
    Q_UNUSED(immutable)
    return false;
#endif
}
