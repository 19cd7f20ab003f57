/*
 * Converts a simulator's output into the session and map types without a session file. Points are
 * copied one by one, and suspension samples are added only when the ride has them. The map does
 * take the way through a file, so its reader is exercised too.
 */
#include "simulatedsession.h"

#include "mapfilereader.h"

#include <QTemporaryDir>

namespace {

QList<LinearSensorPoint> sensorPoints(const QList<SessionFileBuilder::Sample> &samples)
{
    QList<LinearSensorPoint> points;
    points.reserve(samples.size());
    for (const auto &sample : samples)
        points.append({sample.timeStamp, float(sample.position), 0.0f});
    return points;
}

} // namespace

std::unique_ptr<Session> simulatedSession(const TrackSimulator &simulator, const QString &path)
{
    auto session = std::make_unique<Session>(path);
    QList<PointAcquisition> points;
    points.reserve(simulator.points().size());
    unsigned int number = 0;
    for (const TrackSimulator::Point &p : simulator.points()) {
        PointAcquisition &point = points.emplaceBack();
        // Numbers start at 1, in the simulator's order.
        point.setAcquisitionNumber(++number);
        point.setDataTimeStamp(p.timeStamp);
        // The stamp is in milliseconds: 1500 becomes 1.5 s.
        point.setDataTimeSec(p.timeStamp / 1000.0);
        point.setDataCoordX(p.longitude);
        point.setDataCoordY(p.latitude);
        point.setDataSpeed(p.speed);
        point.setDataAngle(p.angle);
        point.setDataAccelXPH(p.accelX);
    }
    session->setAcquisitionList(points);
    if (simulator.ride().suspension) {
        session->setHasLinearSensorData(true);
        session->setLinearSensorPointLists(sensorPoints(simulator.frontSamples()),
                                           sensorPoints(simulator.rearSamples()));
        // Needs both the points and the sensor lists in place, as it carries the one over to the
        // other.
        session->setLinearSensorDataToAcquisitionPoints();
    }
    return session;
}

MapPtr simulatedMap(const TrackSimulator &simulator, const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("Simulated.map"));
    // A failed write and a failed read both end in null, which the caller has to check.
    if (!simulator.mapFile().writeTo(path))
        return nullptr;
    std::optional<Map> map = MapFileReader(MapForm::Analyzer).read(path, folder.path());
    return map ? std::make_shared<const Map>(std::move(*map)) : nullptr;
}
