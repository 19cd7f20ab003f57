#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

// Writes a whole file under a temporary name and renames it over the target
// only once every byte is on disk, so a failed write (full disk, no rights)
// leaves the previous file exactly as it was and no temporary behind.
namespace AtomicFile {

// On failure returns false and, when asked, why.
bool write(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// The same, the content written by a function that returns false when any of
// its writes fails (a large file copied piece by piece, never held whole).
bool write(const QString &path, const std::function<bool(QIODevice &)> &content,
           QString *error = nullptr);

} // namespace AtomicFile
