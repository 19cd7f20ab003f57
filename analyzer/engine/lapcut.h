#pragma once

#include "crossingfinder.h"

#include <QList>

#include <optional>

class Map;

// Where a session's points are cut into laps against a map, and what the
// map choice compares of each lap: its length and whether it is complete.
// Found without making any lap, as a pure function of the points and the
// map, so that the map choice can weigh its candidates from any thread
// without touching the session; Session::computeLaps makes its laps from it.
struct LapCut
{
    // The crossings of the start line, in order: each ends a lap and begins
    // the next.
    QList<CrossingFinder::Crossing> crossings;
    // The run of points of every lap, the final lap included; empty without
    // any crossing.
    QList<PointRun> runs;
    // Every lap's length in metres, as Lap::getLapLength gives it, and
    // whether it is complete; the final lap (from the last crossing to the
    // last point) included. Empty without any crossing: no laps at all.
    QList<double> lengths;
    QList<bool> complete;
    // Metres ridden over the whole session, the steps between points with a
    // fix (across a dropout, from the last before it to the first after it)
    // summed and rounded once; at most the largest int.
    int traveledDistance = 0;

    // Whether laps are cut at all: not when the map has no landmarks or
    // there are no points, and laps cut earlier then stay as they were.
    static bool cuts(const PointRun &points, const Map &map);
    // Nothing where cuts() is false.
    static std::optional<LapCut> find(const PointRun &points, const Map &map);
    // The same for a list of points.
    static std::optional<LapCut> find(const QList<PointAcquisition> &points, const Map &map);
};
