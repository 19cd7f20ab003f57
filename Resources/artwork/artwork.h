#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRectF;
class QColor;

// The suite's images, drawn from code at build time. Each function returns a
// null image for a name it does not draw.
namespace Artwork {

// A transparent image to paint on.
inline QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The maker's mark in box: a chevron, like a track seen from above, in a ring.
void drawMark(QPainter &p, const QRectF &box, const QColor &ring, const QColor &chevron);

// The check-box, radio-button, dock and tree-branch images of the dark style.
QImage darkStyleImage(const QString &name);
// The programs' logos and splitter handles, the Analyzer's menu icons.
QImage programImage(const QString &name);
// The Monitor's tray pictures, tab icons and status indicators.
QImage monitorImage(const QString &name);
// The calibration wizard's pictures: the logger's mountings, right and
// wrong, and the vehicle upright and leaning.
QImage calibrationImage(const QString &name);
// The flags shown beside the names of the languages ("en.png", "fr.png").
QImage flagImage(const QString &name);
// The map page's speed markers, landmark flags and cursors.
QImage mapPageImage(const QString &name);

} // namespace Artwork
