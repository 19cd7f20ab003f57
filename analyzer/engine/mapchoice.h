#pragma once

#include "map.h"

// What the map choice decided for a session (MapChooser::choose), found
// without changing the session; Session::applyMapChoice gives it to the
// session in one step.
struct MapChoice
{
    // The map the session gets; null for none.
    MapPtr map;
    // The map the session's laps are cut against: `map`, but for a choice
    // that found no candidate close enough in length, which takes the map
    // away and keeps the laps of the last one tried. Null when the laps stay
    // as they are.
    MapPtr lapsFrom;
    // Whether a map was assigned on the way; the session's map name and
    // extremes then follow it. False when the session's own map was kept.
    bool assigned = false;
};
