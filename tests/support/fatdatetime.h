#pragma once

#include <QDateTime>
#include <QtGlobal>

// A date and time packed as a FAT directory entry holds them: the date with
// the year since 1980 in bits 15-9, the month in bits 8-5 and the day in
// bits 4-0; the time with the hour in bits 15-11, the minute in bits 10-5
// and the seconds halved in bits 4-0.
struct FatDateTime
{
    quint16 date = 0;
    quint16 time = 0;

    // The fields as given, unchecked (month 0 and day 0 included); odd
    // seconds lose their last second, as on the logger.
    static FatDateTime pack(int year, int month, int day, int hour, int minute, int second);
    // The time taken in UTC, the logger's clock.
    static FatDateTime pack(const QDateTime &time);
};
