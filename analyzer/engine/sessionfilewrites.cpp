/*
 * Carries out the writes, resizes and syncs of rewrites and journals, each reporting failure as
 * false.
 */
#include "sessionfilewrites.h"

#include <QFileDevice>

#include <unistd.h>

SessionFileWrites::~SessionFileWrites() = default;

bool SessionFileWrites::write(QFileDevice &file, quint64 offset, QByteArrayView bytes)
{
    // A short write counts as failure, and the flush brings a buffered write's error out here.
    return file.seek(qint64(offset)) && file.write(bytes.data(), bytes.size()) == bytes.size()
           && file.flush();
}

bool SessionFileWrites::resize(QFileDevice &file, quint64 size)
{
    return file.resize(qint64(size));
}

bool SessionFileWrites::sync(QFileDevice &file)
{
    // The sync covers only what has reached the descriptor, so Qt's buffer goes first.
    if (!file.flush())
        return false;
#ifdef Q_OS_LINUX
    // The file's size is all of its metadata that a reader needs.
    return ::fdatasync(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

SessionFileWrites &SessionFileWrites::system()
{
    static SessionFileWrites writes;
    return writes;
}
