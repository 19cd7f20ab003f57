#include "atomicfile.h"

#include <QSaveFile>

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
