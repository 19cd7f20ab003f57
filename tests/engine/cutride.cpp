/*
 * Simulates a ride, builds its map and session, either in memory or through a file written to a
 * temporary folder and read back, and then cuts the session into laps.
 */
#include "cutride.h"

#include "sessionfilereader.h"
#include "simulatedsession.h"

CutRide::CutRide(const TrackSimulator::Track &track, const TrackSimulator::Ride &ride,
                 bool throughFiles, const SessionFileBuilder::Trailer *trailer)
    : simulator(track, ride)
{
    map = simulatedMap(simulator, m_folder);
    if (throughFiles) {
        SessionFileBuilder file = simulator.sessionFile();
        if (trailer)
            file.trailer(*trailer);
        const QString path = m_folder.filePath("2026-05-01 at 09h05.tq1");
        file.writeTo(path);
        session = SessionFileReader::read(path);
    } else {
        session = simulatedSession(simulator);
    }
    // Laps are cut against the map, so it has to be set first. If either is null nothing is cut,
    // and isValid() says so.
    if (session && map) {
        session->setMapInfos(map);
        session->computeLaps();
    }
}

double bestOf(const QList<QList<double>> &sectorTimes, int k)
{
    double best = -1.0;
    for (const QList<double> &lap : sectorTimes) {
        // Negative times mark sectors not ridden in full and are skipped; a negative best means
        // none found yet.
        if (lap.at(k) >= 0.0 && (best < 0.0 || lap.at(k) < best))
            best = lap.at(k);
    }
    return best;
}
