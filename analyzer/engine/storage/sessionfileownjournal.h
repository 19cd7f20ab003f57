#pragma once

#include "fileidentity.h"
#include "sessionfilejournal.h"

#include <QFile>
#include <QString>

class LockedFile;
class SessionFileWrites;

// The journal of one session file alone, beside its folder's journal
// (SessionFolderJournal), a hidden file named after the session file's
// inode, so that it stays the file's when the file gets another name in its
// folder. It holds one record: one found in the folder's journal (or in the
// own journal of another file, given its inode number since) that could not
// be undone then, that of a rewrite that could not use the folder's
// journal, or one that goes before its torn file to another folder. Who
// writes, undoes and removes it, and in what order: sessionfilestorage.h.
class SessionFileOwnJournal
{
public:
    // For the rewrite of the file held alone: its journal, made for it (or
    // a spent one of it used again).
    SessionFileOwnJournal(const LockedFile &held, SessionFileWrites &writes);
    ~SessionFileOwnJournal();
    SessionFileOwnJournal(const SessionFileOwnJournal &) = delete;
    SessionFileOwnJournal &operator=(const SessionFileOwnJournal &) = delete;

    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_error; }
    // The record of the rewrite about to start, its journal's name and bytes
    // on the disk once it returns.
    bool write(const SessionFileJournal &record, SessionFileWrites &writes);
    // The rewrite ended (its file on the disk): the record spent, on the
    // disk, and the journal removed. Nothing is lost when this fails: the
    // next access to the file finds it done.
    void finish(SessionFileWrites &writes);

    static QString pathFor(const QString &sessionPath, quint64 inode);
    // The whole record waiting in the file's journal. Read without a lock:
    // while the caller holds the file, no record of it is made. unreadable,
    // when given, is set when the journal is there but this user may not
    // read it.
    static std::optional<SessionFileJournal> pendingFor(const QString &sessionPath,
                                                        const FileIdentity &identity,
                                                        bool *unreadable = nullptr);
    // Keeps a record, found in the folder's journal or in another file's
    // journal, for its file alone (of that inode now): on the disk once it
    // returns, readable by whoever reads that file (the one the record names
    // in folder, unless sessionPath says where it is). False, with the
    // reason, when it cannot be.
    static bool keep(const QString &folder, quint64 inode, const SessionFileJournal &record,
                     SessionFileWrites &writes, QString *error, const QString &sessionPath = {});
    // Settles the record in the journal of the file held alone and open for
    // writing: the file the record was made for (SessionRecordedFile) put
    // back as before (when it is neither before nor after) and the journal
    // removed; a record of another file of the folder moved to that file's
    // own journal when that file cannot be put back now; one that no file
    // matches (made for a file whose inode this one was given since) set
    // aside. A journal this user cannot write is only read: the held file
    // is then put back by who can. False, with the reason, when the held
    // file is left torn or the journal stays.
    static bool putBack(LockedFile &held, SessionFileWrites &writes, QString *error);
    // Moves the file held alone (of that inode), whose unfinished rewrite
    // waits (record), to toPath on its drive, its record first: kept beside
    // toPath (on the disk, name and all), then the file renamed and both
    // folders synced, then its journal beside fromPath spent and removed. Stopped between any two
    // steps, the file finds its record wherever it is. False, with the reason, when the file
    // stayed.
    static bool moveWith(const QString &fromPath, const QString &toPath, quint64 inode,
                         const SessionFileJournal &record, SessionFileWrites &writes,
                         QString *error);
    // The file held alone is gone: its name's removal on the disk, then its
    // journal spent and removed.
    static void remove(const QString &sessionPath, quint64 inode, SessionFileWrites &writes);
    // The journal at path, spent and removed; nothing when there is none.
    static void removeAt(const QString &path, SessionFileWrites &writes);

private:
    QString m_path;
    QString m_folder;
    QFile m_file;
    QString m_error;
};
