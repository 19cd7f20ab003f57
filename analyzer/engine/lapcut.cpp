#include "lapcut.h"

#include "map.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Laps are cut within this many track widths of the start landmark.
constexpr double lapCutWidths = 2.0;
// A lap is complete when its length is within this share of the map's.
constexpr double completeLengthShare = 0.1;

} // namespace

// A lap closes at the point nearest the start landmark within two track
// widths (the next point is farther) where the ride passes the line, at the
// crossing interpolated towards that next point, or where the straight line
// across a dropout passes within that bound; the crossing also opens the
// next lap. The points before the first crossing make lap 1, those after
// the last the final lap.
bool LapCut::cuts(const PointRun &points, const Map &map)
{
    return map.getNbRepereMarks() != 0 && !points.isEmpty();
}

std::optional<LapCut> LapCut::find(const QList<PointAcquisition> &points, const Map &map)
{
    return find(PointRun::of(points), map);
}

std::optional<LapCut> LapCut::find(const PointRun &points, const Map &map)
{
    if (!cuts(points, map))
        return std::nullopt;

    CrossingFinder::Rules rules;
    rules.radius = lapCutWidths * map.getTrackWidth();
    rules.lastPointCloses = false;
    rules.landmarksRepeat = true;
    rules.acrossGaps = true;
    rules.passesOnly = true;
    LapCut cut;
    cut.crossings = CrossingFinder::find(points, {{map.getStartLandmark(), true}}, rules);

    // The exact steps summed, rounded once: whole metres per step lose a
    // third of a kart's ride. A damaged file can jump across the globe so
    // many times that the sum overflows an int: clamped.
    cut.traveledDistance = int(
        std::min(std::round(points.pathLength()), double(std::numeric_limits<int>::max())));
    if (cut.crossings.isEmpty())
        return cut;

    // Measured as the laps made of these runs measure themselves.
    cut.runs = CrossingFinder::runs(points, cut.crossings, true);
    const double mapLength = map.getMapLength();
    for (qsizetype j = 0; j < cut.runs.size(); ++j) {
        const double length = cut.runs.at(j).pathLength();
        cut.lengths.append(length);
        cut.complete.append(j != 0 && j + 1 != cut.runs.size()
                            && std::fabs(length - mapLength) < completeLengthShare * mapLength);
    }
    return cut;
}
