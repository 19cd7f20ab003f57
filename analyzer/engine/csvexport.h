#pragma once

#include <QLocale>
#include <QString>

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
    CsvExport() = delete;

    // Writes the whole text; false when the device refused a write.
    static bool writeSessionData(QIODevice &device, const Session &session,
                                 const QLocale &locale = QLocale());
    static bool writeLap(QIODevice &device, const Session &session, const Lap &lap,
                         const QLocale &locale = QLocale());

    // A number as a field: printf's "%g" form with six significant digits
    // (format 'g') or a fixed number of decimals (format 'f'), in the
    // locale's digits and signs but never grouped, then every "." made a
    // ",". Grouping first would turn 1234.5 into "1,234,5".
    static QString number(double value, char format, int precision, const QLocale &locale);
};
