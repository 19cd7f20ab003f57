#pragma once

#include <QString>

class Lap;
class PointAcquisition;

// The JSON texts the map page receives: compact JSON (one line, no blanks
// between tokens), each one object carried as a string, parsed by the page.

// One lap (Lap::toJSObject): its points (the first once more at the end),
// its speed extremes, its session map's landmarks, its acceleration extremes
// and whether it is complete.
namespace LapJsObject {
QString text(const Lap &lap);
}

// One acquisition point (PointAcquisition::toJSObject), for the cursors.
namespace PointJsObject {
QString text(const PointAcquisition &point);
}

// The display options of the map page, as the texts ConfigAnalyzer.ini
// holds ("true", "false", or "" for a missing key): the page compares them
// with those strings.
struct MapPageOptions
{
    QString minMax;          // showLocalMinMax: the speed markers
    QString landmarks;       // showPartielsPoints: the landmark flags
    QString compareGradient; // useGradientCompare: comparisons in acceleration colours

    static MapPageOptions read(const QString &settingsPath);
    QString text() const;
};
