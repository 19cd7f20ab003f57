#pragma once

#include <QFile>
#include <QString>

class SessionFileWrites;
struct SessionFileJournal;

// The journal of the rewrites of the session files of one folder: a hidden
// file that no listing of session files takes, made by the first rewrite
// there and kept, so that a rewrite writes into it rather than making and
// removing a file (which would cost the disk two more waits). Held open with
// an exclusive lock on it for as long as the object lives: the rewrites of
// one folder follow each other, also from several threads or programs.
class SessionFolderJournal
{
public:
    enum class Open {
        Existing, // only when there is one
        Create,   // made when there is none
    };

    SessionFolderJournal(const QString &sessionPath, Open open);

    // The journal's path beside the session file.
    static QString pathFor(const QString &sessionPath);
    // Whether the folder's journal holds an unfinished rewrite of this file.
    // Read without the lock: a rewrite of another file may be writing it.
    static bool isPendingFor(const QString &sessionPath);

    bool isOpen() const { return m_locked; }
    QString errorString() const { return m_file.errorString(); }

    // An unfinished rewrite found in the journal, of whichever file of the
    // folder, is undone (or found done) and the journal marked spent. False
    // while it cannot be: the journal is then left as it is.
    bool recover(SessionFileWrites &writes);
    // The journal of a rewrite about to start, on the disk once it returns.
    bool write(const SessionFileJournal &journal, SessionFileWrites &writes);
    // The rewrite ended (its file on the disk): the journal is spent. Not
    // waited for: a journal found whole later finds its file done.
    bool markSpent(SessionFileWrites &writes);

private:
    QString m_folder;
    QFile m_file;
    bool m_locked = false;
};
