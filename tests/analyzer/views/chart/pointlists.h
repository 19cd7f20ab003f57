#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <bit>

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

// Bit for bit: a coordinate that is not a number is the same as itself.
inline bool sameBits(const QList<QPointF> &a, const QList<QPointF> &b)
{
    return a.size() == b.size()
           && std::equal(a.cbegin(), a.cend(), b.cbegin(), [](const QPointF &p, const QPointF &q) {
                  return std::bit_cast<quint64>(p.x()) == std::bit_cast<quint64>(q.x())
                         && std::bit_cast<quint64>(p.y()) == std::bit_cast<quint64>(q.y());
              });
}
