#pragma once

#include "interfacelanguage.h"
#include "lap.h"
#include "loadroad.h"
#include "map.h"
#include "mapviewhost.h"
#include "pointacquisition.h"
#include "progressdialogowner.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>

class DownloadInProgress;
class LapChart;
class LapChartPanel;
class LapComparison;
class LapComparisonView;
class LapsPanel;
class LapsTable;
class LapsTableMenu;
class MapPageFeed;
class MapPagePanel;
class MapViewController;
class MenuBarActions;
class NewMarkWatch;
class OneTimePass;
class QAbstractItemModel;
class QItemSelection;
class QModelIndex;
class QPoint;
class Session;
class SessionInfoPanel;
class SessionInfos;
class SessionExporter;
class SessionFileActions;
class SessionLibrary;
class SessionNotice;
class SessionTreePanel;
struct SessionFilePeek;
struct TakenChanges;
class StatisticsRun;
class TrackMaps;
class WindowSplitters;

namespace Ui {
class OrvikAnalyzer;
}

// The Analyzer's main window. Its constructor is the start-up sequence after
// main(): settings, language, panels, maps, session tree, display defaults
// and splitters. The window is composed of panels (analyzer/views) around
// one SessionLibrary, which holds what the panels observe; the window only
// wires them and carries a selected session file to the panels.
//
// The implementation is split by flow: orvikanalyzer.cpp (construction,
// layout, window events), orvikanalyzer_language.cpp (language, help and the
// small dialogs), orvikanalyzer_tree.cpp (the session tree),
// orvikanalyzer_loadroad.cpp (from a selected file to a displayed session,
// and the one-time pass over all session files), orvikanalyzer_maps.cpp
// (the maps folder and the map choice dialog), orvikanalyzer_chart.cpp (the
// lap chart), orvikanalyzer_laps.cpp (the laps table, the exports and the
// multi-session ideal time), orvikanalyzer_files.cpp (the session tree's
// menu and file operations), orvikanalyzer_stats.cpp (the statistics: their
// loading on a worker thread and their dialog), orvikanalyzer_comparison.cpp
// (the lap selection, two laps compared and the read-out under the pointer),
// orvikanalyzer_lapsmenu.cpp (the laps table's menu). The panels and the
// flows are children of the window, each the one of its type.
class OrvikAnalyzer : public QMainWindow, public MapViewHost
{
    Q_OBJECT

public:
    explicit OrvikAnalyzer(QWidget *parent = nullptr);
    ~OrvikAnalyzer() override;

    QString languageCode() const { return m_language.code(); }

    void loadLanguage(const QString &code);
    void switchTranslator(QTranslator &translator, const QString &path);

    void openHelp();
    void openContact();
    void openConfiguration();

    // The map page: its channel is up (once per page load), and a session's
    // map is to be shown.
    void mapViewReady() override;
    void centerMap(Session *session);

    void onSplitterMoved();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The session tree.
    void loadAcquisitionsFolder(const QString &folder);
    void onLoaded(const QString &path);
    void onAddNewFiles(const QModelIndex &parent, int first, int last);
    void onRemoveFiles(const QModelIndex &parent, int first, int last);

    // The load road.
    void onSessionDisplayedChange();
    Session *retreiveSessionByItsName(const QString &path);
    // Applies the candidate maps to the session (the current one when null)
    // in a LoadRoad::MapMode and, with display, refreshes the views.
    void onMapChanged2(const QList<MapPtr> &maps, Session *session, bool display, int mode);
    void iterateSessions(const QModelIndex &index, const QAbstractItemModel *model);
    void parse1400Cancel();
    std::unique_ptr<Session> decodeVrinFile(const QString &path);
    bool decodeIsNew(const QString &path);
    // Detects the maps near the session (the current one when null) and
    // applies them in mode AutomaticDetection; displays only for null.
    void autoDetectMap(Session *session);
    // How many of the rider's invalid marks the new laps lost.
    int affectMapToSession(Session *session, const QList<MapPtr> &maps);

    // The maps folder and the map choice dialog.
    void loadMapFiles(const QString &folder);
    MapPtr decodeMapFile(const QString &path, const QString &folder);
    // A burst of changes in the maps folder has settled.
    void onReloadMaps();
    static bool isMapDirectoryEmpty(const QString &folder);
    void clearLoadedSessions();
    void openMaps();
    void onMapChanged(const QList<MapPtr> &maps, int mode);

    // The lap chart.
    void initLapsChart();
    // Empties the chart: no series, axes, sector marks or lap.
    void clearChart();
    // Shows the reference lap with the checked quantities, the suspension
    // boxes offered only for the data the current session has; in compare
    // mode, the comparison of the checked kind, both laps on the map page.
    void updateLapsChart();

    // The statistics: see StatisticsRun.
    void openStats();
    void onStatLoaded();
    void onWorkingTaskCanceled();
    void onStatCanceled();
    void onDialogFinish(int ret);
    // The progress dialog of a loading or of the one-time pass; null when none.
    DownloadInProgress *progressDialog() const { return m_progress.dialog(); }

    // The laps table, over the current session's laps.
    void populateLapTableInfo();
    void showHideLapTableColumns();
    // See LapComparisonView.
    void onRowSelectedchanged(const QItemSelection &selected, const QItemSelection &deselected);

    // The exports and the multi-session ideal time. The lap export takes the
    // lap of the laps table's current row, the one its menu was opened on;
    // nothing without one.
    void exportSessionTQ1();
    void exportSessionCSV();
    void exportLapCSV();
    void computeIdealTime();

    // The session tree's menu and file operations: see SessionFileActions.
    void slotCustomTreeViewMenuRequested(const QPoint &pos);
    void importSession();
    void removeFile();
    void renameFile();
    void newFolder();

    // Two laps compared, and the read-out: see LapComparisonView.
    void orderLaps(const LapPtr &a, const LapPtr &b);
    QList<PointAcquisition> recalibrateAcquisitions();
    void compareLapsByTime2();
    void compareLapsByPositions();
    void comparePositionsOrTime(bool);
    void showOfHideTexts();
    void onHoverGraph(QPoint point);

    // The laps table's menu, on the lap of the current row: see
    // LapsTableMenu.
    void slotCustomMenuRequested(const QPoint &pos);
    bool isSameTrack();
    void compareTwoLaps();
    void reselectFirstLap();
    void invalidateLap();

public slots:
    // Selects the session's file in the tree, which displays it.
    void goToSession(Session *sess);
    // Places the sector marks of the reference lap on the chart as it is
    // now laid out.
    void updatePartiels();

signals:
    // Delete pressed and released in the session tree: remove the selected
    // session files.
    void removeFilesRequested();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static constexpr int infoTab = 1;

    void createPanels();
    void createFileActions();
    void createMapPage();
    void connectLibrary();
    void connectLapViews();
    void redisplayAfterLanguageChange();
    void createTrackMaps();
    void storeMapChange();
    void connectComparison();
    void createLapsMenu();
    void createMenuActions();
    void buildSplitters();
    void createStatisticsRun();
    void showNoSession(const QString &path, const SessionFilePeek &peek);
    void showChangesTaken(Session *session, const TakenChanges &taken);
    // A click on the session shown whose file a save found replaced reads
    // that file again.
    void onTreeClicked();
    // Saves again the session whose save the notice says failed.
    void retrySave();

    Ui::OrvikAnalyzer *ui;
    SessionLibrary *m_library = nullptr;
    SessionTreePanel *m_treePanel = nullptr;
    LapsPanel *m_lapsPanel = nullptr;
    MapPagePanel *m_mapPagePanel = nullptr;
    LapChartPanel *m_lapChartPanel = nullptr;
    LapChart *m_lapChart = nullptr;
    SessionInfoPanel *m_infoPanel = nullptr;
    // Why the file selected is not shown, that it is cut short, or what of
    // a session could not be saved.
    SessionNotice *m_notice = nullptr;
    SessionInfos *m_sessionInfos = nullptr;
    LapsTable *m_lapsTable = nullptr;
    SessionExporter *m_exporter = nullptr;
    SessionFileActions *m_fileActions = nullptr;
    MapViewController *m_mapViewController = nullptr;
    MapPageFeed *m_mapPageFeed = nullptr;
    std::unique_ptr<LoadRoad> m_road;
    LapComparisonView *m_comparisonView = nullptr;
    LapsTableMenu *m_lapsMenu = nullptr;
    TrackMaps *m_maps = nullptr;
    ProgressDialogOwner m_progress;
    // The marks of session files that appear while the window runs.
    NewMarkWatch *m_newMarks = nullptr;
    // It runs on a first start only.
    OneTimePass *m_oneTimePass = nullptr;
    StatisticsRun *m_statistics = nullptr;

    MenuBarActions *m_menuActions = nullptr;

    WindowSplitters *m_splitters = nullptr;

    InterfaceLanguage m_language;
    QString m_configAnalyzerPath;
    QString m_acquisitionFolder;
};
