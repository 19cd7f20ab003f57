#pragma once

#include "map.h"
#include "session.h"
#include "tracksimulator.h"

#include <QTemporaryDir>

#include <memory>

class Lap;

// A simulated ride read as the Analyzer holds it: the session with its
// track map, smoothed, cut into laps and with its best values, for the map
// page tests and benchmark.
class SimulatedLaps
{
public:
    // A short oval, under 1.5 km, whose whole lap shows at the map page's
    // zoom: two complete laps between the out and in laps.
    static TrackSimulator::Track smallTrack();
    static TrackSimulator::Ride smallRide();

    SimulatedLaps(const TrackSimulator::Track &track = smallTrack(),
                  const TrackSimulator::Ride &ride = smallRide());

    bool isValid() const { return m_session && m_map && m_session->getLapList().size() >= 3; }
    Session *session() const { return m_session; }
    // Hands the session over (to a session library); session() and the laps
    // stay reachable as long as the new owner keeps it.
    std::unique_ptr<Session> takeSession() { return std::move(m_owned); }
    const Map &map() const { return *m_map; }
    // The first complete lap, and the one after it.
    const Lap *lap() const;
    const Lap *nextLap() const;

private:
    QTemporaryDir m_folder;
    MapPtr m_map;
    std::unique_ptr<Session> m_owned;
    Session *m_session = nullptr;
};
