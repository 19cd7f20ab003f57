#pragma once

#include <QByteArrayView>
#include <QString>

// Writes a whole file under a temporary name and renames it over the target
// only once every byte is on disk, so a failed write (full disk, no rights)
// leaves the previous file exactly as it was and no temporary behind.
namespace AtomicFile {

// On failure returns false and, when asked, why.
bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// Copies the file at source to path the same way, reading it in pieces. A
// copy onto the source itself leaves it as it was.
bool copy(const QString &source, const QString &path, QString *error = nullptr);

} // namespace AtomicFile
