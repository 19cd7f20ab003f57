#pragma once

#include "geopoint.h"
#include "pointacquisition.h"
#include "pointrun.h"

#include <QGeoCoordinate>
#include <QList>

// Finds where a run of points crosses a sequence of landmarks: lap cutting
// (the start line, again and again) and sector cutting (each sector's end
// landmark in turn) both use it, with the rules that differ between them.
//
// A point closes its landmark when it lies within the radius of it, nearer
// than the next point, and the hold-off after the previous crossing has run
// out (and, where the rules ask for it, the ride passes the landmark there). The crossing that
// replaces it is interpolated on the way to the next point, held between the point before it in its
// run and the next point (near-stationary jitter at a landmark would otherwise throw its stamp
// outside its neighbours); its stamp is computed in double precision.
//
// A point without a fix lies nowhere: it closes nothing, and the points
// around it look past it, to the nearest points with a fix. When the
// landmark lies in such a gap, the crossing is interpolated across it and
// takes the place of the point of the gap it falls on in time, keeping that
// point's measured values, so that a run's stamps never go back.
//
// A pure function of its arguments, usable from any thread.
class CrossingFinder
{
public:
    // What differs between laps and sectors.
    struct Rules
    {
        // A point closes within this distance of its landmark (metres):
        // two track widths for laps, one for sectors.
        double radius = 0.0;
        // The run's last point has no next point to compare with. A
        // session's last point is where the recording stopped, so it never
        // cuts a lap; a lap's last point is the crossing of the line that
        // ended it, so it may close the lap's last sector.
        bool lastPointCloses = false;
        // Laps cross their one landmark again and again; sectors meet each
        // landmark of the list once, in order.
        bool landmarksRepeat = false;
        // A landmark that lies in a gap, beyond the radius of the points on
        // either side, is met there when the straight line across the gap
        // passes within the radius of it: the order in which a lap meets
        // the landmarks then survives a dropout over one of them.
        bool acrossGaps = false;
        // A point closes only where the ride passes the landmark: the point
        // before it (the last one with a fix) and the next one lie on either
        // side of the line through the landmark across the way between them.
        // Laps need it: on a slow pass or a wide track the points still
        // within the radius once the hold-off has run out, each nearer than
        // the next as they move away from a line already crossed, would
        // otherwise close it again.
        bool passesOnly = false;
    };

    struct Landmark
    {
        // An invalid coordinate for a sector without a landmark: every
        // distance to it is 0, so only the run's last point can close it.
        QGeoCoordinate position;
        // Whether a crossing at it is interpolated (a sector landmark is
        // only where the map gives its direction); otherwise the nearest
        // point itself is the crossing.
        bool interpolated = true;
    };

    struct Crossing
    {
        qsizetype index;        // the point the crossing takes the place of
        PointAcquisition point; // the crossing
    };

    // After a crossing, this many points (the closing one included) close
    // nothing, so that jitter at a landmark does not close it again at once.
    static constexpr int holdOffPoints = 10;
    // The distance the last point of a run compares its own with.
    static constexpr double noSuccessorDistance = 10000.0; // metres

    // The position of every point, measured once for all the distances
    // taken from it.
    static QList<GeoPoint> positionsOf(const QList<PointAcquisition> &points);

    // The crossings of the points with the landmarks: crossing k meets
    // landmark k (the only one again and again when they repeat).
    static QList<Crossing> find(const PointRun &points, const QList<Landmark> &landmarks,
                                const Rules &rules);
    // The same for a list of points at the given positions (those of
    // positionsOf).
    static QList<Crossing> find(const QList<PointAcquisition> &points,
                                const QList<GeoPoint> &positions, const QList<Landmark> &landmarks,
                                const Rules &rules);

    // The runs of points the crossings cut off: each from the previous
    // crossing (the first from the first point) to its own crossing, which
    // ends it and begins the next; with `tail`, one more from the last
    // crossing to the last point. Each run keeps to the points' recording.
    static QList<PointRun> runs(const PointRun &points, const QList<Crossing> &crossings,
                                bool tail);
    // The same as lists of points.
    static QList<QList<PointAcquisition>> runs(const QList<PointAcquisition> &points,
                                               const QList<Crossing> &crossings, bool tail);

private:
    static unsigned int earliestStamp(const PointRun &points, qsizetype i,
                                      const QList<Crossing> &crossings);
    // The crossing with the landmark on the way from point `from` to point
    // `to` (both with a fix), no earlier than `earliest`, in the place of
    // the point between them it falls on in time.
    static Crossing crossingBetween(const PointRun &points, qsizetype from, qsizetype to,
                                    const QGeoCoordinate &landmark, unsigned int earliest);
};
