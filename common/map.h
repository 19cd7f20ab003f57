#pragma once

#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector2D>

#include <memory>

// Which program a track map is read for. The Analyzer keys its start landmark
// "start"; the Monitor keeps the landmark's own name and the magnetic-marker
// fields that the logger needs.
enum class MapForm { Analyzer, Monitor };

// One race track: start and sector landmarks, track width and centre line.
// Filled once by the map-file reader, read-only afterwards.
class Map
{
public:
    // A track has a handful of sector landmarks. Each one kept costs a
    // distance per track point when the map is read, so a file listing
    // thousands would take seconds: names past this many are not kept.
    static constexpr int maxSectorLandmarks = 32;

    explicit Map(MapForm form = MapForm::Analyzer);

    MapForm form() const { return m_form; }

    // False when the name would be a new sector landmark past
    // maxSectorLandmarks and was not kept as one.
    bool addRepereMark(const QString &name, const QGeoCoordinate &coordinate);
    void addTrackPoint(const QGeoCoordinate &coordinate);
    void computeMapLength();

    QString getMapFileName() const { return mapFileName; }
    void setMapFileName(const QString &fileName) { mapFileName = fileName; }
    QString getMapName() const;

    QGeoCoordinate getStartLandmark() const { return startLandmark; }
    QString getStartLandmarkName() const { return startLandmarkName; }
    QMap<QString, QGeoCoordinate> getPartialsLandmarks() const { return partialsLandmarks; }
    QMap<QString, QGeoCoordinate> getAllLandmarks() const;
    QList<QVector2D> getLandmarksVectors() const { return landmarksVectors; }
    const QList<QGeoCoordinate> &getTrackPoints() const { return trackPoints; }

    double getMapLength() const { return mapLength; }
    double getTrackWidth() const { return trackWidth; }
    void setTrackWidth(double width) { trackWidth = width; }
    int getNbRepereMarks() const { return nbRepereMarks; }
    void setNbRepereMarks(int count) { nbRepereMarks = count; }
    int getMarkerMagneticCount() const { return markerMagneticCount; }
    void setMarkerMagneticCount(int count) { markerMagneticCount = count; }
    int getMarkerMagneticStartIndex() const { return markerMagneticStartIndex; }
    void setMarkerMagneticStartIndex(int index) { markerMagneticStartIndex = index; }

    QGeoCoordinate getUpperLeftBound() const { return upperLeftBound; }
    void setUpperLeftBound(const QGeoCoordinate &bound) { upperLeftBound = bound; }
    QGeoCoordinate getLowerRightBound() const { return lowerRightBound; }
    void setLowerRightBound(const QGeoCoordinate &bound) { lowerRightBound = bound; }
    int getMapOrientation() const { return mapOrientation; }
    void setMapOrientation(int orientation) { mapOrientation = orientation; }
    int getNbTrackPoints() const { return nbTrackPoints; }
    void setNbTrackPoints(int count) { nbTrackPoints = count; }

private:
    MapForm m_form;
    QString mapFileName;
    QGeoCoordinate upperLeftBound;
    QGeoCoordinate lowerRightBound;
    int mapOrientation = 0;
    double trackWidth = 0.0;
    int nbRepereMarks = 0;
    QMap<QString, QGeoCoordinate> partialsLandmarks;
    QString startLandmarkName;
    QGeoCoordinate startLandmark;
    QList<QVector2D> landmarksVectors;
    int nbTrackPoints = 0;
    QList<QGeoCoordinate> trackPoints;
    double mapLength = 0.0;
    int markerMagneticCount = 0;
    int markerMagneticStartIndex = 0;
};

// How the Analyzer holds a map once it is read: shared and read-only. The
// maps list, the sessions that were given the map, their laps (through their
// session) and the statistics worker each hold a MapPtr, so a map lives as
// long as anyone holds it, whatever happens to the maps list: reloading the
// maps folder makes new maps and leaves the old ones to the sessions that
// hold them. Being const, a map may be read from several threads at once.
using MapPtr = std::shared_ptr<const Map>;
