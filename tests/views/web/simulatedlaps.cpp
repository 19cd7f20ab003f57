/*
 * Analyses a small simulated ride up to its best values and hands out two laps by their place in
 * the lap list. The raw m_session pointer stays set when takeSession() empties m_owned.
 */
#include "simulatedlaps.h"

#include "lap.h"
#include "simulatedsession.h"

TrackSimulator::Track SimulatedLaps::smallTrack()
{
    TrackSimulator::Track track;
    // A lap is 2 × 450 m of straights plus 2π × 90 m of turns, about 1465 m.
    track.straightLength = 450.0;
    track.turnRadius = 90.0;
    track.sectorCount = 3;
    track.firstSectorNumber = 1;
    return track;
}

TrackSimulator::Ride SimulatedLaps::smallRide()
{
    TrackSimulator::Ride ride;
    ride.topSpeed = 110.0;
    ride.turnSpeed = 55.0;
    ride.laps = 2;
    // Out lap, then the two complete laps: the second takes its turns at 49.5 km/h, so their times
    // differ.
    ride.pace = {1.0, 1.0, 0.9};
    return ride;
}

SimulatedLaps::SimulatedLaps(const TrackSimulator::Track &track, const TrackSimulator::Ride &ride)
{
    const TrackSimulator simulator(track, ride);
    m_map = simulatedMap(simulator, m_folder);
    if (!m_map)
        return;
    m_owned = simulatedSession(simulator);
    m_session = m_owned.get();
    m_session->applyKalmanFilter();
    m_session->setMapInfos(m_map);
    m_session->computeLaps();
    m_session->computeMaxValues();
    m_session->computeBestValues();
}

const Lap *SimulatedLaps::lap() const
{
    // Index 0 is the out lap; isValid() guarantees at least three entries.
    return isValid() ? m_session->getLapList().at(1).get() : nullptr;
}

const Lap *SimulatedLaps::nextLap() const
{
    return isValid() ? m_session->getLapList().at(2).get() : nullptr;
}
