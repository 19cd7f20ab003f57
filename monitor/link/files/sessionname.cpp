/*
 * Builds UTC times from calendar fields or packed FAT values, writes them as local-time text and
 * finds an unused session path. Impossible fields give an invalid QDateTime, which text() turns
 * into an empty string.
 */
#include "sessionname.h"

#include <QFileInfo>

namespace {

constexpr int fatBaseYear = 1980;
constexpr char sessionExtension[] = ".tq1";

} // namespace

QDateTime SessionName::utcTime(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    // QTime(24, 0) and the like are invalid; taken as they come they would
    // read as midnight.
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QDateTime SessionName::fatTime(std::uint16_t date, std::uint16_t time)
{
    // A date of 0x5A21 holds 45 in the top 7 bits, then month 1 and day 1: 1980 + 45 gives
    // 2025-01-01.
    const int month = (date >> 5) & 0x0F;
    const int day = date & 0x1F;
    // A zero month or day is raised to 1, as QDate would refuse it. Seconds are stored halved, so
    // 29 means 58.
    return utcTime(fatBaseYear + (date >> 9), month == 0 ? 1 : month, day == 0 ? 1 : day,
                   time >> 11, (time >> 5) & 0x3F, 2 * (time & 0x1F));
}

QString SessionName::text(const QDateTime &time, const QString &separator)
{
    if (!time.isValid())
        return {};
    const QDateTime local = time.toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-dd")) + separator
           + local.toString(QStringLiteral("HH'h'mm"));
}

SessionName::Path SessionName::freePath(const QString &folder, const QString &name)
{
    Path free{folder + QLatin1Char('/') + name + QLatin1String(sessionExtension), name};
    for (int group = 1; QFileInfo::exists(free.path); ++group) {
        // The suffixes add up: after "a" come "a(1)" and then "a(1)(2)".
        free.name += QStringLiteral("(%1)").arg(group);
        free.path = folder + QLatin1Char('/') + free.name + QLatin1String(sessionExtension);
    }
    return free;
}
