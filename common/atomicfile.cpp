#include "atomicfile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr quint64 copyPiece = 64 * 1024;

} // namespace

bool AtomicFile::write(const QString &path, QByteArrayView bytes, QString *error)
{
    return write(
        path,
        [bytes](QIODevice &file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); },
        error);
}

bool AtomicFile::write(const QString &path, const std::function<bool(QIODevice &)> &content,
                       QString *error)
{
    QSaveFile file(path);
    // An unfinished QSaveFile removes its temporary file when it goes away.
    // The flush is checked on its own: commit() writes what is still
    // buffered without looking at the result, so a full disk would leave a
    // cut file in place and report success.
    const bool written = file.open(QIODevice::WriteOnly) && content(file) && file.flush()
                         && file.commit();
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
    const bool copied = write(
        path,
        [&input](QIODevice &target) { return copyRange(input, target, 0, quint64(input.size())); },
        error);
    if (!copied && error && input.error() != QFileDevice::NoError)
        *error = input.errorString();
    return copied;
}

bool AtomicFile::copyRange(QIODevice &source, QIODevice &target, quint64 from, quint64 to)
{
    if (!source.seek(qint64(from)))
        return false;
    QByteArray piece(qsizetype(std::min(copyPiece, to - from)), Qt::Uninitialized);
    for (quint64 at = from; at < to;) {
        const qint64 n = qint64(std::min(quint64(piece.size()), to - at));
        if (source.read(piece.data(), n) != n || target.write(piece.constData(), n) != n)
            return false;
        at += quint64(n);
    }
    return true;
}
