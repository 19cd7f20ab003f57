#pragma once

#include "lap.h"
#include "map.h"

#include <QGeoCoordinate>
#include <QList>

class PointAcquisition;
class Session;

// A straight track along the equator whose landmarks lie exactly on points,
// so that the laps made on it have exactly the sector times a test asks for:
// ten points a sector, the start landmark at the first point, the landmark
// ending sector k at point 10 (k + 1), and the last sector closed at the
// lap's last point.
class LineTrack
{
public:
    static constexpr int pointsPerSector = 10;

    explicit LineTrack(int sectorCount, int firstSectorNumber = 0);

    const MapPtr &map() const { return m_map; }
    static QGeoCoordinate at(int index);

    // The points of a lap with the given sector times, from firstStamp on;
    // their acquisition numbers count from firstNumber.
    QList<PointAcquisition> points(const QList<unsigned int> &sectorMs, unsigned int firstStamp,
                                   unsigned int firstNumber) const;
    // A lap of the session (which must hold this track's map) made of such points.
    LapPtr lap(Session *session, unsigned int number, const QList<unsigned int> &sectorMs,
               unsigned int firstStamp = 0) const;

private:
    MapPtr m_map;
};
