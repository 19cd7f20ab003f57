#pragma once

// What the map view asks of the window that holds it: once the page has
// reported its channel up, the window sends it the current state
// (MapViewController::initOnlineMap, sendConfToJS, drawLapOnMap, in this
// order).
class MapViewHost
{
public:
    virtual void mapViewReady() = 0;

protected:
    ~MapViewHost() = default;
};
