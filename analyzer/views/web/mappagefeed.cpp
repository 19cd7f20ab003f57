/*
 * Turns the library's signals into drawing calls on the controller. A lap change only sets
 * m_lapsPending and queues one draw for when control returns to the event loop, whereas sendState
 * and drawLaps act at once; the shared flag keeps a direct draw and a queued one from doing the
 * same work twice.
 */
#include "mappagefeed.h"

#include "mapviewcontroller.h"
#include "session.h"
#include "sessionlibrary.h"

#include <QTimer>

MapPageFeed::MapPageFeed(SessionLibrary *library, MapViewController *controller,
                         const QString &settingsPath, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_controller(controller)
    , m_settingsPath(settingsPath)
{
    connect(library, &SessionLibrary::mapApplied, controller, &MapViewController::centerMap);
    connect(library, &SessionLibrary::sessionDisplayed, this, &MapPageFeed::scheduleLaps);
    connect(library, &SessionLibrary::referenceLapChanged, this, &MapPageFeed::scheduleLaps);
    connect(library, &SessionLibrary::comparedLapChanged, this, &MapPageFeed::scheduleLaps);
    // No session displayed any more: the previous one's laps leave the page.
    connect(library, &SessionLibrary::currentSessionChanged, this, [this](Session *s) {
        if (!s)
            scheduleLaps();
    });
}

void MapPageFeed::sendState()
{
    m_controller->initOnlineMap(m_library->sessions(), m_library->currentIndex());
    m_controller->sendConfToJS(m_settingsPath);
    // A page just loaded shows no lap: nothing to clear.
    if (m_library->referenceLap())
        drawLaps();
}

void MapPageFeed::sendOptions()
{
    m_controller->sendConfToJS(m_settingsPath);
}

void MapPageFeed::scheduleLaps()
{
    // A draw is already queued and will read the laps as they are by then, so later changes need
    // no timer of their own.
    if (m_lapsPending)
        return;
    m_lapsPending = true;
    // The flag is tested again because a direct drawLaps() may have run since. With this as
    // context, the timer is dropped if the feed is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_lapsPending)
            drawLaps();
    });
}

void MapPageFeed::drawLaps()
{
    // Reset before drawing, so that a change arriving during the draw is queued anew.
    m_lapsPending = false;
    const LapPtr reference = m_library->referenceLap();
    const LapPtr compared = m_library->comparedLap();
    // A compared lap without a reference lap is not drawn: it falls through to clearLaps().
    if (reference && compared)
        m_controller->drawTwoLapsOnMap(reference.get(), compared.get());
    else if (reference)
        m_controller->drawLapOnMap(reference.get());
    else
        m_controller->clearLaps();
}
