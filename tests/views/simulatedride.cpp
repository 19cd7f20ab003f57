/*
 * Writes the simulated track and ride out, reads them back as map and session, and runs the
 * analysis steps in the constructor. The lap accessors then only look into the session's lap list.
 */
#include "simulatedride.h"

#include "lap.h"
#include "simulatedsession.h"

// Members initialise in declaration order: m_folder and m_simulator must stay declared before
// m_map, which needs both.
SimulatedRide::SimulatedRide(const TrackSimulator::Ride &ride, const TrackSimulator::Track &track)
    : m_simulator(track, ride)
    , m_map(simulatedMap(m_simulator, m_folder))
    , m_session(simulatedSession(m_simulator))
{
    if (!m_map)
        return;
    m_session->applyKalmanFilter();
    m_session->setMapInfos(m_map);
    m_session->computeLaps();
    m_session->computeMaxValues();
    m_session->computeBestValues();
    m_session->computeBestLap();
    m_session->computeBestPartiels();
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
        // The strict comparison keeps the earlier of equally long laps.
        if (!longest || lap->getLapPoints().size() > longest->getLapPoints().size())
            longest = lap;
    }
    return longest;
}
