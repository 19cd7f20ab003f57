/*
 * Builds the map file's content from the maps folder, writes it when its digest differs from the
 * one kept, and then has the link manager check the file. A settled burst of changes, a new folder
 * and a changed path all end in rebuild(), the one place where the file is written.
 */
#include "mapparametersupdater.h"

#include "bluetoothmanager.h"
#include "linklog.h"
#include "tgmbuilder.h"

#include <QDir>
#include <QFileInfo>

MapParametersUpdater::MapParametersUpdater(const QString &mapsFolder, const QString &localTgmPath,
                                           BluetoothManager *manager, QObject *parent)
    : QObject(parent)
    , mapsFolder(mapsFolder)
    , localTgmPath(localTgmPath)
    , manager(manager)
    , digest(TgmBuilder::wholeFileDigest(localTgmPath))
    , watch(mapsFolder)
{
    connect(&watch, &MapsFolderWatch::settled, this, &MapParametersUpdater::rebuild);
}

void MapParametersUpdater::setMapsFolder(const QString &folder)
{
    mapsFolder = folder;
    watch.setFolder(folder);
    // The folder must be set before this call, because rebuild() reads the member.
    rebuild();
}

void MapParametersUpdater::updateTGMFile(const QString &path)
{
    watch.watch(path);
    rebuild();
}

void MapParametersUpdater::rebuild()
{
    const TgmBuilder::Content content = TgmBuilder::build(mapsFolder);
    if (content.mapCount == 0) {
        qCDebug(linkLog).noquote() << QStringLiteral(
            "(QtrayMonitorWindow::updateTGMFile) No maps found in the maps directory");
        // Without maps, the local file and the kept digest stay as they are, but the check is
        // still asked for.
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
    qCDebug(linkLog).noquote() << QStringLiteral(
        "(QtrayMonitorWindow::updateTGMFile) A map file as been updated, "
        "the map.tgm file need to be updated");
}
