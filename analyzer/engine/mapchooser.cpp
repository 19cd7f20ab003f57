#include "mapchooser.h"

#include "lap.h"
#include "map.h"
#include "session.h"
#include "utils.h"

#include <QDebug>
#include <QMap>

#include <cmath>
#include <limits>

namespace {

// Start landmarks farther than this from the first fix are other tracks.
constexpr int detectionRadius = 1000; // metres
// A map is a candidate when it is no more than this farther than the last
// candidate taken.
constexpr int detectionWindow = 500; // metres
// A candidate whose length differs more than this from the reference lap is
// never chosen.
constexpr double lengthBound = 100000.0; // metres

std::optional<QGeoCoordinate> firstFix(const Session &session)
{
    const QList<PointAcquisition> points = session.getAcquisitionList();
    for (const PointAcquisition &point : points) {
        if (point.hasFix())
            return Utils::coordinateOf(point);
    }
    return std::nullopt;
}

} // namespace

MapChooser::MapChooser(Variant variant)
    : m_variant(variant)
{
}

QList<MapPtr> MapChooser::detectCandidates(const Session *session, const QList<MapPtr> &maps) const
{
    if (!session)
        return {};
    const std::optional<QGeoCoordinate> position = firstFix(*session);
    if (!position)
        return {};
    return nearestByDistance(*position, maps);
}

// The window compares each map with the last one taken, not with the
// nearest, so what is taken depends on the order of the map list. A start
// landmark less than 1 m away (or missing, which measures 0) is no candidate.
QList<MapPtr> MapChooser::nearestByDistance(const QGeoCoordinate &position,
                                           const QList<MapPtr> &maps) const
{
    QMap<int, MapPtr> byDistance;
    QList<MapPtr> inListOrder;
    int last = std::numeric_limits<int>::max();
    for (const MapPtr &map : maps) {
        const int d = int(position.distanceTo(map->getStartLandmark()));
        if (d == 0 || d > detectionRadius)
            continue;
        if (d > last && d - last > detectionWindow)
            continue;
        if (m_variant == Variant::Analyzer) {
            qDebug() << "Add MAP NAME: " << map->getMapName() << " distance : " << d
                     << " min distance : " << last;
            byDistance.insert(d, map);
        } else {
            if (d < last - detectionWindow)
                inListOrder.clear();
            inListOrder.append(map);
        }
        last = d;
    }
    return m_variant == Variant::Analyzer ? byDistance.values() : inListOrder;
}

// Candidates are tried nearest first until one cuts a reference lap; the
// maps from that one on are then compared by length with it. Each round
// without a reference lap drops one candidate, so the last one left stays
// assigned even when it cuts no lap.
void MapChooser::assignMap(Session *session, QList<MapPtr> candidates) const
{
    if (!session)
        return;
    for (;;) {
        if (candidates.isEmpty()) {
            session->setMapInfos(nullptr);
            return;
        }
        const MapPtr first = candidates.constFirst();
        if (first != session->getMapInfos()) {
            session->setMapInfos(first);
            session->computeLaps();
            session->computeMaxValues();
        }
        session->computeBestValues();
        if (candidates.size() == 1)
            return;

        const std::optional<double> reference = referenceLength(*session);
        if (!reference)
            candidates.removeFirst();
        const MapPtr best = closestByLength(candidates, reference.value_or(0.0));
        if (best == first)
            return;
        session->setMapInfos(best);
        session->computeLaps();
        session->computeMaxValues();
        session->computeBestValues();
        if (reference)
            return;
    }
}

std::optional<double> MapChooser::referenceLength(const Session &session) const
{
    const QList<LapPtr> laps = session.getLapList();
    if (m_variant == Variant::StatisticsWorker) {
        if (laps.size() < 2)
            return std::nullopt;
        return laps.at(1)->getLapLength();
    }
    if (laps.isEmpty())
        return std::nullopt;
    for (const LapPtr &lap : laps) {
        if (lap->isComplete())
            return lap->getLapLength();
    }
    return laps.constLast()->getLapLength();
}

// On equal differences the earlier (nearer) candidate stays. The worker
// keeps its bound in whole metres, so a later candidate must beat the whole
// part of the best difference so far.
MapPtr MapChooser::closestByLength(const QList<MapPtr> &candidates, double length) const
{
    MapPtr best;
    double bound = lengthBound;
    for (const MapPtr &map : candidates) {
        const double diff = std::fabs(map->getMapLength() - length);
        if (m_variant == Variant::Analyzer)
            qDebug() << "PHASE 2 : MAP : " << map->getMapName() << " diff : " << diff;
        if (diff < bound) {
            best = map;
            bound = m_variant == Variant::Analyzer ? diff : std::trunc(diff);
        }
    }
    return best;
}
