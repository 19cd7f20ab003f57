#include "windowfixture.h"

#include "eventwait.h"
#include "orvikanalyzer.h"
#include "sessiontreepanel.h"
#include "tracksimulator.h"
#include "userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>

QString installMap(const TrackSimulator &simulator, const QString &fileName)
{
    const QString path = UserFolders::defaultMapsFolder() + QLatin1Char('/') + fileName;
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
    QTreeView *tree = window.sessionTreePanel()->tree();
    QFileSystemModel *model = window.sessionTreePanel()->fileModel();
    QModelIndex index;
    QVERIFY(waitUntil([&] {
        index = model->index(path);
        if (!index.isValid())
            return false;
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            tree->expand(parent);
        tree->scrollTo(index);
        return tree->visualRect(index).isValid();
    }));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    QCOMPARE(window.sessionTreePanel()->currentFilePath(), path);
}

QString screenshotPath(const QString &name)
{
    const QString folder = QStringLiteral(VRIN_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}
