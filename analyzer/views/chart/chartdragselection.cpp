/*
 * Keeps the ends of a drag as two optional points and derives the pixel band and the lap range
 * from them. A press must precede a release: m_press alone means a drag in progress, both points a
 * selection, neither idle.
 */
#include "chartdragselection.h"

#include "chartgeometry.h"

#include <algorithm>
#include <cstdlib>

bool ChartDragSelection::press(QPointF position, const QRectF &plot)
{
    // Only x is tested, edges included; a press above or below the plot counts too.
    if (position.x() < plot.left() || position.x() > plot.left() + plot.width())
        return false;
    if (!m_dragging) {
        m_press.reset();
        m_release.reset();
    }
    m_press = QPoint(int(position.x()), int(position.y()));
    m_dragging = true;
    return true;
}

ChartDragSelection::Release ChartDragSelection::release(QPointF position, const QRectF &plot)
{
    if (!m_dragging || !m_press)
        return Release::Ignored;
    m_dragging = false;
    const double x = position.x();
    // Only horizontal travel counts: pressed at 100, a release at 104 is a click, at 105 a
    // selection.
    if (std::abs(x - m_press->x()) < minimumDrag) {
        m_press.reset();
        m_release.reset();
        return Release::Click;
    }
    // For a plot from 50 to 450, a release at 30 is kept as 50, one at 500 as 448.
    const double right = plot.left() + plot.width();
    int releaseX = int(x);
    if (x < plot.left())
        releaseX = int(plot.left());
    else if (x > right)
        releaseX = int(right - 2);
    m_release = QPoint(releaseX, int(position.y()));
    return Release::Selected;
}

void ChartDragSelection::reset()
{
    m_press.reset();
    m_release.reset();
    m_dragging = false;
}

std::optional<std::pair<int, int>> ChartDragSelection::band(int cursorX) const
{
    if (!m_press)
        return std::nullopt;
    // A kept release wins over the cursor, so a finished band no longer follows the mouse.
    int other = cursorX;
    if (m_release)
        other = m_release->x();
    else if (!m_dragging)
        return std::nullopt;
    return std::pair(std::min(m_press->x(), other), std::max(m_press->x(), other));
}

std::optional<LapRange> ChartDragSelection::range(const QRectF &plot, int count) const
{
    if (!m_press || !m_release || count < 2 || int(plot.width()) < 1)
        return std::nullopt;
    // Ordering the ends makes a leftward drag select the same stretch as a rightward one.
    const int from = std::min(m_press->x(), m_release->x());
    const int to = std::max(m_press->x(), m_release->x());
    // At the right edge the index is the point count itself.
    const int last = count - 1;
    const LapRange selected{std::clamp(ChartGeometry::indexAt(from, plot, count), 0, last),
                            std::clamp(ChartGeometry::indexAt(to, plot, count), 0, last)};
    // With fewer points than pixels, both ends can fall on one index, which leaves nothing
    // selected.
    if (selected.end <= selected.start)
        return std::nullopt;
    return selected;
}
