/*
 * Creates the web view with its page and drives the page through script calls and channel signals.
 * When the page reports its channel up, mapReady tells the window, which answers with
 * initOnlineMap; this sets m_loaded, the flag the other sending methods check through pageReady.
 * The page's answers to initMap and centerMap, as well as a failed load, end in setMapAvailable,
 * which reports changes only.
 */
#include "mapviewcontroller.h"

#include "jsconnector.h"
#include "lap.h"
#include "map.h"
#include "mappagechannel.h"
#include "mappagelog.h"
#include "mappagemessages.h"
#include "mapviewhost.h"
#include "session.h"
#include "userfolders.h"

#include <QGeoCoordinate>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

constexpr int viewMinimumWidth = 500;

} // namespace

MapViewController::MapViewController(QObject *parent)
    : QObject(parent)
{
}

void MapViewController::createMapView(MapViewHost *window, QVBoxLayout *layout, bool)
{
    // Stored before the early return, so a second call changes the window that mapReady tells
    // without creating a second view.
    m_window = window;
    if (m_page)
        return;
    m_view = new QWebEngineView;
    m_view->setMinimumWidth(viewMinimumWidth);
    layout->addWidget(m_view);
    // The view owns its page, so neither outlives the other.
    auto *page = new JSConnector(MapPageSettings::read(UserFolders::analyzerConfigPath()), m_view);
    m_view->setPage(page);
    // Attached before loading starts, so that no signal of the load is missed.
    attachPage(page);
    page->loadMapPage();
    m_view->show();
}

void MapViewController::attachPage(JSConnector *page)
{
    m_page = page;
    connect(page, &JSConnector::pageConnected, this, &MapViewController::mapReady);
    // A successful load proves nothing about the map itself; that is known only from the answer to
    // initMap.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            return;
        qCWarning(lcMapPage) << "(MapViewController) The map page did not load";
        setMapAvailable(false);
    });
}

void MapViewController::reloadPage(const QString &settingsPath)
{
    if (!m_page)
        return;
    // Cleared before the reload, so drawing calls made meanwhile send nothing until initOnlineMap
    // runs again.
    m_loaded = false;
    m_page->reloadWithSettings(MapPageSettings::read(settingsPath));
}

QWebEngineView *MapViewController::getWebView() const
{
    return m_view;
}

void MapViewController::mapReady()
{
    if (m_window)
        m_window->mapViewReady();
}

bool MapViewController::pageReady() const
{
    return m_page && m_loaded;
}

void MapViewController::initOnlineMap(const QList<Session *> &sessions, int index)
{
    // Tests the page alone and not pageReady, because this is the method that makes pageReady
    // true.
    if (!m_page)
        return;
    m_loaded = true;
    // An index out of range, such as -1 or any index into an empty list, gives a null session,
    // which centres the map on 0, 0.
    const Session *session = index >= 0 && index < sessions.size() ? sessions.at(index) : nullptr;
    runCoordinateScript(QStringLiteral("initMap"), session);
}

void MapViewController::centerMap(const Session *session)
{
    if (pageReady())
        runCoordinateScript(QStringLiteral("centerMap"), session);
}

void MapViewController::runCoordinateScript(const QString &function, const Session *session)
{
    // The coordinate text holds digits, signs, points, commas, blanks and
    // degree signs only, so it needs no escaping inside the quotes.
    const QString script = QStringLiteral("%1(\"%2\");").arg(function, coordinateText(session));
    // The callback holds a QPointer and not this alone, so an answer that arrives after the
    // controller is destroyed is logged and goes no further.
    m_page->runScript(script, [self = QPointer(this), function](const QVariant &result) {
        qCDebug(lcMapPage).noquote()
            << "(MapViewController)" << function << "gave" << result.toString();
        if (self)
            self->setMapAvailable(result.toBool());
    });
}

void MapViewController::setMapAvailable(bool available)
{
    // An empty optional equals neither true nor false, so the first answer always passes; a
    // repeated answer emits nothing.
    if (m_mapAvailable == available)
        return;
    m_mapAvailable = available;
    emit mapAvailabilityChanged(available);
}

void MapViewController::sendConfToJS(const QString &settingsPath)
{
    if (pageReady())
        emit m_page->channelObject()->setOptions(MapPageOptions::read(settingsPath).text());
}

void MapViewController::drawLapOnMap(const Lap *lap)
{
    if (lap && pageReady())
        emit m_page->channelObject()->drawOneLap(LapJsObject::text(*lap));
}

void MapViewController::clearLaps()
{
    if (!pageReady())
        return;
    m_page->runScript(QStringLiteral("clearLaps();"), [](const QVariant &) {
        qCDebug(lcMapPage).noquote() << "(MapViewController) clearLaps done";
    });
}

void MapViewController::drawTwoLapsOnMap(const Lap *reference, const Lap *compared)
{
    if (!reference || !compared || !pageReady())
        return;
    const QString comparedText = LapJsObject::text(*compared);
    emit m_page->channelObject()->drawTwoLaps(LapJsObject::text(*reference), comparedText);
}

void MapViewController::drawCursor(const QString &text)
{
    if (pageReady())
        emit m_page->channelObject()->drawCursor(text);
}

void MapViewController::drawSecondCursor(const QString &text)
{
    if (pageReady())
        emit m_page->channelObject()->drawSecondCursor(text);
}

QString MapViewController::coordinateText(const Session *session)
{
    QGeoCoordinate start(0.0, 0.0);
    if (const auto map = session ? session->getMapInfos() : nullptr) {
        // Only latitude and longitude are copied below, since toString would append an altitude if
        // the landmark had one.
        const QGeoCoordinate landmark = map->getStartLandmark();
        // A map without a start landmark gives an invalid coordinate, whose
        // text is empty: the page could not read it.
        if (landmark.isValid())
            start = QGeoCoordinate(landmark.latitude(), landmark.longitude());
    }
    // The Degrees format holds no quote marks. A format with seconds writes them with a double
    // quote, which would end the string in runCoordinateScript's call.
    return start.toString(QGeoCoordinate::Degrees);
}
