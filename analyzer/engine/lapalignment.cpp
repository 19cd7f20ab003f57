#include "lapalignment.h"

#include "geopoint.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The search of a window compares distances through a cheap key, the
// squared chord between two points on the unit sphere, which grows with the
// great-circle distance; only the few candidates whose key lies within a
// hair of the smallest are measured exactly. The hair is far wider than
// what rounding can do to either value, so the exact measure still decides
// every match, ties included, as if every candidate had been measured.
constexpr double keyRelativeMargin = 1e-5;
constexpr double keyAbsoluteMargin = 1e-20; // a chord of 0.6 mm

struct UnitVector
{
    double x, y, z;
};

UnitVector unitVector(const GeoPoint &position)
{
    const double latitude = qDegreesToRadians(position.latitude());
    const double longitude = qDegreesToRadians(position.longitude());
    return {std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
            std::sin(latitude)};
}

// The compared lap's positions, as the search reads them: unit vectors in
// three arrays (a point without a fix infinitely far from anything, for it
// lies nowhere) and the exact positions.
struct Positions
{
    explicit Positions(const QList<PointAcquisition> &points)
    {
        const qsizetype count = points.size();
        x.resize(count);
        y.resize(count);
        z.resize(count);
        away.assign(count, std::numeric_limits<double>::infinity());
        exact.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            const GeoPoint position(points[i].getDataCoordY(), points[i].getDataCoordX());
            exact.push_back(position);
            if (!position.isValid())
                continue;
            const UnitVector unit = unitVector(position);
            x[i] = unit.x;
            y[i] = unit.y;
            z[i] = unit.z;
            away[i] = 0.0;
        }
    }

    std::vector<double> x, y, z, away;
    std::vector<GeoPoint> exact;
};

// The index in [from, to) of the compared point with a fix nearest to the
// reference position, the later one on equal single-precision distances;
// none when no point of the window has a fix.
std::optional<qsizetype> nearest(const GeoPoint &reference, const Positions &compared,
                                 qsizetype from, qsizetype to)
{
    const UnitVector r = unitVector(reference);
    const auto key = [&](qsizetype j) {
        const double dx = r.x - compared.x[j];
        const double dy = r.y - compared.y[j];
        const double dz = r.z - compared.z[j];
        return dx * dx + dy * dy + dz * dz + compared.away[j];
    };
    double smallest = std::numeric_limits<double>::infinity();
    for (qsizetype j = from; j < to; ++j) {
        const double k = key(j);
        smallest = k < smallest ? k : smallest;
    }
    if (!std::isfinite(smallest))
        return std::nullopt;
    const double threshold = smallest * (1.0 + keyRelativeMargin) + keyAbsoluteMargin;
    float best = std::numeric_limits<float>::infinity();
    qsizetype match = from;
    for (qsizetype j = from; j < to; ++j) {
        if (key(j) > threshold)
            continue;
        const float d = float(compared.exact[size_t(j)].distanceTo(reference));
        if (d <= best) {
            best = d;
            match = j;
        }
    }
    return match;
}

// The time (ms) at which the compared lap passed the foot of the reference
// position's perpendicular on its way from point a to point b; none when
// either has no fix or they lie together. The distance from the reference
// position to that foot goes into `apart`.
std::optional<double> passingTime(const GeoPoint &reference, const PointAcquisition &a,
                                  const PointAcquisition &b, double &apart)
{
    const GeoPoint from(a.getDataCoordY(), a.getDataCoordX());
    const GeoPoint to(b.getDataCoordY(), b.getDataCoordX());
    const double length = from.distanceTo(to);
    if (!from.isValid() || !to.isValid() || length <= 0.0)
        return std::nullopt;
    const double da = from.distanceTo(reference);
    const double db = to.distanceTo(reference);
    const double r = std::clamp((da * da + length * length - db * db) / (2.0 * length * length),
                                0.0, 1.0);
    apart = r <= 0.0   ? da
            : r >= 1.0 ? db
                       : std::sqrt(std::max(0.0, da * da - r * length * r * length));
    const double ta = a.getDataTimeStamp();
    const double tb = b.getDataTimeStamp();
    return ta + r * (tb - ta);
}

// For each point, the index of the nearest point with a fix at or before
// it (-1 when none), and at or after it (the list's size when none).
std::vector<qsizetype> withFixBefore(const QList<PointAcquisition> &points)
{
    std::vector<qsizetype> before(size_t(points.size()));
    qsizetype last = -1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (GeoPoint(points[i].getDataCoordY(), points[i].getDataCoordX()).isValid())
            last = i;
        before[size_t(i)] = last;
    }
    return before;
}

std::vector<qsizetype> withFixAfter(const QList<PointAcquisition> &points)
{
    std::vector<qsizetype> after(size_t(points.size()));
    qsizetype next = points.size();
    for (qsizetype i = points.size() - 1; i >= 0; --i) {
        if (GeoPoint(points[i].getDataCoordY(), points[i].getDataCoordX()).isValid())
            next = i;
        after[size_t(i)] = next;
    }
    return after;
}

// A reference point without a fix lies nowhere: its gap is taken on the
// way between those of the reference points with a fix around it, in time,
// so that it neither steps into nor out of the dropout.
void bridgeReferenceDropouts(const QList<PointAcquisition> &reference, QList<double> &gaps)
{
    const qsizetype count = gaps.size();
    const std::vector<qsizetype> before = withFixBefore(reference);
    const std::vector<qsizetype> after = withFixAfter(reference);
    for (qsizetype i = 1; i + 1 < count; ++i) {
        const qsizetype a = before[size_t(i)];
        const qsizetype b = after[size_t(i)];
        if (a == i || a < 0 || b >= count)
            continue;
        const double ta = reference[a].getDataTimeStamp();
        const double tb = reference[b].getDataTimeStamp();
        const double share = tb > ta ? (reference[i].getDataTimeStamp() - ta) / (tb - ta) : 0.0;
        gaps[i] = gaps[a] + std::clamp(share, 0.0, 1.0) * (gaps[b] - gaps[a]);
    }
}

} // namespace

QList<qsizetype> LapAlignment::matches(const QList<PointAcquisition> &reference,
                                       const QList<PointAcquisition> &compared)
{
    const qsizetype nRef = reference.size();
    const qsizetype nCmp = compared.size();
    QList<qsizetype> result;
    if (nRef == 0 || nCmp == 0)
        return result;
    result.reserve(nRef);
    result.append(0);
    if (nRef == 1)
        return result;

    const qsizetype w = std::max(std::abs(nRef - nCmp), nRef / 4) + 1;
    const Positions positions(compared);
    for (qsizetype e = 1; e < nRef - 1; ++e) {
        const qsizetype from = std::max<qsizetype>(0, e - w);
        const qsizetype to = std::min(e + w + 1, nCmp);
        // The window always holds a point (w >= 1 and e <= nRef - 2 put
        // e - w below nCmp - 1); kept bounded regardless.
        if (from >= to) {
            result.append(std::clamp<qsizetype>(e, 0, nCmp - 1));
            continue;
        }
        // A reference point without a fix lies nowhere, as does a window
        // without any: the match moves on with the one before.
        const GeoPoint position(reference[e].getDataCoordY(), reference[e].getDataCoordX());
        const std::optional<qsizetype> match = position.isValid()
                                                   ? nearest(position, positions, from, to)
                                                   : std::nullopt;
        result.append(match.value_or(std::clamp(result.constLast() + 1, from, to - 1)));
    }
    result.append(nCmp - 1);
    return result;
}

QList<PointAcquisition> LapAlignment::alignedPoints(const QList<PointAcquisition> &reference,
                                                    const QList<PointAcquisition> &compared)
{
    return alignedPoints(compared, matches(reference, compared));
}

QList<PointAcquisition> LapAlignment::alignedPoints(const QList<PointAcquisition> &compared,
                                                    const QList<qsizetype> &matches)
{
    QList<PointAcquisition> aligned;
    aligned.reserve(matches.size());
    for (const qsizetype index : matches)
        aligned.append(compared[index]);
    return aligned;
}

QList<double> LapAlignment::timeGaps(const QList<PointAcquisition> &reference,
                                     const QList<PointAcquisition> &compared,
                                     const QList<qsizetype> &matches)
{
    const qsizetype count = std::min(reference.size(), matches.size());
    QList<double> gaps;
    gaps.reserve(count);
    if (count == 0 || compared.isEmpty())
        return gaps;
    const double referenceStart = reference.first().getDataTimeStamp();
    const double comparedStart = compared.first().getDataTimeStamp();
    const qsizetype last = compared.size() - 1;
    // The compared lap's way runs through its points with a fix: across a
    // dropout, from the last point with a fix before it straight to the
    // first one after it. Its points without a fix are never matched, so
    // the places the reference lap passed meanwhile lie on that stretch.
    const std::vector<qsizetype> fixBefore = withFixBefore(compared);
    const std::vector<qsizetype> fixAfter = withFixAfter(compared);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype j = std::clamp<qsizetype>(matches[i], 0, last);
        double passed = compared[j].getDataTimeStamp();
        // The first and the last points are where both laps begin and end.
        const GeoPoint place(reference[i].getDataCoordY(), reference[i].getDataCoordX());
        if (i > 0 && i + 1 < count && place.isValid()) {
            // The stretches on either side of the match, or the one across
            // the dropout it lies in.
            const bool matchHasFix = fixBefore[size_t(j)] == j;
            const qsizetype before = matchHasFix ? (j > 0 ? fixBefore[size_t(j - 1)] : -1)
                                                 : fixBefore[size_t(j)];
            const qsizetype after = matchHasFix ? (j < last ? fixAfter[size_t(j + 1)] : last + 1)
                                                : fixAfter[size_t(j)];
            const std::pair<qsizetype, qsizetype> stretches[] = {
                {before, matchHasFix ? j : after},
                {matchHasFix ? j : before, after},
            };
            double nearestApart = std::numeric_limits<double>::infinity();
            for (const auto &[a, b] : stretches) {
                double apart = 0.0;
                const std::optional<double> time = a >= 0 && b <= last && a < b ? passingTime(
                                                       place, compared[a], compared[b], apart)
                                                                                : std::nullopt;
                if (time && apart < nearestApart) {
                    nearestApart = apart;
                    passed = *time;
                }
            }
        }
        const double referenceElapsed = double(reference[i].getDataTimeStamp()) - referenceStart;
        gaps.append((referenceElapsed - (passed - comparedStart)) / 1000.0);
    }
    bridgeReferenceDropouts(reference, gaps);
    return gaps;
}
