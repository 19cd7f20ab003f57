#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class JSConnector;
class Lap;
class MapViewHost;
class QVBoxLayout;
class QWebEngineView;
class Session;

// The program's side of the map page: creates the web view with its page,
// and sends the page what it draws, as script calls (initMap, centerMap)
// and as messages over the channel object "jsConnector".
//
// Nothing is sent before the page is ready, that is before initOnlineMap
// has run after the page reported its channel up: the page has no map
// before initMap, and whatever it is sent earlier is lost anyway. The
// controller keeps no lap: each message is built from the lap at the call.
class MapViewController : public QObject
{
    Q_OBJECT

public:
    explicit MapViewController(QObject *parent = nullptr);

    // Remembers the window; unless a page is attached already, creates the
    // web view (minimum width 500) in the layout, gives it its page with the
    // settings of ConfigAnalyzer.ini and loads the map page. The bool has no
    // effect.
    void createMapView(MapViewHost *window, QVBoxLayout *layout, bool);
    // The page the messages go to; createMapView attaches its own.
    void attachPage(JSConnector *page);

    // Loads the page again with the map page settings of the file; it
    // is not ready until it reports its channel up again.
    void reloadPage(const QString &settingsPath);
    // Marks the page ready and has it create its map centred on the start
    // landmark of the map of the session at index (0, 0 without one).
    void initOnlineMap(const QList<Session *> &sessions, int index);
    // Sends the display options read from the settings file.
    void sendConfToJS(const QString &settingsPath);
    // The reference lap alone; nothing for a null lap.
    void drawLapOnMap(const Lap *lap);
    // The reference lap and the compared lap; nothing unless both are given.
    void drawTwoLapsOnMap(const Lap *reference, const Lap *compared);
    // Takes every lap, landmark, speed marker and cursor off the page (no
    // session is shown); nothing before the page is ready.
    void clearLaps();
    // A point of the reference lap, and of the compared lap (PointJsObject texts).
    void drawCursor(const QString &text);
    void drawSecondCursor(const QString &text);
    // Centres the page on the start landmark of the session's map (0, 0 for
    // none); nothing before the page is ready. The map page creates its map
    // here when it has none yet.
    void centerMap(const Session *session);

    bool getWebViewLoaded() const { return m_loaded; }
    QWebEngineView *getWebView() const;
    // Whether the page showed a map at its last initMap or centerMap; false
    // until then.
    bool isMapAvailable() const { return m_mapAvailable.value_or(false); }

    // The start landmark of the session's map as the page reads it
    // ("47.25000°, 2.07000°"); 0, 0 for no session, no map or a map without
    // a start landmark.
    static QString coordinateText(const Session *session);

public slots:
    void mapReady();

signals:
    // The page shows a map, or has none (no map script or key, the map
    // service cannot be reached, the page did not load).
    void mapAvailabilityChanged(bool available);

private:
    bool pageReady() const;
    void runCoordinateScript(const QString &function, const Session *session);
    void setMapAvailable(bool available);

    MapViewHost *m_window = nullptr;
    QPointer<QWebEngineView> m_view;
    QPointer<JSConnector> m_page;
    bool m_loaded = false;
    // Unknown until the page first answers, so that a first "no map" is
    // reported too.
    std::optional<bool> m_mapAvailable;
};
