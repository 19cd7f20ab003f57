#pragma once

#include "lap.h"
#include "map.h"
#include "session.h"
#include "tracksimulator.h"

#include <QTemporaryDir>

#include <memory>

// A simulated ride as the Analyzer shows it: read into a session with its
// track map, smoothed, cut into laps and sectors, best values computed.
class SimulatedRide
{
public:
    explicit SimulatedRide(const TrackSimulator::Ride &ride,
                           const TrackSimulator::Track &track = {});

    bool isValid() const { return m_map && m_session && !m_session->getLapList().isEmpty(); }
    const TrackSimulator &simulator() const { return m_simulator; }
    Session *session() const { return m_session.get(); }
    // Lap number (1 for the out lap).
    LapPtr lap(int number) const;
    // The lap with the most points: the out or the in lap of a long ride.
    LapPtr longestLap() const;

private:
    QTemporaryDir m_folder;
    TrackSimulator m_simulator;
    MapPtr m_map;
    std::unique_ptr<Session> m_session;
};
