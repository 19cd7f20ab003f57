#include "lap.h"
#include "logcapture.h"
#include "mapchooser.h"
#include "simulatedsession.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(MapChooser::Variant)

namespace {

using Variant = MapChooser::Variant;

const QGeoCoordinate firstFix(47.25, 2.07);
constexpr double noStart = -1.0; // a map without start landmark
constexpr double trackWidth = 12.0;

PointAcquisition pointAt(const QGeoCoordinate &position)
{
    PointAcquisition point;
    point.setDataCoordX(position.longitude());
    point.setDataCoordY(position.latitude());
    return point;
}

PointAcquisition pointWithoutFix()
{
    PointAcquisition point;
    point.setDataCoordX(PointAcquisition::noFixCoordinate);
    point.setDataCoordY(PointAcquisition::noFixCoordinate);
    return point;
}

// Maps made in memory: a start landmark, a track width, and a straight centre
// line of the given length, so that the map's length is known to a fraction
// of a millimetre.
class Maps
{
public:
    MapPtr add(const QString &name, const QGeoCoordinate &start, double length = 3000.0,
               const QGeoCoordinate &sectorLandmark = {}, const QString &sectorName = {})
    {
        Map map;
        map.setMapFileName("/Europe/" + name + ".map");
        if (start.isValid())
            map.addRepereMark("Start", start);
        if (sectorLandmark.isValid())
            map.addRepereMark(sectorName, sectorLandmark);
        map.setNbRepereMarks(sectorLandmark.isValid() ? 2 : 1);
        map.setTrackWidth(trackWidth);
        const QGeoCoordinate from = start.isValid() ? start : firstFix;
        map.addTrackPoint(from);
        map.addTrackPoint(from.atDistanceAndAzimuth(length, 0.0));
        map.computeMapLength();
        m_list.append(std::make_shared<const Map>(std::move(map)));
        return m_list.constLast();
    }

    // A map whose start landmark lies d metres (and a half, so that the
    // whole metres are d) from the position.
    MapPtr at(double d, const QGeoCoordinate &position = firstFix)
    {
        const QString name = QString("M%1").arg(m_list.size());
        if (d == noStart)
            return add(name, QGeoCoordinate());
        return add(name, position.atDistanceAndAzimuth(d + 0.5, 37.0 * m_list.size()));
    }

    const QList<MapPtr> &list() const { return m_list; }

private:
    QList<MapPtr> m_list;
};

QList<int> indicesOf(const QList<MapPtr> &candidates, const QList<MapPtr> &maps)
{
    QList<int> indices;
    for (const MapPtr &map : candidates)
        indices.append(int(maps.indexOf(map)));
    return indices;
}

// A ride of three complete laps on an oval whose laps measure about 4080 m,
// and maps sharing its start landmark, so that every one of them cuts the
// same laps and only their lengths differ.
class RideOnOval
{
public:
    RideOnOval()
        : simulator(track(), ride())
        , session(simulatedSession(simulator))
    {
    }

    static TrackSimulator::Track track()
    {
        TrackSimulator::Track t;
        t.straightLength = (4080.0 - 2.0 * M_PI * t.turnRadius) / 2.0;
        t.trackWidth = trackWidth;
        return t;
    }

    // A map with a sector landmark cuts laps of two sectors, one without
    // laps of a single sector.
    // Starts just after the line, well within 1000 m of it.
    static TrackSimulator::Ride ride()
    {
        TrackSimulator::Ride r;
        r.startArc = 0.05;
        return r;
    }

    MapPtr map(const QString &name, double length, bool withSector = false)
    {
        return maps.add(name, simulator.track().start, length,
                        withSector ? simulator.positionAt(simulator.sectorEndArc(0))
                                   : QGeoCoordinate(),
                        simulator.sectorLandmarkName(0));
    }
    // A map that cuts no lap: its start landmark lies off the track.
    MapPtr mapOffTheTrack(const QString &name, double length)
    {
        return maps.add(name, simulator.track().start.atDistanceAndAzimuth(500.0, 0.0), length);
    }

    // Three candidates, the first of which cuts no lap and the last of which
    // is the closest in length (and alone has a sector landmark).
    struct FirstCutsNoLap
    {
        MapPtr offTrack;
        MapPtr nearer;
        MapPtr closest;
    };
    FirstCutsNoLap firstCutsNoLap()
    {
        const double reference = referenceLength();
        return {mapOffTheTrack("OffTrack", 100.0), map("Nearer", reference + 50.0),
                map("Closest", reference + 10.0, true)};
    }

    // The length of the first complete lap, the reference of both variants
    // here (the second lap, after the out lap).
    double referenceLength()
    {
        auto probe = simulatedSession(simulator);
        const MapPtr probeMap = map("Probe", simulator.trackLength());
        MapChooser().assignMap(probe.get(), {probeMap});
        return probe->getLapList().at(1)->getLapLength();
    }

    TrackSimulator simulator;
    std::unique_ptr<Session> session;
    Maps maps;
};

} // namespace

class TestMapChooser : public QObject
{
    Q_OBJECT

private slots:
    void candidateOrder_data();
    void candidateOrder();
    void candidateLogLines();
    void firstFixIsUsed();
    void noFixNoCandidates();
    void closestLength_data();
    void closestLength();
    void referenceLapOfEachVariant();
    void wholeMetreBoundOfTheWorker();
    void equalDifferencesKeepTheNearer_data();
    void equalDifferencesKeepTheNearer();
    void firstCandidateCutsNoLap_data();
    void firstCandidateCutsNoLap();
    void lastCandidateStaysWithoutLaps();
    void mapThatCutsNoLapLeavesNoFigure();
    void noCandidateWithinBound_data();
    void noCandidateWithinBound();
    void emptyListClearsTheMap();
    void directionAmongAlikeLengths_data();
    void directionAmongAlikeLengths();
    void lapOfZeroLengthEndsTheChoice_data();
    void lapOfZeroLengthEndsTheChoice();
    void nearMapAmongFarOnes();
    void sameChoiceInEveryListOrder_data();
    void sameChoiceInEveryListOrder();
    void choiceLeavesTheSessionAlone_data();
    void choiceLeavesTheSessionAlone();
    void keptMapKeepsItsLaps();
    void twoThreadsAtOnce();

private:
    static void addVariantRows();
};

void TestMapChooser::addVariantRows()
{
    QTest::addColumn<Variant>("variant");
    QTest::newRow("analyzer") << Variant::Analyzer;
    QTest::newRow("statistics worker") << Variant::StatisticsWorker;
}

void TestMapChooser::candidateOrder_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QList<double>>("distances"); // whole metres, in map-list order
    QTest::addColumn<QList<int>>("candidates");   // indices into the map list

    const auto both = [](const char *name, const QList<double> &distances,
                         const QList<int> &analyzer, const QList<int> &worker) {
        QTest::addRow("%s, analyzer", name) << Variant::Analyzer << distances << analyzer;
        QTest::addRow("%s, worker", name) << Variant::StatisticsWorker << distances << worker;
    };
    // The window compares with the last map taken, not with the nearest.
    both("900 300 850", {900, 300, 850}, {1, 0}, {1});
    both("300 700 900", {300, 700, 900}, {0, 1, 2}, {0, 1, 2});
    both("300 850 900", {300, 850, 900}, {0}, {0});
    both("900 100 700", {900, 100, 700}, {1, 0}, {1});
    both("1000 m is near, 1001 m is not", {1001, 1000}, {1}, {1});
    both("less than 1 m counts as no start", {0, 400}, {1}, {1});
    both("no start landmark", {noStart, 400}, {1}, {1});
    // Layouts of one track share their start line: all of them stay, in the
    // map list's order, for the length comparison to decide.
    both("equal distances", {400, 400, 200}, {2, 0, 1}, {0, 1, 2});
    both("equal distances, nearest last", {300, 300, 300}, {0, 1, 2}, {0, 1, 2});
    both("nothing near", {1500, 250000}, {}, {});
}

void TestMapChooser::candidateOrder()
{
    QFETCH(Variant, variant);
    QFETCH(QList<double>, distances);
    QFETCH(QList<int>, candidates);

    Maps maps;
    for (double d : distances)
        maps.at(d);
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList({pointAt(firstFix)});

    const QList<MapPtr> found = MapChooser(variant).detectCandidates(&session, maps.list());
    QCOMPARE(indicesOf(found, maps.list()), candidates);
}

void TestMapChooser::candidateLogLines()
{
    Maps maps;
    maps.at(900);
    maps.at(300);
    maps.at(850);
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList({pointAt(firstFix)});

    {
        LogCapture log;
        MapChooser(Variant::Analyzer).detectCandidates(&session, maps.list());
        QCOMPARE(log.lines(),
                 QStringList({R"(Add MAP NAME:  "M0"  distance :  900  min distance :  2147483647)",
                              R"(Add MAP NAME:  "M1"  distance :  300  min distance :  900)"}));
    }
    LogCapture log;
    MapChooser(Variant::StatisticsWorker).detectCandidates(&session, maps.list());
    QVERIFY(log.lines().isEmpty());
}

// The points recorded before the GPS had a fix are passed over; only the
// first point with a fix counts, not the later ones.
void TestMapChooser::firstFixIsUsed()
{
    const QGeoCoordinate later = firstFix.atDistanceAndAzimuth(5000.0, 90.0);
    Maps maps;
    maps.at(600, later);
    maps.at(600, firstFix);
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList(
        {pointWithoutFix(), pointWithoutFix(), pointAt(firstFix), pointAt(later)});

    for (Variant variant : {Variant::Analyzer, Variant::StatisticsWorker})
        QCOMPARE(MapChooser(variant).detectCandidates(&session, maps.list()),
                 QList<MapPtr>({maps.list().at(1)}));
}

void TestMapChooser::noFixNoCandidates()
{
    Maps maps;
    maps.at(600);
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList({pointWithoutFix(), pointWithoutFix()});
    const MapChooser chooser;
    QVERIFY(chooser.detectCandidates(&session, maps.list()).isEmpty());

    Session empty("/data/2024-05-14 at 10h05.tq1");
    QVERIFY(chooser.detectCandidates(&empty, maps.list()).isEmpty());
    QVERIFY(chooser.detectCandidates(nullptr, maps.list()).isEmpty());
}

void TestMapChooser::closestLength_data()
{
    addVariantRows();
}

// Maps of 4000 m and 4100 m against a first complete lap of about 4080 m:
// the first one cuts the laps, the second one is closer and cuts them again.
void TestMapChooser::closestLength()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const MapPtr short4000 = ride.map("Short", 4000.0);
    const MapPtr long4100 = ride.map("Long", 4100.0, true);

    LogCapture log;
    MapChooser(variant).assignMap(ride.session.get(), {short4000, long4100});

    QCOMPARE(ride.session->getMapInfos(), long4100);
    QCOMPARE(ride.session->getInfosMapName(), QString("Long"));
    const QList<LapPtr> laps = ride.session->getLapList();
    QCOMPARE(laps.size(), 5);
    // Cut again with the chosen map: only it has a sector landmark.
    QCOMPARE(laps.at(1)->getPartiels().size(), 2);
    QVERIFY(qAbs(laps.at(1)->getLapLength() - 4080.0) < 1.0);

    const QStringList phase2 = log.linesStartingWith("PHASE 2");
    if (variant == Variant::StatisticsWorker) {
        QVERIFY(phase2.isEmpty());
        return;
    }
    QCOMPARE(phase2.size(), 2);
    QVERIFY2(phase2.at(0).startsWith(R"(PHASE 2 : MAP :  "Short"  diff :  79.99)"),
             qPrintable(phase2.at(0)));
    QVERIFY2(phase2.at(1).startsWith(R"(PHASE 2 : MAP :  "Long"  diff :  20.0)"),
             qPrintable(phase2.at(1)));
}

// A first candidate far too short for the track leaves no lap complete: the
// window then measures against the first whole lap (not the half-lap in-lap
// of about 2040 m, which the too short map would match), the worker against
// the second lap whatever it is.
void TestMapChooser::referenceLapOfEachVariant()
{
    for (Variant variant : {Variant::Analyzer, Variant::StatisticsWorker}) {
        RideOnOval ride;
        const MapPtr tooShort = ride.map("TooShort", 2000.0);
        const MapPtr right = ride.map("Right", 4100.0);
        MapChooser(variant).assignMap(ride.session.get(), {tooShort, right});
        QCOMPARE(ride.session->getMapInfos(), right);
    }
}

// Differences of 20.7 m and 20.3 m: the window keeps the exact best
// difference, the worker only its whole metres (20), which 20.3 does not beat.
void TestMapChooser::wholeMetreBoundOfTheWorker()
{
    for (Variant variant : {Variant::Analyzer, Variant::StatisticsWorker}) {
        RideOnOval ride;
        const double reference = ride.referenceLength();
        const MapPtr first = ride.map("First", reference + 20.7);
        const MapPtr second = ride.map("Second", reference - 20.3);
        MapChooser(variant).assignMap(ride.session.get(), {first, second});
        QCOMPARE(ride.session->getMapInfos(), variant == Variant::Analyzer ? second : first);
    }
}

void TestMapChooser::equalDifferencesKeepTheNearer_data()
{
    addVariantRows();
}

void TestMapChooser::equalDifferencesKeepTheNearer()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const MapPtr nearer = ride.map("Nearer", 4000.0);
    const MapPtr farther = ride.map("Farther", 4000.0, true);
    MapChooser(variant).assignMap(ride.session.get(), {nearer, farther});
    QCOMPARE(ride.session->getMapInfos(), nearer);
    QCOMPARE(ride.session->getLapList().at(1)->getPartiels().size(), 1);
}

void TestMapChooser::firstCandidateCutsNoLap_data()
{
    addVariantRows();
}

// The first candidate is dropped and the choice made again with the others:
// first the shortest of them (the reference is then 0 m), then the nearer
// one, whose laps show that the third is the closest in length.
void TestMapChooser::firstCandidateCutsNoLap()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const auto [offTrack, nearer, closest] = ride.firstCutsNoLap();

    LogCapture log;
    MapChooser(variant).assignMap(ride.session.get(), {offTrack, nearer, closest});

    QCOMPARE(ride.session->getMapInfos(), closest);
    QCOMPARE(ride.session->getLapList().size(), 5);
    QCOMPARE(ride.session->getLapList().at(1)->getPartiels().size(), 2);
    QCOMPARE(log.linesStartingWith("PHASE 2").size(), variant == Variant::Analyzer ? 4 : 0);
}

void TestMapChooser::lastCandidateStaysWithoutLaps()
{
    RideOnOval ride;
    const MapPtr offTrack = ride.mapOffTheTrack("OffTrack", 4000.0);
    MapChooser().assignMap(ride.session.get(), {offTrack});
    QCOMPARE(ride.session->getMapInfos(), offTrack);
    QVERIFY(ride.session->getLapList().isEmpty());
}

// Laps cut against another map take the figures of the earlier laps with
// them: a map of another track cuts none, and leaves no best lap and no
// ideal time. Shown for the first time, a session keeps the texts its file
// holds until a map gives it laps with figures of their own.
void TestMapChooser::mapThatCutsNoLapLeavesNoFigure()
{
    RideOnOval ride;
    Session &session = *ride.session;
    session.setInfosBestLap("01:42.17");
    session.setInfosIdealTimeStr("01:40.02");
    const MapPtr offTrack = ride.mapOffTheTrack("OffTrack", 4080.0);
    MapChooser().assignMap(&session, {offTrack});
    QVERIFY(session.getLapList().isEmpty());
    QCOMPARE(session.getBestLapStr(), "01:42.17");
    QCOMPARE(session.getIdealTimeStr(), "01:40.02");

    const MapPtr own = ride.map("Own", ride.simulator.trackLength(), true);
    MapChooser().assignMap(&session, {own});
    const QString bestLap = session.getBestLapStr();
    const QString idealTime = session.getIdealTimeStr();
    QCOMPARE(bestLap, session.getLapList().at(session.getNumBestLap())->getDurationLapStr());
    QVERIFY(idealTime != "01:40.02" && !idealTime.isEmpty());

    MapChooser().assignMap(&session, {offTrack});
    QVERIFY(session.getLapList().isEmpty());
    QCOMPARE(session.getNumBestLap(), -1);
    QCOMPARE(session.getBestLapStr(), QString());
    QCOMPARE(session.getIdealTimeStr(), QString());

    MapChooser().assignMap(&session, {own});
    QCOMPARE(session.getBestLapStr(), bestLap);
    QCOMPARE(session.getIdealTimeStr(), idealTime);
}

void TestMapChooser::noCandidateWithinBound_data()
{
    addVariantRows();
}

// Every candidate differs by 100 km or more: the session is left without a
// map, with the laps the first candidate cut.
void TestMapChooser::noCandidateWithinBound()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const MapPtr first = ride.map("First", 150000.0);
    const MapPtr second = ride.map("Second", 200000.0);
    MapChooser(variant).assignMap(ride.session.get(), {first, second});
    QCOMPARE(ride.session->getMapInfos(), nullptr);
    QCOMPARE(ride.session->getLapList().size(), 5);
}

void TestMapChooser::emptyListClearsTheMap()
{
    RideOnOval ride;
    const MapPtr map = ride.map("Only", 4080.0);
    const MapChooser chooser;
    chooser.assignMap(ride.session.get(), {map});
    QCOMPARE(ride.session->getLapList().size(), 5);

    chooser.assignMap(ride.session.get(), {});
    QCOMPARE(ride.session->getMapInfos(), nullptr);
    QVERIFY(ride.session->getInfosMapName().isEmpty());
    QCOMPARE(ride.session->getLapList().size(), 5);

    chooser.assignMap(nullptr, {map});
}

void TestMapChooser::directionAmongAlikeLengths_data()
{
    QTest::addColumn<Variant>("variant");
    // The maps' lengths, in laps of the track.
    QTest::addColumn<double>("ridden");   // the map of the direction ridden
    QTest::addColumn<double>("reversed"); // the map of the other direction
    QTest::addColumn<bool>("reversedFirst");
    QTest::addColumn<bool>("riddenWins");
    // Whole laps (1 for the first) with a 2.7 s GPS dropout over the first
    // sector landmark.
    QTest::addColumn<QList<int>>("dropoutLaps");

    for (const Variant variant : {Variant::Analyzer, Variant::StatisticsWorker}) {
        const char *by = variant == Variant::Analyzer ? "analyzer" : "worker";
        const auto row = [&](const char *name, double ridden, double reversed, bool reversedFirst,
                             bool riddenWins, const QList<int> &dropoutLaps = {}) {
            QTest::addRow("%s, %s", name, by)
                << variant << ridden << reversed << reversedFirst << riddenWins << dropoutLaps;
        };
        row("other direction 1 % closer", 1.015, 1.005, false, true);
        row("other direction 1 % closer and first", 1.015, 1.005, true, true);
        row("ridden direction closer", 1.0, 1.01, true, true);
        // Beyond 2 % of the lap the length decides.
        row("other direction 3 % closer", 1.035, 1.005, false, false);
        row("other direction 3 % closer and first", 1.035, 1.005, true, false);
        // A dropout over a landmark hands nothing to the other direction.
        row("dropout in the first whole lap", 1.015, 1.005, false, true, {1});
        row("dropout in the first whole lap, other direction first", 1.015, 1.005, true, true, {1});
        row("dropouts in two whole laps", 1.015, 1.005, true, true, {1, 3});
        row("dropouts in every whole lap", 1.015, 1.005, true, true, {1, 2, 3});
        row("dropout, ridden direction closer", 1.0, 1.01, true, true, {1});
    }
}

// A track ridden both ways has a map for each direction: the same start line
// and length, the sector landmarks numbered the other way round. Among maps
// about as close in length to the reference lap, the one whose landmarks the
// laps meet in their numbered order wins, and its sectors make every lap,
// whatever dropouts hide the landmarks.
void TestMapChooser::directionAmongAlikeLengths()
{
    QFETCH(Variant, variant);
    QFETCH(double, ridden);
    QFETCH(double, reversed);
    QFETCH(bool, reversedFirst);
    QFETCH(bool, riddenWins);
    QFETCH(QList<int>, dropoutLaps);

    TrackSimulator::Track track;
    track.trackWidth = trackWidth;
    track.anticlockwise = true;
    TrackSimulator::Ride ride;
    ride.startArc = 0.05;
    // From 30 m before the first sector landmark to some 35 m past it, the
    // points on either side beyond a track width of it.
    const double firstLandmark = 1.0 / track.sectorCount;
    const double lapLength = TrackSimulator(track, ride).trackLength();
    for (const int lap : dropoutLaps)
        ride.dropouts.append({lap, firstLandmark - 30.0 / lapLength, 27});
    const TrackSimulator simulator(track, ride);
    const QGeoCoordinate landmark = simulator.positionAt(simulator.sectorEndArc(0));
    const QList<TrackSimulator::Point> &recorded = simulator.points();
    int hidden = 0;
    for (qsizetype i = 1; i + 1 < recorded.size(); ++i) {
        const auto at = [&recorded](qsizetype j) {
            return QGeoCoordinate(recorded.at(j).latitude, recorded.at(j).longitude);
        };
        if (recorded.at(i).hasFix && !recorded.at(i + 1).hasFix) {
            qsizetype after = i + 1;
            while (!recorded.at(after).hasFix)
                ++after;
            QVERIFY(at(i).distanceTo(landmark) > trackWidth);
            QVERIFY(at(after).distanceTo(landmark) > trackWidth);
            ++hidden;
        }
    }
    QCOMPARE(hidden, dropoutLaps.size());
    const std::unique_ptr<Session> session = simulatedSession(simulator);

    const QTemporaryDir riddenFolder;
    const QTemporaryDir reversedFolder;
    track.mapLengthFactor = ridden;
    const MapPtr riddenMap = simulatedMap(TrackSimulator(track, ride), riddenFolder);
    track.anticlockwise = false;
    track.mapLengthFactor = reversed;
    const MapPtr reversedMap = simulatedMap(TrackSimulator(track, ride), reversedFolder);
    QVERIFY(riddenMap && reversedMap);

    const MapChooser chooser(variant);
    chooser.assignMap(session.get(), reversedFirst ? QList<MapPtr>{reversedMap, riddenMap}
                                                   : QList<MapPtr>{riddenMap, reversedMap});
    QCOMPARE(session->getMapInfos(), riddenWins ? riddenMap : reversedMap);
    if (!riddenWins)
        return;
    const QList<LapPtr> laps = session->getLapList();
    QCOMPARE(laps.size(), ride.laps + 2);
    for (int r = 1; r <= ride.laps; ++r) {
        const Lap &lap = *laps.at(r);
        unsigned int sectors = 0;
        for (int k = 0; k < track.sectorCount; ++k)
            sectors += lap.getDurationPartiel(k);
        QCOMPARE(sectors, lap.getDuration());
    }
}

void TestMapChooser::lapOfZeroLengthEndsTheChoice_data()
{
    addVariantRows();
}

// GPS dropouts at the start line: the lap cut across the first gap ends
// at the first point past the line, itself cut again across the second gap
// once the hold-off has run out, so the second lap holds no two successive
// fixes and measures a few metres, straight across its gaps. Taken as a
// reference that short with no candidate dropped, the worker's choice would
// swap between its first and its shortest candidate for ever; it ends once
// the shortest is assigned.
void TestMapChooser::lapOfZeroLengthEndsTheChoice()
{
    QFETCH(Variant, variant);
    const QGeoCoordinate start(0.0, 10.0);
    const auto along = [&start](double metres) {
        return pointAt(start.atDistanceAndAzimuth(std::fabs(metres), metres < 0 ? 270.0 : 90.0));
    };
    QList<PointAcquisition> points;
    for (int i = 0; i < 19; ++i)
        points.append(along(-10.0 * (19 - i) - 5.0)); // approaching the line
    for (int i = 19; i <= 29; ++i)
        points.append(pointWithoutFix()); // the lap is cut across them
    points.append(along(20.0));           // cut again across the next ones
    for (int i = 31; i <= 40; ++i)
        points.append(pointWithoutFix());
    for (int i = 41; i <= 60; ++i)
        points.append(along(200.0 + 10.0 * (i - 41)));
    for (int i = 0; i < points.size(); ++i) {
        points[i].setAcquisitionNumber(unsigned(i + 1));
        points[i].setDataTimeStamp(unsigned(100 * i));
    }
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList(points);

    Maps maps;
    const MapPtr longer = maps.add("Longer", start, 5000.0);
    const MapPtr shorter = maps.add("Shorter", start, 1000.0);
    MapChooser(variant).assignMap(&session, {longer, shorter});

    const QList<LapPtr> laps = session.getLapList();
    QCOMPARE(laps.size(), 3);
    QVERIFY2(laps.at(1)->getLapLength() < 5.0,
             qPrintable(QString::number(laps.at(1)->getLapLength())));
    QCOMPARE(session.getMapInfos(), shorter);
}

// The load road's case: one map near the first fix among maps of far away
// tracks.
void TestMapChooser::nearMapAmongFarOnes()
{
    RideOnOval ride;
    Maps &maps = ride.maps;
    for (int i = 0; i < 5; ++i)
        maps.at(50000.0 * (i + 1), ride.simulator.track().start);
    const MapPtr near = ride.map("Near", ride.simulator.trackLength(), true);
    maps.at(800000.0, ride.simulator.track().start);

    const MapChooser chooser;
    const QList<MapPtr> candidates = chooser.detectCandidates(ride.session.get(), maps.list());
    QCOMPARE(candidates, QList<MapPtr>({near}));
    chooser.assignMap(ride.session.get(), candidates);
    QCOMPARE(ride.session->getMapInfos(), near);
    QCOMPARE(ride.session->getLapList().size(), 5);
    QVERIFY(ride.session->getNumBestLap() >= 1);
}

void TestMapChooser::sameChoiceInEveryListOrder_data()
{
    addVariantRows();
}

// The maps folder lists its files in an order of its own, which may change
// from one run to the next. The same maps give the same candidates, the
// same map and the same laps in every order: here three copies of one map
// under other names (one of them with a sector landmark), equal in start
// and length, layouts of the track whose start lines lie a metre or two
// apart and whose lengths lie within 2 m of the lap's, and maps whose
// distances the window compares with the last one taken.
void TestMapChooser::sameChoiceInEveryListOrder()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const double reference = ride.referenceLength(); // a map "Probe" of the track's length
    const double length = ride.simulator.trackLength();
    const QGeoCoordinate start = ride.simulator.track().start;
    const double heading = ride.simulator.track().heading;
    ride.map("Oval copy", length);
    ride.map("Oval", length, true);
    ride.maps.add("Oval 2019", start.atDistanceAndAzimuth(1.5, heading), reference - 1.2);
    ride.maps.add("Oval 2021", start.atDistanceAndAzimuth(2.5, heading + 180.0), reference + 1.8);

    struct Outcome
    {
        QList<MapPtr> candidates;
        MapPtr map;
        QList<unsigned int> durations;
        QString idealTime;
    };
    const MapChooser chooser(variant);
    const auto chooseIn = [&](const QList<MapPtr> &maps) {
        const std::unique_ptr<Session> session = simulatedSession(ride.simulator);
        Outcome outcome;
        outcome.candidates = chooser.detectCandidates(session.get(), maps);
        chooser.assignMap(session.get(), outcome.candidates);
        outcome.map = session->getMapInfos();
        outcome.idealTime = session->getIdealTimeStr();
        for (const LapPtr &lap : session->getLapList())
            outcome.durations.append(lap->getDuration());
        return outcome;
    };

    QList<MapPtr> maps = ride.maps.list();
    QCOMPARE(maps.size(), 5);
    std::sort(maps.begin(), maps.end());
    const Outcome first = chooseIn(maps);
    QCOMPARE(first.candidates.size(), 5);
    // The first of the three copies in the order of their file names
    // ("/Europe/Oval copy.map" before "/Europe/Oval.map").
    QCOMPARE(first.map->getMapName(), QString("Oval copy"));
    QCOMPARE(first.durations.size(), 5);
    int orders = 1;
    while (std::next_permutation(maps.begin(), maps.end())) {
        const Outcome outcome = chooseIn(maps);
        QCOMPARE(outcome.candidates, first.candidates);
        QCOMPARE(outcome.map->getMapFileName(), first.map->getMapFileName());
        QCOMPARE(outcome.durations, first.durations);
        QCOMPARE(outcome.idealTime, first.idealTime);
        ++orders;
    }
    QCOMPARE(orders, 120);

    // Maps at 900 m, 300 m and 850 m: in their names' order the window takes
    // the first two (the third lies 550 m beyond the last one taken),
    // whatever order they come in.
    Maps far;
    far.at(900);
    far.at(300);
    far.at(850);
    Session session("/data/2024-05-14 at 09h05.tq1");
    session.setAcquisitionList({pointAt(firstFix)});
    const QList<MapPtr> expected = chooser.detectCandidates(&session, far.list());
    QCOMPARE(indicesOf(expected, far.list()),
             variant == Variant::Analyzer ? QList<int>({1, 0}) : QList<int>({1}));
    QList<MapPtr> shuffled = far.list();
    std::sort(shuffled.begin(), shuffled.end());
    do {
        QCOMPARE(chooser.detectCandidates(&session, shuffled), expected);
    } while (std::next_permutation(shuffled.begin(), shuffled.end()));
}

void TestMapChooser::choiceLeavesTheSessionAlone_data()
{
    addVariantRows();
}

// The hardest road: the first candidate cuts no lap and is dropped, then
// each of the others is weighed. The choice itself changes nothing; giving
// it to the session cuts the laps once and signals the new map once.
void TestMapChooser::choiceLeavesTheSessionAlone()
{
    QFETCH(Variant, variant);
    RideOnOval ride;
    const auto [offTrack, nearer, closest] = ride.firstCutsNoLap();
    const MapPtr earlier = ride.map("Earlier", ride.referenceLength());
    Session &session = *ride.session;
    MapChooser(variant).assignMap(&session, {earlier});
    const QList<LapPtr> laps = session.getLapList();
    const maxAcquisition extremes = session.getAcquisitionMax();
    QSignalSpy changes(&session, &Session::mapInfoChanged);

    const MapChoice choice = MapChooser(variant).choose(session, {offTrack, nearer, closest});
    QCOMPARE(choice.map, closest);
    QCOMPARE(choice.lapsFrom, closest);
    QVERIFY(choice.assigned);
    QCOMPARE(session.getMapInfos(), earlier);
    QCOMPARE(session.getLapList(), laps);
    QCOMPARE(session.getAcquisitionMax().maxSpeedPoint, extremes.maxSpeedPoint);
    QCOMPARE(changes.count(), 0);

    session.applyMapChoice(choice);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(session.getMapInfos(), closest);
    QCOMPARE(session.getInfosMapName(), QString("Closest"));
    QCOMPARE(session.getLapList().size(), 5);
    QCOMPARE(session.getLapList().at(1)->getPartiels().size(), 2);
}

// Offered the map it already has, a session keeps its laps (and the marks a
// user set on them) and signals nothing.
void TestMapChooser::keptMapKeepsItsLaps()
{
    RideOnOval ride;
    const MapPtr only = ride.map("Only", 4080.0);
    Session &session = *ride.session;
    MapChooser().assignMap(&session, {only});
    const QList<LapPtr> laps = session.getLapList();
    laps.at(2)->setValidity(false);
    QSignalSpy changes(&session, &Session::mapInfoChanged);

    const MapChoice choice = MapChooser().choose(session, {only});
    QCOMPARE(choice.map, only);
    QCOMPARE(choice.lapsFrom, nullptr);
    QVERIFY(!choice.assigned);
    MapChooser().assignMap(&session, {only});
    QCOMPARE(session.getLapList(), laps);
    QVERIFY(!laps.at(2)->isValid());
    QCOMPARE(changes.count(), 0);
}

// Two threads at once, each on a session of its own made there (as the
// statistics worker makes its sessions), all sharing the same maps: each
// ends as a single thread does.
void TestMapChooser::twoThreadsAtOnce()
{
    RideOnOval ride;
    Maps &maps = ride.maps;
    for (int i = 0; i < 20; ++i)
        maps.at(40000.0 * (i + 1), ride.simulator.track().start);
    // Both candidates of both variants: the shorter layout's start
    // landmark lies 3 m further down the straight, nearer the first fix.
    const QGeoCoordinate start = ride.simulator.track().start;
    maps.add("Short", start.atDistanceAndAzimuth(3.0, ride.simulator.track().heading), 4000.0);
    ride.map("Long", 4100.0, true);
    const QList<MapPtr> list = maps.list();
    QCOMPARE(MapChooser().detectCandidates(ride.session.get(), list).size(), 2);

    struct Outcome
    {
        QString map;
        QList<unsigned int> durations;
        QString idealTime;
    };
    const auto chooseOnce = [&ride, &list](Variant variant) {
        const std::unique_ptr<Session> session = simulatedSession(ride.simulator);
        const MapChooser chooser(variant);
        chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), list));
        Outcome outcome{session->getInfosMapName(), {}, session->getIdealTimeStr()};
        for (const LapPtr &lap : session->getLapList())
            outcome.durations.append(lap->getDuration());
        return outcome;
    };
    const Outcome alone = chooseOnce(Variant::Analyzer);
    QCOMPARE(alone.map, QString("Long"));
    QCOMPARE(alone.durations.size(), 5);

    constexpr int rounds = 3;
    QList<Outcome> window;
    QList<Outcome> worker;
    std::thread first([&] {
        for (int i = 0; i < rounds; ++i)
            window.append(chooseOnce(Variant::Analyzer));
    });
    std::thread second([&] {
        for (int i = 0; i < rounds; ++i)
            worker.append(chooseOnce(Variant::StatisticsWorker));
    });
    first.join();
    second.join();

    for (const QList<Outcome> &outcomes : {window, worker}) {
        QCOMPARE(outcomes.size(), rounds);
        for (const Outcome &outcome : outcomes) {
            QCOMPARE(outcome.map, alone.map);
            QCOMPARE(outcome.durations, alone.durations);
            QCOMPARE(outcome.idealTime, alone.idealTime);
        }
    }
}

QTEST_GUILESS_MAIN(TestMapChooser)
#include "tst_mapchooser.moc"
