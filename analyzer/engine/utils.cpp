/*
 * Computes where and when a track passes a landmark between two recorded points.
 * crossingFraction() gives the place as a share of the way, and triangulate() limits that share by
 * the time stamps before it interpolates stamp, seconds and position.
 */
#include "utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double msPerSecond = 1000.0;

} // namespace

double Utils::crossingFraction(const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                               const QGeoCoordinate &landmark)
{
    const double d1 = ca.distanceTo(landmark);
    const double d2 = cb.distanceTo(landmark);
    const double f = ca.distanceTo(cb);
    // Example: with d1 = 5, f = 10 and d2 squared = 65, (25 + 100 - 65) / 200 puts the foot at 0.3
    // of the way.
    const double r = f > 0.0 ? (d1 * d1 + f * f - d2 * d2) / (2.0 * f * f) : 0.0;
    return std::isfinite(r) ? r : 0.0;
}

PointAcquisition Utils::triangulate(const PointAcquisition &a, const PointAcquisition &b,
                                    const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                    const QGeoCoordinate &landmark, unsigned int earliestStamp)
{
    double r = crossingFraction(ca, cb, landmark);

    // Stamps in double: a float holds whole milliseconds only up to about
    // four and a half hours.
    const double ta = a.getDataTimeStamp();
    const double tb = b.getDataTimeStamp();
    // Never later than a, so the lower bound below stays at or under 0. Example: a at 1000, b at
    // 1200 and earliest 900 give -0.5, and a share of -0.8 is raised to it.
    const double earliest = std::min(double(earliestStamp), ta);
    const double span = tb - ta;
    const double lowest = span > 0.0 ? (earliest - ta) / span : 0.0;
    r = std::clamp(r, lowest, 1.0);
    // The bounds are ordered even when b is stamped before a.
    const double stamp = std::clamp(ta + span * r, std::min(earliest, tb), std::max(ta, tb));

    PointAcquisition crossing(a);
    crossing.setDataTimeStamp(static_cast<unsigned int>(stamp));
    // As precise as the stamp: whole seconds would make a lap's time run
    // back at its crossings.
    crossing.setDataTimeSec(a.getDataTimeSec()
                            + (double(crossing.getDataTimeStamp()) - ta) / msPerSecond);
    crossing.setDataCoordX(a.getDataCoordX() + (b.getDataCoordX() - a.getDataCoordX()) * r);
    crossing.setDataCoordY(a.getDataCoordY() + (b.getDataCoordY() - a.getDataCoordY()) * r);
    return crossing;
}

PointAcquisition Utils::triangulate(const PointAcquisition &a, const PointAcquisition &b,
                                    const QGeoCoordinate &ca, const QGeoCoordinate &cb,
                                    const QGeoCoordinate &landmark)
{
    return triangulate(a, b, ca, cb, landmark, a.getDataTimeStamp());
}
