// The Analyzer's whole processing of an opened session: the read, the
// speed filter, the map choice, the laps and sectors it cuts, and the texts
// the laps table and the information panel show. The input's last three
// bytes also describe a simulated ride whose laps are cut as the rider
// crossed the line: its speed at the line, its track's width and a dropout
// over one of its crossings.

#include "fuzzchecks.h"

#include "geopoint.h"
#include "loggerclock.h"
#include "mapchooser.h"
#include "mapfilebuilder.h"
#include "mapfilereader.h"
#include "session.h"
#include "sessionfilereader.h"
#include "tracksimulator.h"

#include <QGeoCoordinate>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int sectorCount = 3;

std::optional<Map> readMap(const QByteArray &bytes, const QString &name)
{
    return MapFileReader(MapForm::Analyzer)
        .decode(bytes, QStringLiteral("/maps/") + name, QStringLiteral("/maps"));
}

// A short track, so that the seeds stay small enough to mutate quickly.
TrackSimulator::Track shortTrack()
{
    TrackSimulator::Track track;
    track.straightLength = 250.0;
    track.turnRadius = 40.0;
    track.sectorCount = sectorCount;
    return track;
}

TrackSimulator::Ride slowRide(int laps)
{
    TrackSimulator::Ride ride;
    ride.topSpeed = 100.0;
    ride.turnSpeed = 50.0;
    ride.laps = laps;
    return ride;
}

TrackSimulator circuit()
{
    return TrackSimulator(shortTrack(), slowRide(2));
}

// A map drawn from the session's own points, its start 20 m from the first
// fix, so that whatever the points the map choice takes it up and cuts laps.
std::optional<Map> mapAroundTheRide(const QList<PointAcquisition> &points)
{
    QList<QGeoCoordinate> fixes;
    for (const PointAcquisition &point : points) {
        const GeoPoint position(point.getDataCoordY(), point.getDataCoordX());
        if (position.isValid())
            fixes.append(position.coordinate());
    }
    if (fixes.isEmpty())
        return std::nullopt;
    MapFileBuilder map;
    map.landmark(QStringLiteral("START"), fixes.constFirst().atDistanceAndAzimuth(20.0, 0.0));
    for (int k = 1; k < sectorCount; ++k)
        map.landmark(QStringLiteral("Time %1").arg(k), fixes.at(fixes.size() * k / sectorCount));
    constexpr qsizetype trackPoints = 64;
    const qsizetype step = std::max<qsizetype>(1, fixes.size() / trackPoints);
    for (qsizetype i = 0; i < fixes.size(); i += step)
        map.trackPoint(fixes.at(i));
    return readMap(map.trackWidth(12.0).bytes(), QStringLiteral("Ride.map"));
}

QList<MapPtr> mapsFor(const Session &session)
{
    static const std::optional<Map> simulated = readMap(circuit().mapFile().bytes(),
                                                        QStringLiteral("Circuit.map"));
    QList<MapPtr> maps;
    if (simulated)
        maps.append(std::make_shared<const Map>(*simulated));
    if (std::optional<Map> own = mapAroundTheRide(session.getAcquisitionList()))
        maps.append(std::make_shared<const Map>(std::move(*own)));
    return maps;
}

// Every text of a lap the laps table shows; empty when one is empty that
// cannot be.
QString lapTexts(const Lap &lap)
{
    QStringList texts{lap.getDurationLapStr(),
                      lap.getCumulDurationLapStr(),
                      lap.getAccelMaxToString(2),
                      lap.getDecelMaxToString(2),
                      lap.getFrontSuspensionMinToString(1),
                      lap.getFrontSuspensionMaxToString(1),
                      lap.getFrontSuspensionAvgToString(1),
                      lap.getRearSuspensionMinToString(1),
                      lap.getRearSuspensionMaxToString(1),
                      lap.getRearSuspensionAvgToString(1),
                      lap.getFrontSpeedSuspensionMinToString(0),
                      lap.getFrontSpeedSuspensionAvgToString(0),
                      lap.getFrontSpeedSuspensionMaxToString(0),
                      lap.getRearSpeedSuspensionMinToString(0),
                      lap.getRearSpeedSuspensionAvgToString(0),
                      lap.getRearSpeedSuspensionMaxToString(0)};
    for (const QString &text : std::as_const(texts)) {
        if (text.isEmpty())
            return {};
    }
    for (int j = 0; j < lap.getPartiels().size(); ++j)
        texts.append(lap.getDurationPartielStr(j));
    return texts.join(u' ');
}

// A lap at 40 to 120 km/h on a track 8 to 25 m wide, from just before the
// line to just after it, the line of one crossing hidden by a dropout of up
// to 1.9 s: passes slow enough, or a track wide enough, to keep the points
// within two track widths of the line long after it. Its laps are those the
// rider rode, the whole one far from a second long, each crossing where the
// rider crossed the line.
QString checkPasses(const QByteArray &input)
{
    const QByteArray described = input.right(3).rightJustified(3, '\0');
    const auto value = [&described](int i) {
        return int(static_cast<unsigned char>(described[i]));
    };
    TrackSimulator::Track track = shortTrack();
    track.trackWidth = 8 + value(1) % 18;
    TrackSimulator::Ride ride = slowRide(1);
    ride.topSpeed = 40 + value(0) % 81;
    ride.turnSpeed = std::min(ride.topSpeed, ride.turnSpeed);
    ride.startArc = 0.9;
    ride.endArc = 0.1;
    const int hidden = value(2) % 20;                      // points
    const double gap = hidden * 0.1 * ride.topSpeed / 3.6; // metres
    const TrackSimulator::Ride clean = ride;
    ride.dropouts = {{value(2) / 20 % (ride.laps + 1),
                      1.0 - gap / 2.0 / TrackSimulator(track, clean).trackLength(), hidden}};
    const TrackSimulator simulator(track, ride);

    const std::optional<Map> map = readMap(simulator.mapFile().bytes(),
                                           QStringLiteral("Circuit.map"));
    const QByteArray file = simulator.sessionFile().bytes();
    const auto session = SessionFileReader::decode(
        std::vector<unsigned char>(file.cbegin(), file.cend()),
        QStringLiteral("2024-05-14 at 09h05.tq1"));
    if (!map || !session)
        return QStringLiteral("the simulated ride cannot be read");
    session->setMapInfos(std::make_shared<const Map>(*map));
    session->computeLaps();

    const QList<double> crossings = simulator.lineCrossings();
    const QList<LapPtr> laps = session->getLapList();
    const QString ridden = QStringLiteral("%1 km/h, %2 m wide, %3 points hidden")
                               .arg(ride.topSpeed)
                               .arg(track.trackWidth)
                               .arg(hidden);
    if (laps.size() != crossings.size() + 1)
        return QStringLiteral("%1 laps of %2 ridden (%3)")
            .arg(laps.size())
            .arg(crossings.size() + 1)
            .arg(ridden);
    constexpr unsigned int shortestLap = 10000; // ms
    constexpr double crossingTolerance = 100.0; // ms
    for (qsizetype i = 0; i < laps.size(); ++i) {
        const bool whole = i > 0 && i + 1 < laps.size();
        if (whole && laps.at(i)->getDuration() < shortestLap)
            return QStringLiteral("lap %1 lasts %2 ms (%3)")
                .arg(i + 1)
                .arg(laps.at(i)->getDuration())
                .arg(ridden);
        const double stamp = laps.at(i)->getLapPoints().constFirst().getDataTimeStamp();
        if (i > 0 && std::abs(stamp - crossings.at(i - 1)) > crossingTolerance)
            return QStringLiteral("crossing %1 at %2 ms, truly %3 ms (%4)")
                .arg(i)
                .arg(stamp)
                .arg(crossings.at(i - 1))
                .arg(ridden);
    }
    return {};
}

QString checkFile(const QByteArray &input)
{
    const std::vector<unsigned char> bytes(input.cbegin(), input.cend());
    const auto session = SessionFileReader::decode(bytes,
                                                   QStringLiteral("2024-05-14 at 09h05.tq1"));
    if (!session || !session->isValid())
        return {};
    session->applyKalmanFilter();
    const MapChooser chooser;
    chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), mapsFor(*session)));

    // Laps bounded by the points: each lap but the first opens at a crossing
    // of the line between two points, and holds the points up to the next.
    const qsizetype points = session->getAcquisitionList().size();
    const QList<LapPtr> laps = session->getLapList();
    if (laps.size() > points + 1)
        return QStringLiteral("%1 laps from %2 points").arg(laps.size()).arg(points);
    qsizetype held = 0;
    for (const LapPtr &lap : laps)
        held += lap->getLapPoints().size();
    if (held > points + 2 * laps.size())
        return QStringLiteral("the laps hold %1 points of %2").arg(held).arg(points);
    if (session->getTraveledDistance() < 0)
        return QStringLiteral("travelled distance %1").arg(session->getTraveledDistance());

    const int best = session->getNumBestLap();
    if (best < -1 || best >= laps.size())
        return QStringLiteral("best lap %1 of %2").arg(best).arg(laps.size());
    if (best >= 0 && (!laps.at(best)->isComplete() || !laps.at(best)->isValid()))
        return QStringLiteral("the best lap is not a complete valid lap");
    if (session->getBestPartielDuration().size() != session->getBestPartielNumber().size())
        return QStringLiteral("best sector times and their laps disagree");
    for (const int lap : session->getBestPartielNumber()) {
        if (lap < -1 || lap >= laps.size())
            return QStringLiteral("a best sector in lap %1 of %2").arg(lap).arg(laps.size());
    }

    for (const LapPtr &lap : laps) {
        if (lapTexts(*lap).isEmpty())
            return QStringLiteral("lap %1 shows an empty text").arg(lap->getNumLap());
    }
    if (best >= 0 && session->getBestLapStr() != laps.at(best)->getDurationLapStr())
        return QStringLiteral("the best-lap text is not the best lap's time");
    session->getIdealTimeStr();
    return {};
}

QString check(const QByteArray &input)
{
    const QString fault = checkFile(input);
    return fault.isEmpty() ? checkPasses(input) : fault;
}

// A file whose points jump to the other side of the globe and back: its
// travelled distance passes what an int holds.
QByteArray acrossTheGlobe()
{
    SessionFileBuilder file;
    for (quint32 i = 0; i <= 200; ++i) {
        SessionFileBuilder::Point point;
        point.timeStamp = 100 * i;
        point.latitude = i % 2 ? -47.0f : 47.0f;
        point.longitude = i % 2 ? -178.0f : 2.0f;
        point.speed = 60.0f;
        file.point(point);
    }
    return file.bytes();
}

QList<QByteArray> seeds()
{
    const TrackSimulator ride = circuit();
    TrackSimulator::Track other = shortTrack();
    other.sectorCount = 5;
    TrackSimulator::Ride noisy = slowRide(1);
    noisy.suspension = true;
    noisy.endArc = 0.1;
    noisy.gpsNoise = 2.0;
    noisy.stampJitter = 20;
    noisy.pointsWithoutFix = 5;
    noisy.dropouts = {{1, 0.5, 4}};
    // Across the counter's wrap, with lone damaged stamps near both its ends.
    TrackSimulator::Ride wrapping = slowRide(1);
    wrapping.firstTimeStamp = LoggerClock::top - 30000;
    wrapping.damagedStamps = {{150, 0}, {450, 6000000}};
    return {
        ride.sessionFile().bytes(),
        TrackSimulator(other, noisy).sessionFile().bytes(),
        TrackSimulator(shortTrack(), wrapping).sessionFile().bytes(),
        SessionFileBuilder::ride(30, true).bytes(),
        acrossTheGlobe(),
    };
}

} // namespace

FuzzTarget sessionAnalysisTarget()
{
    return {"session_analysis", check, seeds};
}
