#pragma once

#include "pointacquisition.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

class Lap;

// The read-out under the lap chart: which lap points lie under the pointer,
// what the value labels say about them, and which labels a mode shows. The
// main window writes the texts into its labels and sends the points to the
// map page's cursors.
class ChartReadout
{
public:
    ChartReadout() = delete;

    // The labels of the read-out grid: the extra label and the time gap on
    // top, then the reference point's row, the compared point's row and the
    // differences.
    enum Label {
        Info,
        DiffTime,
        Speed,
        Angle,
        Accel,
        FrontSusp,
        RearSusp,
        Speed2,
        Angle2,
        Accel2,
        FrontSusp2,
        RearSusp2,
        DiffSpeed,
        DiffAngle,
        DiffAccel,
        DiffFrontSusp,
        DiffRearSusp,
        labelCount
    };

    // The compare-kind box that is checked (none when neither is).
    enum class CompareKind { None, Time, Positions };

    // What the read-out reads: the comparison state of the main window.
    struct State
    {
        bool compareMode = false;
        CompareKind kind = CompareKind::None;
        const Lap *reference = nullptr;
        // The compared lap as the comparison left it (its original copy
        // after a comparison by time, its aligned copy after one by
        // position).
        const Lap *compared = nullptr;
        // The time gap at each reference point (comparison by time).
        QList<double> gaps;
    };

    // A label's new text; none leaves the label as it is.
    using Texts = std::array<std::optional<QString>, labelCount>;

    struct Point
    {
        Texts texts;
        // The reference point, for the map page's first cursor.
        PointAcquisition reference;
        // The compared point, for the second cursor; none when the pointer
        // lies beyond the compared lap.
        std::optional<PointAcquisition> compared;
    };

    // The read-out for the pointer at pixel column x over the plot area;
    // none when there is no reference lap or the pointer lies beyond it.
    static std::optional<Point> at(double x, const QRectF &plot, const State &state);

    // A label's visibility; none keeps it as it is.
    using Visibility = std::array<std::optional<bool>, labelCount>;

    // The labels a mode shows (front, rear: the session has front, rear
    // suspension data). Compare mode with neither kind checked touches none.
    static Visibility visibility(bool compareMode, CompareKind kind, bool front, bool rear);
};
