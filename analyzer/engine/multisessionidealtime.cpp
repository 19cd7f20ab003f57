/*
 * Merges the best sector times of several sessions into one ideal lap. isOffered() compares track
 * names, which compute() does not do itself: it merges whatever sessions it is given, slot by
 * slot. total() then sums the slots that compute() filled, and totalText() formats that sum.
 */
#include "multisessionidealtime.h"

#include "lap.h"
#include "map.h"
#include "session.h"

#include <algorithm>

namespace {

QString mapName(const Session *session)
{
    const MapPtr map = session->getMapInfos();
    return map ? map->getMapName() : QString();
}

} // namespace

bool MultiSessionIdealTime::isOffered(const QList<Session *> &sessions)
{
    if (sessions.size() < 2)
        return false;
    QString first;
    for (const Session *session : sessions) {
        const QString name = mapName(session);
        // A map with an empty name counts as no map, so two or more sessions without any named map
        // are still offered.
        if (name.isEmpty())
            continue;
        if (first.isEmpty())
            first = name;
        else if (name != first)
            return false;
    }
    return true;
}

std::optional<MultiSessionIdealTime> MultiSessionIdealTime::compute(
    const QList<Session *> &sessions)
{
    if (sessions.size() < 2)
        return std::nullopt;

    MultiSessionIdealTime result;
    result.bestDurations.fill(noBest, sectorSlots);
    result.lapNumbers.fill(-1, sectorSlots);
    result.sessionNames.fill(sessions.constFirst()->getFileSessionName(), sectorSlots);
    result.idealTimes.fill(sessions.constFirst()->getIdealTimeStr(), sectorSlots);

    for (Session *session : sessions) {
        // Runs again for each session until a name is found; the sector count is taken from the
        // same map as the name.
        if (result.trackName.isEmpty()) {
            result.trackName = mapName(session);
            if (const MapPtr map = session->getMapInfos())
                result.sectorCount = map->getAllLandmarks().size();
        }
        // A session whose best sectors were never computed has shorter lists.
        const QList<uint> durations = session->getBestPartielDuration();
        const QList<int> positions = session->getBestPartielNumber();
        const qsizetype slotCount = std::min(
            {durations.size(), positions.size(), qsizetype(sectorSlots)});
        for (qsizetype j = 0; j < slotCount; ++j) {
            // A negative position marks a slot without a best. With 31000, 30500 and 30500 ms, the
            // second session keeps the slot.
            if (positions[j] < 0 || durations[j] >= result.bestDurations[j])
                continue;
            result.bestDurations[j] = durations[j];
            result.lapNumbers[j] = positions[j] + 1;
            result.sessionNames[j] = session->getFileSessionName();
            result.idealTimes[j] = session->getIdealTimeStr();
        }
    }
    return result;
}

std::optional<unsigned int> MultiSessionIdealTime::total() const
{
    // A track with more than 8 landmarks gets no total, as its further sectors have no slot.
    if (sectorCount == 0 || sectorCount > std::min(lapNumbers.size(), bestDurations.size()))
        return std::nullopt;
    // Cannot overflow: at most 8 times, each below noBest, stay under 80000000.
    unsigned int sum = 0;
    for (qsizetype j = 0; j < sectorCount; ++j) {
        if (lapNumbers[j] == -1)
            return std::nullopt;
        sum += bestDurations[j];
    }
    return sum;
}

QString MultiSessionIdealTime::totalText() const
{
    const std::optional<unsigned int> sum = total();
    return sum ? Lap::getStrValue(*sum) : QString();
}
