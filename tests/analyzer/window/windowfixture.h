#pragma once

#include "screenshots.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class OrvikAnalyzer;
class QComboBox;
class QMenu;
class QTableView;
class TemporaryHome;
class TrackSimulator;

// What the window tests share.

// The window's part of type T (its session library, a panel, a flow), found
// among the objects the window made; null when it has none.
template<typename T>
T *partOf(const QObject &window)
{
    return window.findChild<T *>();
}

// The simulator's oval track (or the given one) written as a map of the
// default maps folder ("Map" in the documents folder), so that the main
// window starts without its warning about an empty maps folder. The map
// file's path; empty when it could not be written.
QString installDefaultMap(const QString &fileName = QStringLiteral("Oval.map"));
QString installMap(const TrackSimulator &simulator, const QString &fileName);

// A home of its own with the default map installed and the first start's
// pass over the sessions done, so that the window shows its tree at once;
// null when it could not be made.
std::unique_ptr<TemporaryHome> homeWithDefaultMap();

// Clicks the file's item in the session tree, as the rider does, once the
// tree shows it; a test failure when it does not.
void clickSessionFile(OrvikAnalyzer &window, const QString &path);

// The simulated ride written as a session file at path (its folders made),
// marked new or not. The path; empty when it could not be written.
QString writeSessionFile(const QString &path, const TrackSimulator &simulator, bool isNew = true);

// Three laps between the out lap and the in lap, with suspension data: in
// the laps table row 2 holds the slowest, row 3 the fastest.
TrackSimulator pacedRide();

// A second oval near the default one, its line 50 m further along the main
// straight and its straights shorter: detection offers it after the first,
// whose length fits the laps better, and it cuts their laps elsewhere.
TrackSimulator otherOval();

// The main window, constructed and shown.
std::unique_ptr<OrvikAnalyzer> startWindow();

// Clicks the item of path in the session tree as the rider does, its
// folders expanded first; with Ctrl held, the item joins the selection.
// False when the tree never shows the item or the click does not make it
// the current one.
bool clickTreeItem(OrvikAnalyzer &window, const QString &path,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The laps table and the lap chart, as the rider handles them.

// Clicks the row's first cell, with Ctrl held when ctrl.
void clickLapsRow(OrvikAnalyzer &window, int row, bool ctrl = false);
// Right-clicks the row (it becomes the current row, the selection stays)
// and acts on the menu that opens; false when none opened.
bool onLapsMenu(OrvikAnalyzer &window, int row, const std::function<void(QMenu *)> &action);
// The same on a row of any table.
bool onRowMenu(QTableView *table, int row, const std::function<void(QMenu *)> &action);
// Moves the pointer over the lap chart to pixel column x of its view.
void hoverLapChart(OrvikAnalyzer &window, int x);
// Whether a text item of the lap chart's scene shows the text.
bool lapChartShows(const OrvikAnalyzer &window, const QString &text);

// Picks the entry of a list (the map choice dialog's) as the rider does: the
// list opened, the entry clicked; a test failure when it is not there.
void chooseInList(QComboBox *combo, const QString &text);
