#include "atomicfile.h"

#include <QFile>
#include <QSaveFile>

namespace {

constexpr qint64 copyChunk = 1 << 20;

} // namespace

bool AtomicFile::write(const QString &path, QByteArrayView bytes, QString *error)
{
    QSaveFile file(path);
    // An unfinished QSaveFile removes its temporary file when it goes away.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(bytes.data(), bytes.size()) == bytes.size() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool AtomicFile::copy(const QString &source, const QString &path, QString *error)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        if (error)
            *error = input.errorString();
        return false;
    }
    QSaveFile output(path);
    if (!output.open(QIODevice::WriteOnly)) {
        if (error)
            *error = output.errorString();
        return false;
    }
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(copyChunk);
        if (chunk.isEmpty() || output.write(chunk) != chunk.size()) {
            if (error)
                *error = chunk.isEmpty() ? input.errorString() : output.errorString();
            return false;
        }
    }
    if (!output.commit()) {
        if (error)
            *error = output.errorString();
        return false;
    }
    return true;
}
