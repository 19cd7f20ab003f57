#include "chartreadout.h"

#include "chartgeometry.h"
#include "lap.h"
#include "mainwindowtext.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

using L = ChartReadout::Label;

// Minutes and seconds from the lap's start, counted from 50 ms before the
// point so that a time just short of a second reads that second.
QString timeFromStart(const PointAcquisition &point, const PointAcquisition &first)
{
    constexpr qint64 roundingMs = 50;
    const qint64 ms = qint64(point.getDataTimeStamp()) - qint64(first.getDataTimeStamp())
                      + roundingMs;
    return MainWindowText::tr("Time from lap start : %1 min")
        .arg(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("mm:ss")));
}

QString angleText(int rounded, bool compareMode)
{
    // The single-lap texts spell the unit their own way.
    static const char *const texts[2][3] = {
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Left angle : %1 degres"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Angle : %1 degres"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Right angle : %1 degres")},
        {QT_TRANSLATE_NOOP("OrvikAnalyzer", "Left angle : %1 degrees"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Angle : %1 degrees"),
         QT_TRANSLATE_NOOP("OrvikAnalyzer", "Right angle : %1 degrees")},
    };
    const int side = rounded < 0 ? 0 : (rounded == 0 ? 1 : 2);
    return MainWindowText::tr(texts[compareMode ? 1 : 0][side]).arg(std::abs(rounded));
}

// A figure in significant digits, never in exponent form: a value too small
// for the digits shown reads 0 (the filter leaves -7.1e-07 g on a steady
// speed), a large one its whole number (a 123 mm difference, not 1.2e+02).
QString figure(double value, int precision)
{
    const QString text = QString::number(value, 'g', precision);
    if (!text.contains(QLatin1Char('e')))
        return text;
    return std::fabs(value) < 1.0 ? QStringLiteral("0") : QString::number(value, 'f', 0);
}

QString accelText(const PointAcquisition &point)
{
    return MainWindowText::tr("Accel : %1 G").arg(figure(point.getDataAccelXPHComputed(), 2));
}

void writeSingle(ChartReadout::Texts &texts, const PointAcquisition &a)
{
    texts[L::Speed] = MainWindowText::tr("Speed : %1 km/h").arg(a.getDataSpeedRounded());
    texts[L::Angle] = angleText(a.getDataAngleRounded(), false);
    texts[L::Accel] = accelText(a);
    texts[L::FrontSusp] = MainWindowText::tr("Front suspension : %1 mm")
                              .arg(figure(a.getFrontSensorMoy(), 3));
    texts[L::RearSusp] = MainWindowText::tr("Rear suspension : %1 mm")
                             .arg(figure(a.getRearSensorMoy(), 3));
}

void writeCompared(ChartReadout::Texts &texts, const PointAcquisition &a, const PointAcquisition &b,
                   unsigned int referenceNumber, unsigned int comparedNumber)
{
    const QString lapSpeed = MainWindowText::tr("Lap %1\tSpeed : %2 km/h");
    texts[L::Speed] = lapSpeed.arg(referenceNumber).arg(a.getDataSpeedRounded());
    texts[L::Speed2] = lapSpeed.arg(comparedNumber).arg(b.getDataSpeedRounded());
    texts[L::DiffSpeed] = MainWindowText::tr("Lap %1\tDelta : %2 km/h")
                              .arg(referenceNumber)
                              .arg(b.getDataSpeedRounded() - a.getDataSpeedRounded());
    texts[L::Angle] = angleText(a.getDataAngleRounded(), true);
    texts[L::Angle2] = angleText(b.getDataAngleRounded(), true);
    texts[L::DiffAngle] = MainWindowText::tr("%1 degrees")
                              .arg(std::abs(a.getDataAngleRounded() - b.getDataAngleRounded()));
    texts[L::Accel] = accelText(a);
    texts[L::Accel2] = accelText(b);
    texts[L::DiffAccel] = QStringLiteral("%1 G").arg(
        figure(std::fabs(a.getDataAccelXPHComputed() - b.getDataAccelXPHComputed()), 2));
    const QString front = MainWindowText::tr("Front susp. : %1 mm");
    texts[L::FrontSusp] = front.arg(figure(a.getFrontSensorMoy(), 3));
    texts[L::FrontSusp2] = front.arg(figure(b.getFrontSensorMoy(), 3));
    texts[L::DiffFrontSusp] = QStringLiteral("%1 mm").arg(
        figure(std::fabs(double(a.getFrontSensorMoy()) - b.getFrontSensorMoy()), 2));
    const QString rear = MainWindowText::tr("Rear susp. : %1 mm");
    texts[L::RearSusp] = rear.arg(figure(a.getRearSensorMoy(), 3));
    texts[L::RearSusp2] = rear.arg(figure(b.getRearSensorMoy(), 3));
    texts[L::DiffRearSusp] = QStringLiteral("%1 mm").arg(
        figure(std::fabs(double(a.getRearSensorMoy()) - b.getRearSensorMoy()), 2));
}

} // namespace

std::optional<ChartReadout::Point> ChartReadout::at(double x, const QRectF &plot,
                                                    const State &state)
{
    if (!state.reference)
        return std::nullopt;
    // Read in place: the lap's list of points is not made at every move.
    const PointRun &reference = state.reference->pointRun();
    const qsizetype nRef = reference.size();
    const int i = ChartGeometry::indexAt(x, plot, nRef);
    if (i < 0 || i >= nRef)
        return std::nullopt;

    Point point;
    point.reference = reference.point(i);
    point.texts[Info] = timeFromStart(point.reference, reference.point(0));

    if (!state.compareMode || !state.compared) {
        writeSingle(point.texts, point.reference);
        return point;
    }

    const PointRun &compared = state.compared->pointRun();
    const qsizetype nCmp = compared.size();
    if (state.kind == CompareKind::Time) {
        if (i < state.gaps.size()) {
            point.texts[DiffTime] = MainWindowText::tr("Lap time diff from %1 : %2 s")
                                        .arg(state.reference->getNumLap())
                                        .arg(state.gaps[i], 0, 'f', 2);
        }
        // Both cursors move on the scale of the lap with more points; past
        // its own end the reference cursor waits on its last point.
        const qsizetype padded = std::max(nRef, nCmp);
        const int i2 = std::clamp<int>(ChartGeometry::indexAt(x, plot, padded), 0, int(padded - 1));
        point.reference = reference.point(std::min<qsizetype>(i2, nRef - 1));
    }

    const int j = ChartGeometry::indexAt(x, plot, nCmp);
    if (j < 0 || j >= nCmp)
        return point;
    point.compared = compared.point(j);
    writeCompared(point.texts, point.reference, *point.compared, state.reference->getNumLap(),
                  state.compared->getNumLap());
    return point;
}

ChartReadout::Visibility ChartReadout::visibility(bool compareMode, CompareKind kind, bool front,
                                                  bool rear)
{
    Visibility shown;
    if (compareMode && kind == CompareKind::None)
        return shown;
    const bool byTime = compareMode && kind == CompareKind::Time;
    // The reference row: shown but in a comparison by time.
    for (const Label label : {Speed, Angle, Accel})
        shown[label] = !byTime;
    shown[FrontSusp] = !byTime && front;
    shown[RearSusp] = !byTime && rear;
    if (!compareMode)
        return shown;
    // The compared row and the differences: only in a comparison by position.
    for (const Label label : {Speed2, Angle2, Accel2, DiffSpeed, DiffAngle, DiffAccel})
        shown[label] = !byTime;
    for (const Label label : {FrontSusp2, DiffFrontSusp})
        shown[label] = !byTime && front;
    for (const Label label : {RearSusp2, DiffRearSusp})
        shown[label] = !byTime && rear;
    shown[DiffTime] = byTime;
    return shown;
}
