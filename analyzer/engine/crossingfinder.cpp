#include "crossingfinder.h"

#include "utils.h"

#include <algorithm>

QList<GeoPoint> CrossingFinder::positionsOf(const QList<PointAcquisition> &points)
{
    QList<GeoPoint> positions;
    positions.reserve(points.size());
    for (const PointAcquisition &point : points)
        positions.append(GeoPoint(point.getDataCoordY(), point.getDataCoordX()));
    return positions;
}

QList<CrossingFinder::Crossing> CrossingFinder::find(const QList<PointAcquisition> &points,
                                                     const QList<GeoPoint> &positions,
                                                     const QList<Landmark> &landmarks,
                                                     const Rules &rules)
{
    QList<Crossing> crossings;
    const qsizetype count = points.size();
    if (count == 0 || positions.size() != count || landmarks.isEmpty())
        return crossings;

    // The landmark the next crossing must meet; none once each was met.
    qsizetype targetIndex = 0;
    GeoPoint target(landmarks.constFirst().position);

    int holdOff = 0;
    double distance = positions.at(0).distanceTo(target);
    for (qsizetype i = 0; i < count && targetIndex < landmarks.size(); ++i) {
        const GeoPoint &position = positions.at(i);
        const bool hasNext = i + 1 < count;
        const GeoPoint next = hasNext ? positions.at(i + 1) : GeoPoint();
        double nextDistance = hasNext ? next.distanceTo(target) : noSuccessorDistance;
        holdOff = std::max(holdOff - 1, 0);

        if (distance < rules.radius && distance < nextDistance && holdOff == 0
            && (hasNext || rules.lastPointCloses)
            && (position.isValid() || rules.pointWithoutFixCloses)) {
            const Landmark &landmark = landmarks.at(targetIndex);
            const bool interpolated = hasNext && landmark.interpolated
                                      && position.distanceTo(next) > 0.0;
            crossings.append(
                {i, interpolated ? Utils::triangulate(
                        points.at(i), points.at(i + 1), position.coordinate(), next.coordinate(),
                        landmark.position, earliestStamp(points, i, crossings))
                                 : points.at(i)});
            holdOff = holdOffPoints;
            if (!rules.landmarksRepeat) {
                ++targetIndex;
                if (targetIndex < landmarks.size()) {
                    target = GeoPoint(landmarks.at(targetIndex).position);
                    if (hasNext)
                        nextDistance = next.distanceTo(target);
                }
            }
        }
        distance = nextDistance;
    }
    return crossings;
}

// The stamp before which a crossing taking the place of points[i] may not
// lie: that of the point before it in its run, which is the previous
// crossing right after it; i itself when it opens its run.
unsigned int CrossingFinder::earliestStamp(const QList<PointAcquisition> &points, qsizetype i,
                                           const QList<Crossing> &crossings)
{
    const qsizetype runStart = crossings.isEmpty() ? 0 : crossings.constLast().index;
    if (i == runStart)
        return points.at(i).getDataTimeStamp();
    if (!crossings.isEmpty() && i - 1 == runStart)
        return crossings.constLast().point.getDataTimeStamp();
    return points.at(i - 1).getDataTimeStamp();
}

QList<QList<PointAcquisition>> CrossingFinder::runs(const QList<PointAcquisition> &points,
                                                    const QList<Crossing> &crossings, bool tail)
{
    QList<QList<PointAcquisition>> cut;
    cut.reserve(crossings.size() + (tail ? 1 : 0));
    const PointAcquisition *first = nullptr;
    qsizetype from = 0;
    const auto append = [&](qsizetype to, const PointAcquisition &last) {
        QList<PointAcquisition> &run = cut.emplaceBack();
        run.reserve((first ? 1 : 0) + std::max<qsizetype>(to - from, 0) + 1);
        if (first)
            run.append(*first);
        for (qsizetype i = from; i < to; ++i)
            run.append(points.at(i));
        run.append(last);
    };
    for (const Crossing &crossing : crossings) {
        append(crossing.index, crossing.point);
        first = &crossing.point;
        from = crossing.index + 1;
    }
    if (tail && !points.isEmpty())
        append(points.size() - 1, points.constLast());
    return cut;
}
