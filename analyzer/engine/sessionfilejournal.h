#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QFileDevice;
class SessionFileWrites;

// What makes a rewrite of a session file undoable: where the new-session
// byte and the tail (the information trailer, with the empty suspension
// block a file may lack) lie, with the bytes they held before and the bytes
// the rewrite puts there. The rewrite puts it on the disk, beside the file,
// before it touches the file, and removes it once the file is on the disk
// too: a journal still there means that a rewrite did not finish.
struct SessionFileJournal
{
    quint64 flagOffset = 0;
    char oldFlag = 0;
    char newFlag = 0;
    // Where the tail starts; the file ends with it.
    quint64 tailOffset = 0;
    QByteArray oldTail;
    QByteArray newTail;

    quint64 oldSize() const { return tailOffset + quint64(oldTail.size()); }
    quint64 newSize() const { return tailOffset + quint64(newTail.size()); }

    // A hidden file beside the session file, which no listing of session
    // files takes.
    static QString pathFor(const QString &sessionPath);

    QByteArray encode() const;
    // Nothing unless the bytes are a whole journal, as encode() gives it.
    static std::optional<SessionFileJournal> decode(QByteArrayView bytes);

    // Puts the bytes and the size from before back and waits for the disk.
    bool undo(QFileDevice &file, SessionFileWrites &writes) const;

    // Called before the file is read or rewritten. When a rewrite of the file
    // left its journal, the file is brought back to what it was before that
    // rewrite (or left as it is when the rewrite had reached its end), and
    // the journal goes. A journal cut short is dropped: the rewrite had not
    // touched the file yet. One that does not fit the file (it was replaced
    // meanwhile) is dropped, the file left alone.
    static void recover(const QString &sessionPath, SessionFileWrites &writes);

private:
    enum class State { Before, After, Between, Foreign };
    // Where the file stands with respect to this rewrite.
    State stateOf(QFileDevice &file) const;
};
