#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class Lap;
class PointAcquisition;
class QIODevice;
class Session;

// The two text exports of a session: every point of a session
// (SessionDataCsv) and the points of one lap (LapCsv). Fields are separated
// by ";", lines by a single LF, and the text does not end with a line break.
// Numbers are written in the given locale (the interface language's) and
// then read with a decimal comma whatever that locale's separator.
class CsvExport
{
public:
    // Points written so far out of all; called now and then while writing,
    // and once at the end.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    CsvExport() = delete;

    // Writes the whole text; false when the device refused a write. The
    // points and names are taken before anything is written, so the session
    // and the lap may go while progress is reported.
    static bool writeSessionData(QIODevice &device, const Session &session,
                                 const QLocale &locale = QLocale(), const Progress &progress = {});
    static bool writeLap(QIODevice &device, const Session &session, const Lap &lap,
                         const QLocale &locale = QLocale(), const Progress &progress = {});

    // The time (s) of sample row `row` of the `rows` below a point whose
    // time is `start`: 10 ms apart, unless the last row would reach the
    // time of the next point, if any (a lap's crossing lies between two
    // points): then the rows share the time up to it evenly.
    static double sampleRowTime(double start, std::optional<double> next, qsizetype row,
                                qsizetype rows);

    // A number as a field: printf's "%g" form with six significant digits
    // (format 'g') or a fixed number of decimals (format 'f'), in the
    // locale's digits and signs but never grouped, then every "." made a
    // ",". Grouping first would turn 1234.5 into "1,234,5".
    static QString number(double value, char format, int precision, const QLocale &locale);
};
