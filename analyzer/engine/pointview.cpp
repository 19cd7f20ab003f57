/*
 * Turns a borrowed view into a point owning its data.
 */
#include "pointview.h"

#include "pointacquisition.h"

PointAcquisition PointView::toPoint() const
{
    return PointAcquisition(*m_values, m_front, m_rear);
}
