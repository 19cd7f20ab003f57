#pragma once

#include <QCoreApplication>
#include <QFileDevice>
#include <QString>

// Why a file could not be opened, held, read or copied, twice over: a kind
// the program has words for in the rider's language (text()), and the
// system's own words (detail), which are in the system's language and go to
// the log only.
struct FileFailure
{
    Q_DECLARE_TR_FUNCTIONS(FileFailure)

public:
    enum class Kind {
        None,
        Missing,    // no file (or folder on its way) of that name
        Denied,     // no right to it, or on a read-only disk
        NotAFile,   // a folder, a pipe, a device
        InUse,      // held in a way that forbids what was asked
        Changing,   // moved or replaced while it was being opened
        Unsettled,  // an unfinished change to it cannot be undone yet
        NoRoom,     // the disk or the quota is full
        Unreadable, // the disk gave an error
        Linked,     // other names (hard links) reach it too: not changed in place
        Other,
    };

    Kind kind = Kind::None;
    QString detail;

    // What the system's error number says.
    static FileFailure ofErrno(int error);
    // What a file that failed says of its last error.
    static FileFailure ofFile(const QFileDevice &file);

    bool isFailure() const { return kind != Kind::None; }
    // In the rider's language: a few words that fit after "cannot be
    // opened (" or a file name and a colon; empty for None.
    QString text() const;
};
