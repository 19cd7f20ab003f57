#pragma once

#include <QList>
#include <QString>

// What a session took in of its file when another program or task had
// written the file since the session read it: at a save, which writes the
// session's own changes over the other's, or when the file is read again
// under a session whose save found another file under its name.
struct TakenChanges
{
    // The fields a rider sets.
    enum class Field {
        Map,
        Event,
        Driver,
        Vehicle,
        TrackCondition,
        TrackTemperature,
        Tires,
        Notes,
        InvalidLaps,
    };

    // A field both changed since the session read the file: the session's
    // value was kept, over `theirs` (as a text).
    struct Kept
    {
        Field field;
        QString theirs;
        bool operator==(const Kept &) const = default;
    };

    // The file holds a map (by its name) that the other writer chose while
    // the session kept its own: the session is to be given that map, its
    // laps cut with the invalid laps the file holds. Empty otherwise.
    QString mapName;
    // The laps' validity changed, and with it the best values.
    bool lapsMarked = false;
    QList<Kept> kept;
};
