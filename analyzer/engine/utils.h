#pragma once

#include "pointacquisition.h"

#include <QGeoCoordinate>
#include <QList>

// Static helpers of lap and sector cutting, and the float clamps of the
// Kalman filter.
class Utils
{
public:
    Utils() = delete;

    // Distance of a run's last point to a landmark: with no successor to
    // compare with, it closes a lap or sector only where nothing follows.
    static constexpr double noSuccessorDistance = 10000.0; // metres
    // After a cut, this many points (the cutting one included) cut nothing,
    // so that jitter at a landmark does not cut again at once.
    static constexpr int holdOffPoints = 10;

    // The point where the track from a to b passes the landmark: the foot of
    // the landmark's perpendicular on the line through a and b, found with
    // the law of cosines. ca and cb are the coordinates of a and b, which
    // must lie apart. The result is a copy of a with the crossing's time
    // stamp and position.
    //
    // The crossing may lie a little before a (a is the point nearest the
    // landmark, the line may be between a's predecessor and a) but never
    // before earliestStamp, the stamp of the point that will precede it,
    // nor after b: near-stationary jitter at the line would otherwise throw
    // the stamp far outside its neighbours and make a lap run backwards.
    static PointAcquisition triangulate(const PointAcquisition &a, const PointAcquisition &b,
                                        const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                        const QGeoCoordinate &landmark,
                                        unsigned int earliestStamp);
    // As above, with a itself as the earliest crossing.
    static PointAcquisition triangulate(const PointAcquisition &a, const PointAcquisition &b,
                                        const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                        const QGeoCoordinate &landmark);

    // The point's position; an invalid coordinate for a point without a
    // fix, whose distance to anything is then 0.
    static QGeoCoordinate coordinateOf(const PointAcquisition &point)
    {
        return QGeoCoordinate(point.getDataCoordY(), point.getDataCoordX());
    }

    // Where a run of points is cut: the index of the point nearest the
    // landmark and the crossing that takes its place.
    struct Cut
    {
        qsizetype index;
        PointAcquisition crossing;
    };

    // The stamp before which a crossing replacing points[i] may not lie: that
    // of the point before it in its run, which is the previous cut's
    // crossing right after that cut; i itself when it opens its run.
    static unsigned int earliestCrossingStamp(const QList<PointAcquisition> &points, qsizetype i,
                                              const QList<Cut> &cuts);

    // A run of points cut out of a list: the crossing it begins with (none
    // for the first run), the points from index `from` up to (not including)
    // `to`, and the crossing it ends with. Reserved at its exact size: a
    // point is a QObject, and a growing list would copy every point again.
    static QList<PointAcquisition> cutRun(const PointAcquisition *first,
                                          const QList<PointAcquisition> &points, qsizetype from,
                                          qsizetype to, const PointAcquisition &last);

    // On equal values Min returns the second argument, Max the first.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return b > a ? b : a; }
};
