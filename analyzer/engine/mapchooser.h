#pragma once

#include "map.h"
#include "mapchoice.h"
#include "pointrun.h"

#include <QGeoCoordinate>
#include <QList>

#include <functional>
#include <optional>

class Session;

// The automatic choice of a session's track map, in two stages: the
// candidate maps whose start landmark lies near the session's first GPS fix,
// then the assignment of one of them by the length of a reference lap. The
// maps of one track ridden both ways share their start line and length, and
// number their sector landmarks the other way round: among candidates about
// as close in length, the one whose landmarks most complete laps meet in
// their numbered order wins.
//
// The main window and the statistics worker make the same choice with a few
// rules of their own, selected by the variant:
// - Analyzer: the candidates ordered by whole metres of distance, maps at
//   the same distance in their file names' order; the reference lap is the
//   first complete lap, else the first whole lap (between two crossings of
//   the line), else the last lap; the best length difference is kept exact.
//   Both stages write debug lines.
// - StatisticsWorker: the candidates in file-name order, the list emptied
//   whenever a map more than 500 m nearer than the last one taken comes up;
//   the reference lap is the second lap; the bound on the difference is
//   kept in whole metres. Nothing is logged.
//
// Stateless, and reads a session without changing it until the choice is
// made: one chooser may serve several threads, each on sessions of its own,
// all sharing the same maps. The candidate list shares the maps it names.
class MapChooser
{
public:
    enum class Variant { Analyzer, StatisticsWorker };

    explicit MapChooser(Variant variant = Variant::Analyzer);

    // The maps of the list whose start landmark lies between 1 m and 1000 m
    // from the session's first point with a fix; empty without a session or
    // without any fix. The maps are taken in the order of their file names,
    // whatever the order of the list (the order in which the maps folder
    // listed them), so that the same maps always give the same choice.
    QList<MapPtr> detectCandidates(const Session *session, const QList<MapPtr> &maps) const;

    // Which map the session gets and which laps it ends with, decided
    // without changing it: each candidate tried is weighed by the laps it
    // would cut (LapCut), not by cutting the session's. The first candidate
    // that cuts a lap is kept, or among several the one whose length is
    // closest to the reference lap; an empty list takes the map away and
    // keeps the laps.
    MapChoice choose(const Session &session, QList<MapPtr> candidates) const;

    // Chooses, then gives the session its map in one step: laps cut once,
    // extremes and best values computed, mapInfoChanged emitted once at most.
    // How many of the rider's invalid marks matched no lap of the new cut
    // (Session::applyMapChoice).
    int assignMap(Session *session, QList<MapPtr> candidates) const;

private:
    struct LapLengths;

    QList<MapPtr> nearestByDistance(const QGeoCoordinate &position,
                                    const QList<MapPtr> &maps) const;
    // The index of the reference lap, or nothing when there is none.
    std::optional<qsizetype> referenceLap(const LapLengths &laps) const;
    MapPtr closestByLength(const QList<MapPtr> &candidates, double length) const;
    // The map of the direction the laps were ridden in, among the
    // candidates about as close in length as the best one.
    MapPtr inRiddenDirection(const QList<MapPtr> &candidates, const MapPtr &best, double length,
                             const std::function<QList<PointRun>()> &ridden) const;

    Variant m_variant;
};
