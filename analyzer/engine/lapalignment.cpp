#include "lapalignment.h"

#include "geopoint.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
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
// three arrays (a point without a fix at the origin, with a key weight of 0
// that puts it at distance 0 from anything) and the exact positions.
struct Positions
{
    explicit Positions(const QList<PointAcquisition> &points)
    {
        const qsizetype count = points.size();
        x.resize(count);
        y.resize(count);
        z.resize(count);
        weight.resize(count);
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
            weight[i] = 1.0;
        }
    }

    std::vector<double> x, y, z, weight;
    std::vector<GeoPoint> exact;
};

// The index in [from, to) of the compared point nearest to the reference
// position, the later one on equal single-precision distances.
qsizetype nearest(const GeoPoint &reference, const Positions &compared, qsizetype from,
                  qsizetype to)
{
    // Everything is at distance 0 from a point without a fix.
    if (!reference.isValid())
        return to - 1;
    const UnitVector r = unitVector(reference);
    const auto key = [&](qsizetype j) {
        const double dx = r.x - compared.x[j];
        const double dy = r.y - compared.y[j];
        const double dz = r.z - compared.z[j];
        return compared.weight[j] * (dx * dx + dy * dy + dz * dz);
    };
    double smallest = std::numeric_limits<double>::infinity();
    for (qsizetype j = from; j < to; ++j) {
        const double k = key(j);
        smallest = k < smallest ? k : smallest;
    }
    const double threshold = smallest * (1.0 + keyRelativeMargin) + keyAbsoluteMargin;
    float best = std::numeric_limits<float>::infinity();
    qsizetype match = to - 1;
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
    if (nRef == nCmp) {
        for (qsizetype i = 0; i < nRef; ++i)
            result.append(i);
        return result;
    }
    result.append(0);
    if (nRef == 1)
        return result;

    const qsizetype k = std::abs(nRef - nCmp);
    const Positions positions(compared);
    for (qsizetype e = 1; e < nRef - 1; ++e) {
        const qsizetype from = std::max<qsizetype>(0, e - k);
        const qsizetype to = std::min(e + k, nCmp);
        // The window always holds a point, whichever lap has more (k >= 1 and
        // e <= nRef - 2 put e - k below nCmp - 1); kept bounded regardless.
        if (from >= to) {
            result.append(std::clamp<qsizetype>(e, 0, nCmp - 1));
            continue;
        }
        const GeoPoint position(reference[e].getDataCoordY(), reference[e].getDataCoordX());
        result.append(nearest(position, positions, from, to));
    }
    result.append(nCmp - 1);
    return result;
}

QList<PointAcquisition> LapAlignment::alignedPoints(const QList<PointAcquisition> &reference,
                                                    const QList<PointAcquisition> &compared)
{
    if (reference.size() == compared.size())
        return compared;
    QList<PointAcquisition> aligned;
    const QList<qsizetype> indexes = matches(reference, compared);
    aligned.reserve(indexes.size());
    for (const qsizetype index : indexes)
        aligned.append(compared[index]);
    return aligned;
}

QList<double> LapAlignment::timeGaps(const QList<PointAcquisition> &reference,
                                     const QList<PointAcquisition> &aligned)
{
    const qsizetype count = std::min(reference.size(), aligned.size());
    QList<double> gaps;
    gaps.reserve(count);
    if (count == 0)
        return gaps;
    const qint64 referenceStart = reference.first().getDataTimeStamp();
    const qint64 alignedStart = aligned.first().getDataTimeStamp();
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 referenceElapsed = qint64(reference[i].getDataTimeStamp()) - referenceStart;
        const qint64 alignedElapsed = qint64(aligned[i].getDataTimeStamp()) - alignedStart;
        gaps.append(double(referenceElapsed - alignedElapsed) / 1000.0);
    }
    return gaps;
}
