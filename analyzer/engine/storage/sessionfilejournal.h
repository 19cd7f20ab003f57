#pragma once

#include "fileidentity.h"
#include "sessiontrailer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QFileDevice;
class QIODevice;
class SessionFileWrites;

// What makes a rewrite of a session file undoable: the file's name in its
// folder and its identity (its inode, its size before the rewrite, hashes of
// the stretches of the recording at its start and just before the tail,
// when its file system says it was made), where its new-session byte and
// its tail (the information trailer, with the empty suspension block a file
// may lack) lie, with the bytes they held before and the bytes the rewrite
// puts there. A rewrite puts it on the disk, in its folder's journal
// (SessionFolderJournal), before it touches the file, and marks it spent
// once the file is on the disk too: a whole record still there means that a
// rewrite did not finish.
struct SessionFileJournal
{
    // The longest tail a rewrite writes or finds in a file it rewrites: an
    // empty suspension block and the longest trailer the format holds.
    static constexpr qsizetype maxTailBytes = 9 + SessionTrailer::maxEncodedBytes;
    // The most bytes of the recording before the tail that the hash covers.
    static constexpr quint64 stretchBytes = 4096;
    // The most bytes a whole record takes, name and tails at their longest.
    static constexpr qsizetype maxEncodedBytes = 8192;

    // The file's name as the file system has it (its local 8-bit form).
    QByteArray fileName;
    // Its device number is written and read with the rest, but tells
    // nothing: a removable drive or a mapped volume gets another one from
    // one plug or boot to the next, while every file a record names lies in
    // the record's own folder, on one file system, where the inode alone
    // names it. A record with the fields kept after the others holds their
    // digest in its place, which binds them to it.
    FileIdentity file;
    quint64 flagOffset = 0;
    char oldFlag = 0;
    char newFlag = 0;
    // Where the tail starts; the file ends with it.
    quint64 tailOffset = 0;
    QByteArray oldTail;
    QByteArray newTail;
    // Of the bytes from stretchStart() to the tail, the new-session byte
    // counted as before.
    QByteArray stretchHash;
    // Of the first bytes of the recording (up to stretchBytes, the
    // new-session byte left out), and the time the file was made (in
    // nanoseconds since 1970), as its file system tells it: they tell
    // another recording given the file's inode number apart. Kept after the
    // fields above, where a record of the format before them ends, so that
    // either build reads the other's records; empty or unknown in those.
    QByteArray headHash;
    std::optional<qint64> madeAt;

    quint64 oldSize() const { return tailOffset + quint64(oldTail.size()); }
    quint64 newSize() const { return tailOffset + quint64(newTail.size()); }
    quint64 stretchStart() const { return stretchStartBefore(tailOffset); }
    static quint64 stretchStartBefore(quint64 tailOffset)
    {
        return tailOffset > stretchBytes ? tailOffset - stretchBytes : 0;
    }

    // A file name that names a session file of the journal's own folder:
    // no separator or NUL, neither "." nor "..", the session extension.
    static bool isPlainSessionName(QByteArrayView name);

    // Whether it was made for the file of that identity (its inode).
    bool isFor(const FileIdentity &identity) const { return identity.inode == file.inode; }
    // Takes the hashes of the recording and the time the file was made from
    // the open file.
    bool identify(QFileDevice &file);
    // The hash identify() takes of the stretch before a tail at tailOffset,
    // the new-session byte at flagOffset counted as flag; nothing when the
    // stretch cannot be read.
    static std::optional<QByteArray> stretchHashOf(QIODevice &file, quint64 flagOffset, char flag,
                                                   quint64 tailOffset);
    // Why the open file, found by the record's inode, is not the one the
    // record was made for, or is one that undoing the record would damage;
    // empty when it is its own: the same inode and the checks of
    // mismatchUnderItsName().
    QString mismatch(QFileDevice &file, const FileIdentity &identity) const;
    bool matches(QFileDevice &file, const FileIdentity &identity) const
    {
        return mismatch(file, identity).isEmpty();
    }
    // The same for the file found under the record's name, whatever its
    // inode (a drive whose file system has none gets new numbers at each
    // mount): made when the recorded file was (when its file system tells
    // it both times), a size from before, after or in between, its
    // new-session byte the one from before or after, its recording at its
    // start and before the tail as they were, the tail starting where the
    // file's own layout ends its recording, and the tail holding, byte for
    // byte, what the rewrite or its undo cut short leaves: each byte the one
    // from before, the one from after, or a zero past the end from before.
    QString mismatchUnderItsName(QFileDevice &file) const;
    // The check of a file named so: under the record's name, or found by its
    // inode.
    QString mismatch(QFileDevice &file, const FileIdentity &identity, QByteArrayView name) const
    {
        return name == fileName ? mismatchUnderItsName(file) : mismatch(file, identity);
    }
    // Whether the file holds exactly what the rewrite leaves (a rewrite that
    // finished, but whose record was not yet marked spent), or as before.
    bool isAfter(QFileDevice &file) const;
    bool isBefore(QFileDevice &file) const;

    QByteArray encode() const;
    // Nothing unless the bytes start with a whole record, as encode() gives
    // it; what follows it is left alone, unless it begins the fields kept
    // after the others and they are not whole (cut short while written,
    // before the file was touched).
    static std::optional<SessionFileJournal> decode(QByteArrayView bytes);
    // A record starts with its magic and the hash of the rest: a spent one
    // has both zeroed, so that a new record cut short over it never reads
    // as the old one again.
    static constexpr qsizetype spentMarkSize = 40;
    // The file a record was made for, spent or not; empty when none.
    static QByteArray fileNameOfLast(QByteArrayView bytes);
    // An unfinished record of the format before this one, which did not
    // keep the file's identity.
    static bool isEarlierFormat(QByteArrayView bytes);
    // Why a whole record is none that a rewrite writes (a name outside the
    // folder, tails longer than any trailer, offsets that do not agree or
    // lie beyond any file); empty when it is one.
    QString fault() const;

    // Puts the bytes and the size from before back and waits for the disk.
    bool undo(QFileDevice &file, SessionFileWrites &writes) const;

private:
    // The fields that follow the others, read from the bytes after them;
    // false when they were begun but are not whole, or not this record's.
    static bool readMore(QByteArrayView bytes, SessionFileJournal &record);
    // The file ends with the tail, and holds that new-session byte.
    bool holds(QFileDevice &file, char flag, const QByteArray &tail) const;
    // Each byte of the file's tail is one the rewrite or its undo may have
    // left there.
    bool holdsWhatARewriteLeaves(QFileDevice &file) const;
};
