#include "pointrun.h"

#include <algorithm>

PointRun::PointRun(std::shared_ptr<const SessionRecording> recording)
    : m_recording(std::move(recording))
    , m_to(m_recording ? m_recording->size() : 0)
{
}

PointRun PointRun::of(const QList<PointAcquisition> &points)
{
    return PointRun(std::make_shared<const SessionRecording>(points));
}

double PointRun::stepBefore(qsizetype i) const
{
    if (isEdge(i - 1) || isEdge(i))
        return position(i - 1).distanceTo(position(i));
    return m_recording->stepAfter(recorded(i - 1));
}

QList<PointAcquisition> PointRun::toList() const
{
    QList<PointAcquisition> list;
    const qsizetype count = size();
    list.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        list.append(point(i));
    return list;
}

// A slice whose ends would hold two points of their own (an edge of this run
// and one given) is made as a run of its own points.
PointRun PointRun::slice(qsizetype from, qsizetype to, const PointAcquisition *before,
                         const PointAcquisition *after) const
{
    to = std::max(to, from);
    const bool firstEdgeIn = m_first && from == 0 && to > 0;
    const bool lastEdgeIn = m_last && to == size() && from < to;
    if ((firstEdgeIn && before) || (lastEdgeIn && after)) {
        QList<PointAcquisition> points;
        if (before)
            points.append(*before);
        for (qsizetype i = from; i < to; ++i)
            points.append(point(i));
        if (after)
            points.append(*after);
        return of(points);
    }
    PointRun run;
    run.m_recording = m_recording;
    const qsizetype innerFrom = std::max(from, qsizetype(m_first ? 1 : 0));
    const qsizetype innerTo = std::min(to, size() - (m_last ? 1 : 0));
    if (innerFrom < innerTo) {
        run.m_from = recorded(innerFrom);
        run.m_to = recorded(innerTo);
    }
    if (firstEdgeIn)
        run.m_first = m_first;
    else if (before)
        run.m_first.emplace(*before);
    if (lastEdgeIn)
        run.m_last = m_last;
    else if (after)
        run.m_last.emplace(*after);
    return run;
}
