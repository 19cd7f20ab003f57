/*
 * Paints the language flags on a 30 x 20 canvas, in flat layers where later ones cover earlier
 * ones; flagImage picks the flag by exact file name and gives a null image for others.
 */
#include "artwork.h"

#include <QPainter>
#include <QPen>

namespace {

using Artwork::blank;

constexpr int width = 30;
constexpr int height = 20;

QImage french()
{
    QImage image = blank(width, height);
    QPainter p(&image);
    // Three bands of 10 fill the width of 30 exactly; changing width means changing these numbers
    // too.
    p.fillRect(QRect(0, 0, 10, height), QColor(0, 85, 164));
    p.fillRect(QRect(10, 0, 10, height), Qt::white);
    p.fillRect(QRect(20, 0, 10, height), QColor(239, 65, 53));
    return image;
}

// Blue field, white and red diagonals, white and red cross.
QImage english()
{
    const QColor blue(1, 33, 105);
    const QColor red(200, 16, 46);
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), blue);
    const auto diagonals = [&p](const QColor &colour, qreal thickness) {
        p.setPen(QPen(colour, thickness));
        p.drawLine(QLineF(0, 0, width, height));
        p.drawLine(QLineF(0, height, width, 0));
    };
    // White goes under the narrower red, leaving a white edge of 1.25 on each side of a diagonal.
    // The cross follows, so it covers the point where the diagonals meet, with a white edge of 1.
    diagonals(Qt::white, 4);
    diagonals(red, 1.5);
    p.fillRect(QRectF(width / 2.0 - 3, 0, 6, height), Qt::white);
    p.fillRect(QRectF(0, height / 2.0 - 3, width, 6), Qt::white);
    p.fillRect(QRectF(width / 2.0 - 2, 0, 4, height), red);
    p.fillRect(QRectF(0, height / 2.0 - 2, width, 4), red);
    return image;
}

} // namespace

QImage Artwork::flagImage(const QString &name)
{
    if (name == QLatin1String("fr.png"))
        return french();
    if (name == QLatin1String("en.png"))
        return english();
    return QImage();
}
