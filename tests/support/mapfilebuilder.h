#pragma once

#include <QByteArray>
#include <QGeoCoordinate>
#include <QList>
#include <QString>

#include <optional>

// Builds the bytes of a `.map` track-map file field by field, from the file
// layout. Every field can be set to an odd value, a count can disagree with
// the records that follow, and the result can be cut anywhere with left().
class MapFileBuilder
{
public:
    struct Landmark
    {
        QByteArray name; // UTF-8 bytes
        QGeoCoordinate position;
        std::optional<quint8> lengthByte; // overrides the name's length byte
    };

    MapFileBuilder &magic(const QByteArray &text);
    MapFileBuilder &version(const QByteArray &text);
    MapFileBuilder &versionLengthByte(quint8 lengthByte);
    MapFileBuilder &bounds(const QGeoCoordinate &upperLeft, const QGeoCoordinate &lowerRight);
    MapFileBuilder &orientation(qint32 value);
    MapFileBuilder &landmark(const QString &name, const QGeoCoordinate &position);
    MapFileBuilder &landmarkWithLengthByte(const QByteArray &name, quint8 lengthByte);
    MapFileBuilder &landmarkCount(qint32 count);
    MapFileBuilder &trackWidth(double metres);
    MapFileBuilder &trackPoint(const QGeoCoordinate &position);
    MapFileBuilder &trackPoints(const QList<QGeoCoordinate> &positions);
    MapFileBuilder &trackPointCount(qint32 count);
    MapFileBuilder &magneticCount(qint32 count);
    MapFileBuilder &magneticStartIndex(qint32 index);
    // Any bytes appended after the last field.
    MapFileBuilder &trailer(const QByteArray &bytes);

    // A circular track of the given radius around centre, drawn with
    // pointCount points, with "Start" on its first point and "Time1" and
    // "Time2" a third and two thirds of the way round.
    static MapFileBuilder circularTrack(const QGeoCoordinate &centre, double radius,
                                        int pointCount);

    QByteArray bytes() const;
    bool writeTo(const QString &path) const;

    // Offset of the first landmark record for a given version text length.
    static int firstLandmarkOffset(int versionLength) { return 1 + 3 + 1 + versionLength + 32 + 8; }

private:
    QByteArray m_magic = "MAP";
    QByteArray m_version = "1.0";
    std::optional<quint8> m_versionLengthByte;
    QGeoCoordinate m_upperLeft{48.0, 2.0};
    QGeoCoordinate m_lowerRight{47.9, 2.1};
    qint32 m_orientation = 0;
    QList<Landmark> m_landmarks;
    std::optional<qint32> m_landmarkCount;
    double m_trackWidth = 10.0;
    QList<QGeoCoordinate> m_trackPoints;
    std::optional<qint32> m_trackPointCount;
    std::optional<qint32> m_magneticCount;
    std::optional<qint32> m_magneticStartIndex;
    QByteArray m_trailer;
};
