#include "chartdrawingcache.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <climits>

namespace {

// What the pixmap cache keeps besides the chart: its own default.
constexpr qint64 otherPixmapsKiB = 10240;
constexpr qint64 bytesPerPixel = 4;

} // namespace

ChartDrawingCache::ChartDrawingCache(const QGraphicsItem *source)
    : m_source(source)
{
}

void ChartDrawingCache::draw(QPainter *painter)
{
    const QRectF bounds = sourceBoundingRect(Qt::DeviceCoordinates);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    reserveRoom((bounds.size() * ratio).toSize() + QSize(2, 2));

    QList<const QGraphicsItem *> items;
    collectItems(m_source, items);
    if (items != m_drawnItems) {
        m_drawnItems = items;
        // Turning the effect off and on is what drops its kept pixmap.
        const QSignalBlocker quiet(this);
        setEnabled(false);
        setEnabled(true);
    }

    // The source's pixmap in device coordinates is kept until the source
    // changes.
    QPoint offset;
    const QPixmap drawing = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (drawing.isNull())
        return;
    const QTransform itemTransform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, drawing);
    painter->setWorldTransform(itemTransform);
}

void ChartDrawingCache::collectItems(const QGraphicsItem *item, QList<const QGraphicsItem *> &items)
{
    for (const QGraphicsItem *child : item->childItems()) {
        if (child->isVisible()) {
            items.append(child);
            collectItems(child, items);
        }
    }
}

void ChartDrawingCache::reserveRoom(const QSize &pixels)
{
    const qint64 needed = otherPixmapsKiB
                          + qint64(pixels.width()) * pixels.height() * bytesPerPixel / 1024;
    if (QPixmapCache::cacheLimit() < needed)
        QPixmapCache::setCacheLimit(int(std::min<qint64>(needed, INT_MAX)));
}
