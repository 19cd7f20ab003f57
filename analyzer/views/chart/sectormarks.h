#pragma once

#include "pointrun.h"

#include <QGeoCoordinate>
#include <QList>
#include <QMap>
#include <QString>

// Where the lap chart marks the sector landmarks: for each landmark, in the
// order of its name, the plot column whose lap point lies nearest to it.
class SectorMarks
{
public:
    SectorMarks() = delete;

    // Farther than this from every lap point, a landmark is marked at the
    // first column.
    static constexpr float farAway = 100000.0f; // metres

    // Column c of a plot width columns wide shows lap point c × n / width
    // (cut toward zero); ties keep the earlier column. Points without a GPS
    // fix are passed over.
    static QList<int> columns(const QMap<QString, QGeoCoordinate> &landmarks,
                              const PointRun &points, int width);
};
