// The figures of a lap computed from its points: durations, extremes,
// suspension statistics, sectors, local speed extremes and length.

#include "lap.h"

#include "crossingfinder.h"
#include "map.h"
#include "sectorlandmarks.h"
#include "session.h"

#include <algorithm>

namespace {

// Speed change that makes a local speed extreme.
constexpr int localExtremeSwing = 11; // km/h

struct SuspensionFigures
{
    float &max;
    float &min;
    float &average;
    float &speedMin;
    float &speedAverage;
    float &speedMax;
};

// The lap's figures of one side from its samples: the extremes carry on
// from those the lap holds, the averages are the run's own.
void computeSide(const RunFigures::SampleTotals &samples, qsizetype size, SuspensionFigures side)
{
    if (samples.highest > side.max)
        side.max = samples.highest;
    if (samples.lowest < side.min)
        side.min = samples.lowest;
    if (samples.slowest < side.speedMin)
        side.speedMin = samples.slowest;
    if (samples.fastest > side.speedMax)
        side.speedMax = samples.fastest;
    // Divided by the points' share of samples, whatever each point holds.
    const float perPoint = LinearSensorPoint::perMotionPoint;
    side.average = samples.positionSum / (perPoint * float(size));
    // Without samples this is 0 / 0: not a number, and the texts show none.
    side.speedAverage = samples.speedSum / float(samples.count);
}

} // namespace

void Lap::computeLapInfos()
{
    maxSpeeds.clear();
    minSpeeds.clear();
    runFigures = RunFigures::of(lapPoints);
    if (lapPoints.isEmpty()) {
        duration = 0;
        return;
    }
    duration = lapPoints.at(lapPoints.size() - 1).timeStamp() - lapPoints.at(0).timeStamp();
    computeFigures();
    computeSuspension();
    computeSectors();
    computeLocalSpeedExtremes();
}

// The run's extremes carry on from those the lap holds.
void Lap::computeFigures()
{
    const RunFigures::PointTotals &points = runFigures.points();
    vitesseMax = std::max(vitesseMax, points.fastest);
    vitesseMin = std::min(vitesseMin, points.slowest);
    angleMaxDroit = std::max(angleMaxDroit, points.rightmost);
    angleMaxGauche = std::min(angleMaxGauche, points.leftmost);
    if (points.accelHighest > accelMax)
        accelMax = points.accelHighest;
    if (points.accelLowest < decelMax)
        decelMax = points.accelLowest;
}

void Lap::computeSuspension()
{
    computeSide(runFigures.front(), lapPoints.size(),
                {frontSuspensionMax, frontSuspensionMin, frontSuspensionAverage,
                 frontSpeedSuspensionMin, frontSpeedSuspensionAvg, frontSpeedSuspensionMax});
    computeSide(runFigures.rear(), lapPoints.size(),
                {rearSuspensionMax, rearSuspensionMin, rearSuspensionAverage,
                 rearSpeedSuspensionMin, rearSpeedSuspensionAvg, rearSpeedSuspensionMax});
}

// Each sector closes at the point nearest its landmark within one track
// width, at the crossing interpolated towards the next point, or across a
// dropout that hides its landmark; the sector after the last numbered
// landmark has none and closes at the lap's last point, provided that point
// is the crossing of the line that ended the lap: the stretch after the
// last crossing of a recording is no sector time. Sectors cut earlier
// beyond the last one closed here stay.
void Lap::computeSectors()
{
    const MapPtr map = parentSession ? parentSession->getMapInfos() : nullptr;
    if (!map)
        return;
    const QList<CrossingFinder::Landmark> landmarks = SectorLandmarks::of(*map);
    CrossingFinder::Rules rules;
    rules.radius = map->getTrackWidth();
    rules.lastPointCloses = closedByCrossing;
    rules.landmarksRepeat = false;
    rules.acrossGaps = true;
    const QList<CrossingFinder::Crossing> closings = CrossingFinder::find(lapPoints, landmarks,
                                                                          rules);
    const QList<PointRun> sectors = CrossingFinder::runs(lapPoints, closings, false);

    // A lap that does not begin at the start line (the session's first lap,
    // or a list of points that begins without a fix) has no whole first
    // sector.
    const PointValues &start = lapPoints.at(0).values();
    const bool partialFirstSector = numLap == 1
                                    || !QGeoCoordinate(start.dataCoordY, start.dataCoordX)
                                            .isValid();
    for (qsizetype k = 0; k < sectors.size(); ++k)
        partiels.insert(int(k), k == 0 && partialFirstSector ? PointRun() : sectors.at(k));
}

// A peak is kept at the first fall after it, and a valley at the first rise
// after it, when the speeds since the last kept extreme span the swing.
void Lap::computeLocalSpeedExtremes()
{
    int previous = 0;
    int high = 0;
    int low = 0;
    for (qsizetype i = 0; i < lapPoints.size(); ++i) {
        const int speed = lapPoints.at(i).values().speedRounded();
        if (speed > previous) {
            if (speed >= high) {
                high = speed;
            } else {
                const qint64 swing = qint64(high) - low; // speeds may span all of int
                high = speed;
                if (swing >= localExtremeSwing && i > 0) {
                    minSpeeds.append(i - 1);
                    high = low = speed;
                }
            }
        } else if (speed < previous) {
            if (speed <= low) {
                low = speed;
            } else {
                const qint64 swing = qint64(high) - low;
                low = speed;
                if (swing >= localExtremeSwing && i > 0) {
                    maxSpeeds.append(i - 1);
                    high = low = speed;
                }
            }
        }
        previous = speed;
    }
}

// LapCut measures the laps it will make the same way, to the same bits.
void Lap::computeLapLength()
{
    lapLength = lapPoints.pathLength();
}
