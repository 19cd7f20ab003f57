#pragma once

#include "map.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class MapsFolderWatch;
class QWidget;
class Session;
class SessionLibrary;

// The track maps of the Analyzer: read from the maps folder into the
// session library, read again once a burst of changes in the folder has
// settled, the warning when the folder holds none, and the map choice
// dialog. Its questions and the dialog open over the dialog parent (the
// main window); what a reload or a choice does to the sessions is the
// window's.
class TrackMaps : public QObject
{
    Q_OBJECT

public:
    TrackMaps(SessionLibrary *library, QWidget *dialogParent);
    ~TrackMaps() override;

    // The maps of every file below the folder; the others are dropped.
    void loadMapFiles(const QString &folder);
    // Puts the folder under watch; its changes end in onReloadMaps.
    void watch(const QString &folder);
    MapsFolderWatch *watcher() const { return m_watcher.get(); }
    // The folder named in Config.ini (chosen meanwhile in VrinMonitor,
    // maybe) is loaded; nothing when it is missing.
    void onReloadMaps();
    void warnWhenNoMap(const QString &folder);
    void openMaps();

signals:
    // The maps were loaded again: the sessions start over.
    void reloaded();
    // From the dialog: a map chosen, in a LoadRoad::MapMode, and the
    // automatic detection asked for the current session (null).
    void mapChanged(const QList<MapPtr> &maps, int mode);
    void autoDetectMap(Session *session);

private:
    SessionLibrary *m_library;
    QWidget *m_dialogParent;
    std::unique_ptr<MapsFolderWatch> m_watcher;
};
