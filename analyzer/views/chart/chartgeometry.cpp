/*
 * Turns pixel columns into lap point indexes and works out the times, label texts, tick counts and
 * value ranges that chart axes use. Nothing is kept between calls. fittingTimeTicks builds on
 * timeAxisLabels, trying ever fewer ticks and measuring the texts with the caller's function.
 */
#include "chartgeometry.h"

#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Either side of a flat curve: whole units, so that the five labels of an
// integer axis read one apart.
constexpr double flatMargin = 2.0;

} // namespace

int ChartGeometry::indexAt(double x, const QRectF &plot, qint64 count)
{
    // Both are cut to whole pixels before dividing: left 50.7 and width 600.9 count as 50 and 600,
    // so x = 350 among 1200 points gives 1200 × 300 / 600 = 600.
    const int left = int(plot.left());
    const int width = int(plot.width());
    if (width < 1)
        return -1;
    const double index = std::round(double(count) * (x - left) / width);
    // Far outside the plot the index only has to stay out of range.
    return int(std::clamp(index, double(INT_MIN / 2), double(INT_MAX / 2)));
}

QDateTime ChartGeometry::axisTime(qint64 ms)
{
    // Takes the clock reading in UTC and declares the same reading local: 65000 ms becomes
    // 00:01:05 local time in whatever zone.
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

QString ChartGeometry::timeAxisFormat(qint64 lastMs, const QString &seconds)
{
    constexpr qint64 oneHourMs = 3600000;
    return (lastMs >= oneHourMs ? QStringLiteral("hh:mm:") : QStringLiteral("mm:")) + seconds;
}

QStringList ChartGeometry::timeAxisLabels(const QDateTime &first, const QDateTime &last, int ticks,
                                          const QString &format, const QLocale &locale)
{
    QStringList labels;
    const double min = double(first.toMSecsSinceEpoch());
    const double max = double(last.toMSecsSinceEpoch());
    // With no labels, fittingTimeTicks finds none too wide and keeps its starting count.
    if (max <= min || ticks < 2)
        return labels;
    for (int i = 0; i < ticks; ++i) {
        const double value = min + (i * (max - min) / (ticks - 1));
        labels.append(locale.toString(QDateTime::fromMSecsSinceEpoch(qint64(value)), format));
    }
    return labels;
}

int ChartGeometry::fittingTimeTicks(double axisWidth, const QDateTime &first, const QDateTime &last,
                                    const QString &format, const QLocale &locale, int most,
                                    const std::function<double(const QString &)> &labelWidth)
{
    constexpr int fewest = 2;
    if (!(axisWidth > 0.0))
        return most;
    // At two ticks the loop stops without measuring, so 2 is returned even when those labels are
    // too wide.
    int ticks = std::max(most, fewest);
    for (; ticks > fewest; --ticks) {
        const double room = axisWidth / ticks - 2.0 * timeLabelPadding;
        const QStringList labels = timeAxisLabels(first, last, ticks, format, locale);
        if (std::all_of(labels.cbegin(), labels.cend(),
                        [&](const QString &label) { return labelWidth(label) <= room; }))
            break;
    }
    return ticks;
}

std::pair<double, double> ChartGeometry::valueAxisRange(double min, double max)
{
    if (min != max)
        return {min, max};
    // A curve flat at 5 gets 3 to 7, labelled 3, 4, 5, 6, 7.
    return {min - flatMargin, min + flatMargin};
}
