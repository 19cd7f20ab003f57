#pragma once

#include "lap.h"
#include "map.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "tracksimulator.h"

#include <QList>
#include <QTemporaryDir>

#include <memory>

// A simulated ride cut into laps against its own track map, its session
// built in memory or read from its session file.
class SimulatedRide
{
public:
    // How far the session is taken.
    enum Stage {
        // Given its map and cut into laps and sectors, as read.
        Cut,
        // As the Analyzer shows it: the speed smoothed first, then given its
        // map and cut, with the session's extremes.
        Shown,
    };

    // Through a session file, with the trailer when one is given, else
    // built in memory.
    SimulatedRide(const TrackSimulator::Track &track, const TrackSimulator::Ride &ride,
                  Stage stage = Cut, bool throughFile = false,
                  const SessionFileBuilder::Trailer *trailer = nullptr);

    // A short oval, under 1.5 km, whose whole lap shows at the map page's
    // zoom, and a ride of two complete laps between the out and in laps.
    static TrackSimulator::Track smallTrack();
    static TrackSimulator::Ride smallRide();

    bool isValid() const { return m_session && m_map && !m_session->getLapList().isEmpty(); }
    const TrackSimulator &simulator() const { return m_simulator; }
    const MapPtr &map() const { return m_map; }
    // The session; it stays reachable after takeSession() (to a session
    // library) as long as its new owner keeps it.
    Session *session() const { return m_session; }
    std::unique_ptr<Session> takeSession() { return std::move(m_owned); }

    QList<LapPtr> laps() const { return m_session->getLapList(); }
    // Lap number (1 for the out lap); null when there is none such.
    LapPtr lap(int number) const;
    // The lap with the most points: the out or the in lap of a long ride.
    LapPtr longestLap() const;

private:
    QTemporaryDir m_folder;
    TrackSimulator m_simulator;
    MapPtr m_map;
    std::unique_ptr<Session> m_owned;
    Session *m_session = nullptr;
};

// The truly best time of sector k over every lap that rode it in full; -1
// when none did.
double bestOf(const QList<QList<double>> &sectorTimes, int k);
