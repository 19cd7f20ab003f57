#pragma once

#include <QtGlobal>

#include <vector>

// A session's time stamps from the logger's millisecond counter, as its
// records carry it: the counter starts again from 0 after `wrap`, and each
// wrap adds `wrap` to the stamps that follow (a stamp equal to the one before
// is no wrap).
//
// A damaged file holds stamps the counter cannot: one above `wrap`, or one
// that steps back where no wrap explains it (a wrap leaves the top of the
// counter for its bottom). Such a stamp is bridged from its neighbours, so
// that stamps never go back and no lap outlasts the session. Where the
// counter steps back and goes on from there, the stamps go on from the one
// before the step. Stamps that would run past the 32 bits they are held in
// stay at the largest.
//
// The stamps are given record by record as the wrap rule makes them, which
// for a file without damage is the end of it; once isDamaged() tells that
// some record was not as a logger writes it, repaired() makes them all again
// from every record's counter.
class LoggerClock
{
public:
    // The counter's top: it reads 0 after this (ms).
    static constexpr quint32 wrap = 6553500;
    // A step back is a wrap when it skips no more than this across the
    // counter's top (ms).
    static constexpr quint32 wrapReach = wrap / 10;
    // The time between two records, bridged where the counter went back.
    static constexpr quint32 recordInterval = 100; // ms

    // The stamp of the next record by the wrap rule, from its counter value.
    quint32 next(quint32 counter)
    {
        if (counter < m_previous) {
            if (isWrap(m_previous, counter))
                m_wrapped += wrap;
            else
                m_damaged = true;
        } else if (counter > wrap) {
            m_damaged = true;
        }
        m_previous = counter;
        const quint64 stamp = m_wrapped + counter;
        if (stamp > largestStamp)
            m_damaged = true;
        return quint32(stamp);
    }
    // Whether some record's stamp is damaged or runs past 32 bits.
    bool isDamaged() const { return m_damaged; }

    struct Repair
    {
        std::vector<quint32> stamps; // of every record, in order
        qsizetype bridged = 0;       // stamps bridged, or held at the largest
    };
    // Every record's stamp from its counter, the damaged ones bridged.
    static Repair repaired(const std::vector<quint32> &counters);

private:
    static constexpr quint64 largestStamp = 0xFFFFFFFFu;

    // Whether the counter reads `to` right after `from`: on, or across one
    // wrap.
    static bool follows(quint32 from, quint32 to);
    static bool isWrap(quint32 from, quint32 to)
    {
        return to < from && quint64(to) + wrap - from <= wrapReach;
    }

    quint64 m_wrapped = 0; // the wraps so far times `wrap`
    quint32 m_previous = 0;
    bool m_damaged = false;
};
