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
        const qreal along = 8 + i * 10;
        p.drawEllipse(vertical ? QPointF(3, along) : QPointF(along, 3), 2, 2);
    }
    return image;
}

QImage logo()
{
    QImage image = blank(260, 90);
    QPainter p(&image);
    drawMark(p, QRectF(5, 10, 70, 70), Qt::white, accent);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(85, 0, 175, 90), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TARQUELL"));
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
    for (int i = 2; i >= 0; --i) {
        const QRectF body(5, 6 + i * 7, 22, 10);
        p.drawRoundedRect(body, 4, 4);
    }
    p.setBrush(QColor(90, 170, 230));
    p.drawEllipse(QRectF(5, 3, 22, 7));
    return image;
}

} // namespace

// The maker's mark: a chevron, like a track seen from above, in a ring.
void Artwork::drawMark(QPainter &p, const QRectF &box, const QColor &ring, const QColor &chevron)
{
    const qreal s = box.width();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, s * 0.08));
    p.drawEllipse(box.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
    QPainterPath v;
    v.moveTo(box.left() + s * 0.28, box.top() + s * 0.30);
    v.lineTo(box.left() + s * 0.50, box.top() + s * 0.72);
    v.lineTo(box.left() + s * 0.72, box.top() + s * 0.30);
    p.setPen(QPen(chevron, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(v);
}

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
    return {};
}
