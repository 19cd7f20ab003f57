#pragma once

#include <QObject>
#include <QString>

class MapViewController;
class SessionLibrary;

// Keeps the map page on what the session library shows: centred on the map
// of a session whose map was applied, drawing the reference lap (with the
// compared lap in a comparison) whenever either changes or a session is
// displayed, clearing the page's laps and markers when there is no reference
// lap (no session displayed, or one without a map or a complete lap), and
// sending the whole state each time the page reports ready.
//
// A burst of changes in one turn of the event loop (the load road sets the
// reference lap, then announces the displayed session) is drawn once.
class MapPageFeed : public QObject
{
    Q_OBJECT

public:
    MapPageFeed(SessionLibrary *library, MapViewController *controller, const QString &settingsPath,
                QObject *parent = nullptr);

    // What the page needs once its channel is up: its map, centred on the
    // current session's start landmark, the display options, the laps.
    void sendState();
    // The display options again (the settings dialog was accepted).
    void sendOptions();
    // The selected laps, now: both in a comparison, else the reference lap,
    // else none: the page is cleared.
    void drawLaps();

private:
    void scheduleLaps();

    SessionLibrary *m_library;
    MapViewController *m_controller;
    QString m_settingsPath;
    bool m_lapsPending = false;
};
