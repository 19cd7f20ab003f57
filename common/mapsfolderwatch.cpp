#include "mapsfolderwatch.h"

#include "mapsfolderentries.h"

#include <QFileInfo>

#include <utility>

MapsFolderWatch::MapsFolderWatch(const QString &mapsFolder, QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(defaultSettleDelay);
    connect(&m_settle, &QTimer::timeout, this, &MapsFolderWatch::onSettled);

    watchFolder(mapsFolder);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MapsFolderWatch::onChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MapsFolderWatch::onChanged);
}

void MapsFolderWatch::watchFolder(const QString &mapsFolder)
{
    const QStringList entries = mapsFolderEntries(mapsFolder);
    if (!entries.isEmpty())
        m_watcher.addPaths(entries);
}

void MapsFolderWatch::setFolder(const QString &mapsFolder)
{
    m_settle.stop();
    m_changed.clear();
    const QStringList watched = watchedPaths();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    watchFolder(mapsFolder);
}

QStringList MapsFolderWatch::watchedPaths() const
{
    return m_watcher.files() + m_watcher.directories();
}

void MapsFolderWatch::watch(const QString &path)
{
    if (path.isEmpty() || watchedPaths().contains(path) || !QFileInfo::exists(path))
        return;
    m_watcher.addPath(path);
}

void MapsFolderWatch::onChanged(const QString &path)
{
    if (!m_changed.contains(path))
        m_changed.append(path);
    m_settle.start();
}

void MapsFolderWatch::onSettled()
{
    const QStringList paths = std::exchange(m_changed, {});
    for (const QString &path : paths)
        watch(path);
    emit settled(paths);
}
