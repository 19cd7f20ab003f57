#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// How a downloaded session is named: after the raw file's start time in the
// computer's local time, "2024-05-17 at 14h05", in the logger's folder with
// the extension ".tq1". The Analyzer reads a session's date and time back
// from this name, so the form never changes.
class SessionName
{
public:
    // The time in UTC; invalid when a field is out of range (month 13,
    // hour 24, second 62, 30 February ...).
    static QDateTime utcTime(int year, int month, int day, int hour, int minute, int second);
    // A FAT date and time of a directory entry (year since 1980 in bits 15-9,
    // month in bits 8-5, day in bits 4-0; hour in bits 15-11, minute in bits
    // 10-5, seconds halved in bits 4-0) in UTC, the logger's clock. Month 0
    // and day 0 count as 1; invalid when another field is out of range.
    static QDateTime fatTime(std::uint16_t date, std::uint16_t time);
    // "yyyy-MM-dd", the separator (the translated " at "), "HH", "h", "mm",
    // in local time; empty for an invalid time.
    static QString text(const QDateTime &time, const QString &separator);

    struct Path
    {
        QString path; // folder/name.tq1
        QString name; // the name, with the groups that made it free
    };
    // The first free session-file path for the name in the folder. A taken
    // name gets "(1)", then "(2)" after the groups already added, so the
    // third candidate of N is N(1)(2).
    static Path freePath(const QString &folder, const QString &name);
};
