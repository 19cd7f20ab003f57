/*
 * Keeps the arrays of a recording in step while points are appended, and decides where each side's
 * samples lie. Values and positions gain one entry per point and steps one from the second point
 * on; a side's bounds are either empty or one longer than the number of points. Those bounds index
 * the shared list while inList is set, otherwise the side's own copy. The copy is made as soon as
 * a point brings samples or the list is handed out for change.
 */
#include "sessionrecording.h"

#include "pointacquisition.h"

#include <algorithm>

SessionRecording::SessionRecording(const QList<PointAcquisition> &points)
{
    reserve(points.size());
    for (const PointAcquisition &point : points)
        append(point);
}

QList<PointAcquisition> SessionRecording::points(qsizetype from, qsizetype to) const
{
    QList<PointAcquisition> list;
    list.reserve(std::max<qsizetype>(to - from, 0));
    for (qsizetype i = from; i < to; ++i)
        list.append(at(i).toPoint());
    return list;
}

void SessionRecording::reserve(qsizetype count)
{
    m_points.reserve(std::size_t(count));
    m_positions.reserve(std::size_t(count));
    // Between n points lie n - 1 steps; the floor of 0 keeps an empty recording from asking for a
    // huge unsigned size.
    m_steps.reserve(std::size_t(std::max<qsizetype>(count - 1, 0)));
}

void SessionRecording::append(const PointValues &values)
{
    m_points.push_back(values);
    appendPosition(values);
    // The point is already in m_points, so size() - 1 counts the points before it.
    m_front.append({}, size() - 1);
    m_rear.append({}, size() - 1);
}

void SessionRecording::append(const PointAcquisition &point)
{
    const PointView view = point.view();
    m_points.push_back(view.values());
    appendPosition(view.values());
    m_front.append(view.front(), size() - 1);
    m_rear.append(view.rear(), size() - 1);
}

void SessionRecording::appendPosition(const PointValues &values)
{
    const GeoPoint &position = m_positions.emplace_back(values.dataCoordY, values.dataCoordX);
    if (m_positions.size() > 1)
        m_steps.push_back(m_positions[m_positions.size() - 2].distanceTo(position));
}

void SessionRecording::setFiltered(qsizetype i, double speed, double accel)
{
    PointValues &point = m_points[std::size_t(i)];
    point.dataSpeed = speed;
    point.dataAccelXPHComputed = accel;
}

void SessionRecording::setTimeStamp(qsizetype i, unsigned int stamp)
{
    PointValues &point = m_points[std::size_t(i)];
    point.dataTimeStamp = stamp;
    point.dataTimeSec = stamp / 1000.0;
}

QList<LinearSensorPoint> &SessionRecording::sampleListToChange(Side side)
{
    Samples &samples = side == Side::Front ? m_front : m_rear;
    samples.keepApart();
    return samples.list;
}

void SessionRecording::distributeSamples()
{
    m_front.distribute(size());
    m_rear.distribute(size());
}

void SessionRecording::Samples::append(SampleSpan samples, qsizetype pointsBefore)
{
    if (bounds.empty() && samples.empty())
        return;
    if (!samples.empty())
        keepApart();
    // Earlier points get empty spans: when the third point is the first with samples, bounds start
    // as 0, 0, 0, and ten samples then add 10.
    if (bounds.empty())
        bounds.assign(std::size_t(pointsBefore) + 1, 0);
    if (inList) { // samples is empty
        bounds.push_back(bounds.back());
        return;
    }
    appendSamples(own, samples);
    bounds.push_back(quint32(own.size()));
}

void SessionRecording::Samples::keepApart()
{
    if (!inList)
        return;
    // The groups start at the list's first sample, so the bounds fit the copy unchanged; samples
    // past the last group are left out.
    own = list.first(qsizetype(bounds.back()));
    inList = false;
}

// Per side, point b takes samples 10b to 10b + 9 when the list holds them
// all; the lists only grow, so the points that do are the first ones.
void SessionRecording::Samples::distribute(qsizetype pointCount)
{
    constexpr qsizetype group = LinearSensorPoint::perMotionPoint;
    const qsizetype groups = std::min(list.size() / group, pointCount);
    if (groups == 0)
        return;
    // With no samples to keep, the points refer to the list and nothing is copied. 35 samples and
    // 5 points make 3 groups and the bounds 0, 10, 20, 30, 30, 30.
    if (bounds.empty()) {
        bounds.resize(std::size_t(pointCount) + 1);
        for (qsizetype b = 0; b <= pointCount; ++b)
            bounds[std::size_t(b)] = quint32(std::min(b, groups) * group);
        inList = true;
        return;
    }
    // Built aside, because of() still reads the old samples and bounds until the loop ends.
    QList<LinearSensorPoint> samples;
    std::vector<quint32> newBounds{0};
    newBounds.reserve(std::size_t(pointCount) + 1);
    for (qsizetype b = 0; b < pointCount; ++b) {
        appendSamples(samples, of(b));
        if (b < groups)
            appendSamples(samples, SampleSpan(list.constData() + b * group, group));
        newBounds.push_back(quint32(samples.size()));
    }
    own = std::move(samples);
    bounds = std::move(newBounds);
    inList = false;
}
