#pragma once

#include "geopoint.h"
#include "linearsensorpoint.h"
#include "pointvalues.h"
#include "pointview.h"

#include <QList>

#include <vector>

class PointAcquisition;

// What a session recorded, held once: every point's values side by side in
// one array, the suspension samples of each side in one list, and each
// point's position and the step to the next one, measured once. A point
// read from a file owns its group of ten samples of the list (point i
// samples 10i to 10i + 9); points given with samples of their own keep
// those apart.
//
// A session and the laps cut from it share one recording
// (std::shared_ptr<const SessionRecording>); a lap holds only where its
// points lie in it. Only a session that holds its recording alone changes
// it, so that a recording others hold never changes.
class SessionRecording
{
public:
    enum class Side { Front, Rear };

    SessionRecording() = default;
    // The points given, each with its samples.
    explicit SessionRecording(const QList<PointAcquisition> &points);

    qsizetype size() const { return qsizetype(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    PointView at(qsizetype i) const { return PointView(values(i), m_front.of(i), m_rear.of(i)); }
    const PointValues &values(qsizetype i) const { return m_points[std::size_t(i)]; }
    const GeoPoint &position(qsizetype i) const { return m_positions[std::size_t(i)]; }
    // The distance from point i to point i + 1.
    double stepAfter(qsizetype i) const { return m_steps[std::size_t(i)]; }
    // Points from to to (not included) as values of their own.
    QList<PointAcquisition> points(qsizetype from, qsizetype to) const;

    // The session's sample lists, every sample read, in file order.
    const QList<LinearSensorPoint> &sampleList(Side side) const { return sideOf(side).list; }

    void reserve(qsizetype count);
    void append(const PointValues &values);
    void append(const PointAcquisition &point);
    // The filter's results for point i.
    void setFiltered(qsizetype i, double speed, double accel);
    // Point i's time stamp (ms), and its time in seconds from it.
    void setTimeStamp(qsizetype i, unsigned int stamp);
    // The list of one side, to change; the points' samples stay as they are.
    QList<LinearSensorPoint> &sampleListToChange(Side side);
    // Gives every point its group of ten samples of each list, after the
    // samples it has; a point whose group is not whole gets none.
    void distributeSamples();

private:
    struct Samples
    {
        QList<LinearSensorPoint> list;
        // The points' samples when they are not the list's groups.
        QList<LinearSensorPoint> own;
        // Point i's samples are [bounds[i], bounds[i + 1]) of the list or of
        // own; empty while no point has any.
        std::vector<quint32> bounds;
        bool inList = false;

        SampleSpan of(qsizetype point) const
        {
            if (bounds.empty())
                return {};
            const quint32 first = bounds[std::size_t(point)];
            const quint32 end = bounds[std::size_t(point) + 1];
            return SampleSpan((inList ? list : own).constData() + first, end - first);
        }
        void append(SampleSpan samples, qsizetype pointsBefore);
        // The points' samples copied apart from the list.
        void keepApart();
        void distribute(qsizetype pointCount);
    };

    const Samples &sideOf(Side side) const { return side == Side::Front ? m_front : m_rear; }
    void appendPosition(const PointValues &values);

    std::vector<PointValues> m_points;
    std::vector<GeoPoint> m_positions;
    std::vector<double> m_steps;
    Samples m_front;
    Samples m_rear;
};
