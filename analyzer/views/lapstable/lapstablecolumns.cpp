/*
 * Ties the laps table's column numbers to the kinds of session extremes and to the keys of the
 * display settings. The numbers are written out here and again in LapsTableModel's headers and
 * cell texts, so moving a column means changing all of them together.
 */
#include "lapstablecolumns.h"

#include <QSettings>

#include <array>

using namespace Qt::Literals::StringLiterals;

int LapsTableColumns::columnOfExtreme(maxValueType kind)
{
    switch (kind) {
    case MAX_SPEED:
        return 4;
    case MIN_SPEED:
        return 5;
    case MAX_ANGLE_LEFT:
        return 6;
    case MAX_ANGLE_RIGHT:
        return 7;
    case MAX_ACCEL:
        return 8;
    case MAX_DECEL:
        return 9;
    case MIN_FRONT_SUSPENSION:
        return 10;
    case MAX_FRONT_SUSPENSION:
        return 12;
    case MIN_REAR_SUSPENSION:
        return 13;
    case MAX_REAR_SUSPENSION:
        return 15;
    case MIN_FRONT_SUSPENSION_SPEED:
        return 16;
    case MAX_FRONT_SUSPENSION_SPEED:
        return 18;
    case MIN_REAR_SUSPENSION_SPEED:
        return 19;
    case MAX_REAR_SUSPENSION_SPEED:
        return 21;
    }
    // No column has the number -1, so a comparison with a cell's column simply fails.
    return -1;
}

QList<LapsTableColumns::Visibility> LapsTableColumns::visibility(const QString &configAnalyzerPath)
{
    struct Rule
    {
        // Both ends are inclusive; one key can thus govern several columns, as "showPartiels" does
        // for 22 to 27.
        int first;
        int last;
        QLatin1StringView key; // empty: always hidden
    };
    // The two average suspension-speed columns are never shown.
    static constexpr std::array<Rule, 21> rules{{
        {1, 1, "showLapType"_L1},
        {2, 2, "showCumulatedTime"_L1},
        {4, 4, "showMaxSpeed"_L1},
        {5, 5, "showMinSpeed"_L1},
        {6, 6, "showAngleLeft"_L1},
        {7, 7, "showAngleRight"_L1},
        {8, 8, "showAccel"_L1},
        {9, 9, "showDecel"_L1},
        {10, 10, "showMinFrontSusp"_L1},
        {11, 11, "showAvgFrontSusp"_L1},
        {12, 12, "showMaxFrontSusp"_L1},
        {13, 13, "showMinRearSusp"_L1},
        {14, 14, "showAvgRearSusp"_L1},
        {15, 15, "showMaxRearSusp"_L1},
        {firstSection, lastText, "showPartiels"_L1},
        {16, 16, "showMinFrontSpeedSusp"_L1},
        {17, 17, {}},
        {18, 18, "showMaxFrontSpeedSusp"_L1},
        {19, 19, "showMinRearSpeedSusp"_L1},
        {20, 20, {}},
        {21, 21, "showMaxRearSpeedSusp"_L1},
    }};

    // The file is opened at each call, so a changed setting counts from the next call on.
    const QSettings settings(configAnalyzerPath, QSettings::IniFormat);
    QList<Visibility> result;
    for (const Rule &rule : rules) {
        // The key is tested first, which keeps empty keys away from QSettings.
        const bool visible = !rule.key.isEmpty() && settings.value(rule.key, false).toBool();
        // The result has 26 entries whatever the map: with three landmarks the table ends at
        // column 24, yet 25 to 27 are listed too, and the caller has to cope with them.
        for (int column = rule.first; column <= rule.last; ++column)
            result.append({column, visible});
    }
    return result;
}
