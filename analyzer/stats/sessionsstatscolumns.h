#pragma once

#include <QtGlobal>

#include <array>

// The statistics table's column headers, marked for translation in the
// table model's context. They stand apart from the model so that the
// translation tools, which read the window library's files, find them; the
// model translates them when a view asks.
inline constexpr std::array<const char *, 11> sessionsStatsHeaders{
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Date"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Track"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Best Lap"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Ideal Time"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Vehicle"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Driver"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Event"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Track condition"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Track temperature"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Tires"),
    QT_TRANSLATE_NOOP("SessionsStatsTableModel", "Notes"),
};
