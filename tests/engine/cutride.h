#pragma once

#include "map.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "tracksimulator.h"

#include <QTemporaryDir>

#include <memory>

// A simulated ride cut into laps against its own track map, its session
// built in memory or read from its session file.
class CutRide
{
public:
    CutRide(const TrackSimulator::Track &track, const TrackSimulator::Ride &ride,
            bool throughFiles = false, const SessionFileBuilder::Trailer *trailer = nullptr);

    bool isValid() const { return session && map; }
    QList<LapPtr> laps() const { return session->getLapList(); }

    TrackSimulator simulator;
    MapPtr map;
    std::unique_ptr<Session> session;

private:
    QTemporaryDir m_folder;
};

// The truly best time of sector k over every lap that rode it in full; -1
// when none did.
double bestOf(const QList<QList<double>> &sectorTimes, int k);
