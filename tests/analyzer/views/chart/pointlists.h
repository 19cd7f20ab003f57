#pragma once

#include <QList>
#include <QPointF>

// The whole numbers from up to (not including) to.
inline QList<int> indexRange(int from, int to)
{
    QList<int> values;
    for (int i = from; i < to; ++i)
        values.append(i);
    return values;
}

// The x of each point, as a whole number.
inline QList<int> xsOf(const QList<QPointF> &points)
{
    QList<int> xs;
    for (const QPointF &p : points)
        xs.append(int(p.x()));
    return xs;
}
