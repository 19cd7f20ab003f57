#pragma once

#include <QGeoCoordinate>
#include <QtMath>

#include <algorithm>
#include <cmath>

// A geographic position held by value, for the loops that measure tens of
// thousands of distances (lap and sector cutting): a QGeoCoordinate
// allocates its data on the heap, this does not, and it keeps the cosine of
// its latitude, which every distance from it needs.
//
// distanceTo gives exactly what QGeoCoordinate::distanceTo gives, to the
// last bit: the same haversine formula, operations and constants (a test
// holds it to that). A position outside the valid ranges, such as a point
// recorded without a GPS fix, is invalid, and its distance to anything is 0.
class GeoPoint
{
public:
    GeoPoint() = default;
    GeoPoint(double latitude, double longitude)
        : m_latitude(latitude)
        , m_longitude(longitude)
        , m_valid(latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0
                  && longitude <= 180.0)
        , m_cosLatitude(m_valid ? std::cos(qDegreesToRadians(latitude)) : 0.0)
    {
    }
    explicit GeoPoint(const QGeoCoordinate &coordinate)
        : GeoPoint(coordinate.latitude(), coordinate.longitude())
    {
    }

    bool isValid() const { return m_valid; }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    QGeoCoordinate coordinate() const { return QGeoCoordinate(m_latitude, m_longitude); }

    // Great-circle distance in metres.
    double distanceTo(const GeoPoint &other) const
    {
        if (!m_valid || !other.m_valid)
            return 0.0;
        double haversineLatitude = std::sin(qDegreesToRadians(other.m_latitude - m_latitude) / 2.0);
        haversineLatitude *= haversineLatitude;
        double haversineLongitude = std::sin(qDegreesToRadians(other.m_longitude - m_longitude)
                                             / 2.0);
        haversineLongitude *= haversineLongitude;
        const double y = haversineLatitude
                         + m_cosLatitude * other.m_cosLatitude * haversineLongitude;
        const double x = 2 * std::asin(std::sqrt(y));
        return x * earthMeanRadiusKm * 1000;
    }

    // Whether distanceTo(other) is surely at least `metres`, found without
    // trigonometry, for the loops that only need to know which points lie
    // near a spot. The haversine distance 2R asin(sqrt(h)) is bounded from
    // below with asin(x) >= x and sin(t) >= t - t^3/6 (t >= 0), or by the
    // way along a meridian, which is never longer than it; the bound
    // is shrunk by far more than rounding can move either side. False when
    // either point is invalid, whose distance is 0. Below a micrometre the
    // bound's squares lose their digits to underflow (two equal points came
    // out surely farther apart than 1e-170 m): the distance itself answers.
    bool isSurelyAtLeast(const GeoPoint &other, double metres) const
    {
        if (!m_valid || !other.m_valid)
            return false;
        if (!(metres >= smallestBoundedRadius))
            return isAtLeast(other, metres);
        constexpr double margin = 1.0 - 1e-9;
        constexpr double radius = earthMeanRadiusKm * 1000;
        // Along a meridian alone the way is R |dlat| long: most points far
        // from a spot are told by this.
        const double latitudeArc = qDegreesToRadians(other.m_latitude - m_latitude);
        if (std::abs(latitudeArc) * radius * margin >= metres)
            return true;
        const double latitude = sineFloor(latitudeArc / 2.0);
        const double longitude = sineFloor(qDegreesToRadians(other.m_longitude - m_longitude)
                                           / 2.0);
        const double y = latitude * latitude
                         + m_cosLatitude * other.m_cosLatitude * longitude * longitude;
        constexpr double diameter = 2 * radius;
        return y * diameter * diameter * margin >= metres * metres;
    }

private:
    // Apart from the loops' path, which it would slow down.
    Q_NEVER_INLINE bool isAtLeast(const GeoPoint &other, double metres) const
    {
        return metres <= 0.0 || distanceTo(other) >= metres;
    }

    // A value no larger than |sin(t)| for |t| <= pi, and not negative.
    static double sineFloor(double t)
    {
        t = std::abs(t);
        return std::max(0.0, t - t * t * t * (1.0 / 6.0));
    }

    // The radius QGeoCoordinate measures with.
    static constexpr double earthMeanRadiusKm = 6371.0072;
    // From this radius on (metres) the bound's squares keep their digits.
    static constexpr double smallestBoundedRadius = 1e-6;

    double m_latitude = qQNaN();
    double m_longitude = qQNaN();
    bool m_valid = false;
    double m_cosLatitude = 0.0;
};
