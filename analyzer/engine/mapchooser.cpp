#include "mapchooser.h"

#include "enginelog.h"
#include "lap.h"
#include "lapcut.h"
#include "map.h"
#include "sectorlandmarks.h"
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
// Candidates whose length differs from the reference lap's by no more than
// this share of it more than the best one's are told apart by the order in
// which the lap meets their sector landmarks: the maps of one track ridden
// both ways share their start line and length.
constexpr double directionShare = 0.02;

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
// nearest, so what is taken depends on the order in which the maps are
// walked: the order of their file names, not the order in which the maps
// folder happened to list them, which may change from one run to the next.
// A start landmark less than 1 m away (or missing, which measures 0) is no
// candidate. Maps at the same distance (layouts of one track sharing the
// start line) are all kept, in that order, for the length comparison to
// decide.
QList<MapPtr> MapChooser::nearestByDistance(const QGeoCoordinate &position,
                                            const QList<MapPtr> &maps) const
{
    // Only the maps within the radius take part in the walk: those are put
    // in order, the few of them.
    QList<std::pair<int, MapPtr>> near;
    for (const MapPtr &map : maps) {
        const int d = int(position.distanceTo(map->getStartLandmark()));
        if (d != 0 && d <= detectionRadius)
            near.append({d, map});
    }
    std::stable_sort(near.begin(), near.end(), [](const auto &a, const auto &b) {
        return a.second->getMapFileName() < b.second->getMapFileName();
    });
    QList<std::pair<int, MapPtr>> byDistance;
    QList<MapPtr> inListOrder;
    int last = std::numeric_limits<int>::max();
    for (const auto &[d, map] : std::as_const(near)) {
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
// of each and whether it is complete, and where each lies: the session's own
// laps, or the crossings of a cut.
struct MapChooser::LapLengths
{
    QList<double> lengths;
    QList<bool> complete;
    QList<LapPtr> held;
    QList<PointRun> runs;

    PointRun run(qsizetype i) const
    {
        return i < held.size() ? held.at(i)->pointRun() : runs.at(i);
    }
    // The laps whose order of landmarks tells the direction: every complete
    // one, else the reference lap.
    QList<PointRun> directionLaps(qsizetype reference) const
    {
        QList<PointRun> laps;
        for (qsizetype i = 0; i < complete.size(); ++i) {
            if (complete.at(i))
                laps.append(run(i));
        }
        if (laps.isEmpty())
            laps.append(run(reference));
        return laps;
    }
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
            laps.held = session.getLapList();
            for (const LapPtr &lap : std::as_const(laps.held)) {
                laps.lengths.append(lap->getLapLength());
                laps.complete.append(lap->isComplete());
            }
        } else if (std::optional<LapCut> cut = LapCut::find(points, *choice.lapsFrom)) {
            laps.lengths = std::move(cut->lengths);
            laps.complete = std::move(cut->complete);
            laps.runs = std::move(cut->runs);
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

        const LapLengths laps = currentLaps();
        const std::optional<qsizetype> reference = referenceLap(laps);
        if (!reference)
            candidates.removeFirst();
        const double length = reference ? laps.lengths.at(*reference) : 0.0;
        MapPtr best = closestByLength(candidates, length);
        if (reference)
            best = inRiddenDirection(candidates, best, length, [&laps, &reference] {
                return laps.directionLaps(*reference);
            });
        if (best == first)
            break;
        assign(best);
        if (reference)
            break;
    }
    return choice;
}

int MapChooser::assignMap(Session *session, QList<MapPtr> candidates) const
{
    if (!session)
        return 0;
    // No candidate: no map, and nothing computed again.
    if (candidates.isEmpty()) {
        session->setMapInfos(nullptr);
        return 0;
    }
    return session->applyMapChoice(choose(*session, std::move(candidates)));
}

std::optional<qsizetype> MapChooser::referenceLap(const LapLengths &laps) const
{
    if (m_variant == Variant::StatisticsWorker) {
        if (laps.lengths.size() < 2)
            return std::nullopt;
        return 1;
    }
    if (laps.lengths.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < laps.lengths.size(); ++i) {
        if (laps.complete.at(i))
            return i;
    }
    // Without a complete lap (a layout of another length cut them), the
    // first whole lap, from one crossing of the line to the next: the first
    // and the final laps are parts of laps, whose length tells nothing of
    // the layout.
    if (laps.lengths.size() >= 3)
        return 1;
    return laps.lengths.size() - 1;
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

// The best candidate by length stays unless more of the laps meet the
// sector landmarks of another candidate about as close in length in their
// order: then the one most of them meet in order wins, the closest in length
// among equals. A lap whose dropout hides a landmark from both counts for
// neither.
MapPtr MapChooser::inRiddenDirection(const QList<MapPtr> &candidates, const MapPtr &best,
                                     double length,
                                     const std::function<QList<PointRun>()> &ridden) const
{
    if (!best)
        return best;
    const auto differenceOf = [length](const MapPtr &map) {
        return std::fabs(map->getMapLength() - length);
    };
    const double bestDifference = differenceOf(best);
    const double tolerance = directionShare * length;
    QList<MapPtr> alike;
    for (const MapPtr &map : candidates) {
        const double difference = differenceOf(map);
        if (map != best && difference < lengthBound
            && std::fabs(difference - bestDifference) <= tolerance)
            alike.append(map);
    }
    if (alike.isEmpty())
        return best;
    const QList<PointRun> laps = ridden();
    const auto lapsInOrder = [&laps](const MapPtr &map) {
        return std::count_if(laps.cbegin(), laps.cend(), [&map](const PointRun &lap) {
            return SectorLandmarks::metInOrder(lap, *map);
        });
    };
    MapPtr chosen = best;
    auto chosenLaps = lapsInOrder(best);
    if (chosenLaps == laps.size())
        return best;
    std::optional<double> chosenDifference;
    for (const MapPtr &map : std::as_const(alike)) {
        const double difference = differenceOf(map);
        const auto mapLaps = lapsInOrder(map);
        if (mapLaps > chosenLaps
            || (mapLaps == chosenLaps && chosenDifference && difference < *chosenDifference)) {
            chosen = map;
            chosenLaps = mapLaps;
            chosenDifference = difference;
        }
    }
    if (m_variant == Variant::Analyzer && chosen != best)
        qCDebug(lcEngine) << "DIRECTION : MAP : " << chosen->getMapName();
    return chosen;
}
