#pragma once

#include "map.h"
#include "session.h"
#include "tracksimulator.h"

#include <QString>

#include <memory>

class QTemporaryDir;

// A session holding a simulated ride, built in memory: its points keep the
// simulator's double-precision coordinates, which a session file would round
// to single precision. Suspension samples are handed over as the reader does.
std::unique_ptr<Session> simulatedSession(
    const TrackSimulator &simulator,
    const QString &path = QStringLiteral("2026-05-01 at 09h05.tq1"));

// The simulator's track map, written as a `.map` file in the folder and read
// back as the Analyzer reads it; null when it could not be.
MapPtr simulatedMap(const TrackSimulator &simulator, const QTemporaryDir &folder);
