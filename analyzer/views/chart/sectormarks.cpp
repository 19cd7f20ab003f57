#include "sectormarks.h"

#include <algorithm>

QList<int> SectorMarks::columns(const QMap<QString, QGeoCoordinate> &landmarks,
                                const PointRun &points, int width)
{
    const qsizetype n = points.size();
    // Many columns show one point on a short lap, and one point stands for
    // many on a long one: each point's distance is measured once per mark.
    QList<qsizetype> shown;
    shown.reserve(std::max(width, 0));
    for (int c = 0; c < width; ++c)
        shown.append(qsizetype(double(c) * double(n) / double(width)));

    QList<int> marks;
    marks.reserve(landmarks.size());
    QList<float> distances(n);
    for (const QGeoCoordinate &landmark : landmarks) {
        distances.fill(-1.0f);
        float best = farAway;
        int column = 0;
        for (int c = 0; c < width; ++c) {
            const qsizetype k = shown.at(c);
            if (k < 0 || k >= n)
                continue;
            const PointValues &point = points.at(k).values();
            // A point without a fix would measure 0 m to every landmark.
            if (!point.hasFix())
                continue;
            float &d = distances[k];
            if (d < 0.0f)
                d = float(landmark.distanceTo(QGeoCoordinate(point.dataCoordY, point.dataCoordX)));
            if (d < best)
                column = c;
            best = std::min(best, d);
        }
        marks.append(column);
    }
    return marks;
}
