/*
 * Orders two laps by duration, then derives matches, aligned points and time gaps on demand, each
 * getter pulling in the earlier results it needs and keeping its own in an optional. Compared
 * points are read from the untouched copy, so filling the work copy in alignedCopy() does not
 * disturb the matches or gaps.
 */
#include "lapcomparison.h"

#include "lapalignment.h"

#include <tuple>

std::pair<LapPtr, LapPtr> LapComparison::order(const LapPtr &a, const LapPtr &b)
{
    if (a && b && a->getDuration() > b->getDuration())
        return {b, a};
    return {a, b};
}

LapComparison::LapComparison(const LapPtr &a, const LapPtr &b)
{
    std::tie(m_reference, m_compared) = order(a, b);
    if (m_compared) {
        m_original = std::make_shared<Lap>(m_compared.get());
        m_work = std::make_shared<Lap>(m_compared.get());
    }
}

bool LapComparison::compares(const LapPtr &a, const LapPtr &b) const
{
    // Compares pointers, not lap contents. Laps of equal duration passed in the other order give
    // false, since order() keeps them as passed.
    return order(a, b) == std::pair(m_reference, m_compared);
}

bool LapComparison::involves(const LapPtr &lap) const
{
    return lap && (lap == m_reference || lap == m_compared);
}

const QList<PointAcquisition> &LapComparison::referencePoints()
{
    // Dereferences the reference lap, so callers check isComplete() first.
    if (!m_referencePoints)
        m_referencePoints = m_reference->getLapPoints();
    return *m_referencePoints;
}

const QList<PointAcquisition> &LapComparison::originalPoints()
{
    if (!m_originalPoints)
        m_originalPoints = m_original->getLapPoints();
    return *m_originalPoints;
}

const QList<qsizetype> &LapComparison::matches()
{
    // An empty result also counts as computed, because the optional then holds a value.
    if (!m_matches) {
        m_matches = isComplete() ? LapAlignment::matches(referencePoints(), originalPoints())
                                 : QList<qsizetype>();
    }
    return *m_matches;
}

const QList<PointAcquisition> &LapComparison::alignedPoints()
{
    if (!m_aligned) {
        m_aligned = isComplete() ? LapAlignment::alignedPoints(originalPoints(), matches())
                                 : QList<PointAcquisition>();
    }
    return *m_aligned;
}

const QList<double> &LapComparison::gaps()
{
    if (!m_gaps) {
        m_gaps = isComplete()
                     ? LapAlignment::timeGaps(referencePoints(), originalPoints(), matches())
                     : QList<double>();
    }
    return *m_gaps;
}

LapPtr LapComparison::alignedCopy()
{
    if (m_work && !m_workAligned) {
        m_work->setLapPoints(alignedPoints());
        m_workAligned = true;
    }
    return m_work;
}
