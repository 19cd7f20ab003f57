#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Watches a maps folder as both programs do: every entry that
// mapsFolderEntries lists is put under watch, and a burst of changes (a map
// saved, a folder of maps copied in) is reported once, after it has
// settled. When a burst is reported, the entries made meanwhile are put
// under watch too, so that the maps still being copied into a new
// sub-folder are seen; a watched file that a save replaced drops out of
// the system's watch and is put back then.
class MapsFolderWatch : public QObject
{
    Q_OBJECT

public:
    // Quiet time after the last change of a burst, in milliseconds.
    static constexpr int defaultSettleDelay = 250;

    explicit MapsFolderWatch(const QString &mapsFolder, QObject *parent = nullptr);

    void setSettleDelay(int milliseconds) { m_settle.setInterval(milliseconds); }
    // Watches another folder in place of this one; a burst under way is
    // forgotten.
    void setFolder(const QString &mapsFolder);
    QStringList watchedPaths() const;
    // Puts an existing path that is not under watch under watch.
    void watch(const QString &path);

signals:
    // The entries reported changed during the burst.
    void settled(const QStringList &changedPaths);

private:
    // Puts the folder's entries that are not under watch (new ones, and
    // files a save replaced) under watch.
    void watchFolder();
    void onChanged(const QString &path);
    void onSettled();

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_changed;
};
