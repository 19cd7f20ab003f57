/*
 * Puts maps and session files on disk, opens the main window and clicks files in its session tree.
 * Maps have to be installed before startWindow() if the window is to start without its warning
 * about an empty folder.
 */
#include "windowfixture.h"

#include "eventwait.h"
#include "orvikanalyzer.h"
#include "sessiontreepanel.h"
#include "tracksimulator.h"
#include "userfolders.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>

QString installMap(const TrackSimulator &simulator, const QString &fileName)
{
    const QString path = UserFolders::defaultMapsFolder() + QLatin1Char('/') + fileName;
    // Creates the parent of the full path, so fileName may name a subfolder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !simulator.mapFile().writeTo(path))
        return {};
    return path;
}

QString installDefaultMap(const QString &fileName)
{
    return installMap(TrackSimulator({}, {}), fileName);
}

void clickSessionFile(OrvikAnalyzer &window, const QString &path)
{
    // A failed QVERIFY returns from this function only; the calling test runs on, already marked
    // as failed.
    QVERIFY(clickTreeItem(window, path));
}

QString screenshotPath(const QString &name)
{
    const QString folder = QStringLiteral(VRIN_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

QString writeSessionFile(const QString &path, const TrackSimulator &simulator, bool isNew)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    SessionFileBuilder file = simulator.sessionFile();
    file.newFlag(isNew ? 1 : 0);
    return file.writeTo(path) ? path : QString();
}

std::unique_ptr<OrvikAnalyzer> startWindow()
{
    auto window = std::make_unique<OrvikAnalyzer>();
    // A window that is not exposed in time is still returned, with just a warning in the log.
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning() << "the window was not shown";
    return window;
}

bool clickTreeItem(OrvikAnalyzer &window, const QString &path, Qt::KeyboardModifiers modifiers)
{
    QTreeView *tree = window.sessionTreePanel()->tree();
    QFileSystemModel *model = window.sessionTreePanel()->fileModel();
    QModelIndex index;
    // QFileSystemModel loads folders in the background, so the index is looked up afresh at each
    // poll until the file has appeared.
    const bool shown = waitUntil([&] {
        index = model->index(path);
        if (!index.isValid())
            return false;
        // A row under a collapsed folder has no visible rectangle, so every ancestor is expanded
        // before the check below.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(index);
        return tree->visualRect(index).isValid();
    });
    if (!shown)
        return false;
    // visualRect() is in viewport coordinates, hence the click goes to the viewport and not to the
    // tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers,
                      tree->visualRect(index).center());
    // The click counts only if the panel now reports this very path as current.
    return window.sessionTreePanel()->currentFilePath() == path;
}
