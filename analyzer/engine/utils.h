#pragma once

#include "pointacquisition.h"

#include <QGeoCoordinate>

// Static helpers of lap and sector cutting, and the float clamps of the
// Kalman filter.
class Utils
{
public:
    Utils() = delete;

    // The point where the track from a to b passes the landmark: the foot of
    // the landmark's perpendicular on the line through a and b, found with
    // the law of cosines. ca and cb are the coordinates of a and b, which
    // must lie apart. The result is a copy of a with the crossing's time
    // stamp, time in seconds (a's, moved on by as much) and position.
    //
    // The crossing may lie a little before a (a is the point nearest the
    // landmark, the line may be between a's predecessor and a) but never
    // before earliestStamp, the stamp of the point that will precede it,
    // nor after b: near-stationary jitter at the line would otherwise throw
    // the stamp far outside its neighbours and make a lap run backwards.
    static PointAcquisition triangulate(const PointAcquisition &a, const PointAcquisition &b,
                                        const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                        const QGeoCoordinate &landmark, unsigned int earliestStamp);
    // Where the landmark's perpendicular foot lies on the way from ca to cb,
    // as a share of it (law of cosines): below 0 behind ca, above 1 past cb;
    // 0 when the two lie together.
    static double crossingFraction(const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                   const QGeoCoordinate &landmark);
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

    // On equal values Min returns the second argument, Max the first.
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return b > a ? b : a; }
};
