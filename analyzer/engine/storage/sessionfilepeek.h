#pragma once

#include "filefailure.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

struct SessionFileLayout;

// What a look at a file's layout tells before it is copied or shown: whether
// it is a session file at all, how many points it holds and whether it is
// cut short (SessionFileReader::peek). A file can be shown when it holds at
// least one point; one cut short shows what it holds up to the cut.
struct SessionFilePeek
{
    Q_DECLARE_TR_FUNCTIONS(SessionFilePeek)

public:
    enum class Verdict {
        Whole,               // a session file with points, every item there
        CutShort,            // a session file with points, ending inside items 3 to 10
        CutBeforeFirstPoint, // a session file ending before its first whole point
        NoPoint,             // a whole session file that holds no point
        NotASession,         // no magic "TQ1", or a version before "1.0.0.0"
        CannotOpen,
        CannotRead, // its layout is sound but its recording could not be read (logged)
        Busy,       // another program or task held it until the wait ended
        Unfinished, // an unfinished change of it could not be undone: it may be torn
    };

    Verdict verdict = Verdict::CannotOpen;
    quint32 pointCount = 0; // whole point records present
    FileFailure failure;    // why it cannot be opened, for CannotOpen
    // Looked at without keeping other programs out: its drive cannot lock
    // files (ProcessFileLocks).
    bool unguarded = false;

    // What a layout found by SessionFileLayout::scan says of its file;
    // nothing found: not a session.
    static SessionFilePeek of(const std::optional<SessionFileLayout> &layout);

    bool canShow() const { return verdict == Verdict::Whole || verdict == Verdict::CutShort; }
    bool isCutShort() const { return verdict == Verdict::CutShort; }

    // Why the file cannot be shown, for the rider (translated, in words of
    // the program's own) and for the log (in English, with the system's
    // words); empty when it can.
    QString reason() const;
    QString reasonForLog() const;

private:
    const char *reasonSource() const;
    bool reasonTakesError() const;
};
