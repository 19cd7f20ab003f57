/*
 * Builds a session and a track map from one simulator, then cuts the session into laps against
 * that map. The constructor does all the work in a fixed order, and the lap getters read the
 * result. If the map or session is missing it stops early, so callers check isValid() before
 * asking for laps.
 */
#include "simulatedride.h"

#include "sessionfilereader.h"
#include "simulatedsession.h"

SimulatedRide::SimulatedRide(const TrackSimulator::Track &track, const TrackSimulator::Ride &ride,
                             Stage stage, bool throughFile,
                             const SessionFileBuilder::Trailer *trailer)
    : m_simulator(track, ride)
{
    m_map = simulatedMap(m_simulator, m_folder);
    if (throughFile) {
        SessionFileBuilder file = m_simulator.sessionFile();
        if (trailer)
            file.trailer(*trailer);
        const QString path = m_folder.filePath("2026-05-01 at 09h05.tq1");
        file.writeTo(path);
        m_owned = SessionFileReader::read(path);
    } else {
        m_owned = simulatedSession(m_simulator);
    }
    // The plain pointer keeps the session reachable after takeSession() has moved the owner away.
    m_session = m_owned.get();
    if (!m_session || !m_map)
        return;
    // Comes before the cut, so the laps are computed from the smoothed session.
    if (stage == Shown)
        m_session->applyKalmanFilter();
    m_session->setMapInfos(m_map);
    m_session->computeLaps();
    if (stage == Shown) {
        m_session->computeMaxValues();
        m_session->computeBestValues();
    }
}

TrackSimulator::Track SimulatedRide::smallTrack()
{
    TrackSimulator::Track track;
    // Two straights and two half turns: 2 x 450 + 2 x pi x 90 is about 1465 m.
    track.straightLength = 450.0;
    track.turnRadius = 90.0;
    track.sectorCount = 3;
    track.firstSectorNumber = 1;
    return track;
}

TrackSimulator::Ride SimulatedRide::smallRide()
{
    TrackSimulator::Ride ride;
    ride.topSpeed = 110.0;
    ride.turnSpeed = 55.0;
    ride.laps = 2;
    ride.pace = {1.0, 1.0, 0.9};
    return ride;
}

LapPtr SimulatedRide::lap(int number) const
{
    const QList<LapPtr> laps = m_session->getLapList();
    return number >= 1 && number <= laps.size() ? laps.at(number - 1) : nullptr;
}

LapPtr SimulatedRide::longestLap() const
{
    LapPtr longest;
    for (const LapPtr &lap : m_session->getLapList()) {
        // The strict comparison keeps the earlier of two equal laps; without laps the result is
        // null.
        if (!longest || lap->pointRun().size() > longest->pointRun().size())
            longest = lap;
    }
    return longest;
}

double bestOf(const QList<QList<double>> &sectorTimes, int k)
{
    double best = -1.0;
    for (const QList<double> &lap : sectorTimes) {
        // A negative time marks a sector not ridden in full: 31.2, -1 and 30.8 give 30.8.
        if (lap.at(k) >= 0.0 && (best < 0.0 || lap.at(k) < best))
            best = lap.at(k);
    }
    return best;
}
