#include "loggerclock.h"

#include <algorithm>

namespace {

// No readable counter value follows.
constexpr qint64 none = -1;

} // namespace

bool LoggerClock::follows(quint32 from, quint32 to)
{
    return to <= wrap && (to >= from || isWrap(from, to));
}

// A record is taken as the logger wrote it when its counter follows the last
// one taken, unless it is a lone value the next readable record does not
// follow while it follows the last one taken. A counter that went back is
// taken when the next record follows it and not the last one taken: the
// counter went on from there. Once the counter values are taken, the
// records between them are bridged: evenly between two taken records, at
// the record interval before the first one or after the last one.
LoggerClock::Repair LoggerClock::repaired(const std::vector<quint32> &counters)
{
    const qsizetype count = qsizetype(counters.size());
    std::vector<qint64> nextReadable(counters.size(), none);
    for (qsizetype i = count - 1; i > 0; --i)
        nextReadable[std::size_t(i - 1)] = counters[std::size_t(i)] <= wrap
                                               ? qint64(counters[std::size_t(i)])
                                               : nextReadable[std::size_t(i)];

    Repair repair;
    repair.stamps.resize(counters.size());
    std::vector<bool> taken(counters.size(), false);
    bool anyTaken = false;
    quint32 last = 0;     // the counter of the last record taken
    quint64 lastTime = 0; // its stamp, in 64 bits
    quint64 offset = 0;   // what the stamps add to the counter
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 counter = counters[std::size_t(i)];
        if (counter > wrap)
            continue;
        const qint64 next = nextReadable[std::size_t(i)];
        const bool nextFollowsThis = next == none || follows(counter, quint32(next));
        const bool nextFollowsLast = next == none || !anyTaken || follows(last, quint32(next));
        quint64 time = 0;
        if (!anyTaken) {
            if (!nextFollowsThis)
                continue;
            time = counter;
        } else if (follows(last, counter)) {
            if (!nextFollowsThis && nextFollowsLast)
                continue;
            if (counter < last)
                offset += wrap;
            time = offset + counter;
        } else {
            if (!nextFollowsThis || nextFollowsLast)
                continue;
            time = lastTime + recordInterval;
            offset = time - counter;
            ++repair.bridged;
        }
        taken[std::size_t(i)] = true;
        anyTaken = true;
        last = counter;
        lastTime = time;
        if (time > largestStamp)
            ++repair.bridged;
        repair.stamps[std::size_t(i)] = quint32(std::min(time, largestStamp));
    }

    // Bridges over the records not taken, in 64 bits: the stamps bridged
    // from lie within 32 bits, and so do the record counts.
    qint64 before = none;
    for (qsizetype i = 0; i <= count; ++i) {
        if (i < count && !taken[std::size_t(i)])
            continue;
        const qint64 after = i < count ? i : none;
        for (qsizetype j = before + 1; j < i; ++j) {
            quint64 stamp = 0;
            if (before != none && after != none) {
                const quint64 from = repair.stamps[std::size_t(before)];
                const quint64 to = repair.stamps[std::size_t(after)];
                stamp = from + (to - from) * quint64(j - before) / quint64(after - before);
            } else if (before != none) {
                stamp = std::min(quint64(repair.stamps[std::size_t(before)])
                                     + quint64(j - before) * recordInterval,
                                 largestStamp);
            } else if (after != none) {
                const quint64 to = repair.stamps[std::size_t(after)];
                stamp = to - std::min(to, quint64(after - j) * recordInterval);
            } else {
                stamp = std::min(quint64(j) * recordInterval, largestStamp);
            }
            repair.stamps[std::size_t(j)] = quint32(stamp);
            ++repair.bridged;
        }
        before = i;
    }
    return repair;
}
