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

// Copies the whole file at source to path as write() does, reading it in
// pieces. A copy onto the source itself leaves it as it was.
bool copy(const QString &source, const QString &path, QString *error = nullptr);

// Copies the bytes [from, to) of source to target in pieces; false when a
// read or a write falls short.
bool copyRange(QIODevice &source, QIODevice &target, quint64 from, quint64 to);

} // namespace AtomicFile
