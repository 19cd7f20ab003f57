/*
 * Turns a file name of the dark style into a small, freshly painted picture. Control enters at
 * darkStyleImage, which compares the name with the fixed pictures first and hands the rest to
 * indicatorByName. That function splits the name into shape, mark and state, and indicator paints
 * the combination in the colours colorsFor picks. No image is kept between calls, and a name that
 * fits no pattern gives a null image, on which the build tool stops with an error.
 */
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

using Artwork::blank;

enum class State { Normal, Pressed, Disabled };
enum class Mark { None, Check, Dash, Dot };

// The colours are all that a state changes; outline and mark keep their geometry, so a control
// does not shift when it is pressed or disabled.
struct Colors
{
    QColor border;
    QColor fill;
    QColor mark;
};

Colors colorsFor(State state)
{
    switch (state) {
    case State::Pressed:
        return {QColor(20, 100, 161), QColor(51, 65, 76), Qt::white};
    case State::Disabled:
        return {QColor(90, 90, 90), QColor(35, 35, 35), QColor(127, 127, 127)};
    case State::Normal:
        break;
    }
    return {QColor(190, 190, 190), QColor(25, 35, 45), Qt::white};
}

QImage indicator(bool round, State state, Mark mark)
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Colors c = colorsFor(state);
    p.setPen(QPen(c.border, 1.5));
    p.setBrush(c.fill);
    // The circle of radius 8.5 about 12 and the 17-wide square from 3.5 both span 3.5 to 20.5, so
    // the two kinds of control line up. Half of the 1.5 pen adds 0.75 outside that.
    if (round)
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    else
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);

    p.setPen(QPen(c.mark, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (mark) {
    case Mark::Check: {
        QPainterPath tick;
        tick.moveTo(7.5, 12.5);
        tick.lineTo(10.5, 15.5);
        tick.lineTo(16.5, 8.5);
        // QPainter fills even an open path, as if its ends were joined, so the brush is taken off
        // to leave a bare stroke.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        break;
    }
    case Mark::Dash:
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case Mark::Dot:
        // Without a pen the dot keeps its radius of 4; the 2.2 pen set above would widen it to
        // 5.1.
        p.setPen(Qt::NoPen);
        p.setBrush(c.mark);
        p.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    case Mark::None:
        break;
    }
    return image;
}

QImage close()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 210, 210), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(17, 17));
    p.drawLine(QPointF(17, 7), QPointF(7, 17));
    return image;
}

QImage restore()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setPen(QPen(QColor(210, 210, 210), 1.5));
    p.drawRect(QRectF(9.5, 5.5, 9, 9));
    // The front square is filled and drawn second, so it hides the corner of the rear one where
    // they overlap, from 9.5 to 14.5 both ways.
    p.setBrush(QColor(25, 35, 45));
    p.drawRect(QRectF(5.5, 9.5, 9, 9));
    return image;
}

QImage undock()
{
    QImage image = blank(40, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(210, 210, 210), 2));
    p.drawRect(QRectF(6, 14, 20, 20));
    p.drawLine(QPointF(18, 22), QPointF(33, 7));
    p.drawLine(QPointF(33, 7), QPointF(24, 7));
    p.drawLine(QPointF(33, 7), QPointF(33, 16));
    return image;
}

// Tree branches are stretched over the branch area, so the lines are drawn
// through the middle of the image.
enum class Branch { Line, More, End };

QImage branch(int width, int height, Branch kind)
{
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setPen(QPen(QColor(100, 110, 120), 2));
    const qreal x = width / 2.0;
    const qreal y = height / 2.0;
    // An End branch stops at the middle, where its side line starts: at 81 x 58 it runs from
    // (40.5, 0) to (40.5, 29), then right to the edge. More runs the full height and has the side
    // line too.
    p.drawLine(QPointF(x, 0), QPointF(x, kind == Branch::End ? y : height));
    if (kind != Branch::Line)
        p.drawLine(QPointF(x, y), QPointF(width, y));
    return image;
}

QImage arrow(bool open)
{
    // The canvas turns with the arrow: 12 x 8 pointing down when open, 8 x 12 pointing right when
    // closed.
    QImage image = open ? blank(12, 8) : blank(8, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    if (open)
        p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(11, 1), QPointF(6, 7)}));
    else
        p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(7, 6), QPointF(1, 11)}));
    return image;
}

QImage indicatorByName(const QString &name)
{
    // icon_<checkbox|radiobutton>_<checked|unchecked|indeterminate>[_pressed|_disabled].png
    const QStringList parts = QString(name).remove(QStringLiteral(".png")).split(QLatin1Char('_'));
    // The size is tested first because the lines below index parts up to 2, and up to 3 when there
    // are four. "icon_checkbox_checked_pressed.png" gives four parts, "icon_checkbox_checked.png"
    // three.
    if (parts.size() < 3 || parts.size() > 4 || parts[0] != QLatin1String("icon"))
        return {};
    const bool round = parts[1] == QLatin1String("radiobutton");
    if (!round && parts[1] != QLatin1String("checkbox"))
        return {};

    // The shape decides how "checked" is drawn, a dot or a tick. A radio button has no
    // indeterminate form, so that pair falls through to the last test and is refused.
    Mark mark = Mark::None;
    if (parts[2] == QLatin1String("checked"))
        mark = round ? Mark::Dot : Mark::Check;
    else if (parts[2] == QLatin1String("indeterminate") && !round)
        mark = Mark::Dash;
    else if (parts[2] != QLatin1String("unchecked"))
        return {};

    State state = State::Normal;
    if (parts.size() == 4) {
        if (parts[3] == QLatin1String("pressed"))
            state = State::Pressed;
        else if (parts[3] == QLatin1String("disabled"))
            state = State::Disabled;
        else
            return {};
    }
    return indicator(round, state, mark);
}

} // namespace

QImage Artwork::darkStyleImage(const QString &name)
{
    if (name == QLatin1String("icon_close.png"))
        return close();
    if (name == QLatin1String("icon_restore.png"))
        return restore();
    if (name == QLatin1String("icon_undock.png"))
        return undock();
    if (name == QLatin1String("icon_vline.png"))
        return branch(81, 58, Branch::Line);
    if (name == QLatin1String("icon_branch_end.png"))
        return branch(81, 58, Branch::End);
    if (name == QLatin1String("icon_branch_more.png"))
        return branch(24, 17, Branch::More);
    if (name == QLatin1String("icon_branch_closed.png"))
        return arrow(false);
    if (name == QLatin1String("icon_branch_open.png"))
        return arrow(true);
    return indicatorByName(name);
}
