#pragma once

#include "geopoint.h"
#include "pointvalues.h"
#include "samplestatistics.h"

class PointAcquisition;

// One point as the engine's computations read it, wherever it is kept (a
// session recording, a crossing, a PointAcquisition): its values and its
// samples, owned by someone else and valid while that keeps them.
class PointView
{
public:
    PointView(const PointValues &values, SampleSpan front, SampleSpan rear)
        : m_values(&values)
        , m_front(front)
        , m_rear(rear)
    {
    }

    const PointValues &values() const { return *m_values; }
    SampleSpan front() const { return m_front; }
    SampleSpan rear() const { return m_rear; }
    unsigned int timeStamp() const { return m_values->dataTimeStamp; }
    GeoPoint position() const { return GeoPoint(m_values->dataCoordY, m_values->dataCoordX); }

    // A value of its own, samples and statistics included.
    PointAcquisition toPoint() const;

    // What PointAcquisition::operator== compares: the values and the samples.
    bool operator==(const PointView &other) const
    {
        return *m_values == *other.m_values && sameSamples(m_front, other.m_front)
               && sameSamples(m_rear, other.m_rear);
    }

private:
    const PointValues *m_values;
    SampleSpan m_front;
    SampleSpan m_rear;
};
