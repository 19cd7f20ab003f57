#pragma once

#include <QGraphicsEffect>

// Keeps the drawing of a chart (its curves, axes and legend) in one pixmap
// in device coordinates, drawn again only when something of the chart
// changes. Over the chart a view moves its own items (a cursor line that
// follows the pointer): each move then copies a thin strip of the pixmap
// instead of drawing every segment of every curve again.
class ChartDrawingCache : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit ChartDrawingCache(QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    // A drawing that does not fit the application's pixmap cache would be
    // made anew at every exposure, slower than without a cache.
    static void reserveRoom(const QSize &pixels);
};
