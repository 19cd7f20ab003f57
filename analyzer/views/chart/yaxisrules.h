#pragma once

#include "chartquantity.h"

#include <QList>
#include <QString>

class Lap;

// Which checked quantity gives the lap chart its one Y axis. Every checked
// quantity is drawn; a quantity whose rule is not blocked also sets the
// axis (range, label format, title) and has its curves attached to it. A
// later quantity that sets the axis overwrites what an earlier one set,
// while the earlier curves stay attached; curves that are not attached fill
// the plot height on their own range.
class YAxisRules
{
public:
    YAxisRules() = delete;

    struct Rule
    {
        ChartQuantity quantity;
        // The quantity sets the axis only while none of these is checked.
        ChartQuantities blockers;
    };

    struct Step
    {
        ChartQuantity quantity;
        bool setsAxis;
    };

    struct Setting
    {
        bool hasRange = false; // false: the lap holds no value, the axis keeps its range
        double min = 0.0;
        double max = 0.0;
        QString labelFormat;
        // Null for the suspension speeds, whose axis takes the name of their
        // series.
        QString title;
    };

    // The single-lap chart's table.
    static const QList<Rule> &singleLap();
    // The table of the comparison by position: the first checked of speed,
    // angle, accel and front suspension sets the axis; when none of them is
    // checked every checked one of the last three sets it, the last winning.
    static const QList<Rule> &positionComparison();

    // The checked quantities in chart order, each with whether it sets the
    // axis.
    static QList<Step> plan(const QList<Rule> &rules, ChartQuantities checked);

    // The axis a quantity gives the single-lap chart of a lap.
    static Setting singleLapSetting(ChartQuantity quantity, const Lap &lap);
    // The axis a quantity gives the comparison by position of two laps: the
    // range over both, taken only from a lap that holds values of the
    // quantity (laps of two sessions may differ in their suspension data);
    // the suspension ranges cut toward zero.
    static Setting positionComparisonSetting(ChartQuantity quantity, const Lap &reference,
                                             const Lap &compared);
};
