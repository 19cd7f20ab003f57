#pragma once

#include <QList>
#include <QString>

#include <optional>

class Session;

// The best lap that could be put together from several sessions ridden on
// one track: per sector, the shortest best-sector time of any of them, with
// the session and lap it came from, and the sum of those times.
struct MultiSessionIdealTime
{
    // The sectors a session keeps best times for.
    static constexpr int sectorSlots = 8;
    // The time of a sector that no session has a best for.
    static constexpr unsigned int noBest = 10000000; // ms

    // Whether the session tree offers the computation for these sessions:
    // more than one, and every one that has a map on a map of one name
    // (sessions without a map do not count against it).
    static bool isOffered(const QList<Session *> &sessions);

    // None for fewer than two sessions. On equal times the earlier session
    // in the list keeps the sector.
    static std::optional<MultiSessionIdealTime> compute(const QList<Session *> &sessions);

    // The sum of the best sector times (ms), and as a duration text; none
    // (an empty text) unless every sector of the track has a best: the
    // sectors that have one alone make no lap.
    std::optional<unsigned int> total() const;
    QString totalText() const;

    // The name of the first session's map that has one.
    QString trackName;
    // The sectors of that map (its landmarks); 0 without one.
    qsizetype sectorCount = 0;
    // By sector slot: the best time (noBest when none), the number of the lap
    // holding it counted from 1 (-1 when none), the file name and the
    // ideal-time text of the session holding it.
    QList<unsigned int> bestDurations;
    QList<int> lapNumbers;
    QList<QString> sessionNames;
    QList<QString> idealTimes;
};
