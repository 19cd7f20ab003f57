/*
 * Loads a session file in a single read whose length is taken from the file once it is locked, so
 * the size and the bytes belong together.
 */
#include "sessionfilebytes.h"

#include "enginelog.h"
#include "sessionfilelock.h"

#include <QFile>

#include <algorithm>

std::optional<std::vector<unsigned char>> readSessionFileBytes(const QString &path,
                                                               const char *caller)
{
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        qCWarning(lcEngine).noquote()
            << caller << "cannot open" << path << ":" << lock.errorString();
        return std::nullopt;
    }
    QFile &file = lock.file();
    // A negative size would wrap to a huge allocation, hence the floor of 0.
    std::vector<unsigned char> bytes(std::size_t(std::max<qint64>(file.size(), 0)));
    const qint64 read = file.read(reinterpret_cast<char *>(bytes.data()), qint64(bytes.size()));
    // Catches both -1 and a short count: 60 bytes of 100 are dropped, not returned.
    if (read != qint64(bytes.size())) {
        qCWarning(lcEngine).noquote()
            << caller << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return bytes;
}
