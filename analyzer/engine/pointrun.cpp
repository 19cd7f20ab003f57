#include "pointrun.h"

#include "pathlength.h"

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

// The steps between the recording's points are measured once, in the
// recording; those to and from the edges here.
double PointRun::pathLength() const
{
    PathLength path;
    if (m_first)
        path.add(m_first->position);
    for (qsizetype i = m_from; i < m_to; ++i) {
        if (i > m_from)
            path.add(m_recording->position(i), m_recording->stepAfter(i - 1));
        else
            path.add(m_recording->position(i));
    }
    if (m_last)
        path.add(m_last->position);
    return path.metres();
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
