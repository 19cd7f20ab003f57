#pragma once

#include "map.h"
#include "session.h"
#include "tracksimulator.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

class Lap;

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
    Lap *lap(int number) const;
    // The lap with the most points: the out or the in lap of a long ride.
    Lap *longestLap() const;

private:
    QTemporaryDir m_folder;
    TrackSimulator m_simulator;
    std::optional<Map> m_map;
    std::unique_ptr<Session> m_session;
};
