/*
 * Simulates rides, takes their session files through the Analyzer's steps and compares the
 * results, printed as text, with stored files. goldenRides() fixes the settings, openedSession()
 * writes, reads, filters and maps one ride, resultsText() prints it, and compareWithGolden()
 * returns an empty string or the first difference. The test runs once per ride in a fresh
 * temporary folder, so rides share only the golden folder. The printed form is part of the
 * contract: a change of wording or decimals here needs new golden files.
 */
#include "lap.h"
#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"
#include "simulatedsession.h"
#include "tracksimulator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The results of a few simulated rides, as the Analyzer computes them after
// opening their session files (laps, sectors, best lap, ideal time,
// extremes, and one lap's JSON as the map page receives it), compared with
// the text stored under golden/. Any change of output shows as a diff of
// those files for a reviewer to read; VRIN_UPDATE_GOLDEN=1 writes them anew
// instead of comparing.

namespace {

// One ride to simulate. The name serves three times: as the test row's tag, as the first line of
// the results and as the stem of the golden file names, so renaming a ride means renaming its
// files.
struct GoldenRide
{
    QString name;
    TrackSimulator::Track track;
    TrackSimulator::Ride ride;
    // The lap whose JSON is kept as well; 0 for none.
    int jsonLap = 0;
};

QList<GoldenRide> goldenRides()
{
    QList<GoldenRide> rides;

    GoldenRide clean{QStringLiteral("clean-three-laps"), {}, {}, 0};
    clean.ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    rides.append(clean);

    // The whole ride of a real track day: out of the pits, GPS noise, a
    // dropout, jittered stamps, suspension, an in lap that stops.
    GoldenRide day{QStringLiteral("track-day"), {}, {}, 0};
    day.track.sectorCount = 5;
    day.ride.laps = 4;
    day.ride.pace = {1.1, 1.0, 0.97, 1.02, 0.99, 1.1};
    day.ride.fromPits = true;
    day.ride.startArc = 0.02;
    day.ride.endSeconds = 12.0;
    day.ride.gpsNoise = 2.0;
    day.ride.dropouts = {{2, 0.4, 3}};
    day.ride.stampJitter = 8;
    day.ride.suspension = true;
    // The seed is fixed because the golden text can only match if noise and jitter come out the
    // same on each run.
    day.ride.seed = 20260612;
    rides.append(day);

    // A short track, whose second lap's JSON is kept.
    GoldenRide kart{QStringLiteral("short-track"), {}, {}, 2};
    kart.track.start = QGeoCoordinate(45.6, 4.9);
    kart.track.heading = 200.0;
    kart.track.straightLength = 300.0;
    kart.track.turnRadius = 50.0;
    kart.track.trackWidth = 8.0;
    kart.ride.topSpeed = 110.0;
    kart.ride.turnSpeed = 50.0;
    kart.ride.laps = 2;
    rides.append(kart);
    return rides;
}

QString number(double value, int decimals)
{
    // Format 'f' never switches to an exponent and ignores the locale, so the text is the same on
    // machines with different language settings: 0.5 with 3 decimals gives 0.500.
    return QString::number(value, 'f', decimals);
}

QString pointText(const PointAcquisition &point)
{
    // The first arg() fills %1, then the call with five strings fills %2 to %6 in a single pass.
    return QStringLiteral("%1 ms, %2 km/h, %3 deg, %4 g, front %5 mm, rear %6 mm")
        .arg(point.getDataTimeStamp())
        .arg(number(point.getDataSpeed(), 2), number(point.getDataAngle(), 2),
             number(point.getDataAccelXPHComputed(), 3), number(point.getFrontSensorMoy(), 2),
             number(point.getRearSensorMoy(), 2));
}

QStringList lapLines(const Lap &lap, int sectorCount)
{
    QStringList sectors;
    for (int j = 0; j < sectorCount; ++j) {
        const QString time = lap.getDurationPartielStr(j);
        // A sector without a time prints as "-", so the later sectors keep their place in the
        // line; "*" marks a best sector.
        sectors.append((time.isEmpty() ? QStringLiteral("-") : time)
                       + (lap.isBestPartiel(j) ? QStringLiteral("*") : QString()));
    }
    // Markers %6 to %8 become empty strings when they don't apply. A complete, valid best lap ends
    // in ", complete, best", and a plain valid one ends right after "points".
    return {
        QStringLiteral("lap %1: %2 (cumulated %3), %4 m, %5 points%6%7%8")
            .arg(lap.getNumLap())
            .arg(lap.getDurationLapStr(), lap.getCumulDurationLapStr(),
                 number(lap.getLapLength(), 3))
            .arg(lap.getLapPoints().size())
            .arg(lap.isComplete() ? QStringLiteral(", complete") : QString(),
                 lap.isValid() ? QString() : QStringLiteral(", invalid"),
                 lap.isBestLap() ? QStringLiteral(", best") : QString()),
        QStringLiteral("  sectors: ") + sectors.join(u' '),
        QStringLiteral("  speed %1 to %2 km/h, lean %3 right %4 left, accel %5 decel %6")
            .arg(lap.getVitesseMin())
            .arg(lap.getVitesseMax())
            .arg(lap.getAngleMaxDroit())
            .arg(lap.getAngleMaxGauche())
            .arg(lap.getAccelMaxToString(3), lap.getDecelMaxToString(3)),
        QStringLiteral("  front %1 / %2 / %3, rear %4 / %5 / %6")
            .arg(lap.getFrontSuspensionMinToString(1), lap.getFrontSuspensionAvgToString(1),
                 lap.getFrontSuspensionMaxToString(1), lap.getRearSuspensionMinToString(1),
                 lap.getRearSuspensionAvgToString(1), lap.getRearSuspensionMaxToString(1)),
    };
}

QString resultsText(const QString &name, Session &session)
{
    const MapPtr map = session.getMapInfos();
    // Sectors are counted from the map's landmarks. Without a map the count is 0, so no best
    // sector is printed and the sector lists of the laps stay empty.
    const int sectorCount = map ? int(map->getAllLandmarks().size()) : 0;
    QStringList lines{
        QStringLiteral("ride: ") + name,
        QStringLiteral("points: %1").arg(session.getAcquisitionList().size()),
        QStringLiteral("map: ") + (map ? map->getMapName() : QStringLiteral("none")),
        QStringLiteral("travelled: %1 m").arg(session.getTraveledDistance()),
        QStringLiteral("best lap: %1 (%2)")
            .arg(session.getNumBestLap() + 1)
            .arg(session.getBestLapStr()),
        QStringLiteral("ideal time: ") + session.getIdealTimeStr(),
    };
    const QList<uint> bestSectors = session.getBestPartielDuration();
    const QList<int> bestSectorLaps = session.getBestPartielNumber();
    // Bounded by both the map's sectors and the durations. The list of lap numbers is read with
    // the same index and must be as long as the part walked here.
    for (int j = 0; j < sectorCount && j < bestSectors.size(); ++j) {
        // A negative lap index stands for no best lap in this sector, and the sector is left out.
        // Others are counted from 0 and printed from 1: index 1 reads "in lap 2".
        if (bestSectorLaps.at(j) >= 0)
            lines.append(QStringLiteral("best sector %1: %2 in lap %3")
                             .arg(j + 1)
                             .arg(Lap::getStrValue(bestSectors.at(j)))
                             .arg(bestSectorLaps.at(j) + 1));
    }
    for (const LapPtr &lap : session.getLapList())
        lines.append(lapLines(*lap, sectorCount));
    // A local copy, because the table below holds pointers into it until the last line is built.
    const maxAcquisition extremes = session.getAcquisitionMax();
    const QList<std::pair<const char *, const PointAcquisition *>> named{
        {"top speed", &extremes.maxSpeedPoint},
        {"lowest speed", &extremes.minSpeedPoint},
        {"hardest acceleration", &extremes.maxAccelPoint},
        {"hardest braking", &extremes.maxDecelPoint},
        {"deepest right lean", &extremes.maxAngleRightPoint},
        {"deepest left lean", &extremes.maxAngleLeftPoint},
        {"front suspension min", &extremes.minFrontSuspensionPoint},
        {"front suspension max", &extremes.maxFrontSuspensionPoint},
        {"rear suspension min", &extremes.minRearSuspensionPoint},
        {"rear suspension max", &extremes.maxRearSuspensionPoint},
    };
    for (const auto &[label, point] : named)
        lines.append(QLatin1String(label) + QStringLiteral(": ") + pointText(*point));
    // The closing newline makes the later split end in an empty string. A golden file that lacks
    // it therefore differs at its last line.
    return lines.join(u'\n') + u'\n';
}

// The session as the Analyzer ends up with it after opening its file: read,
// filtered, its map chosen among the folder's, laps cut, extremes found.
std::unique_ptr<Session> openedSession(const TrackSimulator &simulator, const QTemporaryDir &folder)
{
    const MapPtr map = simulatedMap(simulator, folder);
    const QString path = folder.filePath(QStringLiteral("2026-06-12 at 10h40.tq1"));
    // A null result covers a missing map, a failed write and, below, a failed read; the caller
    // tests for it before using the session.
    if (!map || !simulator.sessionFile().writeTo(path))
        return nullptr;
    std::unique_ptr<Session> session = SessionFileReader::read(path);
    if (!session)
        return nullptr;
    // Filtering rewrites the speeds of the points, so it comes before the map is assigned and the
    // laps are cut from them.
    session->applyKalmanFilter();
    const MapChooser chooser;
    chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), {map}));
    return session;
}

// Compares text with the golden file, or writes the file when asked to; the
// message names the first line that differs.
QString compareWithGolden(const QString &fileName, const QString &text)
{
    const QString path = QStringLiteral(VRIN_GOLDEN_DIR "/") + fileName;
    QFile file(path);
    // An unset or non-numeric variable reads as 0, so comparing is the default and only the exact
    // value 1 overwrites the files.
    if (qEnvironmentVariableIntValue("VRIN_UPDATE_GOLDEN") == 1) {
        // QFile buffers its writes, so the byte count alone does not show a full disk; flush()
        // brings such an error out here.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(text.toUtf8()) != text.toUtf8().size() || !file.flush())
            return QStringLiteral("cannot write ") + path;
        // Writing counts as success, so a run in update mode passes without having compared
        // anything.
        return {};
    }
    // Opened without the Text flag, as for writing, so a carriage return in the golden file counts
    // as a difference.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file ") + path;
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList actual = text.split(u'\n');
    // Runs to the end of the longer list, with a marker standing in for lines past the end of the
    // shorter. With 3 golden lines and 5 actual ones, i = 3 reports "<end of file>" against the
    // fourth actual line.
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        const QString want = expected.value(i, QStringLiteral("<end of file>"));
        const QString got = actual.value(i, QStringLiteral("<end of output>"));
        if (want != got)
            return QStringLiteral("%1, line %2:\n   golden: %3\n   now:    %4")
                .arg(fileName)
                .arg(i + 1)
                .arg(want, got);
    }
    return {};
}

} // namespace

class TestGoldenRides : public QObject
{
    Q_OBJECT

private slots:
    void resultsMatchTheGoldenFiles_data();
    void resultsMatchTheGoldenFiles();
};

void TestGoldenRides::resultsMatchTheGoldenFiles_data()
{
    QTest::addColumn<int>("index");
    // The rows carry only an index, which spares GoldenRide a metatype. The test builds the list
    // again, so goldenRides() must return the same rides in the same order on each call.
    const QList<GoldenRide> rides = goldenRides();
    for (qsizetype i = 0; i < rides.size(); ++i)
        QTest::newRow(qPrintable(rides.at(i).name)) << int(i);
}

void TestGoldenRides::resultsMatchTheGoldenFiles()
{
    QFETCH(int, index);
    const GoldenRide golden = goldenRides().at(index);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const TrackSimulator simulator(golden.track, golden.ride);
    const std::unique_ptr<Session> session = openedSession(simulator, folder);
    QVERIFY(session);
    QVERIFY(!session->getLapList().isEmpty());

    QString failure = compareWithGolden(golden.name + QStringLiteral(".txt"),
                                        resultsText(golden.name, *session));
    // A difference ends the test here, so the JSON is compared only once the text matches.
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    if (golden.jsonLap > 0) {
        // jsonLap counts from 1: the value 2 takes element 1 and names the file
        // "short-track-lap2.json". The ride must yield at least that many laps.
        const LapPtr lap = session->getLapList().at(golden.jsonLap - 1);
        // toJson() indents by default, so the first differing line points at a single value and
        // not at the whole lap.
        const QString json = QString::fromUtf8(QJsonDocument(lap->toJSObject()).toJson());
        failure = compareWithGolden(
            QStringLiteral("%1-lap%2.json").arg(golden.name).arg(golden.jsonLap), json);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

QTEST_GUILESS_MAIN(TestGoldenRides)
#include "tst_goldenrides.moc"
