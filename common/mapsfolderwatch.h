#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Watches a maps folder as both programs do: every entry that
// mapsFolderEntries lists at start is put under watch, once (entries made
// later are not added), and a burst of changes (a map saved, a folder of
// maps copied in) is reported once, after it has settled. A watched file
// that a save replaced drops out of the system's watch; it is put back when
// the burst is reported.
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
    void watchFolder(const QString &mapsFolder);
    void onChanged(const QString &path);
    void onSettled();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_changed;
};
