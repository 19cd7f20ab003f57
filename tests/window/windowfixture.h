#pragma once

#include <QString>

class OrvikAnalyzer;
class TrackSimulator;

// What the window tests share.

// The simulator's oval track (or the given one) written as a map of the
// default maps folder ("Map" in the documents folder), so that the main
// window starts without its warning about an empty maps folder. The map
// file's path; empty when it could not be written.
QString installDefaultMap(const QString &fileName = QStringLiteral("Oval.map"));
QString installMap(const TrackSimulator &simulator, const QString &fileName);

// Clicks the file's item in the session tree, as the rider does, once the
// tree shows it; a test failure when it does not.
void clickSessionFile(OrvikAnalyzer &window, const QString &path);

// Where a test saves the screenshot named name (CMake gives the folder).
QString screenshotPath(const QString &name);
