/*
 * Paints the Monitor's pictures, choosing them by file name in monitorImage. Fixed names are
 * compared first, then numbered names are matched by patterns whose captured digit becomes a frame
 * or a bar count. What is left goes to the calibration pictures, then to the status indicators,
 * and last to programImage, so a name known to both programs gets the Monitor's drawing. The
 * palette below is shared by the drawing functions, and each call paints a new image.
 */
#include "artwork.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

using Artwork::blank;
using Artwork::drawMark;

const QColor night(25, 35, 45);
const QColor sky(90, 170, 230);
const QColor green(60, 185, 90);
const QColor red(215, 60, 55);
const QColor gray(130, 135, 140);

// A tray picture: the maker's mark on a disc of the state's colour.
QImage trayLogo(const QColor &disc, const QColor &chevron)
{
    // The disc has to be painted before the mark: drawMark switches the brush off and only
    // strokes, so the disc stays visible between ring and chevron.
    QImage image = blank(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0, 0, 64, 64));
    drawMark(p, QRectF(0, 0, 64, 64), Qt::white, chevron);
    return image;
}

// One frame of the transfer animation: the mark with a bright arc that
// turns by a sixth of a circle per frame.
QImage animationFrame(int frame)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(night);
    p.drawEllipse(QRectF(0, 0, 32, 32));
    drawMark(p, QRectF(0, 0, 32, 32), QColor(80, 95, 110), sky);
    // The arc is drawn over the ring of the mark. Frame 0 starts at 90 degrees, the top, and
    // sweeps 100 degrees clockwise because the span is negative; frame 1 starts at 30 degrees. Six
    // frames of 60 degrees make a full turn, so the animation loops without a jump.
    p.setPen(QPen(QColor(120, 230, 140), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt's angles are in sixteenths of a degree, counter-clockwise.
    p.drawArc(QRectF(2, 2, 28, 28), (90 - frame * 60) * 16, -100 * 16);
    return image;
}

// A database cylinder, the table's mark of a paired logger.
QImage database(const QColor &body)
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body);
    // The outline goes down the left side, along the lower half of an ellipse from (4, 18) to (20,
    // 18), and up the right side. Path angles are in whole degrees, unlike those of drawArc below.
    // The straight closing edge at y = 6 is hidden by the lid, which is therefore drawn
    // afterwards.
    QPainterPath shape;
    shape.moveTo(4, 6);
    shape.lineTo(4, 18);
    shape.arcTo(QRectF(4, 15, 16, 6), 180, 180);
    shape.lineTo(20, 6);
    shape.closeSubpath();
    p.drawPath(shape);
    p.setBrush(body.lighter(130));
    p.drawEllipse(QRectF(4, 3, 16, 6));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4, 9, 16, 6), 180 * 16, 180 * 16);
    return image;
}

QImage pulse()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(sky, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF line[] = {{2, 13}, {7, 13}, {10, 5}, {14, 20}, {17, 11}, {22, 11}};
    // The count has to match the number of points in the array, since a bare pointer carries no
    // length.
    p.drawPolyline(line, 6);
    return image;
}

QImage gear()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 200, 210));
    // Each turn adds to the last, so eight steps of 45 degrees bring the painter back to where it
    // began. The teeth reach from 11 to 6 out from the centre, and the disc of radius 7.5 drawn
    // next covers their inner ends.
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.drawRect(QRectF(-2, -11, 4, 5));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    // The hub is painted in the dark background colour, not cut out, so it stays dark on a light
    // background.
    p.setBrush(night);
    p.drawEllipse(QPointF(0, 0), 3, 3);
    return image;
}

// A round badge with a short text: help mark and status indicators.
QImage badge(int size, const QColor &fill, const QString &text)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fill.darker(140), 1.0));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Longer texts get a smaller font to fit the circle: at size 32 "DAQ" is 9 pixels high and
    // "BT" 12. The product comes before the division because 3 / 10 alone would be 0 in integers.
    font.setPixelSize(text.size() > 2 ? size * 3 / 10 : size * 4 / 10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, text);
    return image;
}

QImage link()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(green, 2.5));
    p.setBrush(Qt::NoBrush);
    // The two links span 2 to 13 and 11 to 22, and the overlap of 2 makes them look joined.
    p.drawRoundedRect(QRectF(2, 8, 11, 8), 4, 4);
    p.drawRoundedRect(QRectF(11, 8, 11, 8), 4, 4);
    return image;
}

QImage cross()
{
    QImage image = blank(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(red, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
    return image;
}

// The GPS level: five bars, the first `bars` of them lit.
QImage level(int bars)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Heights run 6, 11.5, 17, 22.5 and 28. Subtracting each from 30 puts all the feet on one
        // line, and the tallest bar starts at y = 2.
        const qreal height = 6 + i * 5.5;
        p.setBrush(i < bars ? green : QColor(70, 80, 90));
        p.drawRect(QRectF(2 + i * 6, 30 - height, 4, height));
    }
    return image;
}

// Status indicator "_<kind><Red|Green>[2].png": a badge of the state's
// colour with the indicator's short name.
QImage indicator(const QString &name)
{
    // The kind is matched lazily, so it stops at the colour word and may itself end in a digit:
    // "_sdCard2Green.png" gives "sdCard2" and "Green". The digit after the colour is accepted but
    // not used, so "_networkRed.png" and "_networkRed2.png" look the same.
    static const QRegularExpression form(QStringLiteral("^_([a-zA-Z0-9]+?)(Red|Green)(2?)\\.png$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return {};
    static const QList<std::pair<QString, QString>> labels{
        {QStringLiteral("network"), QStringLiteral("DAQ")},
        {QStringLiteral("core2"), QStringLiteral("CPU")},
        {QStringLiteral("clock"), QStringLiteral("RTC")},
        {QStringLiteral("bluetooth2"), QStringLiteral("BT")},
        {QStringLiteral("motionSensor"), QStringLiteral("IMU")},
        {QStringLiteral("sdCard2"), QStringLiteral("SD")},
        {QStringLiteral("satellite"), QStringLiteral("GPS")},
        {QStringLiteral("antenna"), QStringLiteral("ANT")},
    };
    // Kinds are compared with their exact case, and one absent from the table gives a null image
    // even when the name has the right form.
    for (const auto &[kind, label] : labels) {
        if (kind == match.captured(1))
            return badge(32, match.captured(2) == QLatin1String("Red") ? red : green, label);
    }
    return {};
}

} // namespace

QImage Artwork::monitorImage(const QString &name)
{
    if (name == QLatin1String("logo.ico") || name == QLatin1String("VrinMonitor.png"))
        return trayLogo(night, sky);
    if (name == QLatin1String("logoGray.ico"))
        return trayLogo(gray, QColor(60, 65, 70));
    if (name == QLatin1String("logoGreen.ico"))
        return trayLogo(green, night);
    if (name == QLatin1String("logoRed.ico"))
        return trayLogo(red, night);
    static const QRegularExpression frame(QStringLiteral("^Icon ([1-6]) 32x32\\.png$"));
    // File names count from 1 and frames from 0, so "Icon 1 32x32.png" is the frame whose arc
    // starts at the top.
    if (const QRegularExpressionMatch match = frame.match(name); match.hasMatch())
        return animationFrame(match.captured(1).toInt() - 1);
    if (name == QLatin1String("database.png"))
        return database(QColor(120, 150, 175));
    if (name == QLatin1String("databaseGreen.png"))
        return database(green);
    if (name == QLatin1String("status.png"))
        return pulse();
    if (name == QLatin1String("settings.png"))
        return gear();
    if (name == QLatin1String("help.png"))
        return badge(24, QColor(20, 100, 161), QStringLiteral("?"));
    if (name == QLatin1String("connect.png"))
        return link();
    if (name == QLatin1String("cross.png"))
        return cross();
    if (name == QLatin1String("_record.png"))
        return badge(32, gray, QStringLiteral("REC"));
    if (name == QLatin1String("_record2.png"))
        return badge(32, QColor(45, 110, 160), QStringLiteral("REC"));
    if (name == QLatin1String("_recordRed.png"))
        return badge(32, red, QStringLiteral("REC"));
    if (name == QLatin1String("_level.png"))
        return level(0);
    // The form's start-up picture and the four lit steps.
    static const QRegularExpression levelStep(QStringLiteral("^_level([1-4])b?\\.png$"));
    // The optional b changes nothing in the drawing: "_level3.png" and "_level3b.png" both light
    // three bars. The fifth bar stays dark at each step.
    if (const QRegularExpressionMatch match = levelStep.match(name); match.hasMatch())
        return level(match.captured(1).toInt());
    // The build tool has no set of its own for the wizard's pictures, so they are asked for
    // through this one.
    if (const QImage wizard = Artwork::calibrationImage(name); !wizard.isNull())
        return wizard;
    // The maker's logo of the About tab is the Analyzer's.
    const QImage image = indicator(name);
    // The result may still be null, when programImage does not know the name either; the caller
    // has to test for it.
    return image.isNull() ? programImage(name) : image;
}
