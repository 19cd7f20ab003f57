#pragma once

#include <QGraphicsEffect>

// Keeps the drawing of a chart (its curves, axes and legend) in one pixmap
// in device coordinates, drawn again only when something of the chart
// changes. Over the chart a view moves its own items (a cursor line that
// follows the pointer): each move then copies a thin strip of the pixmap
// instead of drawing every segment of every curve again.
//
// The effect stays enabled for its whole life: the scene indexes the
// chart's items by their bounding rects as the enabled effect widens them to
// whole device pixels, and takes an item out of its index by the rect it has
// at that moment. Turned off and on, the effect would take the items out by
// narrower rects than they went in with, and leave them in the index to be
// drawn after the chart deleted them.
class ChartDrawingCache : public QGraphicsEffect
{
    Q_OBJECT

public:
    // The source is the item the cache is set on, which owns it. Sizes the
    // application's pixmap cache for the drawing of a whole screen.
    explicit ChartDrawingCache(QGraphicsItem *source);

    // The next exposure draws the chart afresh. The chart's owner calls it
    // whenever it puts other axes or series on the chart.
    void drop();

protected:
    void draw(QPainter *painter) override;

private:
    // A drawing that does not fit the application's pixmap cache would be
    // made anew at every exposure, slower than without a cache.
    static void reserveRoomForScreens();

    QGraphicsItem *m_source;
};
