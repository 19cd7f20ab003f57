#pragma once

#include "mapsfolderwatch.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class BluetoothManager;

// Keeps the Monitor's local Map.tgm in step with the maps folder and has the
// linked logger's copy checked whenever the file changes. It watches every
// entry of the maps folder listed at start, rebuilds once a burst of
// changes has settled, rewrites the file only when its records change, and
// keeps the digest of the last file written. The Monitor's window owns it:
// the window's updateTGMFile is this one's.
class MapParametersUpdater : public QObject
{
    Q_OBJECT

public:
    // Quiet time after the last change of a burst before the rebuild, in
    // milliseconds: saving a map or copying a folder of them is one rebuild.
    static constexpr int defaultSettleDelay = MapsFolderWatch::defaultSettleDelay;

    // The kept digest starts as the one stored in the local file when that
    // file is whole, else empty, so that the first build rewrites a missing
    // or damaged file. The link manager may be null: nothing is written
    // then.
    MapParametersUpdater(const QString &mapsFolder, const QString &localTgmPath,
                         BluetoothManager *manager, QObject *parent = nullptr);

    void setSettleDelay(int milliseconds) { watch.setSettleDelay(milliseconds); }

    // The user chose another maps folder: it is watched in place of the
    // one before, and the file is rebuilt from it at once.
    void setMapsFolder(const QString &folder);

    // Rebuilds at once. path is the entry that changed (empty for the first
    // build); one that exists and is not under watch is put under watch.
    void updateTGMFile(const QString &path);

    QByteArray keptDigest() const { return digest; }
    QStringList watchedPaths() const { return watch.watchedPaths(); }

private:
    void rebuild();

    QString mapsFolder;
    QString localTgmPath;
    QPointer<BluetoothManager> manager;
    QByteArray digest;
    MapsFolderWatch watch;
};
