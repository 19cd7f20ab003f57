#include "artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using Artwork::blank;

const QColor panel(38, 46, 54);
const QColor panelEdge(70, 82, 94);
const QColor line(215, 222, 228);
const QColor tyre(150, 158, 166);
const QColor ground(120, 130, 140);
const QColor logger(90, 170, 230);
const QColor good(60, 185, 90);
const QColor bad(215, 60, 55);

// Each drawing of a vehicle is made in a 200 x 200 box, ground at y = 180.
constexpr qreal unit = 200.0;
constexpr qreal groundY = 180.0;

QPen stroke(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPanel(QPainter &p, const QRectF &box)
{
    p.setPen(stroke(panelEdge, 2));
    p.setBrush(panel);
    p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 12, 12);
}

void drawGround(QPainter &p, qreal from, qreal to)
{
    p.setPen(stroke(ground, 3));
    p.drawLine(QPointF(from, groundY), QPointF(to, groundY));
    p.setPen(stroke(ground.darker(140), 1.5));
    for (qreal x = from + 6; x < to; x += 14)
        p.drawLine(QPointF(x, groundY + 2), QPointF(x - 8, groundY + 10));
}

// The logger: a box with an arrow pointing the way it must face, centred
// at centre, turned by angle degrees in the drawing's plane.
void drawLogger(QPainter &p, const QPointF &centre, const QSizeF &size, qreal angle)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF body(-size.width() / 2, -size.height() / 2, size.width(), size.height());
    p.setPen(stroke(logger.darker(150), 1.5));
    p.setBrush(logger);
    p.drawRoundedRect(body, 3, 3);
    p.setPen(stroke(Qt::white, 2));
    const qreal reach = size.width() * 0.32;
    p.drawLine(QPointF(-reach, 0), QPointF(reach, 0));
    p.drawLine(QPointF(reach, 0), QPointF(reach - 5, -4));
    p.drawLine(QPointF(reach, 0), QPointF(reach - 5, 4));
    p.restore();
}

// A motorcycle seen from its left side, facing right.
void drawSide(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(tyre, 7));
    p.drawEllipse(QPointF(45, 148), 30, 30);
    p.drawEllipse(QPointF(158, 148), 30, 30);
    p.setPen(stroke(line, 2));
    p.drawEllipse(QPointF(45, 148), 9, 9);
    p.drawEllipse(QPointF(158, 148), 9, 9);

    p.setPen(stroke(line, 4));
    p.drawLine(QPointF(158, 148), QPointF(138, 82)); // fork
    p.drawLine(QPointF(45, 148), QPointF(95, 130));  // swing arm
    p.drawLine(QPointF(138, 82), QPointF(128, 70));  // bar
    QPainterPath body;
    body.moveTo(60, 100);
    body.lineTo(95, 92);
    body.quadTo(115, 78, 138, 84);
    body.lineTo(120, 128);
    body.lineTo(88, 132);
    body.closeSubpath();
    p.setBrush(line.darker(160));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(30, 96), QPointF(70, 98)); // seat
}

// The motorcycle from above, facing right.
void drawTop(QPainter &p)
{
    p.setPen(stroke(tyre, 7));
    p.drawLine(QPointF(18, 100), QPointF(58, 100));
    p.drawLine(QPointF(145, 100), QPointF(185, 100));
    p.setPen(stroke(line, 3));
    p.setBrush(line.darker(160));
    QPainterPath body;
    body.moveTo(40, 100);
    body.cubicTo(60, 78, 130, 78, 150, 100);
    body.cubicTo(130, 122, 60, 122, 40, 100);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(140, 64), QPointF(140, 136)); // handlebar
}

// The motorcycle from the front (or, rear, from behind), upright on the
// ground line; the caller turns the painter to lean it.
void drawEndOn(QPainter &p, bool rear)
{
    p.setPen(stroke(tyre, 1));
    p.setBrush(tyre);
    p.drawRoundedRect(QRectF(88, 120, 24, 60), 10, 10);
    p.setPen(stroke(line, 4));
    p.setBrush(line.darker(160));
    QPainterPath body;
    body.moveTo(70, 122);
    body.lineTo(130, 122);
    body.lineTo(122, 60);
    body.lineTo(78, 60);
    body.closeSubpath();
    p.drawPath(body);
    if (rear) {
        p.setPen(Qt::NoPen);
        p.setBrush(bad);
        p.drawRoundedRect(QRectF(86, 66, 28, 10), 3, 3);
        p.setPen(stroke(line, 4));
        p.drawLine(QPointF(130, 112), QPointF(146, 118)); // exhaust
    } else {
        p.setPen(stroke(line, 3));
        p.setBrush(QColor(250, 235, 150));
        p.drawEllipse(QPointF(100, 80), 12, 12); // headlight
        p.setPen(stroke(line, 4));
        p.drawLine(QPointF(40, 54), QPointF(160, 54)); // handlebar
        p.drawLine(QPointF(48, 54), QPointF(40, 36));  // mirrors
        p.drawLine(QPointF(152, 54), QPointF(160, 36));
    }
}

void drawTick(QPainter &p, const QPointF &at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(good);
    p.drawEllipse(at, 17, 17);
    p.setPen(stroke(Qt::white, 4));
    const QPointF mark[] = {at + QPointF(-8, 0), at + QPointF(-2, 7), at + QPointF(9, -7)};
    p.drawPolyline(mark, 3);
}

void drawCross(QPainter &p, const QPointF &at)
{
    p.setPen(Qt::NoPen);
    p.setBrush(bad);
    p.drawEllipse(at, 17, 17);
    p.setPen(stroke(Qt::white, 4));
    p.drawLine(at + QPointF(-7, -7), at + QPointF(7, 7));
    p.drawLine(at + QPointF(7, -7), at + QPointF(-7, 7));
}

// Three views side by side (side, top, front) of the logger on the
// vehicle: mounted right, or turned off its place in each view.
QImage mountings(bool right)
{
    constexpr int width = 760;
    constexpr int height = 280;
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal panelWidth = width / 3.0;
    const qreal turn = right ? 0.0 : 1.0;
    const std::function<void(QPainter &)> views[] = {
        [&](QPainter &q) {
            drawGround(q, 5, 195);
            drawSide(q);
            drawLogger(q, QPointF(100, 100), QSizeF(42, 16), -35 * turn);
        },
        [&](QPainter &q) {
            drawTop(q);
            drawLogger(q, QPointF(92, 100), QSizeF(42, 22), 40 * turn);
        },
        [&](QPainter &q) {
            drawGround(q, 25, 175);
            drawEndOn(q, false);
            q.save();
            q.translate(100, 100);
            q.rotate(-90); // the arrow points up, the way the logger faces
            q.translate(-100, -100);
            drawLogger(q, QPointF(100, 100), QSizeF(30, 26), -35 * turn);
            q.restore();
        },
    };
    for (int i = 0; i < 3; ++i) {
        const QRectF box(i * panelWidth + 4, 4, panelWidth - 8, height - 8);
        drawPanel(p, box);
        p.save();
        const qreal scale = (box.height() - 30) / unit;
        p.translate(box.center().x() - unit * scale / 2, box.top() + 22);
        p.scale(scale, scale);
        views[i](p);
        p.restore();
        const QPointF badge = box.topRight() + QPointF(-26, 26);
        if (right)
            drawTick(p, badge);
        else
            drawCross(p, badge);
    }
    return image;
}

// The vehicle end on, on level ground, leaning by lean degrees (to the
// right for a positive lean); upright, the right angle to the ground is
// marked.
QImage endOn(bool rear, qreal lean)
{
    constexpr int size = 400;
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPanel(p, QRectF(0, 0, size, size));
    p.scale(size / unit, size / unit);
    drawGround(p, 10, 190);

    const QPointF contact(100, groundY);
    if (lean != 0) {
        // The upright line the lean is measured from.
        p.setPen(QPen(ground, 1.5, Qt::DashLine));
        p.drawLine(contact, QPointF(100, 12));
    }

    p.save();
    p.translate(contact);
    p.rotate(lean);
    p.translate(-contact);
    drawEndOn(p, rear);
    p.restore();

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    if (lean == 0) {
        // Beside the vehicle, an upright line square to the ground.
        p.setPen(stroke(good, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(168, groundY), QPointF(168, 70));
        p.drawLine(QPointF(168, 70), QPointF(163, 78));
        p.drawLine(QPointF(168, 70), QPointF(173, 78));
        p.drawRect(QRectF(152, groundY - 16, 16, 16));
        p.drawText(QRectF(112, groundY - 44, 50, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("90°"));
    } else {
        // The lean, as an arc from the upright line to the vehicle's axis,
        // above the vehicle.
        p.setPen(stroke(logger, 3));
        p.setBrush(Qt::NoBrush);
        constexpr qreal radius = 160;
        p.drawArc(QRectF(contact.x() - radius, contact.y() - radius, 2 * radius, 2 * radius),
                  90 * 16, int(-lean * 16));
        p.drawText(QRectF(110, 0, 60, 18), Qt::AlignCenter, QStringLiteral("%1°").arg(int(lean)));
    }
    return image;
}

} // namespace

QImage Artwork::calibrationImage(const QString &name)
{
    if (name == QLatin1String("calibrationOK.PNG"))
        return mountings(true);
    if (name == QLatin1String("calibrationNOK.PNG"))
        return mountings(false);
    if (name == QLatin1String("calibration3.png"))
        return endOn(false, 0);
    if (name == QLatin1String("calibration2.png"))
        return endOn(true, 25);
    return {};
}
