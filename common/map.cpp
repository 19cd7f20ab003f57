/*
 * Collects a track's points and named landmarks, then derives the track's length and its direction
 * near each sector landmark. computeMapLength() works from what has been added so far, so later
 * additions need another call.
 */
#include "map.h"

#include <QFileInfo>

namespace {
constexpr double noLandmarkDistance = 10000.0; // metres
}

Map::Map(MapForm form)
    : m_form(form)
{
}

// A name holding both words sets both landmarks. False means the sector marks are full and the
// name is new; a known name still gets its new position.
bool Map::addRepereMark(const QString &name, const QGeoCoordinate &coordinate)
{
    if (name.contains(QLatin1String("start"), Qt::CaseInsensitive)) {
        startLandmark = coordinate;
        startLandmarkName = name;
    }
    if (!name.contains(QLatin1String("time"), Qt::CaseInsensitive))
        return true;
    if (partialsLandmarks.size() >= maxSectorLandmarks && !partialsLandmarks.contains(name))
        return false;
    partialsLandmarks.insert(name, coordinate);
    return true;
}

void Map::addTrackPoint(const QGeoCoordinate &coordinate)
{
    trackPoints.append(coordinate);
}

QString Map::getMapName() const
{
    const QString fileName = QFileInfo(mapFileName).fileName();
    // Cuts at the first dot: "Lap 1.2.map" gives "Lap 1". Without a dot, left(-1) keeps the whole
    // name.
    return fileName.left(fileName.indexOf(QLatin1Char('.')));
}

QMap<QString, QGeoCoordinate> Map::getAllLandmarks() const
{
    QMap<QString, QGeoCoordinate> landmarks = partialsLandmarks;
    if (m_form == MapForm::Analyzer)
        landmarks.insert(QStringLiteral("start"), startLandmark);
    else
        landmarks.insert(startLandmarkName, startLandmark);
    return landmarks;
}

void Map::computeMapLength()
{
    mapLength = 0.0;
    landmarksVectors.clear();
    if (trackPoints.isEmpty())
        return;

    // In key order, so landmarksVectors[j] belongs to the j-th landmark by name, not by order of
    // adding.
    const QList<QGeoCoordinate> landmarks = partialsLandmarks.values();
    QList<double> bestDistance(landmarks.size(), noLandmarkDistance);
    landmarksVectors.fill(QVector2D(0.0f, 0.0f), landmarks.size());

    for (qsizetype i = 0; i + 1 < trackPoints.size(); ++i) {
        const QGeoCoordinate &p = trackPoints.at(i);
        const QGeoCoordinate &q = trackPoints.at(i + 1);
        mapLength += p.distanceTo(q);
        for (qsizetype j = 0; j < landmarks.size(); ++j) {
            const double e = p.distanceTo(landmarks.at(j));
            // The first of equally near points sets the direction; a landmark 10 km or more from
            // every point measured keeps (0, 0).
            if (e < bestDistance[j]) {
                bestDistance[j] = e;
                landmarksVectors[j] = QVector2D(float(q.latitude() - p.latitude()),
                                                float(q.longitude() - p.longitude()));
            }
        }
    }
}
