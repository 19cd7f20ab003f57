#pragma once

#include <QGeoCoordinate>
#include <QString>

// One landmark of a map as the logger receives it in Map.tgm.
struct ChronoLandmark
{
    QString name;
    int type = 0;
    int number = 0;
    QGeoCoordinate coordinate;
};
