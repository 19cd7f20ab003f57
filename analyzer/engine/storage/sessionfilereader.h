#pragma once

#include "sessionfilepeek.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Session;

// Reads session files (`.tq1`) without any window: the full reader builds a
// Session, the peek returns only the new-session flag. Both are stateless
// and may run on several threads at once.
class SessionFileReader
{
public:
    // The session held by the file: null when the file cannot be read or does
    // not start with the magic "TQ1" and a version of at least "1.0.0.0". A
    // file cut short is read as far as it goes (complete records only).
    static std::unique_ptr<Session> read(const QString &path);
    // The same from a session file's bytes; path names the session (its
    // date and hour) and the diagnostic lines.
    static std::unique_ptr<Session> decode(std::vector<unsigned char> bytes, const QString &path);

    // The file's new-session flag; false when the file cannot be read, is not
    // a session file or is cut before the flag. Reads only the header and the
    // few bytes of items 4 to 9, seeking over the points.
    static bool isNew(const QString &path);

    // What the file holds, told from its layout alone (the header and the
    // few bytes of items 4 to 10, seeking over the records): whether it is
    // a session file, its number of whole points, whether it is cut short.
    // The full reader gives a session with points exactly when this says
    // the file can be shown (and it can be read). Logs nothing: the caller
    // says why it refuses a file.
    static SessionFilePeek peek(const QString &path);

    // What the file holds besides its recording: a session with the file's
    // new-session flag, information and stored invalid laps, without points
    // or samples (as Session::releaseRecording leaves one), and the number of
    // points the file holds. Reads the header, the few bytes of items 4 to 10
    // and the trailer, seeking over the records. Nothing when read() gives
    // null.
    struct Summary
    {
        std::unique_ptr<Session> session;
        quint32 pointCount = 0;
    };
    static std::optional<Summary> readSummary(const QString &path);
};
