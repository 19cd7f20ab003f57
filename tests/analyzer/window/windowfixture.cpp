/*
 * Drives the analyzer's main window as a user would: it puts maps and session files on disk,
 * starts the window, then clicks, hovers and opens menus in the widgets that partOf() finds. The
 * map has to be installed before startWindow() constructs the window. Helpers that return a bool
 * or a path leave the verdict to the caller, while clickSessionFile() and chooseInList() record a
 * failure themselves, which ends only the helper and not the calling test.
 */
#include "windowfixture.h"

#include "customchartview.h"
#include "eventwait.h"
#include "lapchart.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "orvikanalyzer.h"
#include "popupmenu.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QItemSelectionModel>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <algorithm>

QString installMap(const TrackSimulator &simulator, const QString &fileName)
{
    // The file name may carry folders: for "club/Oval.map" the folder "club" is made as well,
    // because mkpath() gets the folder of the full path.
    const QString path = UserFolders::defaultMapsFolder() + QLatin1Char('/') + fileName;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !simulator.mapFile().writeTo(path))
        return {};
    return path;
}

QString installDefaultMap(const QString &fileName)
{
    return installMap(TrackSimulator({}, {}), fileName);
}

std::unique_ptr<TemporaryHome> homeWithDefaultMap()
{
    auto home = std::make_unique<TemporaryHome>();
    if (!home->isValid() || installDefaultMap().isEmpty())
        return nullptr;
    // The temporary QSettings object writes its file when it is destroyed at the end of this
    // statement, so a window constructed later already reads the value.
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue("v1400", true);
    return home;
}

void clickSessionFile(OrvikAnalyzer &window, const QString &path)
{
    QVERIFY(clickTreeItem(window, path));
}

QString writeSessionFile(const QString &path, const TrackSimulator &simulator, bool isNew)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SessionFileBuilder file = simulator.sessionFile();
    file.newFlag(isNew ? 1 : 0);
    return file.writeTo(path) ? path : QString();
}

TrackSimulator pacedRide()
{
    TrackSimulator::Ride ride;
    ride.laps = 3;
    // The entries line up with the rows of the laps table: index 2 (0.85) slows row 2 and index 3
    // (1.1) speeds up row 3.
    ride.pace = {1.0, 1.0, 0.85, 1.1};
    ride.suspension = true;
    return TrackSimulator({}, ride);
}

TrackSimulator otherOval()
{
    TrackSimulator::Track track;
    track.start = TrackSimulator::Track().start.atDistanceAndAzimuth(50.0, 90.0);
    track.straightLength = 1000.0;
    return TrackSimulator(track, {});
}

std::unique_ptr<OrvikAnalyzer> startWindow()
{
    auto window = std::make_unique<OrvikAnalyzer>();
    // A window that is not exposed in time only logs a warning; the pointer returned is still
    // valid.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning() << "the window was not shown";
    return window;
}

bool clickTreeItem(OrvikAnalyzer &window, const QString &path, Qt::KeyboardModifiers modifiers)
{
    QTreeView *tree = partOf<SessionTreePanel>(window)->tree();
    QFileSystemModel *model = partOf<SessionTreePanel>(window)->fileModel();
    QModelIndex index;
    // QFileSystemModel lists folders in the background, so the first tries may find no index or no
    // rectangle. Each try therefore looks the index up again, expands all its ancestors and
    // scrolls to it.
    const bool shown = waitUntil([&] {
        index = model->index(path);
        if (!index.isValid())
            return false;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(index);
        return tree->visualRect(index).isValid();
    });
    if (!shown)
        return false;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers,
                      tree->visualRect(index).center());
    return partOf<SessionTreePanel>(window)->currentFilePath() == path;
}

void clickLapsRow(OrvikAnalyzer &window, int row, bool ctrl)
{
    QTableView *table = partOf<LapsPanel>(window)->lapsTable();
    const QModelIndex index = partOf<LapsTable>(window)->model()->index(row, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier,
                      table->visualRect(index).center());
}

bool onLapsMenu(OrvikAnalyzer &window, int row, const std::function<void(QMenu *)> &action)
{
    return onRowMenu(partOf<LapsPanel>(window)->lapsTable(), row, action);
}

bool onRowMenu(QTableView *table, int row, const std::function<void(QMenu *)> &action)
{
    const QModelIndex index = table->model()->index(row, 0);
    // NoUpdate moves the current index without touching the selection.
    table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // The popup handler has to exist before the signal that opens the menu is emitted.
    PopupMenu menu(action);
    emit table->customContextMenuRequested(table->visualRect(index).center());
    return menu.handled();
}

void hoverLapChart(OrvikAnalyzer &window, int x)
{
    CustomChartView *view = partOf<LapChart>(window)->lapsChartView();
    QTest::mouseMove(view->viewport(), QPoint(x, view->height() / 2));
}

bool lapChartShows(const OrvikAnalyzer &window, const QString &text)
{
    const QList<QGraphicsItem *> items
        = partOf<LapChart>(window)->lapsChartView()->scene()->items();
    // The scene holds other kinds of items too, which the cast filters out. A hidden text item
    // does not count, and the text must match as a whole.
    return std::any_of(items.begin(), items.end(), [&text](const QGraphicsItem *item) {
        const auto *shown = dynamic_cast<const QGraphicsTextItem *>(item);
        return shown && shown->isVisible() && shown->toPlainText() == text;
    });
}

void chooseInList(QComboBox *combo, const QString &text)
{
    const int row = combo->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = combo->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // The popup closes some time after the click, so the current text is compared only once it is
    // gone.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(combo->currentText(), text);
}
