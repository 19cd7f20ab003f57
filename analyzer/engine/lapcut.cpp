#include "lapcut.h"

#include "geopoint.h"
#include "map.h"
#include "pathlength.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Laps are cut within this many track widths of the start landmark.
constexpr double lapCutWidths = 2.0;
// A lap is complete when its length is within this share of the map's.
constexpr double completeLengthShare = 0.1;

// The length of the run of points a lap is made of: its first crossing (none
// for the first lap), the points from `from` up to (not including) `to`, and
// its last crossing; summed step by step in order, as Lap::computeLapLength
// does, so that both give the same bits.
double runLength(const GeoPoint *first, const PointRun &points, qsizetype from, qsizetype to,
                 const GeoPoint &last)
{
    PathLength path;
    if (first)
        path.add(*first);
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            path.add(points.position(i), points.stepBefore(i));
        else
            path.add(points.position(i));
    }
    path.add(last);
    return path.metres();
}

} // namespace

// A lap closes at the point nearest the start landmark within two track
// widths (the next point is farther), at the crossing interpolated towards
// that next point; the crossing also opens the next lap. The points before
// the first crossing make lap 1, those after the last the final lap.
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
    LapCut cut;
    cut.crossings = CrossingFinder::find(points, {{map.getStartLandmark(), true}}, rules);

    const qsizetype count = points.size();
    // The exact steps summed, rounded once: whole metres per step lose a
    // third of a kart's ride. A damaged file can jump across the globe so
    // many times that the sum overflows an int: clamped.
    PathLength travelled;
    for (qsizetype i = 0; i < count; ++i)
        travelled.add(points.position(i), i > 0 ? points.stepBefore(i) : 0.0);
    cut.traveledDistance = int(
        std::min(std::round(travelled.metres()), double(std::numeric_limits<int>::max())));
    if (cut.crossings.isEmpty())
        return cut;

    const double mapLength = map.getMapLength();
    const qsizetype lapCount = cut.crossings.size() + 1;
    std::optional<GeoPoint> first;
    qsizetype from = 0;
    for (qsizetype j = 0; j < lapCount; ++j) {
        const bool final = j + 1 == lapCount;
        const qsizetype to = final ? count - 1 : cut.crossings.at(j).index;
        const GeoPoint last = final ? points.position(count - 1)
                                    : cut.crossings.at(j).point.view().position();
        const double length = runLength(first ? &*first : nullptr, points, from, to, last);
        cut.lengths.append(length);
        cut.complete.append(j != 0 && !final
                            && std::fabs(length - mapLength) < completeLengthShare * mapLength);
        first = last;
        from = to + 1;
    }
    return cut;
}
