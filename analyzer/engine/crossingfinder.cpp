#include "crossingfinder.h"

#include "utils.h"

#include <algorithm>
#include <limits>

namespace {

// What a point's distance to a landmark is taken as when it surely lies
// beyond the radius: whether that point or its neighbour is the nearer, or
// within the radius, then comes out as the exact distances would give it.
constexpr double beyondRadius = std::numeric_limits<double>::infinity();

// The distance of a point to the landmark as far as it decides a crossing:
// exact within the radius, beyond it only known to be so, which spares the
// trigonometry for all but the few points near the landmark.
double distanceWithin(const GeoPoint &point, const GeoPoint &landmark, double radius)
{
    return point.isSurelyAtLeast(landmark, radius) ? beyondRadius : point.distanceTo(landmark);
}

// Where the landmark's perpendicular foot lies on the way from one point to
// the other, as a share of it: below 0 behind the first, above 1 past the
// second.
double footShare(const GeoPoint &from, const GeoPoint &to, const GeoPoint &landmark)
{
    return Utils::crossingFraction(from.coordinate(), to.coordinate(), landmark.coordinate());
}

// Whether the straight line from one point to the other passes within the
// radius of the landmark, between them. A sector without a landmark has
// none to pass.
bool passesWithin(const GeoPoint &from, const GeoPoint &to, const GeoPoint &landmark, double radius)
{
    if (!landmark.isValid())
        return false;
    const double r = footShare(from, to, landmark);
    if (r <= 0.0 || r >= 1.0)
        return false;
    const GeoPoint foot(from.latitude() + (to.latitude() - from.latitude()) * r,
                        from.longitude() + (to.longitude() - from.longitude()) * r);
    return foot.distanceTo(landmark) < radius;
}

} // namespace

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
    if (positions.size() != points.size())
        return {};
    return find(PointRun::of(points), landmarks, rules);
}

QList<CrossingFinder::Crossing> CrossingFinder::find(const PointRun &points,
                                                     const QList<Landmark> &landmarks,
                                                     const Rules &rules)
{
    QList<Crossing> crossings;
    const qsizetype count = points.size();
    if (count == 0 || landmarks.isEmpty())
        return crossings;

    // The next point with a fix after each point (count when there is none).
    QList<qsizetype> nextFix(count, count);
    for (qsizetype i = count - 1; i > 0; --i)
        nextFix[i - 1] = points.position(i).isValid() ? i : nextFix.at(i);

    // The landmark the next crossing must meet; none once each was met.
    qsizetype targetIndex = 0;
    GeoPoint target(landmarks.constFirst().position);
    // The distance of one point to the target, measured as the next point
    // of the one before it and kept for its own turn.
    qsizetype measured = -1;
    double measuredDistance = 0.0;

    int holdOff = 0;
    qsizetype previousFix = -1;
    for (qsizetype i = 0; i < count && targetIndex < landmarks.size(); ++i) {
        holdOff = std::max(holdOff - 1, 0);
        const GeoPoint &position = points.position(i);
        if (!position.isValid())
            continue;
        const qsizetype next = nextFix.at(i);
        const bool hasNext = next < count;
        const double distance = i == measured ? measuredDistance
                                              : distanceWithin(position, target, rules.radius);
        measured = next;
        measuredDistance = hasNext ? distanceWithin(points.position(next), target, rules.radius)
                                   : noSuccessorDistance;

        const bool acrossGap = next > i + 1 && rules.acrossGaps && hasNext && holdOff == 0
                               && distance >= rules.radius && measuredDistance >= rules.radius
                               && passesWithin(position, points.position(next), target,
                                               rules.radius);
        const auto passes = [&] {
            if (!rules.passesOnly)
                return true;
            const GeoPoint &before = previousFix < 0 ? position : points.position(previousFix);
            const double share = footShare(before, points.position(next), target);
            return share >= 0.0 && share <= 1.0;
        };
        const bool nearest = distance < rules.radius && distance < measuredDistance;
        if ((nearest || acrossGap) && holdOff == 0
            && (hasNext || (rules.lastPointCloses && i + 1 == count))
            && (acrossGap || !hasNext || passes())) {
            const Landmark &landmark = landmarks.at(targetIndex);
            Crossing crossing{i, points.point(i)};
            if (acrossGap) {
                crossing = crossingBetween(points, i, next, landmark.position,
                                           earliestStamp(points, i, crossings));
            } else if (hasNext && landmark.interpolated
                       && position.distanceTo(points.position(next)) > 0.0) {
                const qsizetype runStart = crossings.isEmpty() ? 0 : crossings.constLast().index;
                // Just after a gap the landmark may lie in the gap, behind
                // this point: the crossing is then found across the gap.
                const bool behind = i - 1 > previousFix && previousFix > runStart
                                    && Utils::crossingFraction(position.coordinate(),
                                                               points.position(next).coordinate(),
                                                               landmark.position)
                                           < 0.0;
                crossing = behind ? crossingBetween(points, previousFix, i, landmark.position,
                                                    points.at(previousFix).timeStamp())
                                  : crossingBetween(points, i, next, landmark.position,
                                                    earliestStamp(points, i, crossings));
            }
            crossings.append(crossing);
            holdOff = holdOffPoints;
            if (!rules.landmarksRepeat) {
                ++targetIndex;
                if (targetIndex < landmarks.size()) {
                    target = GeoPoint(landmarks.at(targetIndex).position);
                    if (hasNext)
                        measuredDistance = distanceWithin(points.position(next), target,
                                                          rules.radius);
                }
            }
        }
        previousFix = i;
    }
    return crossings;
}

CrossingFinder::Crossing CrossingFinder::crossingBetween(const PointRun &points, qsizetype from,
                                                         qsizetype to,
                                                         const QGeoCoordinate &landmark,
                                                         unsigned int earliest)
{
    const PointAcquisition interpolated = Utils::triangulate(
        points.point(from), points.point(to), points.position(from).coordinate(),
        points.position(to).coordinate(), landmark, earliest);
    const unsigned int stamp = interpolated.getDataTimeStamp();
    qsizetype index = from;
    while (index + 1 < to && points.at(index + 1).timeStamp() <= stamp)
        ++index;
    if (index == from)
        return {index, interpolated};
    // In the place of a point without a fix: its measured values stay.
    PointAcquisition crossing = points.point(index);
    crossing.setDataTimeStamp(stamp);
    crossing.setDataTimeSec(interpolated.getDataTimeSec());
    crossing.setDataCoordX(interpolated.getDataCoordX());
    crossing.setDataCoordY(interpolated.getDataCoordY());
    return {index, crossing};
}

// The stamp before which a crossing taking the place of points[i] may not
// lie: that of the point before it in its run, which is the previous
// crossing right after it; i itself when it opens its run.
unsigned int CrossingFinder::earliestStamp(const PointRun &points, qsizetype i,
                                           const QList<Crossing> &crossings)
{
    const qsizetype runStart = crossings.isEmpty() ? 0 : crossings.constLast().index;
    if (i == runStart)
        return points.at(i).timeStamp();
    if (!crossings.isEmpty() && i - 1 == runStart)
        return crossings.constLast().point.getDataTimeStamp();
    return points.at(i - 1).timeStamp();
}

// The tail from the last crossing on is the rest of the points, the last
// one included.
QList<PointRun> CrossingFinder::runs(const PointRun &points, const QList<Crossing> &crossings,
                                     bool tail)
{
    QList<PointRun> cut;
    cut.reserve(crossings.size() + (tail ? 1 : 0));
    const PointAcquisition *first = nullptr;
    qsizetype from = 0;
    for (const Crossing &crossing : crossings) {
        cut.append(points.slice(from, crossing.index, first, &crossing.point));
        first = &crossing.point;
        from = crossing.index + 1;
    }
    if (tail && !points.isEmpty())
        cut.append(points.slice(std::min(from, points.size() - 1), points.size(), first, nullptr));
    return cut;
}

QList<QList<PointAcquisition>> CrossingFinder::runs(const QList<PointAcquisition> &points,
                                                    const QList<Crossing> &crossings, bool tail)
{
    const QList<PointRun> cut = runs(PointRun::of(points), crossings, tail);
    QList<QList<PointAcquisition>> lists;
    lists.reserve(cut.size());
    for (const PointRun &run : cut)
        lists.append(run.toList());
    return lists;
}
