#pragma once

#include "geopoint.h"

// The length of the way through a run of points, in metres, summed step by
// step in order. A point without a fix lies nowhere: across a dropout the way
// goes straight from the last point with a fix to the next one, the least the
// rider covered, where a step to or from the gap would add nothing. A run of
// points sums its length through it (PointRun::pathLength), so that a lap and
// the lap cut that weighs it get the same bits.
class PathLength
{
public:
    // The next point, at `position`, which must outlive the sum; `step` is
    // its distance from the point added just before it, measured already
    // (read only when both have a fix).
    void add(const GeoPoint &position, double step)
    {
        if (!position.isValid()) {
            m_gap = m_lastFix != nullptr;
            return;
        }
        if (m_lastFix)
            m_metres += m_gap ? m_lastFix->distanceTo(position) : step;
        m_lastFix = &position;
        m_gap = false;
    }
    // The same, the step measured here.
    void add(const GeoPoint &position)
    {
        add(position, m_lastFix ? m_lastFix->distanceTo(position) : 0.0);
    }

    double metres() const { return m_metres; }

private:
    double m_metres = 0.0;
    const GeoPoint *m_lastFix = nullptr;
    // Whether points without a fix came after the last point with one.
    bool m_gap = false;
};
