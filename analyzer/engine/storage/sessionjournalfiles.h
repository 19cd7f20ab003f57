#pragma once

#include "fileidentity.h"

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
// is none to read. unreadable, when given, is set when something is there
// that this user may not read: a journal whose record no one here can see.
std::optional<QByteArray> peek(const QString &path, bool *unreadable = nullptr);
// Lets whoever may read or write the session file read or write the
// journal open at fd too (its mode from the file's, not from the umask);
// only the journal's owner can, and bits are only added.
void shareLike(int fd, const QString &sessionPath);
// What is at path now, not following a link: its identity, and whether it
// is a regular file; nothing when there is nothing.
std::optional<FileIdentity> entryAt(const QString &path, bool *regular = nullptr);
// Renames what was checked at path (its identity) beside itself with the
// time, under a name made for it alone (no other program takes it, the copy
// kept is never written over), with one warning saying why. Only what was
// checked is renamed: when path names something else by then (set aside and
// made anew by another program), it is left alone. A journal is set aside
// by one who holds it (the folder's) or holds its file (a file's own), so
// that no one uses it meanwhile; what cannot be held (a link, a folder) is
// looked at again once renamed, and a journal renamed in its place is put
// back; the program's threads set aside one at a time. True when path no longer names what was
// checked; false, with the reason, when it stays.
bool setAside(const QString &path, const FileIdentity &checked, const QString &reason,
              QString *error);
// The session file (named as isPlainSessionName() says, a regular file) of
// the folder with that inode: the file a record names under another name,
// given since; empty when there is none.
QString sessionFileWithInode(const QString &folder, quint64 inode);
// Writes the whole record at the start of the open journal and waits for
// the disk.
bool writeRecord(QFile &file, const QByteArray &bytes, SessionFileWrites &writes);

} // namespace SessionJournalFiles
