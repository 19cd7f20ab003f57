#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QFileDevice;
class SessionFileWrites;

// What makes a rewrite of a session file undoable: the file's name, where
// its new-session byte and its tail (the information trailer, with the
// empty suspension block a file may lack) lie, with the bytes they held
// before and the bytes the rewrite puts there. A rewrite puts it on the
// disk, in its folder's journal (SessionFolderJournal), before it touches
// the file, and marks it spent once the file is on the disk too: a whole
// journal still there means that a rewrite did not finish.
struct SessionFileJournal
{
    QString fileName;
    quint64 flagOffset = 0;
    char oldFlag = 0;
    char newFlag = 0;
    // Where the tail starts; the file ends with it.
    quint64 tailOffset = 0;
    QByteArray oldTail;
    QByteArray newTail;

    quint64 oldSize() const { return tailOffset + quint64(oldTail.size()); }
    quint64 newSize() const { return tailOffset + quint64(newTail.size()); }

    // Where the file stands with respect to this rewrite.
    enum class State {
        Before,
        After,
        Between, // every byte is the one from before or the one written there
        Foreign, // the file is not the one the journal was made for
    };
    State stateOf(QFileDevice &file) const;

    QByteArray encode() const;
    // Nothing unless the bytes start with a whole journal, as encode() gives
    // it; what follows it is left alone.
    static std::optional<SessionFileJournal> decode(QByteArrayView bytes);

    // Puts the bytes and the size from before back and waits for the disk.
    bool undo(QFileDevice &file, SessionFileWrites &writes) const;
};
