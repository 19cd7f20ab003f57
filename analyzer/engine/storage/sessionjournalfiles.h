#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFile;
class SessionFileWrites;

// What the folder's journal and the session files' own journals share of
// the files found on disk under their names, which are outside input: they
// are opened without following a link and never waiting, taken only as
// regular files of one name no larger than a record, and one that is no
// journal to use is set aside (renamed, kept) rather than touched.
namespace SessionJournalFiles {

// The path of the file of that name beside the session file (in its
// folder), and the session file's own name: told from the path's text, as
// the files beside it are looked for at every reading.
QString beside(const QString &sessionPath, const QString &name);
QString fileNameOf(const QString &sessionPath);

// A descriptor, or -1 with errno set.
int openSafely(const QByteArray &path, int flags);
// Why what is open is no journal to use; empty when it is one.
QString unusable(int fd);
// The bytes of the journal at path, read without a lock; nothing when there
// is none to read.
std::optional<QByteArray> peek(const QString &path);
// Writes the whole record at the start of the open journal and waits for
// the disk.
bool writeRecord(QFile &file, const QByteArray &bytes, SessionFileWrites &writes);
// Renames the journal at path beside itself with the time, with one
// warning saying why. False, with the reason, when it stays.
bool setAside(const QString &path, const QString &reason, QString *error);

} // namespace SessionJournalFiles
