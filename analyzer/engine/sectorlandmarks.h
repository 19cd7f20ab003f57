#pragma once

#include "crossingfinder.h"

#include <QList>

class Map;

// The landmarks that close a lap's sectors on a map, in the order the lap
// meets them: sector k ends at the landmark whose name holds the number k,
// counted from 0, or from the smallest number the names hold when none holds
// 0 (the logger's own maps name them Time1, Time2...). The sector after the
// last numbered landmark has none: it closes at the lap's last point.
class SectorLandmarks
{
public:
    SectorLandmarks() = delete;

    // One for each of the map's landmarks, the start's included: a sector
    // without a landmark has an invalid position. The map's first landmarks,
    // as many as it gives the direction of, are interpolated.
    static QList<CrossingFinder::Landmark> of(const Map &map);

    // Whether the run of points (a lap) meets the map's sector landmarks one
    // after the other in their numbered order, each within the track's
    // width, or in a dropout by the straight line across it: a lap ridden
    // the way the map's sectors are numbered. A map without sector
    // landmarks has no order to break.
    static bool metInOrder(const PointRun &lap, const Map &map);
};
