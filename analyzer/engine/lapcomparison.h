#pragma once

#include "lap.h"

#include <QList>

#include <optional>
#include <utility>

// Two laps compared with each other: the lap that took less time is the
// reference lap, the other the compared lap. The comparison works on two
// copies of the compared lap, never on the session's own: an untouched one
// (the source of the alignment, and the compared lap of the comparison by
// time) and one that takes the aligned points (the compared lap of the
// comparison by position).
//
// The alignment, the time gaps and the aligned copy are computed at their
// first use and kept for the comparison's life, so that redrawing the same
// pair (another quantity checked, the other kind of comparison) costs no
// new search.
class LapComparison
{
public:
    // The reference lap and the compared lap of a and b: the one with the
    // shorter duration is the reference, a on equal durations.
    static std::pair<LapPtr, LapPtr> order(const LapPtr &a, const LapPtr &b);

    // Orders a and b and copies the compared lap. Either may be null: then
    // nothing is compared.
    LapComparison(const LapPtr &a, const LapPtr &b);

    // Whether comparing a with b would give this comparison's two laps.
    bool compares(const LapPtr &a, const LapPtr &b) const;
    // Whether either lap is the given one.
    bool involves(const LapPtr &lap) const;

    LapPtr reference() const { return m_reference; }
    // The session's compared lap.
    LapPtr compared() const { return m_compared; }
    LapPtr originalCopy() const { return m_original; }
    LapPtr workCopy() const { return m_work; }
    bool isComplete() const { return m_reference && m_compared; }

    // One compared point per reference point (empty without two laps).
    const QList<PointAcquisition> &alignedPoints();
    // One time gap per reference point, in seconds.
    const QList<double> &gaps();
    // The work copy with the aligned points as its own, its figures computed
    // from them.
    LapPtr alignedCopy();

private:
    // The compared point matched to each reference point.
    const QList<qsizetype> &matches();
    // The two laps' points, made once for the matches, the aligned points
    // and the gaps.
    const QList<PointAcquisition> &referencePoints();
    const QList<PointAcquisition> &originalPoints();

    LapPtr m_reference;
    LapPtr m_compared;
    LapPtr m_original;
    LapPtr m_work;
    std::optional<QList<PointAcquisition>> m_referencePoints;
    std::optional<QList<PointAcquisition>> m_originalPoints;
    std::optional<QList<qsizetype>> m_matches;
    std::optional<QList<PointAcquisition>> m_aligned;
    std::optional<QList<double>> m_gaps;
    bool m_workAligned = false;
};
