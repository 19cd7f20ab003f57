/*
 * Collects the fields of a track map through chained setters and serialises them in one pass. The
 * setters only store values, so their order matters only among landmarks and among track points,
 * which are written as added. Counts are worked out when the bytes are made, unless a test has set
 * its own. Building is const, so one builder can give its bytes, be changed and give them again.
 */
#include "mapfilebuilder.h"

#include "littleendian.h"
#include "testfiles.h"

MapFileBuilder &MapFileBuilder::magic(const QByteArray &text)
{
    m_magic = text;
    return *this;
}
MapFileBuilder &MapFileBuilder::version(const QByteArray &text)
{
    m_version = text;
    return *this;
}

// Replaces only the length byte handed to the writer; the version text itself stays whole, so the
// two can disagree.
MapFileBuilder &MapFileBuilder::versionLengthByte(quint8 lengthByte)
{
    m_versionLengthByte = lengthByte;
    return *this;
}

MapFileBuilder &MapFileBuilder::bounds(const QGeoCoordinate &upperLeft,
                                       const QGeoCoordinate &lowerRight)
{
    m_upperLeft = upperLeft;
    m_lowerRight = lowerRight;
    return *this;
}

MapFileBuilder &MapFileBuilder::orientation(qint32 value)
{
    m_orientation = value;
    return *this;
}

MapFileBuilder &MapFileBuilder::landmark(const QString &name, const QGeoCoordinate &position)
{
    // No length override here, so the record's length byte is left to the writer.
    m_landmarks.append({name.toUtf8(), position, std::nullopt});
    return *this;
}

MapFileBuilder &MapFileBuilder::landmarkWithLengthByte(const QByteArray &name, quint8 lengthByte)
{
    m_landmarks.append({name, QGeoCoordinate(0.0, 0.0), lengthByte});
    return *this;
}

// Changes the number written, not the records: a count of 5 with two landmarks still writes two
// records.
MapFileBuilder &MapFileBuilder::landmarkCount(qint32 count)
{
    m_landmarkCount = count;
    return *this;
}
MapFileBuilder &MapFileBuilder::trackWidth(double metres)
{
    m_trackWidth = metres;
    return *this;
}

MapFileBuilder &MapFileBuilder::trackPoint(const QGeoCoordinate &position)
{
    m_trackPoints.append(position);
    return *this;
}

MapFileBuilder &MapFileBuilder::trackPoints(const QList<QGeoCoordinate> &positions)
{
    // Adds to the points already there rather than replacing them.
    m_trackPoints += positions;
    return *this;
}

MapFileBuilder &MapFileBuilder::trackPointCount(qint32 count)
{
    m_trackPointCount = count;
    return *this;
}
MapFileBuilder &MapFileBuilder::magneticCount(qint32 count)
{
    m_magneticCount = count;
    return *this;
}

MapFileBuilder &MapFileBuilder::magneticStartIndex(qint32 index)
{
    m_magneticStartIndex = index;
    return *this;
}

MapFileBuilder &MapFileBuilder::trailer(const QByteArray &bytes)
{
    m_trailer = bytes;
    return *this;
}

MapFileBuilder MapFileBuilder::circularTrack(const QGeoCoordinate &centre, double radius,
                                             int pointCount)
{
    QList<QGeoCoordinate> points;
    points.reserve(pointCount);
    // Points run clockwise from due north and the first is not repeated at the end: 12 points
    // stand 30 degrees apart, from 0 to 330.
    for (int i = 0; i < pointCount; ++i)
        points.append(centre.atDistanceAndAzimuth(radius, 360.0 * i / pointCount));
    MapFileBuilder builder;
    // With no points there is no first one to name, so the plain defaults are returned.
    if (points.isEmpty())
        return builder;
    // Integer division picks the points: of 12, indexes 0, 4 and 8. With fewer than three points
    // some landmarks share a point.
    builder.landmark("Start", points.first())
        .landmark("Time1", points.at(pointCount / 3))
        .landmark("Time2", points.at(2 * pointCount / 3))
        .trackPoints(points);
    return builder;
}

QByteArray MapFileBuilder::bytes() const
{
    QByteArray data;
    appendShortText(data, m_magic);
    appendShortText(data, m_version, m_versionLengthByte);
    // Both latitudes first, then both longitudes.
    for (double value : {m_upperLeft.latitude(), m_lowerRight.latitude(), m_upperLeft.longitude(),
                         m_lowerRight.longitude()})
        appendLittleEndian<double>(data, value);
    appendLittleEndian<qint32>(data, m_orientation);
    appendLittleEndian<qint32>(data, m_landmarkCount.value_or(qint32(m_landmarks.size())));
    for (const Landmark &landmark : m_landmarks) {
        appendShortText(data, landmark.name, landmark.lengthByte);
        // Longitude goes first, the reverse of QGeoCoordinate's constructor; the track points
        // below do the same.
        appendLittleEndian<double>(data, landmark.position.longitude());
        appendLittleEndian<double>(data, landmark.position.latitude());
    }
    appendLittleEndian<double>(data, m_trackWidth);
    appendLittleEndian<qint32>(data, m_trackPointCount.value_or(qint32(m_trackPoints.size())));
    for (const QGeoCoordinate &point : m_trackPoints) {
        appendLittleEndian<double>(data, point.longitude());
        appendLittleEndian<double>(data, point.latitude());
    }
    // Tests whether a value was set, not whether it is zero, so a count of 0 is still written.
    // Left unset, a field takes no bytes, and a start index set alone lands right after the track
    // points.
    if (m_magneticCount)
        appendLittleEndian<qint32>(data, *m_magneticCount);
    if (m_magneticStartIndex)
        appendLittleEndian<qint32>(data, *m_magneticStartIndex);
    data.append(m_trailer);
    return data;
}

bool MapFileBuilder::writeTo(const QString &path) const
{
    return writeFileBytes(path, bytes());
}
