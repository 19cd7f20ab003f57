// Lap cutting: the session's points cut into laps at the map's start
// landmark.

#include "lap.h"
#include "map.h"
#include "session.h"
#include "utils.h"

#include <cmath>

namespace {

// A lap is complete when its length is within this share of the map's.
constexpr double completeLengthShare = 0.1;
// Laps are cut within this many track widths of the start landmark.
constexpr double lapCutWidths = 2.0;

} // namespace

// A lap closes at the point nearest the start landmark within two track
// widths (the next point is farther), at the crossing interpolated towards
// that next point; the crossing also opens the next lap. The points before
// the first cut make lap 1, those after the last the final lap. The cuts are
// found first, so that each lap's points are copied once, into a list of
// their exact size.
void Session::computeLaps()
{
    if (!mapInfos || mapInfos->getNbRepereMarks() == 0 || acquisitionList.isEmpty())
        return;

    lapList.clear();
    // The best lap found before is no index of the new list.
    numBestLap = -1;
    traveledDistance = 0;
    const QGeoCoordinate start = mapInfos->getStartLandmark();
    const double radius = lapCutWidths * mapInfos->getTrackWidth();

    QList<Utils::Cut> cuts;
    int holdOff = 0;
    const qsizetype count = acquisitionList.size();
    QGeoCoordinate position = Utils::coordinateOf(acquisitionList.constFirst());
    double distance = position.distanceTo(start);
    for (qsizetype i = 0; i < count; ++i) {
        const PointAcquisition &point = acquisitionList.at(i);
        const bool hasNext = i + 1 < count;
        QGeoCoordinate next =
            hasNext ? Utils::coordinateOf(acquisitionList.at(i + 1)) : QGeoCoordinate();
        const double nextDistance = hasNext ? next.distanceTo(start) : Utils::noSuccessorDistance;
        holdOff = std::max(holdOff - 1, 0);

        if (distance < radius && distance < nextDistance && holdOff == 0 && hasNext) {
            const unsigned int earliest = Utils::earliestCrossingStamp(acquisitionList, i, cuts);
            cuts.append({i, position.distanceTo(next) > 0.0
                                ? Utils::triangulate(point, acquisitionList.at(i + 1), position,
                                                     next, start, earliest)
                                : point});
            holdOff = Utils::holdOffPoints;
        }
        if (hasNext)
            traveledDistance += int(position.distanceTo(next));
        position = std::move(next);
        distance = nextDistance;
    }

    unsigned int lapNumber = 1;
    const PointAcquisition *first = nullptr;
    qsizetype from = 0;
    for (const Utils::Cut &cut : std::as_const(cuts)) {
        addLap(lapNumber++, Utils::cutRun(first, acquisitionList, from, cut.index, cut.crossing),
               false);
        first = &cut.crossing;
        from = cut.index + 1;
    }
    // The last point never cuts, so the final lap holds at least it.
    if (!cuts.isEmpty())
        addLap(lapNumber, Utils::cutRun(first, acquisitionList, from, count - 1,
                                        acquisitionList.constLast()),
               true);

    computeBestValues();
    computeBestLap();
    computeBestPartiels();
}

void Session::addLap(unsigned int number, QList<PointAcquisition> points, bool final)
{
    const LapPtr lap = std::make_shared<Lap>(this);
    lap->setNumLap(number);
    lap->setLapPoints(std::move(points));
    if (invalidLaps.contains(int(number)))
        lap->setValidity(false);
    const double mapLength = mapInfos->getMapLength();
    if (!final && number != 1
        && std::fabs(lap->getLapLength() - mapLength) < completeLengthShare * mapLength)
        lap->setIsComplete(true);
    lapList.append(lap);
}
