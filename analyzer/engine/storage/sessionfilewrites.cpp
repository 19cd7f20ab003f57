#include "sessionfilewrites.h"

#include <QFile>
#include <QFileDevice>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Waits until the descriptor's data and what reading it needs are on the
// disk. On macOS fsync() leaves them in the drive's cache; F_FULLFSYNC,
// where the file system has it, flushes that too.
bool syncDescriptor(int fd, bool dataOnly)
{
#if defined(Q_OS_MACOS)
    Q_UNUSED(dataOnly)
    return ::fcntl(fd, F_FULLFSYNC) == 0 || ::fsync(fd) == 0;
#elif defined(Q_OS_LINUX)
    return (dataOnly ? ::fdatasync(fd) : ::fsync(fd)) == 0;
#else
    Q_UNUSED(dataOnly)
    return ::fsync(fd) == 0;
#endif
}

} // namespace

SessionFileWrites::~SessionFileWrites() = default;

bool SessionFileWrites::write(QFileDevice &file, quint64 offset, QByteArrayView bytes)
{
    return file.seek(qint64(offset)) && file.write(bytes.data(), bytes.size()) == bytes.size()
           && file.flush();
}

bool SessionFileWrites::resize(QFileDevice &file, quint64 size)
{
    return file.resize(qint64(size));
}

bool SessionFileWrites::sync(QFileDevice &file)
{
    // The file's size is all of its metadata that a reader needs.
    return file.flush() && syncDescriptor(file.handle(), true);
}

bool SessionFileWrites::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = syncDescriptor(fd, false);
    ::close(fd);
    return synced;
}

bool SessionFileWrites::syncDrive(const QString &folder)
{
#if defined(Q_OS_LINUX)
    const int fd = ::open(QFile::encodeName(folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
#else
    // Elsewhere the system offers no wait for a whole drive: the writes are
    // started, and the folder (on macOS, the drive's cache) waited for.
    ::sync();
    return syncFolder(folder);
#endif
}

int SessionFileWrites::create(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
}

bool SessionFileWrites::remove(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool SessionFileWrites::rename(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

SessionFileWrites &SessionFileWrites::system()
{
    static SessionFileWrites writes;
    return writes;
}
