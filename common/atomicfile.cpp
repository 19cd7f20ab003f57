#include "atomicfile.h"

#include <QSaveFile>

bool AtomicFile::write(const QString &path, QByteArrayView bytes, QString *error)
{
    return write(
        path, [bytes](QIODevice &file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); },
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
