#pragma once

#include <QGraphicsEffect>
#include <QList>

// Keeps the drawing of a chart (its curves, axes and legend) in one pixmap
// in device coordinates, drawn again only when something of the chart
// changes. Over the chart a view moves its own items (a cursor line that
// follows the pointer): each move then copies a thin strip of the pixmap
// instead of drawing every segment of every curve again.
class ChartDrawingCache : public QGraphicsEffect
{
    Q_OBJECT

public:
    // The source is the item the cache is set on, which owns it.
    explicit ChartDrawingCache(const QGraphicsItem *source);

protected:
    void draw(QPainter *painter) override;

private:
    // A drawing that does not fit the application's pixmap cache would be
    // made anew at every exposure, slower than without a cache.
    static void reserveRoom(const QSize &pixels);
    // The items drawn under the source item, in drawing order.
    static void collectItems(const QGraphicsItem *item, QList<const QGraphicsItem *> &items);

    // An item deleted later (the items of the chart's replaced axes) leaves
    // without telling the effect: the items of the kept drawing are compared
    // with today's before it is used.
    const QGraphicsItem *m_source;
    QList<const QGraphicsItem *> m_drawnItems;
};
