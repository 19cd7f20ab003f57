// Lap cutting: the session's points cut into laps at the map's start
// landmark, and the map choice's result given to the session in one step.

#include "lapcut.h"
#include "lapinvalidations.h"
#include "mapchoice.h"
#include "session.h"

void Session::computeLaps()
{
    cutLaps(true);
}

int Session::cutLaps(bool withBestValues)
{
    if (!mapInfos)
        return 0;
    if (const std::optional<LapCut> cut = LapCut::find(getPoints(), *mapInfos))
        return makeLaps(*cut, withBestValues);
    return 0;
}

// Each lap holds its run of the recording, shared with the session, and
// its two crossings. The laps' sectors are cut against the session's map
// as it stands.
int Session::makeLaps(const LapCut &cut, bool withBestValues)
{
    // The best lap found before is no index of the new list.
    numBestLap = -1;
    traveledDistance = cut.traveledDistance;
    const QList<PointRun> &runs = cut.runs;
    QList<LapPtr> laps;
    laps.reserve(runs.size());
    for (qsizetype j = 0; j < runs.size(); ++j) {
        const unsigned int number = unsigned(j + 1);
        const LapPtr &lap = laps.emplaceBack(std::make_shared<Lap>(this));
        lap->setNumLap(number);
        // The final lap ends where the recording stopped.
        lap->setClosedByCrossing(j < cut.crossings.size());
        lap->setPointRun(runs.at(j));
        lap->setIsComplete(cut.complete.at(j));
    }
    // The numbers stored mark the laps of a first cut. Cut again, the laps
    // keep the marks the rider set on the laps they repeat, whatever their
    // numbers, and what the file is to store follows them.
    int gone = 0;
    if (lapList.isEmpty()) {
        for (const LapPtr &lap : std::as_const(laps)) {
            if (invalidLaps.contains(int(lap->getNumLap())))
                lap->setValidity(false);
        }
        lapList = std::move(laps);
    } else {
        gone = LapInvalidations::carry(lapList, laps);
        lapList = std::move(laps);
        invalidLaps = getInvalidLaps();
    }

    if (withBestValues)
        computeBestValues();
    computeBestLap();
    computeBestPartiels();
    return gone;
}

int Session::applyMapChoice(const MapChoice &choice)
{
    const MapPtr before = mapInfos;
    // Laps cut against another map than the one they were cut against: the
    // best-lap and ideal-time texts were those laps', and a cut that makes
    // no best lap or no ideal time leaves none. A session shown for the
    // first time keeps the texts its file holds.
    if (choice.lapsFrom && choice.lapsFrom != before && (before || !lapList.isEmpty())) {
        infosBestLap.clear();
        infosIdealTimeStr.clear();
    }
    // The best values are computed once, at the end, from the extremes
    // as they then stand.
    int gone = 0;
    if (choice.lapsFrom) {
        mapInfos = choice.lapsFrom;
        gone = cutLaps(false);
    }
    mapInfos = choice.map;
    if (choice.assigned) {
        infosMapName = mapInfos ? mapInfos->getMapName() : QString();
        computeMaxValues();
    }
    computeBestValues();
    if (mapInfos != before)
        emit mapInfoChanged();
    return gone;
}
