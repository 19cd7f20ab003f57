// What is best in a session once its laps are cut: the extremes over the
// valid laps and the laps holding them, the best lap with the cumulated
// times, the best sectors and the ideal time.

#include "lap.h"
#include "map.h"
#include "session.h"

#include <algorithm>
#include <array>
#include <type_traits>

namespace {

// The best-sector lists hold the first eight sectors of a lap.
constexpr qsizetype maxSectors = 8;
// No lap or sector of this time or longer is ever best.
constexpr unsigned int noBestDuration = 10000000; // ms
constexpr int noLap = -1;

using Slot = PointAcquisition maxAcquisition::*;

// The value a kind of extreme compares: a getter or a field of the point,
// widened to double (exact for every int and float).
template<auto member>
double valueOf(const PointAcquisition &point)
{
    if constexpr (std::is_member_function_pointer_v<decltype(member)>)
        return double((point.*member)());
    else
        return double(point.*member);
}

struct Extreme
{
    Slot slot;
    double (*value)(const PointAcquisition &point);
    bool highest;
};

const std::array<Extreme, 14> extremes{{
    {&maxAcquisition::maxSpeedPoint, valueOf<&PointAcquisition::getDataSpeedRounded>, true},
    {&maxAcquisition::minSpeedPoint, valueOf<&PointAcquisition::getDataSpeedRounded>, false},
    {&maxAcquisition::maxAccelPoint, valueOf<&PointAcquisition::getDataAccelXPHComputed>, true},
    {&maxAcquisition::maxDecelPoint, valueOf<&PointAcquisition::getDataAccelXPHComputed>, false},
    {&maxAcquisition::maxAngleRightPoint, valueOf<&PointAcquisition::getDataAngleRounded>, true},
    {&maxAcquisition::maxAngleLeftPoint, valueOf<&PointAcquisition::getDataAngleRounded>, false},
    {&maxAcquisition::minFrontSuspensionPoint, valueOf<&PointAcquisition::getFrontSensorMin>,
     false},
    {&maxAcquisition::maxFrontSuspensionPoint, valueOf<&PointAcquisition::getFrontSensorMax>, true},
    {&maxAcquisition::minRearSuspensionPoint, valueOf<&PointAcquisition::getRearSensorMin>, false},
    {&maxAcquisition::maxRearSuspensionPoint, valueOf<&PointAcquisition::getRearSensorMax>, true},
    {&maxAcquisition::minFrontSuspensionSpeedPoint, valueOf<&PointAcquisition::frontSensorSpeedMin>,
     false},
    {&maxAcquisition::maxFrontSuspensionSpeedPoint, valueOf<&PointAcquisition::frontSensorSpeedMax>,
     true},
    {&maxAcquisition::minRearSuspensionSpeedPoint, valueOf<&PointAcquisition::rearSensorSpeedMin>,
     false},
    {&maxAcquisition::maxRearSuspensionSpeedPoint, valueOf<&PointAcquisition::rearSensorSpeedMax>,
     true},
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

void Session::computeMaxValues()
{
    // The laps' point lists stay alive while they are searched, so the
    // leaders are followed by address and copied once at the end.
    const PointAcquisition none;
    std::array<const PointAcquisition *, extremes.size()> leaders;
    std::array<double, extremes.size()> leading;
    for (std::size_t e = 0; e < extremes.size(); ++e) {
        leaders[e] = &none;
        leading[e] = extremes[e].value(none);
    }
    QList<QList<PointAcquisition>> searched;
    for (const LapPtr &lap : std::as_const(lapList)) {
        if (!lap->isValid())
            continue;
        const QList<PointAcquisition> &points = searched.emplaceBack(lap->getLapPoints());
        for (const PointAcquisition &point : points) {
            for (std::size_t e = 0; e < extremes.size(); ++e) {
                // Strict: on equal values the earlier point keeps the slot.
                const double value = extremes[e].value(point);
                if (extremes[e].highest ? value > leading[e] : value < leading[e]) {
                    leaders[e] = &point;
                    leading[e] = value;
                }
            }
        }
    }
    for (std::size_t e = 0; e < extremes.size(); ++e)
        acquisitionMax.*extremes[e].slot = *leaders[e];
}

void Session::computeBestValues()
{
    if (lapList.isEmpty())
        return;
    std::array<bool, attachments.size()> attached{};
    for (const LapPtr &lap : std::as_const(lapList)) {
        lap->clearMaxValueList();
        if (!lap->isValid())
            continue;
        const QList<PointAcquisition> points = lap->getLapPoints();
        for (std::size_t a = 0; a < attachments.size(); ++a) {
            if (attached[a])
                continue;
            const PointAcquisition &extreme = acquisitionMax.*attachments[a].slot;
            if (std::find(points.cbegin(), points.cend(), extreme) != points.cend()) {
                lap->addMaxValue({attachments[a].kind, extreme});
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
    const qsizetype sectorCount = mapInfos
                                      ? std::min(mapInfos->getAllLandmarks().size(), maxSectors)
                                      : 0;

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

    idealTime = -1;
    for (int j = 0; j < sectorCount; ++j) {
        if (holder[j] == noLap)
            continue;
        lapList.at(holder[j])->setBestPartiel(j, true);
        idealTime = (idealTime < 0 ? 0 : idealTime) + int(best[j]);
    }
    bestPartielDuration = best;
    bestPartielNumber = holder;
}
