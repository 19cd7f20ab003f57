#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using Artwork::blank;

const QColor outline(20, 20, 20, 200);

// A speed marker: a rounded square over a short tail whose tip, at the
// bottom middle, is the marked point; the speed is written on the square.
QImage speedMarker(const QColor &fill)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(2, 1, 28, 22), 4, 4);
    QPainterPath tail;
    tail.moveTo(11, 22);
    tail.lineTo(16, 31.5);
    tail.lineTo(21, 22);
    tail.closeSubpath();
    p.setPen(QPen(outline, 1.2));
    p.setBrush(fill);
    p.drawPath(shape.united(tail));
    return image;
}

// A landmark flag: a pole whose foot, at (16, 48), is the landmark, and a
// flag wide enough for a short label ("P1", "Start").
QImage flag(const QColor &fill)
{
    QImage image = blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(16, 47.5), QPointF(16, 3));
    QPainterPath cloth;
    cloth.moveTo(17, 4);
    cloth.cubicTo(QPointF(26, 1), QPointF(36, 8), QPointF(47, 5));
    cloth.lineTo(47, 29);
    cloth.cubicTo(QPointF(36, 32), QPointF(26, 25), QPointF(17, 28));
    cloth.closeSubpath();
    p.setPen(QPen(outline, 1.2));
    p.setBrush(fill);
    p.drawPath(cloth);
    return image;
}

// The reference lap's cursor while one lap is shown: a target whose centre,
// at (12, 12), is the hovered point.
QImage target()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(12, 12);
    const QColor red(220, 30, 30);
    p.setPen(Qt::NoPen);
    for (const auto &[radius, colour] : {std::pair{11.0, red}, std::pair{8.0, QColor(Qt::white)},
                                         std::pair{5.0, red}, std::pair{2.5, QColor(Qt::white)}}) {
        p.setBrush(colour);
        p.drawEllipse(centre, radius, radius);
    }
    return image;
}

// A round badge centred on the hovered point, for the two cursors of a
// comparison.
void badge(QPainter &p, const QColor &fill)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 14.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
}

// The reference lap's cursor in a comparison: the fast one, a rabbit's head.
QImage rabbit()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    badge(p, QColor(30, 140, 60));
    p.drawEllipse(QPointF(16, 20), 6.5, 5.5);
    p.save();
    p.translate(13, 11);
    p.rotate(-12);
    p.drawEllipse(QPointF(0, 0), 2.2, 7);
    p.restore();
    p.translate(19, 11);
    p.rotate(12);
    p.drawEllipse(QPointF(0, 0), 2.2, 7);
    return image;
}

// The compared lap's cursor: the slow one, a turtle seen from above.
QImage turtle()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    badge(p, QColor(200, 110, 20));
    p.drawEllipse(QPointF(16, 8), 2.6, 2.6);
    for (const QPointF &leg : {QPointF(10, 11), QPointF(22, 11), QPointF(10, 22), QPointF(22, 22)})
        p.drawEllipse(leg, 2.2, 2.2);
    p.drawEllipse(QPointF(16, 17), 6.5, 7.5);
    p.setPen(QPen(QColor(200, 110, 20), 1.2));
    p.drawLine(QPointF(16, 10), QPointF(16, 24));
    p.drawLine(QPointF(10, 17), QPointF(22, 17));
    return image;
}

} // namespace

QImage Artwork::mapPageImage(const QString &name)
{
    if (name == QLatin1String("min_speed_marker.png"))
        return speedMarker(QColor(210, 30, 30));
    if (name == QLatin1String("max_speed_marker.png"))
        return speedMarker(QColor(30, 150, 50));
    if (name == QLatin1String("landmark.png"))
        return flag(QColor(225, 170, 0));
    if (name == QLatin1String("landmarkGreen.png"))
        return flag(QColor(30, 160, 60));
    if (name == QLatin1String("cursor_target.png"))
        return target();
    if (name == QLatin1String("cursor_rabbit.png"))
        return rabbit();
    if (name == QLatin1String("cursor_turtle.png"))
        return turtle();
    return {};
}
