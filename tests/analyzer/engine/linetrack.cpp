/*
 * Builds a straight map and laps that run along it, both placed by at(), so landmarks and lap
 * points share the same coordinates and sector times come out without interpolation.
 */
#include "linetrack.h"

#include "lap.h"
#include "session.h"

namespace {
constexpr double degreesPerPoint = 1e-4; // about 11.1 m
constexpr double trackWidth = 12.0;
} // namespace

// With three sectors numbered from 0, Start lies at index 0, Time0 at 10 and Time1 at 20; the last
// sector ends at index 30, which has no landmark.
LineTrack::LineTrack(int sectorCount, int firstSectorNumber)
{
    Map map;
    map.setMapFileName(QStringLiteral("/Line.map"));
    map.addRepereMark(QStringLiteral("Start"), at(0));
    for (int k = 0; k + 1 < sectorCount; ++k)
        map.addRepereMark(QStringLiteral("Time%1").arg(firstSectorNumber + k),
                          at(pointsPerSector * (k + 1)));
    map.setNbRepereMarks(sectorCount);
    map.setTrackWidth(trackWidth);
    map.addTrackPoint(at(0));
    map.addTrackPoint(at(pointsPerSector * sectorCount));
    // Needs both track points in place.
    map.computeMapLength();
    m_map = std::make_shared<const Map>(std::move(map));
}

QGeoCoordinate LineTrack::at(int index)
{
    return QGeoCoordinate(0.0, index * degreesPerPoint);
}

QList<PointAcquisition> LineTrack::points(const QList<unsigned int> &sectorMs,
                                          unsigned int firstStamp, unsigned int firstNumber) const
{
    QList<PointAcquisition> points;
    unsigned int sectorStart = firstStamp;
    for (qsizetype k = 0; k < sectorMs.size(); ++k) {
        // Later sectors skip j = 0, which is the previous sector's last point: two sectors give 21
        // points, not 22.
        for (int j = k == 0 ? 0 : 1; j <= pointsPerSector; ++j) {
            const int index = int(k) * pointsPerSector + j;
            PointAcquisition &point = points.emplaceBack();
            point.setAcquisitionNumber(firstNumber + unsigned(index));
            // Multiplying first makes the last point land exactly on the sector's end: 1005 ms
            // gives 502 at j = 5 and 1005 at j = 10.
            point.setDataTimeStamp(sectorStart + sectorMs.at(k) * unsigned(j) / pointsPerSector);
            point.setDataCoordX(at(index).longitude());
            point.setDataCoordY(at(index).latitude());
            point.setDataSpeed(100.0);
        }
        sectorStart += sectorMs.at(k);
    }
    return points;
}

LapPtr LineTrack::lap(Session *session, unsigned int number, const QList<unsigned int> &sectorMs,
                      unsigned int firstStamp) const
{
    const LapPtr lap = std::make_shared<Lap>(session);
    lap->setNumLap(number);
    // Numbers of different laps stay apart up to 99 sectors, which make 991 points.
    lap->setLapPoints(points(sectorMs, firstStamp, 1000 * number));
    return lap;
}
