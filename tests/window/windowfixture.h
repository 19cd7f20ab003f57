#pragma once

#include <QString>

class TrackSimulator;

// What the window tests share.

// The simulator's oval track (or the given one) written as a map of the
// default maps folder ("Map" in the documents folder), so that the main
// window starts without its warning about an empty maps folder. The map
// file's path; empty when it could not be written.
QString installDefaultMap(const QString &fileName = QStringLiteral("Oval.map"));
QString installMap(const TrackSimulator &simulator, const QString &fileName);

// Where a test saves the screenshot named name (CMake gives the folder).
QString screenshotPath(const QString &name);
