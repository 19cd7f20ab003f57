#pragma once

#include <QList>
#include <QString>

class Lap;
class Session;

// What the laps table's context menu offers on the lap of a row: toggle the
// lap's validity, pick it for a comparison (the first pick, or the second
// when a lap of the same track was picked first, be it of another session),
// pick the first lap again, export the lap.
class LapsMenu
{
public:
    LapsMenu() = delete;

    enum class Action { Validity, Compare, Reselect, Export };

    struct Entry
    {
        Action action;
        QString text;
        QString icon;
    };

    // The entries, in menu order, for the lap of the clicked row (none
    // without one) and the first pick (none without one). sameTrack tells
    // whether the first pick lies on the current session's track.
    static QList<Entry> entries(const Lap *clicked, const Lap *firstPick, bool sameTrack);

    // Whether the first pick lies on the current session's track: both
    // sessions have maps of the same name (case-sensitive). False without a
    // first pick, without a current session, or when either session has no
    // map (or the first pick's session is gone).
    static bool isSameTrack(const Session *current, const Lap *firstPick);

    // What the laps panel says of the first pick: its map, session file,
    // number, time and top speed.
    static QString firstPickText(const Lap &lap);
};
