/*
 * Cuts simulated rides into laps and prints the result beside the simulator's own lap and sector
 * times, for a reader to compare. A short ride is printed lap by lap. A long one is then run four
 * times, built in memory or read back from a file, with and without points lacking a fix, and its
 * worst deviations are printed. The presence of the first map is the one thing asserted.
 */
#include "lap.h"
#include "simulatedsession.h"

#include "sessionfilereader.h"

#include <QTemporaryDir>
#include <QTest>

class TestLapCutting : public QObject
{
    Q_OBJECT

private slots:
    void explore();
};

void TestLapCutting::explore()
{
    QTemporaryDir dir;
    TrackSimulator::Ride ride;
    ride.pace = {1.0, 1.0, 1.02, 0.98};
    const TrackSimulator sim({}, ride);
    auto session = simulatedSession(sim);
    auto map = simulatedMap(sim, dir);
    QVERIFY(map);
    qDebug() << "track" << sim.trackLength() << "map" << map->getMapLength() << "points" << sim.points().size();
    qDebug() << "crossings" << sim.lineCrossings() << "laps" << sim.lapTimes();
    qDebug() << "sectors" << sim.sectorTimes() << "ideal" << sim.idealTime();
    session->setMapInfos(&*map);
    session->computeLaps();
    for (Lap *lap : session->getLapList()) {
        qDebug() << lap->getNumLap() << lap->getDuration() << lap->isComplete() << lap->getLapLength()
                 << lap->getLapPoints().first().getDataTimeStamp() << lap->getLapPoints().last().getDataTimeStamp()
                 << lap->getDurationPartiel(0) << lap->getDurationPartiel(1) << lap->getDurationPartiel(2) << lap->getPartiels().size()
                 << lap->getVitesseMax() << lap->getAngleMaxDroit() << lap->getAngleMaxGauche();
    }
    qDebug() << session->getBestLapStr() << session->getIdealTimeStr() << session->getNumBestLap() << session->getBestPartielDuration();

    for (int viaFile = 0; viaFile < 2; ++viaFile) {
    for (int fix : {0, 25}) {
    TrackSimulator::Ride r2;
    r2.laps = 40;
    r2.pointsWithoutFix = fix;
    // 37 and 50 share no factor, so the 42 paces all differ and stay between 0.95 and 1.0137:
    // entry 0 is 0.95, entry 1 is 0.95 + 0.0013 * 37 = 0.9981.
    for (int i = 0; i < 42; ++i) r2.pace.append(0.95 + 0.0013 * ((i * 37) % 50));
    TrackSimulator::Track t2;
    const TrackSimulator s2(t2, r2);
    auto m2 = simulatedMap(s2, dir);
    std::unique_ptr<Session> ses;
    if (viaFile) { s2.sessionFile().writeTo(dir.filePath("a.tq1")); ses = SessionFileReader::read(dir.filePath("a.tq1")); }
    else ses = simulatedSession(s2);
    ses->setMapInfos(&*m2);
    ses->computeLaps();
    const auto laps = ses->getLapList();
    const auto truth = s2.sectorTimes();
    const auto lapTruth = s2.lapTimes();
    // With points lacking a fix, entry i of the truth is compared with the lap one place later in
    // the list.
    const int shift = fix ? 1 : 0;
    qDebug() << "laps" << laps.size() << "truth ridden" << truth.size();
    double worstLap = 0, worstSector = 0;
    for (int i = 0; i < truth.size(); ++i) {
        Lap *lap = laps.at(i + shift);
        // lapTruth starts at the first full lap, so the time of lap i is at i - 1.
        if (i >= 1 && i <= r2.laps) worstLap = std::max(worstLap, std::abs(lap->getDuration() - lapTruth.at(i - 1)));
        for (int k = 0; k < 3; ++k) {
            // A negative true time means there is no sector time to compare; a lap that holds one
            // all the same is printed.
            if (truth[i][k] < 0) { if (lap->getDurationPartiel(k) != Lap::noDuration) qDebug() << "extra sector" << i << k << lap->getDurationPartiel(k); continue; }
            worstSector = std::max(worstSector, std::abs(lap->getDurationPartiel(k) - truth[i][k]));
        }
    }
    qDebug() << "file" << viaFile << "fix" << fix << "worst lap" << worstLap << "worst sector" << worstSector << ses->getIdealTimeStr() << s2.idealTime() << ses->getBestPartielDuration();
    }}
}

QTEST_GUILESS_MAIN(TestLapCutting)
#include "tst_lapcutting.moc"
