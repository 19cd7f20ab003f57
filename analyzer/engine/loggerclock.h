#pragma once

#include <QtGlobal>

#include <vector>

// A session's time stamps from the logger's millisecond counter, as its
// records carry it. The counter counts 100 ms steps in 16 bits: from its
// top, 6553500, it reads 0 one step on, so each wrap adds its period,
// 6553600, to the stamps that follow.
//
// Two records agree when the counter went forward from one to the other
// by about the records between them (a few steps' leeway above, one below):
// across its top too, so a wrap is one more step. A counter that stands
// still over two records or more agrees with nothing, so that damaged
// stamps repeating an earlier one never outvote the records between them.
// A damaged file holds stamps that do not agree with their neighbours: one
// above the top, or a lone one far from both neighbours while they agree
// with each other, wherever it falls. Such a stamp is bridged from its
// neighbours, and so are a few in a row before the counter comes back to
// the stamps around them; a damaged first record is bridged back from the
// records after it. A change of the counter (a jump forward, a wrap after
// a gap, a step back) is taken from the records that follow it: when they
// go on from the new value, the stamps follow it; where the counter went
// back (no wrap), they go on from the stamp before the step. Stamps never
// go back, and those that would run past the 32 bits they are held in stay
// at the largest.
//
// The stamps are given record by record as the counter steps, which for a
// file where every record agrees with the one before is the end of it; once
// isSteady() tells that some record did not, repaired() makes them all
// again from every record's counter.
class LoggerClock
{
public:
    // The counter's top: it reads 0 one step after this (ms).
    static constexpr quint32 top = 6553500;
    // What a wrap adds to the stamps that follow it (ms).
    static constexpr quint32 period = 6553600;
    // The time between two records (ms).
    static constexpr quint32 recordInterval = 100;
    // How much more than the records between them two agreeing stamps may
    // lie apart (ms).
    static constexpr quint32 stepSlack = 2 * recordInterval;
    // How much less (ms): one record's interval, so that a stamp one record
    // on from another may equal it, and the bound moves with the records
    // (a stamp agrees with a record exactly when it agrees with the record
    // one interval after it, one record later).
    static constexpr quint32 stepShortfall = recordInterval;
    // A step back that the records after it confirm is a wrap when it
    // skips no more than this across the counter's top (ms).
    static constexpr quint32 wrapReach = top / 10;
    // The most records in a row taken for damage when the counter comes
    // back after them to agree with the stamps before them.
    static constexpr qsizetype damagedRunReach = 4;

    // The stamp of the next record, from its counter value.
    quint32 next(quint32 counter)
    {
        // The first record steps on from 0 by its counter, as far as it likes.
        const quint64 forward = step(m_previous, counter);
        m_elapsed += forward;
        m_steady = m_steady && forward <= m_reach && counter <= top;
        m_previous = counter;
        m_reach = recordInterval + stepSlack;
        return quint32(m_elapsed);
    }
    // Whether every record so far agreed with the one before, within 32 bits:
    // then the stamps next() gave are the file's.
    bool isSteady() const { return m_steady && m_elapsed <= largestStamp; }

    struct Repair
    {
        std::vector<quint32> stamps; // of every record, in order
        qsizetype bridged = 0;       // stamps bridged, or held at the largest
    };
    // Every record's stamp from its counter, the damaged ones bridged.
    static Repair repaired(const std::vector<quint32> &counters);

private:
    static constexpr quint64 largestStamp = 0xFFFFFFFFu;

    // How far the counter went forward from `from` to `to` (both within its
    // range), across its top when `to` is the smaller.
    static quint64 step(quint32 from, quint32 to)
    {
        return to >= from ? quint64(to - from) : quint64(to) + period - from;
    }
    // Whether the counter reads `to` `records` records after `from`.
    static bool agrees(quint32 from, quint32 to, qint64 records)
    {
        const quint64 forward = step(from, to);
        const quint64 expected = quint64(records) * recordInterval;
        return forward <= expected + stepSlack && forward + stepShortfall >= expected;
    }

    quint64 m_elapsed = 0; // the stamp of the last record, in 64 bits
    quint32 m_previous = 0;
    quint64 m_reach = ~quint64(0); // how far the next record may step on
    bool m_steady = true;
};
