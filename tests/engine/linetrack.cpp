/*
 * Lays a straight track along the equator, its sectors all equally long, and makes laps over it
 * with a chosen time for each sector. Marks and ride points both take their place from at(), so
 * every sector boundary falls exactly on a point.
 */
#include "linetrack.h"

#include "lap.h"
#include "session.h"

namespace {
constexpr double degreesPerPoint = 1e-4; // about 11.1 m
constexpr double trackWidth = 12.0;
} // namespace

LineTrack::LineTrack(int sectorCount, int firstSectorNumber)
{
    m_map.setMapFileName(QStringLiteral("/Line.map"));
    m_map.addRepereMark(QStringLiteral("Start"), at(0));
    // The start counts as a mark too: three sectors give Start and two Time marks, three in all.
    for (int k = 0; k + 1 < sectorCount; ++k)
        m_map.addRepereMark(QStringLiteral("Time%1").arg(firstSectorNumber + k),
                            at(pointsPerSector * (k + 1)));
    m_map.setNbRepereMarks(sectorCount);
    m_map.setTrackWidth(trackWidth);
    m_map.addTrackPoint(at(0));
    m_map.addTrackPoint(at(pointsPerSector * sectorCount));
    m_map.computeMapLength();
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
        // Later sectors skip their point 0, which is the last point of the sector before.
        for (int j = k == 0 ? 0 : 1; j <= pointsPerSector; ++j) {
            const int index = int(k) * pointsPerSector + j;
            PointAcquisition &point = points.emplaceBack();
            point.setAcquisitionNumber(firstNumber + unsigned(index));
            // Multiplies before dividing, so that whole-number division loses less than a
            // millisecond and the sector's last point lands on its full time.
            point.setDataTimeStamp(sectorStart + sectorMs.at(k) * unsigned(j) / pointsPerSector);
            point.setDataCoordX(at(index).longitude());
            point.setDataCoordY(at(index).latitude());
            point.setDataSpeed(100.0);
        }
        sectorStart += sectorMs.at(k);
    }
    return points;
}

Lap *LineTrack::lap(Session *session, unsigned int number, const QList<unsigned int> &sectorMs,
                    unsigned int firstStamp) const
{
    auto *lap = new Lap(session);
    lap->setNumLap(number);
    // Numbering starts at 1000 times the lap's number, which keeps laps apart while each has at
    // most 1000 points.
    lap->setLapPoints(points(sectorMs, firstStamp, 1000 * number));
    return lap;
}
