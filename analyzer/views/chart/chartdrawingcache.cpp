#include "chartdrawingcache.h"

#include <QGraphicsItem>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace {

// What the pixmap cache keeps besides the chart: its own default.
constexpr qint64 otherPixmapsKiB = 10240;
constexpr qint64 bytesPerPixel = 4;

} // namespace

ChartDrawingCache::ChartDrawingCache(QGraphicsItem *source)
    : m_source(source)
{
    reserveRoomForScreens();
}

void ChartDrawingCache::drop()
{
    // An update of the source item itself, unlike the effect's own update,
    // throws away the pixmap the effect keeps of it.
    m_source->update();
}

void ChartDrawingCache::draw(QPainter *painter)
{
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

void ChartDrawingCache::reserveRoomForScreens()
{
    // A chart is at most as large as the screen its window is on.
    qint64 largest = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QSize pixels = screen->size() * screen->devicePixelRatio();
        largest = std::max(largest, qint64(pixels.width()) * pixels.height());
    }
    const qint64 needed = otherPixmapsKiB + largest * bytesPerPixel / 1024;
    if (QPixmapCache::cacheLimit() < needed)
        QPixmapCache::setCacheLimit(int(std::min<qint64>(needed, INT_MAX)));
}
