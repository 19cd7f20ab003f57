#pragma once

#include <QString>

#include <memory>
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
};
