#pragma once

#include "maxvaluetype.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

// The columns of the laps table: 22 fixed ones (number, type, times,
// extremes, suspension figures), then one section column per landmark of the
// session's map, of which the first six have a header and a text.
namespace LapsTableColumns {

constexpr int lap = 0;
constexpr int type = 1;
constexpr int cumulatedTime = 2;
constexpr int lapTime = 3;
constexpr int fixedCount = 22;
constexpr int firstSection = 22;
// The last column with a header and a cell text ("Section 6").
constexpr int lastText = 27;

// The column showing a session extreme of that kind; -1 for a kind without
// one (6 and 7).
int columnOfExtreme(maxValueType kind);

// The columns' visibility as the display settings ask for it, in the order
// it is applied; columns not listed (the lap number, the lap time and
// sections past the sixth) are always shown.
struct Visibility
{
    int column;
    bool visible;
};
// A key missing from the file reads as false.
QList<Visibility> visibility(const QString &configAnalyzerPath);

} // namespace LapsTableColumns
