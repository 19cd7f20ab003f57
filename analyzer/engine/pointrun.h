#pragma once

#include "geopoint.h"
#include "pointacquisition.h"
#include "pointview.h"
#include "sessionrecording.h"

#include <QList>

#include <memory>
#include <optional>

// A run of points as a lap or a sector holds them: a stretch of a shared
// recording's points, with at most one point of its own before it and one
// after it (the crossings that open and close a lap or a sector). Holding
// the run keeps the recording alive.
class PointRun
{
public:
    PointRun() = default;
    // Every point of the recording.
    explicit PointRun(std::shared_ptr<const SessionRecording> recording);
    // The points given, in a recording of their own.
    static PointRun of(const QList<PointAcquisition> &points);

    qsizetype size() const { return m_to - m_from + (m_first ? 1 : 0) + (m_last ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    PointView at(qsizetype i) const
    {
        return isEdge(i) ? edge(i).point.view() : m_recording->at(recorded(i));
    }
    const GeoPoint &position(qsizetype i) const
    {
        return isEdge(i) ? edge(i).position : m_recording->position(recorded(i));
    }
    // The length of the way through the points, in metres (PathLength).
    double pathLength() const;
    PointAcquisition point(qsizetype i) const { return at(i).toPoint(); }
    // Every point as a value of its own.
    QList<PointAcquisition> toList() const;

    // Points from to to (not included) of this run, with `before` in front
    // of them and `after` behind them when given.
    PointRun slice(qsizetype from, qsizetype to, const PointAcquisition *before,
                   const PointAcquisition *after) const;

private:
    struct Edge
    {
        explicit Edge(const PointAcquisition &point)
            : point(point)
            , position(point.view().position())
        {
        }
        PointAcquisition point;
        GeoPoint position;
    };

    // The recording's index of point i, which is none of the edges.
    qsizetype recorded(qsizetype i) const { return m_from + i - (m_first ? 1 : 0); }
    bool isEdge(qsizetype i) const { return (m_first && i == 0) || (m_last && i == size() - 1); }
    const Edge &edge(qsizetype i) const { return m_first && i == 0 ? *m_first : *m_last; }

    std::shared_ptr<const SessionRecording> m_recording;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
    std::optional<Edge> m_first;
    std::optional<Edge> m_last;
};
