// What is best in a session once its laps are cut: the extremes over the
// valid laps and the laps holding them, the best lap with the cumulated
// times, the best sectors and the ideal time.

#include "lap.h"
#include "map.h"
#include "session.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <vector>

namespace {

// The best-sector lists hold the first eight sectors of a lap.
constexpr qsizetype maxSectors = 8;
// No lap or sector of this time or longer is ever best.
constexpr unsigned int noBestDuration = 10000000; // ms
constexpr int noLap = -1;

using Slot = PointAcquisition maxAcquisition::*;

// Where each of a lap's extremes goes, in the order of RunFigures::Kind.
constexpr std::array<Slot, RunFigures::KindCount> extremeSlots{{
    &maxAcquisition::maxSpeedPoint,
    &maxAcquisition::minSpeedPoint,
    &maxAcquisition::maxAccelPoint,
    &maxAcquisition::maxDecelPoint,
    &maxAcquisition::maxAngleRightPoint,
    &maxAcquisition::maxAngleLeftPoint,
    &maxAcquisition::minFrontSuspensionPoint,
    &maxAcquisition::maxFrontSuspensionPoint,
    &maxAcquisition::minRearSuspensionPoint,
    &maxAcquisition::maxRearSuspensionPoint,
    &maxAcquisition::minFrontSuspensionSpeedPoint,
    &maxAcquisition::maxFrontSuspensionSpeedPoint,
    &maxAcquisition::minRearSuspensionSpeedPoint,
    &maxAcquisition::maxRearSuspensionSpeedPoint,
}};

struct Attachment
{
    Slot slot;
    maxValueType kind;
};

// The order in which a lap receives the extremes it holds.
constexpr std::array<Attachment, 14> attachments{{
    {&maxAcquisition::maxSpeedPoint, MAX_SPEED},
    {&maxAcquisition::minSpeedPoint, MIN_SPEED},
    {&maxAcquisition::maxAccelPoint, MAX_ACCEL},
    {&maxAcquisition::maxDecelPoint, MAX_DECEL},
    {&maxAcquisition::maxAngleRightPoint, MAX_ANGLE_RIGHT},
    {&maxAcquisition::maxAngleLeftPoint, MAX_ANGLE_LEFT},
    {&maxAcquisition::maxFrontSuspensionPoint, MAX_FRONT_SUSPENSION},
    {&maxAcquisition::minFrontSuspensionPoint, MIN_FRONT_SUSPENSION},
    {&maxAcquisition::maxRearSuspensionPoint, MAX_REAR_SUSPENSION},
    {&maxAcquisition::minRearSuspensionPoint, MIN_REAR_SUSPENSION},
    {&maxAcquisition::minFrontSuspensionSpeedPoint, MIN_FRONT_SUSPENSION_SPEED},
    {&maxAcquisition::maxFrontSuspensionSpeedPoint, MAX_FRONT_SUSPENSION_SPEED},
    {&maxAcquisition::minRearSuspensionSpeedPoint, MIN_REAR_SUSPENSION_SPEED},
    {&maxAcquisition::maxRearSuspensionSpeedPoint, MAX_REAR_SUSPENSION_SPEED},
}};

} // namespace

// The valid laps' extremes, taken in lap order: a lap takes an extreme only
// when it beats the laps before it, so that on equal values the earlier
// point keeps it.
void Session::computeMaxValues()
{
    const RunFigures none;
    std::array<const Lap *, RunFigures::KindCount> leaderLaps{};
    std::array<RunFigures::Leader, RunFigures::KindCount> leaders;
    for (std::size_t k = 0; k < RunFigures::KindCount; ++k)
        leaders[k] = none.leader(RunFigures::Kind(k));
    for (const LapPtr &lap : std::as_const(lapList)) {
        if (!lap->isValid())
            continue;
        for (std::size_t k = 0; k < RunFigures::KindCount; ++k) {
            const auto kind = RunFigures::Kind(k);
            const RunFigures::Leader &leader = lap->figures().leader(kind);
            if (leader.place != RunFigures::Leader::none
                && RunFigures::beats(kind, leader.value, leaders[k])) {
                leaderLaps[k] = lap.get();
                leaders[k] = leader;
            }
        }
    }
    for (std::size_t k = 0; k < RunFigures::KindCount; ++k)
        acquisitionMax.*extremeSlots[k] = leaderLaps[k]
                                              ? leaderLaps[k]->pointRun().point(leaders[k].place)
                                              : PointAcquisition();
}

void Session::computeBestValues()
{
    if (lapList.isEmpty())
        return;
    std::array<bool, attachments.size()> attached{};
    std::vector<PointView> wanted;
    wanted.reserve(attachments.size());
    // Only a point of a wanted one's number can equal it: most points are
    // passed over by their number alone.
    std::bitset<1024> wantedNumbers;
    for (const Attachment &attachment : attachments) {
        const PointView &point = wanted.emplace_back((acquisitionMax.*attachment.slot).view());
        wantedNumbers.set(point.values().acquisitionNumber % wantedNumbers.size());
    }
    for (const LapPtr &lap : std::as_const(lapList)) {
        lap->clearMaxValueList();
        if (!lap->isValid())
            continue;
        // The extremes not attached yet, sought in one walk over the lap's
        // points and attached in their order.
        std::array<bool, attachments.size()> found{};
        std::size_t sought = 0;
        for (std::size_t a = 0; a < attachments.size(); ++a)
            sought += attached[a] ? 0 : 1;
        const PointRun &points = lap->pointRun();
        for (qsizetype i = 0; i < points.size() && sought > 0; ++i) {
            const PointView point = points.at(i);
            if (!wantedNumbers.test(point.values().acquisitionNumber % wantedNumbers.size()))
                continue;
            for (std::size_t a = 0; a < attachments.size(); ++a) {
                if (!attached[a] && !found[a] && point == wanted[a]) {
                    found[a] = true;
                    --sought;
                }
            }
        }
        for (std::size_t a = 0; a < attachments.size(); ++a) {
            if (found[a]) {
                lap->addMaxValue({attachments[a].kind, acquisitionMax.*attachments[a].slot});
                attached[a] = true;
            }
        }
    }
}

void Session::computeBestLap()
{
    if (lapList.isEmpty())
        return;
    numBestLap = noLap;
    unsigned int best = noBestDuration;
    unsigned int sum = 0;
    for (qsizetype i = 0; i < lapList.size(); ++i) {
        Lap *lap = lapList.at(i).get();
        lap->setBestLap(false);
        sum += lap->getDuration();
        lap->setCumulDuration(sum);
        if (lap->isComplete() && lap->isValid() && lap->getDuration() < best) {
            best = lap->getDuration();
            numBestLap = int(i);
        }
    }
    if (numBestLap != noLap)
        lapList.at(numBestLap)->setBestLap(true);
}

// Validity is required, completeness is not: the first and final laps
// compete with the sectors they ran in full. A session whose map was taken
// away keeps its laps but has no sectors.
void Session::computeBestPartiels()
{
    QList<uint> best(maxSectors, noBestDuration);
    QList<int> holder(maxSectors, noLap);
    const qsizetype mapSectors = mapInfos ? mapInfos->getAllLandmarks().size() : 0;
    const qsizetype sectorCount = std::min(mapSectors, maxSectors);

    for (qsizetype i = 0; i < lapList.size(); ++i) {
        Lap *lap = lapList.at(i).get();
        for (int j = 0; j < maxSectors; ++j)
            lap->setBestPartiel(j, false);
        if (!lap->isValid())
            continue;
        for (int j = 0; j < sectorCount; ++j) {
            const unsigned int time = lap->getDurationPartiel(j);
            if (time != Lap::noDuration && time < best[j]) {
                best[j] = time;
                holder[j] = int(i);
            }
        }
    }

    // A sector without a best (or past the eighth, which has none kept)
    // leaves no lap time to add up: the others alone would make a lap
    // shorter than the track.
    idealTime = sectorCount > 0 && mapSectors <= maxSectors ? 0 : -1;
    for (int j = 0; j < sectorCount; ++j) {
        if (holder[j] == noLap) {
            idealTime = -1;
            continue;
        }
        lapList.at(holder[j])->setBestPartiel(j, true);
        if (idealTime >= 0)
            idealTime += int(best[j]);
    }
    bestPartielDuration = best;
    bestPartielNumber = holder;
}

void Session::computeValidLapValues()
{
    computeMaxValues();
    computeBestValues();
    computeBestLap();
    computeBestPartiels();
}
