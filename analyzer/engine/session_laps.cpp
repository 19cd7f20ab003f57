// Lap cutting: the session's points cut into laps at the map's start
// landmark.

#include "lap.h"
#include "map.h"
#include "session.h"
#include "utils.h"

#include <cmath>

namespace {

// Distance of the session's last point to the start: it never cuts.
constexpr double noSuccessorDistance = 10000.0; // metres
// The start landmark cuts no further lap during the points after a cut.
constexpr int holdOffPoints = 10;
// A lap is complete when its length is within this share of the map's.
constexpr double completeLengthShare = 0.1;
// Laps are cut within this many track widths of the start landmark.
constexpr double lapCutWidths = 2.0;

} // namespace

// A lap closes at the point nearest the start landmark within two track
// widths (the next point is farther), at the crossing interpolated towards
// that next point; the crossing also opens the next lap. The points before
// the first cut make lap 1, those after the last the final lap.
void Session::computeLaps()
{
    if (!mapInfos || mapInfos->getNbRepereMarks() == 0 || acquisitionList.isEmpty())
        return;

    retireLaps({});
    traveledDistance = 0;
    const QGeoCoordinate start = mapInfos->getStartLandmark();
    const double radius = lapCutWidths * mapInfos->getTrackWidth();
    const double mapLength = mapInfos->getMapLength();

    QList<PointAcquisition> openLap;
    unsigned int lapNumber = 1;
    int holdOff = 0;
    const auto closeLap = [&](bool final) {
        Lap *lap = new Lap(this);
        lap->setNumLap(lapNumber);
        lap->setLapPoints(std::move(openLap));
        if (invalidLaps.contains(int(lapNumber)))
            lap->setValidity(false);
        if (!final && lapNumber != 1
            && std::fabs(lap->getLapLength() - mapLength) < completeLengthShare * mapLength)
            lap->setIsComplete(true);
        lapList.append(lap);
    };

    const qsizetype count = acquisitionList.size();
    QGeoCoordinate position = Utils::coordinateOf(acquisitionList.constFirst());
    double distance = position.distanceTo(start);
    for (qsizetype i = 0; i < count; ++i) {
        const PointAcquisition &point = acquisitionList.at(i);
        const bool hasNext = i + 1 < count;
        const QGeoCoordinate next =
            hasNext ? Utils::coordinateOf(acquisitionList.at(i + 1)) : QGeoCoordinate();
        const double nextDistance = hasNext ? next.distanceTo(start) : noSuccessorDistance;
        holdOff = std::max(holdOff - 1, 0);
        openLap.append(point);

        if (distance < radius && distance < nextDistance && holdOff == 0 && hasNext) {
            const qsizetype size = openLap.size();
            if (position.distanceTo(next) > 0.0) {
                const unsigned int earliest = size >= 2 ? openLap.at(size - 2).getDataTimeStamp()
                                                        : point.getDataTimeStamp();
                openLap.last() = Utils::triangulate(point, acquisitionList.at(i + 1), position,
                                                    next, start, earliest);
            }
            PointAcquisition crossing = openLap.constLast();
            closeLap(false);
            openLap = {std::move(crossing)};
            ++lapNumber;
            holdOff = holdOffPoints;
        }
        if (hasNext)
            traveledDistance += int(position.distanceTo(next));
        position = next;
        distance = nextDistance;
    }
    if (!lapList.isEmpty())
        closeLap(true);

    computeBestValues();
    computeBestLap();
    computeBestPartiels();
}
