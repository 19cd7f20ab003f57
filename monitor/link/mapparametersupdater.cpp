#include "mapparametersupdater.h"

#include "bluetoothmanager.h"
#include "mapsfolderentries.h"
#include "tgmbuilder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

MapParametersUpdater::MapParametersUpdater(const QString &mapsFolder, const QString &localTgmPath,
                                           BluetoothManager *manager, QObject *parent)
    : QObject(parent)
    , mapsFolder(mapsFolder)
    , localTgmPath(localTgmPath)
    , manager(manager)
    , digest(TgmBuilder::wholeFileDigest(localTgmPath))
{
    settle.setSingleShot(true);
    settle.setInterval(defaultSettleDelay);
    connect(&settle, &QTimer::timeout, this, &MapParametersUpdater::rebuildAfterBurst);

    watchFolder();
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &MapParametersUpdater::onFolderChanged);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &MapParametersUpdater::onFolderChanged);
}

void MapParametersUpdater::watchFolder()
{
    // The watch list is taken once per folder; entries made later are not
    // added.
    const QStringList entries = mapsFolderEntries(mapsFolder);
    if (!entries.isEmpty())
        watcher.addPaths(entries);
}

void MapParametersUpdater::setMapsFolder(const QString &folder)
{
    settle.stop();
    changedPaths.clear();
    const QStringList watched = watchedPaths();
    if (!watched.isEmpty())
        watcher.removePaths(watched);
    mapsFolder = folder;
    watchFolder();
    rebuild();
}

QStringList MapParametersUpdater::watchedPaths() const
{
    return watcher.files() + watcher.directories();
}

void MapParametersUpdater::updateTGMFile(const QString &path)
{
    watch(path);
    rebuild();
}

void MapParametersUpdater::onFolderChanged(const QString &path)
{
    if (!changedPaths.contains(path))
        changedPaths.append(path);
    settle.start();
}

void MapParametersUpdater::rebuildAfterBurst()
{
    const QStringList paths = std::exchange(changedPaths, {});
    for (const QString &path : paths)
        watch(path);
    rebuild();
}

void MapParametersUpdater::watch(const QString &path)
{
    // A file replaced by a save drops out of the watch: it comes back.
    if (path.isEmpty() || watchedPaths().contains(path) || !QFileInfo::exists(path))
        return;
    watcher.addPath(path);
}

void MapParametersUpdater::rebuild()
{
    const TgmBuilder::Content content = TgmBuilder::build(mapsFolder);
    if (content.mapCount == 0) {
        qDebug().noquote() << QStringLiteral(
            "(QtrayMonitorWindow::updateTGMFile) No maps found in the maps directory");
        if (manager)
            manager->checkForMapFileUdpate();
        return;
    }
    if (content.digest == digest || !manager)
        return;
    QDir().mkpath(QFileInfo(localTgmPath).absolutePath());
    // Kept only once the file holds it: a failed write is tried again at
    // the next rebuild, and the logger is never told of a file not written.
    if (!TgmBuilder::write(localTgmPath, content))
        return;
    digest = content.digest;
    manager->checkForMapFileUdpate();
    qDebug().noquote() << QStringLiteral("(QtrayMonitorWindow::updateTGMFile) A map file as been updated, "
                                         "the map.tgm file need to be updated");
}
