#pragma once

#include "lap.h"
#include "loggerclock.h"

#include <QList>

// The laps a rider marked invalid are the rider's choice, made on laps, not
// on their numbers: laps cut again (against another map of the same layout,
// or a newer version of the map) keep the marks of the laps they repeat, and
// two writers of one file each keep the marks the other did not touch.
class LapInvalidations
{
public:
    // Two cuts of one lap begin and end no further apart than one record.
    static constexpr unsigned int sameLapSlack = LoggerClock::recordInterval; // ms

    // Whether the laps begin and end within the slack of each other.
    static bool isSameLap(const Lap &a, const Lap &b);

    // Marks invalid every lap of `to` that repeats an invalid lap of `from`;
    // the others keep their validity. How many invalid laps of `from` no
    // lap of `to` repeats: their marks are gone.
    static int carry(const QList<LapPtr> &from, const QList<LapPtr> &to);

    // The invalid lap numbers once two writers' marks are put together,
    // both having started from `read`: a lap whose mark `ours` changed takes
    // ours, any other lap theirs. In ascending order.
    static QList<int> merged(const QList<int> &read, const QList<int> &ours,
                             const QList<int> &theirs);
};
