#pragma once

#include "filefailure.h"
#include "sessionfileorigin.h"

#include <QCoreApplication>
#include <QString>

// How a save of a session's information into its file ended, with why it
// failed in words for the rider (translated) and for the log.
struct SessionFileSave
{
    Q_DECLARE_TR_FUNCTIONS(SessionFileSave)

public:
    enum class Outcome {
        Saved,
        Changed,  // the file changed since the session was read from it: left as it is
        Replaced, // its name now names another file: left as it is
        ReadOnly, // the file cannot be written
        Busy,     // another program or task held it until the wait ended
        Damaged,  // not a whole session file, or an unfinished change of it could not be undone
        Failed,   // it could not be opened or written (error says why)
    };

    Outcome outcome = Outcome::Failed;
    // The system's words, for the log (and in the reason of Failed).
    QString error;
    // Saved: what the file holds now. Changed: what it holds instead of
    // what the session was read from.
    SessionFileOrigin origin;
    // Saved over what another program or task wrote meanwhile, whose
    // changes the session took (Session::WhenFileChanged::Merge).
    bool merged = false;
    // Failed: why, in words the program has for the rider (None: untold).
    FileFailure::Kind cause = FileFailure::Kind::None;

    explicit operator bool() const { return outcome == Outcome::Saved; }

    // Why it was not saved, for the rider; empty when it was.
    QString reason() const;
    // The same for the log, in English, with the system's words (error)
    // when it failed or is damaged.
    QString reasonForLog() const;

private:
    const char *reasonSource() const;
};
