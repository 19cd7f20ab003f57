/*
 * Keeps a file system watcher in step with a maps folder and merges bursts of changes. Each change
 * adds its path to m_changed and restarts the single-shot timer; when that runs out, the folder is
 * listed again and the gathered paths go out in one signal.
 */
#include "mapsfolderwatch.h"

#include "mapsfolderentries.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

MapsFolderWatch::MapsFolderWatch(const QString &mapsFolder, QObject *parent)
    : QObject(parent)
    , m_folder(mapsFolder)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(defaultSettleDelay);
    connect(&m_settle, &QTimer::timeout, this, &MapsFolderWatch::onSettled);

    watchFolder();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MapsFolderWatch::onChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MapsFolderWatch::onChanged);
}

void MapsFolderWatch::watchFolder()
{
    const QStringList watchedList = watchedPaths();
    const QSet<QString> watched(watchedList.cbegin(), watchedList.cend());
    // Only unwatched entries remain, so repeated calls are harmless.
    QStringList entries = mapsFolderEntries(m_folder);
    entries.removeIf([&](const QString &entry) { return watched.contains(entry); });
    if (!entries.isEmpty())
        m_watcher.addPaths(entries);
}

void MapsFolderWatch::setFolder(const QString &mapsFolder)
{
    // Stopping the timer and dropping gathered paths keeps changes in the old folder from being
    // reported for the new one.
    m_settle.stop();
    m_changed.clear();
    const QStringList watched = watchedPaths();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_folder = mapsFolder;
    watchFolder();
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
    // Restarting extends the wait: with 250 ms, changes at 0, 100 and 200 ms are reported at about
    // 450 ms.
    m_settle.start();
}

void MapsFolderWatch::onSettled()
{
    // Emptied before the signal, so later changes begin a new burst.
    const QStringList paths = std::exchange(m_changed, {});
    watchFolder();
    emit settled(paths);
}
