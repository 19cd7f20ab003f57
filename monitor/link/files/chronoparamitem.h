/*
 * Holds one map's parameters, fixed at construction, and gives them back as a binary record or as
 * a sortable, displayable name.
 */
#pragma once

#include "chronolandmark.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// One map's record of the map-parameters file Map.tgm: its name, up to six
// landmarks, the track width and the magnetic-marker parameters.
class ChronoParamItem
{
public:
    // 48 name bytes, 6 slots of 10 bytes and 3 closing bytes: 48 + 60 + 3 = 111. A change to one
    // size must be carried into this sum.
    static constexpr int recordSize = 111;
    static constexpr int nameSize = 48;
    static constexpr int landmarkSlots = 6;
    // Two 4-byte floats, longitude before latitude, then one byte each for type and number.
    static constexpr int landmarkSlotSize = 10;

    ChronoParamItem() = default;
    ChronoParamItem(const QString &name, const QMap<QString, QGeoCoordinate> &landmarks,
                    double trackWidth, int magneticCount, int magneticStartIndex);
    virtual ~ChronoParamItem() = default;

    static int stringToType(const QString &landmarkName);
    static int extractNumber(const QString &landmarkName);

    bool operator<(const ChronoParamItem &other) const;
    QString toString() const { return name; }
    QByteArray toByteArray() const;

    QList<ChronoLandmark> getLandmarks() const { return landmarks; }

private:
    QString sortKey() const;

    QString name;
    QList<ChronoLandmark> landmarks;
    double trackWidth = 0.0;
    int magneticCount = 0;
    int magneticStartIndex = 0;
};
