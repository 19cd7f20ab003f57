#include "sectorlandmarks.h"

#include "map.h"

#include <QGeoCoordinate>
#include <QMap>
#include <QString>

#include <algorithm>
#include <optional>

namespace {

// The number the first sector's landmark holds in its name: 0 when a name
// holds it, else the smallest number a name holds. The logger's own maps
// name their sector landmarks Time1, Time2... (the start being number 0).
int firstSectorNumber(const QMap<QString, QGeoCoordinate> &landmarks)
{
    const QString zero = QString::number(0);
    std::optional<int> smallest;
    for (auto it = landmarks.cbegin(); it != landmarks.cend(); ++it) {
        const QString &name = it.key();
        if (name.contains(zero))
            return 0;
        for (qsizetype i = 0; i < name.size();) {
            qsizetype end = i;
            while (end < name.size() && name.at(end).isDigit())
                ++end;
            bool valid = false;
            const int number = end > i ? QStringView(name).sliced(i, end - i).toInt(&valid) : 0;
            if (valid && (!smallest || number < *smallest))
                smallest = number;
            i = end > i ? end : i + 1;
        }
    }
    return smallest.value_or(0);
}

// Sector k ends at the last landmark, in key order, whose name holds the
// number k; an invalid coordinate when there is none.
QGeoCoordinate sectorEnd(const QMap<QString, QGeoCoordinate> &landmarks, int k)
{
    const QString number = QString::number(k);
    QGeoCoordinate end;
    for (auto it = landmarks.cbegin(); it != landmarks.cend(); ++it) {
        if (it.key().contains(number))
            end = it.value();
    }
    return end;
}

} // namespace

QList<CrossingFinder::Landmark> SectorLandmarks::of(const Map &map)
{
    const QMap<QString, QGeoCoordinate> all = map.getAllLandmarks();
    const qsizetype interpolated = map.getLandmarksVectors().size();
    const int first = firstSectorNumber(all);
    QList<CrossingFinder::Landmark> landmarks;
    landmarks.reserve(all.size());
    for (int k = 0; k < all.size(); ++k)
        landmarks.append({sectorEnd(all, first + k), k < interpolated});
    return landmarks;
}

// The numbered landmarks are those before the first sector without one.
bool SectorLandmarks::metInOrder(const PointRun &lap, const Map &map)
{
    QList<CrossingFinder::Landmark> numbered = of(map);
    const auto unnumbered = std::find_if(
        numbered.cbegin(), numbered.cend(),
        [](const CrossingFinder::Landmark &landmark) { return !landmark.position.isValid(); });
    numbered.erase(unnumbered, numbered.cend());
    if (numbered.isEmpty())
        return true;
    CrossingFinder::Rules rules;
    rules.radius = map.getTrackWidth();
    rules.lastPointCloses = false;
    rules.landmarksRepeat = false;
    rules.acrossGaps = true;
    return CrossingFinder::find(lap, numbered, rules).size() == numbered.size();
}
