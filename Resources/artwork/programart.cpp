/*
 * Paints the Analyzer's images and the maker's mark that the Monitor's pictures reuse.
 * programImage maps an exact file name to one parameterless drawing, apart from the splitter
 * grips, which share a function. It is also the last resort of monitorImage, so a name added here
 * becomes available to the Monitor unless that set already draws it. drawMark works on the
 * caller's painter and changes its pen, brush and antialiasing without restoring them, so callers
 * set their own afterwards.
 */
#include "artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

using Artwork::blank;
using Artwork::drawMark;

const QColor accent(20, 100, 161);

// Grip of a splitter handle: three dots across the handle's middle.
QImage grip(bool vertical)
{
    QImage image = vertical ? blank(6, 36) : blank(36, 6);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 160, 170));
    for (int i = 0; i < 3; ++i) {
        // The dots sit at 8, 18 and 28 with a radius of 2, so they cover 6 to 30 and are centred
        // on the 36-long side.
        const qreal along = 8 + i * 10;
        p.drawEllipse(vertical ? QPointF(3, along) : QPointF(along, 3), 2, 2);
    }
    return image;
}

QImage logo()
{
    QImage image = blank(260, 90);
    QPainter p(&image);
    // Antialiasing is not set here because drawMark turns it on and leaves it on. It also leaves
    // the chevron's pen in place, so the white pen for the text has to be set after this call.
    drawMark(p, QRectF(5, 10, 70, 70), Qt::white, accent);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts 10 to the right of the mark, which ends at 75, and has the rest of the 260
    // width. White on transparent, it needs a dark background to be readable.
    p.drawText(QRectF(85, 0, 175, 90), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("TARQUELL"));
    return image;
}

QImage icon()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 35, 45));
    p.drawEllipse(QRectF(0, 0, 64, 64));
    // These are the colours the Monitor uses for its own logo.ico, so the two programs show the
    // same icon; a change here has to be repeated there to keep them alike.
    drawMark(p, QRectF(0, 0, 64, 64), Qt::white, QColor(90, 170, 230));
    return image;
}

// A logger folder of the session tree: a stack of three disks, the usual
// picture of stored records.
QImage database()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 215, 230), 1.5));
    p.setBrush(accent);
    // The disks are drawn from the lowest up, at y = 20, 13 and 6. Each is 10 high with a step of
    // 7, so an upper disk covers the top 3 of the one beneath; counting upwards would reverse the
    // overlap.
    for (int i = 2; i >= 0; --i) {
        const QRectF body(5, 6 + i * 7, 22, 10);
        p.drawRoundedRect(body, 4, 4);
    }
    p.setBrush(QColor(90, 170, 230));
    p.drawEllipse(QRectF(5, 3, 22, 7));
    return image;
}

// The session tree's menu entries, 32 x 32.

// A stopwatch: the multi-session ideal time.
QImage compute()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 215, 230), 2.5));
    p.setBrush(accent);
    p.drawEllipse(QRectF(5, 7, 22, 22));
    p.drawLine(QPointF(16, 3), QPointF(16, 7));
    p.drawLine(QPointF(12, 3), QPointF(20, 3));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The hand starts at (16, 18), the centre of the dial.
    p.drawLine(QPointF(16, 18), QPointF(21, 13));
    return image;
}

// An arrow leaving a tray: an export.
QImage exportArrow()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 215, 230), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(5, 27), QPointF(27, 27), QPointF(27, 17)}));
    p.setPen(QPen(QColor(90, 170, 230), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft starts at y = 21, below the tray's rim at 17, so the arrow seems to come from
    // inside.
    p.drawLine(QPointF(16, 21), QPointF(16, 5));
    p.drawPolyline(QPolygonF({QPointF(10, 11), QPointF(16, 5), QPointF(22, 11)}));
    return image;
}

// A pencil: a rename.
QImage rename()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pencil is drawn upright about the origin with its point down, then placed by the
    // painter. The clockwise turn of 45 degrees takes the tip (0, 13) to about (7, 25), at the
    // lower left. The shaft ends at y = 6, where the tip's triangle begins.
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(QColor(200, 215, 230), 1.5));
    p.setBrush(QColor(230, 180, 60));
    p.drawRect(QRectF(-4, -13, 8, 19));
    p.setBrush(QColor(240, 220, 190));
    p.drawPolygon(QPolygonF({QPointF(-4, 6), QPointF(4, 6), QPointF(0, 13)}));
    return image;
}

// A red cross: a deletion.
QImage cross()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Round caps add half the pen width, so the strokes reach about 5.5 to 26.5 and still fit the
    // image.
    p.setPen(QPen(QColor(220, 50, 50), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    return image;
}

// A folder with a plus: a new folder.
QImage newFolder()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 215, 230), 1.5));
    p.setBrush(QColor(230, 180, 60));
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(12, 8), QPointF(15, 11), QPointF(29, 11),
                             QPointF(29, 27), QPointF(3, 27)}));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // The plus is centred at y = 19, the middle of the folder's body from 11 to 27, not counting
    // the tab.
    p.drawLine(QPointF(16, 14), QPointF(16, 24));
    p.drawLine(QPointF(11, 19), QPointF(21, 19));
    return image;
}

// The laps table's menu entries, 32 x 32.

// Two arrows running opposite ways, one per lap: a comparison.
QImage compare()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto arrow = [&p](qreal y, qreal from, qreal to, const QColor &colour) {
        p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(from, y), QPointF(to, y));
        // The barbs lie on the side the arrow comes from. Running from 5 to 27, back is -6 and
        // they start at x = 21; running from 27 to 5 it is 6 and they start at 11.
        const qreal back = to > from ? -6 : 6;
        p.drawPolyline(
            QPolygonF({QPointF(to + back, y - 6), QPointF(to, y), QPointF(to + back, y + 6)}));
    };
    arrow(10, 5, 27, QColor(90, 170, 230));
    arrow(22, 27, 5, QColor(230, 180, 60));
    return image;
}

// A red ring with a bar across: a lap taken out of the best values.
QImage invalidate()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 50, 50), 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 5, 22, 22));
    // The bar's ends are about 9.9 from the centre, and the ring's inner edge is at 9.25, so bar
    // and ring join without a gap.
    p.drawLine(QPointF(9, 23), QPointF(23, 9));
    return image;
}

// A green tick: a lap counted again.
QImage check()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 190, 90), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
    return image;
}

} // namespace

// The maker's mark: a chevron, like a track seen from above, in a ring.
void Artwork::drawMark(QPainter &p, const QRectF &box, const QColor &ring, const QColor &chevron)
{
    // All measures, vertical ones included, are fractions of the width, so the box has to be
    // square; a wider one would push the chevron down.
    const qreal s = box.width();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, s * 0.08));
    // The inset of 0.06 exceeds half the pen, 0.04, which keeps the whole ring inside the box. For
    // a box of 64 the pen is 5.12 wide and the outer edge stays 1.28 from the border.
    p.drawEllipse(box.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
    QPainterPath v;
    v.moveTo(box.left() + s * 0.28, box.top() + s * 0.30);
    v.lineTo(box.left() + s * 0.50, box.top() + s * 0.72);
    v.lineTo(box.left() + s * 0.72, box.top() + s * 0.30);
    // The chevron is an open path, and it stays unfilled only because the brush was switched off
    // above.
    p.setPen(QPen(chevron, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(v);
}

// Names are compared with their exact case. The extension is just part of the name here; the build
// tool reads it separately to choose the format it writes.
QImage Artwork::programImage(const QString &name)
{
    if (name == QLatin1String("split_v.png"))
        return grip(true);
    if (name == QLatin1String("split_h.png"))
        return grip(false);
    if (name == QLatin1String("Logo_blanc_Tarquell_2020.png"))
        return logo();
    if (name == QLatin1String("logo.ico"))
        return icon();
    if (name == QLatin1String("database.png"))
        return database();
    if (name == QLatin1String("compute.png"))
        return compute();
    if (name == QLatin1String("export.png"))
        return exportArrow();
    if (name == QLatin1String("rename.png"))
        return rename();
    if (name == QLatin1String("cross.png"))
        return cross();
    if (name == QLatin1String("newfolder.ico"))
        return newFolder();
    if (name == QLatin1String("compare.png"))
        return compare();
    if (name == QLatin1String("invalidate.png"))
        return invalidate();
    if (name == QLatin1String("check.png"))
        return check();
    return {};
}
