#pragma once

#include "session.h"
#include "sessionfilesave.h"

#include <memory>

// One file of the statistics worker's work list as a helper thread left it,
// for the worker to commit.
struct PreparedSession
{
    enum class Outcome {
        Loaded,      // the library held the file already: not read
        Unreadable,  // no session, or one without a point
        AsRead,      // seen before and with its best lap: taken as read
        Prepared,    // smoothed and given its map; to be written back
        Interrupted, // dropped on the way: an interruption was requested
    };

    Outcome outcome = Outcome::Unreadable;
    // Without its recording, on the worker's thread; null unless AsRead or
    // Prepared.
    std::unique_ptr<Session> session;
    // The map choice had no candidate map.
    bool noCandidate = false;
    // Unreadable: why a session file could not be read to be updated (it
    // stayed busy, or it is damaged); nothing for a file that is no session.
    std::optional<SessionFileSave::Outcome> notRead;
};
