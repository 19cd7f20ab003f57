// The figures of a lap computed from its points: durations, extremes,
// suspension statistics, sectors, local speed extremes and length.

#include "lap.h"

#include "map.h"
#include "session.h"
#include "utils.h"

#include <algorithm>

namespace {

// Speed change that makes a local speed extreme.
constexpr int localExtremeSwing = 11; // km/h

struct SuspensionFigures
{
    float &max;
    float &min;
    float &average;
    float &speedMin;
    float &speedAverage;
    float &speedMax;
};

void computeSide(const QList<PointAcquisition> &points,
                 QList<LinearSensorPoint> (PointAcquisition::*samplesOf)() const,
                 SuspensionFigures side)
{
    float positionSum = 0.0f;
    float speedSum = 0.0f;
    int count = 0;
    for (const PointAcquisition &point : points) {
        // Const, so that walking the copy shares the point's samples instead
        // of detaching a copy of them for every point.
        const QList<LinearSensorPoint> samples = (point.*samplesOf)();
        for (const LinearSensorPoint &sample : samples) {
            if (sample.position > side.max)
                side.max = sample.position;
            if (sample.position < side.min)
                side.min = sample.position;
            if (sample.speed < side.speedMin)
                side.speedMin = sample.speed;
            if (sample.speed > side.speedMax)
                side.speedMax = sample.speed;
            positionSum += sample.position;
            speedSum += sample.speed;
            ++count;
        }
    }
    // Divided by the points' share of samples, whatever each point holds.
    const float perPoint = LinearSensorPoint::perMotionPoint;
    side.average = positionSum / (perPoint * float(points.size()));
    // Without samples this is 0 / 0: not a number, and the texts show none.
    side.speedAverage = speedSum / float(count);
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

void Lap::computeLapInfos()
{
    maxSpeeds.clear();
    minSpeeds.clear();
    if (lapPoints.isEmpty()) {
        duration = 0;
        return;
    }
    duration = lapPoints.constLast().getDataTimeStamp() - lapPoints.constFirst().getDataTimeStamp();
    computeFigures();
    computeSuspension();
    computeSectors();
    computeLocalSpeedExtremes();
}

void Lap::computeFigures()
{
    for (const PointAcquisition &point : std::as_const(lapPoints)) {
        const int speed = point.getDataSpeedRounded();
        vitesseMax = std::max(vitesseMax, speed);
        vitesseMin = std::min(vitesseMin, speed);
        const int angle = point.getDataAngleRounded();
        angleMaxDroit = std::max(angleMaxDroit, angle);
        angleMaxGauche = std::min(angleMaxGauche, angle);
        const double accel = point.getDataAccelXPHComputed();
        if (accel > accelMax)
            accelMax = accel;
        if (accel < decelMax)
            decelMax = accel;
    }
}

void Lap::computeSuspension()
{
    computeSide(lapPoints, &PointAcquisition::getFrontSensorPoints,
                {frontSuspensionMax, frontSuspensionMin, frontSuspensionAverage,
                 frontSpeedSuspensionMin, frontSpeedSuspensionAvg, frontSpeedSuspensionMax});
    computeSide(lapPoints, &PointAcquisition::getRearSensorPoints,
                {rearSuspensionMax, rearSuspensionMin, rearSuspensionAverage,
                 rearSpeedSuspensionMin, rearSpeedSuspensionAvg, rearSpeedSuspensionMax});
}

// Each sector closes at the point nearest its landmark within one track
// width, at the crossing interpolated towards the next point; the sector
// after the last numbered landmark has none and closes at the lap's last
// point. Sectors cut earlier beyond the last one closed here stay. The
// closings are found first, so that each sector's points are copied once.
void Lap::computeSectors()
{
    const MapPtr map = parentSession ? parentSession->getMapInfos() : nullptr;
    if (!map)
        return;
    const QMap<QString, QGeoCoordinate> landmarks = map->getAllLandmarks();
    const qsizetype sectorCount = landmarks.size();
    const qsizetype interpolated = map->getLandmarksVectors().size();
    const double width = map->getTrackWidth();

    QList<Utils::Cut> closings;
    int holdOff = 0;
    QGeoCoordinate end = sectorEnd(landmarks, 0);
    const qsizetype count = lapPoints.size();
    QGeoCoordinate position = Utils::coordinateOf(lapPoints.constFirst());
    double distance = position.distanceTo(end);
    for (qsizetype i = 0; i < count && closings.size() < sectorCount; ++i) {
        const PointAcquisition &point = lapPoints.at(i);
        const bool hasNext = i + 1 < count;
        QGeoCoordinate next = hasNext ? Utils::coordinateOf(lapPoints.at(i + 1)) : QGeoCoordinate();
        double nextDistance = hasNext ? next.distanceTo(end) : Utils::noSuccessorDistance;
        holdOff = std::max(holdOff - 1, 0);

        // A point without a fix lies nowhere, so it closes no sector.
        if (distance < width && distance < nextDistance && holdOff == 0 && position.isValid()) {
            const int k = int(closings.size());
            const unsigned int earliest = Utils::earliestCrossingStamp(lapPoints, i, closings);
            closings.append({i, hasNext && k < interpolated && position.distanceTo(next) > 0.0
                                    ? Utils::triangulate(point, lapPoints.at(i + 1), position,
                                                         next, end, earliest)
                                    : point});
            holdOff = Utils::holdOffPoints;
            end = sectorEnd(landmarks, k + 1);
            if (hasNext)
                nextDistance = next.distanceTo(end);
        }
        position = std::move(next);
        distance = nextDistance;
    }

    // A lap that does not begin at the start line (the session's first lap,
    // or one cut at a point without a fix) has no whole first sector.
    const bool partialFirstSector =
        numLap == 1 || !Utils::coordinateOf(lapPoints.constFirst()).isValid();
    const PointAcquisition *first = nullptr;
    qsizetype from = 0;
    for (qsizetype k = 0; k < closings.size(); ++k) {
        const Utils::Cut &closing = closings.at(k);
        partiels.insert(int(k), k == 0 && partialFirstSector
                                    ? QList<PointAcquisition>()
                                    : Utils::cutRun(first, lapPoints, from, closing.index,
                                                    closing.crossing));
        first = &closing.crossing;
        from = closing.index + 1;
    }
}

// A peak is kept at the first fall after it, and a valley at the first rise
// after it, when the speeds since the last kept extreme span the swing.
void Lap::computeLocalSpeedExtremes()
{
    int previous = 0;
    int high = 0;
    int low = 0;
    for (qsizetype i = 0; i < lapPoints.size(); ++i) {
        const int speed = lapPoints.at(i).getDataSpeedRounded();
        if (speed > previous) {
            if (speed >= high) {
                high = speed;
            } else {
                const int swing = high - low;
                high = speed;
                if (swing >= localExtremeSwing && i > 0) {
                    minSpeeds.append(lapPoints.at(i - 1));
                    high = low = speed;
                }
            }
        } else if (speed < previous) {
            if (speed <= low) {
                low = speed;
            } else {
                const int swing = high - low;
                low = speed;
                if (swing >= localExtremeSwing && i > 0) {
                    maxSpeeds.append(lapPoints.at(i - 1));
                    high = low = speed;
                }
            }
        }
        previous = speed;
    }
}

void Lap::computeLapLength()
{
    lapLength = 0.0;
    if (lapPoints.size() < 2)
        return;
    QGeoCoordinate position = Utils::coordinateOf(lapPoints.constFirst());
    for (qsizetype i = 1; i < lapPoints.size(); ++i) {
        const QGeoCoordinate next = Utils::coordinateOf(lapPoints.at(i));
        lapLength += position.distanceTo(next);
        position = next;
    }
}
