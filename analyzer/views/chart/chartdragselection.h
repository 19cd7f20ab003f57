#pragma once

#include <QPoint>
#include <QRectF>

#include <optional>
#include <utility>

// A stretch of a lap: its points from start up to, not including, end.
struct LapRange
{
    int start = 0;
    int end = 0;
    bool operator==(const LapRange &) const = default;
};

// The left-button drag across the lap chart's plot that selects a stretch
// of the shown lap: idle (no points), dragging (pressed inside the plot),
// then idle again (released within a few pixels: a click) or selected
// (press and release kept, the band shown).
class ChartDragSelection
{
public:
    // A release nearer than this to the press is a click.
    static constexpr int minimumDrag = 5; // pixels

    enum class Release { Ignored, Click, Selected };

    // A press inside the plot's horizontal extent starts a drag; a new
    // press once a drag has ended drops the last selection first.
    bool press(QPointF position, const QRectF &plot);
    // Ends a drag. A release beyond the plot is taken at its edge (left) or
    // two pixels inside it (right).
    Release release(QPointF position, const QRectF &plot);
    // Back to idle.
    void reset();

    bool dragging() const { return m_dragging; }
    std::optional<QPoint> pressPoint() const { return m_press; }
    std::optional<QPoint> releasePoint() const { return m_release; }

    // The band's left and right x for the cursor at x: while dragging from
    // the press to the release or the cursor, once selected from the press
    // to the release; none when hidden.
    std::optional<std::pair<int, int>> band(int cursorX) const;

    // The lap points the selection covers, for a lap of count points: the
    // index under each end, bounded to the lap, the later one exclusive.
    // None without a selection, for a plot less than a pixel wide, or when
    // the stretch holds no point.
    std::optional<LapRange> range(const QRectF &plot, int count) const;

private:
    std::optional<QPoint> m_press;
    std::optional<QPoint> m_release;
    bool m_dragging = false;
};
