#include "mapchooser.h"

#include "enginelog.h"
#include "lap.h"
#include "lapcut.h"
#include "map.h"
#include "session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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
    const std::shared_ptr<const SessionRecording> points = session.getRecording();
    for (qsizetype i = 0; i < points->size(); ++i) {
        const PointValues &point = points->values(i);
        if (point.hasFix())
            return QGeoCoordinate(point.dataCoordY, point.dataCoordX);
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
// Maps at the same distance (layouts of one track sharing the start line)
// are all kept, in the list's order, for the length comparison to decide.
QList<MapPtr> MapChooser::nearestByDistance(const QGeoCoordinate &position,
                                            const QList<MapPtr> &maps) const
{
    QList<std::pair<int, MapPtr>> byDistance;
    QList<MapPtr> inListOrder;
    int last = std::numeric_limits<int>::max();
    for (const MapPtr &map : maps) {
        const int d = int(position.distanceTo(map->getStartLandmark()));
        if (d == 0 || d > detectionRadius)
            continue;
        if (d > last && d - last > detectionWindow)
            continue;
        if (m_variant == Variant::Analyzer) {
            qCDebug(lcEngine) << "Add MAP NAME: " << map->getMapName() << " distance : " << d
                              << " min distance : " << last;
            byDistance.append({d, map});
        } else {
            if (d < last - detectionWindow)
                inListOrder.clear();
            inListOrder.append(map);
        }
        last = d;
    }
    if (m_variant == Variant::StatisticsWorker)
        return inListOrder;
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<MapPtr> nearestFirst;
    nearestFirst.reserve(byDistance.size());
    for (const auto &[d, map] : std::as_const(byDistance))
        nearestFirst.append(map);
    return nearestFirst;
}

// What the choice reads of a session's laps, cut or to be cut: the length
// of each and whether it is complete.
struct MapChooser::LapLengths
{
    QList<double> lengths;
    QList<bool> complete;
};

// Candidates are tried nearest first until one cuts a reference lap; the
// maps from that one on are then compared by length with it. Each round
// without a reference lap drops one candidate, so the last one left stays
// assigned even when it cuts no lap. The session is only read: the choice
// follows, in `choice`, the map it would have and the map its laps would be
// cut against, and measures the laps of a map only when it needs a
// reference.
MapChoice MapChooser::choose(const Session &session, QList<MapPtr> candidates) const
{
    MapChoice choice;
    choice.map = session.getMapInfos();
    const PointRun points = session.getPoints();
    const auto assign = [&](const MapPtr &map) {
        choice.map = map;
        choice.assigned = true;
        if (map && LapCut::cuts(points, *map))
            choice.lapsFrom = map;
    };
    // The laps the session would have at this step.
    const auto currentLaps = [&] {
        LapLengths laps;
        if (!choice.lapsFrom) {
            const QList<LapPtr> held = session.getLapList();
            for (const LapPtr &lap : held) {
                laps.lengths.append(lap->getLapLength());
                laps.complete.append(lap->isComplete());
            }
        } else if (const std::optional<LapCut> cut = LapCut::find(points, *choice.lapsFrom)) {
            laps.lengths = cut->lengths;
            laps.complete = cut->complete;
        }
        return laps;
    };

    if (candidates.isEmpty()) {
        assign(nullptr);
        return choice;
    }
    for (;;) {
        const MapPtr first = candidates.constFirst();
        if (first != choice.map)
            assign(first);
        if (candidates.size() == 1)
            break;

        const std::optional<double> reference = referenceLength(currentLaps());
        if (!reference)
            candidates.removeFirst();
        const MapPtr best = closestByLength(candidates, reference.value_or(0.0));
        if (best == first)
            break;
        assign(best);
        if (reference)
            break;
    }
    return choice;
}

void MapChooser::assignMap(Session *session, QList<MapPtr> candidates) const
{
    if (!session)
        return;
    // No candidate: no map, and nothing computed again.
    if (candidates.isEmpty()) {
        session->setMapInfos(nullptr);
        return;
    }
    session->applyMapChoice(choose(*session, std::move(candidates)));
}

std::optional<double> MapChooser::referenceLength(const LapLengths &laps) const
{
    if (m_variant == Variant::StatisticsWorker) {
        if (laps.lengths.size() < 2)
            return std::nullopt;
        return laps.lengths.at(1);
    }
    if (laps.lengths.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < laps.lengths.size(); ++i) {
        if (laps.complete.at(i))
            return laps.lengths.at(i);
    }
    // Without a complete lap (a layout of another length cut them), the
    // first whole lap, from one crossing of the line to the next: the first
    // and the final laps are parts of laps, whose length tells nothing of
    // the layout.
    if (laps.lengths.size() >= 3)
        return laps.lengths.at(1);
    return laps.lengths.constLast();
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
            qCDebug(lcEngine) << "PHASE 2 : MAP : " << map->getMapName() << " diff : " << diff;
        if (diff < bound) {
            best = map;
            bound = m_variant == Variant::Analyzer ? diff : std::trunc(diff);
        }
    }
    return best;
}
