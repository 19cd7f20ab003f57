#include "loggerclock.h"

#include <algorithm>

namespace {

// No record.
constexpr qint64 none = -1;

} // namespace

// Each readable record is weighed against the last one taken and the
// records after it:
// - one that agrees with the last taken is taken, unless the next goes back
//   to agree with the last taken instead: it lay near it by chance;
// - one that does not is a change of the counter when the next record
//   agrees with it and the counter does not come back, within a few
//   records, to agree with the last taken; otherwise it is damage;
// - the first is damage when the next disagrees with it and the records
//   after that one do not come back to it: the stamps are then taken from
//   the first record that agrees with its next, or that they come back to,
//   and those before it bridged back from it.
// Once the counter values are taken, the records between them are
// bridged: evenly between two taken records, at the record interval before
// the first one or after the last one.
LoggerClock::Repair LoggerClock::repaired(const std::vector<quint32> &counters)
{
    const qint64 count = qint64(counters.size());
    const auto counter = [&counters](qint64 i) { return counters[std::size_t(i)]; };
    std::vector<qint64> nextReadable(counters.size(), none);
    for (qint64 i = count - 1; i > 0; --i)
        nextReadable[std::size_t(i - 1)] = counter(i) <= top ? i : nextReadable[std::size_t(i)];
    const auto nextOf = [&nextReadable](qint64 i) {
        return i == none ? none : nextReadable[std::size_t(i)];
    };
    const auto agreeing = [&](qint64 from, qint64 to) {
        return agrees(counter(from), counter(to), to - from);
    };
    // Whether a record within reach after `runStart` agrees with `anchor`:
    // the run of records from `runStart` on left the counter and it came back.
    const auto comesBack = [&](qint64 anchor, qint64 runStart) {
        for (qint64 j = nextOf(runStart); j != none && j - runStart <= damagedRunReach;
             j = nextOf(j)) {
            if (agreeing(anchor, j))
                return true;
        }
        return false;
    };

    Repair repair;
    repair.stamps.resize(counters.size());
    std::vector<bool> taken(counters.size(), false);
    qint64 last = none;   // the last record taken
    quint64 lastTime = 0; // its stamp, in 64 bits
    for (qint64 i = 0; i < count; ++i) {
        if (counter(i) > top)
            continue;
        const qint64 next = nextOf(i);
        quint64 time = 0;
        if (last == none) {
            if (next != none && !agreeing(i, next) && !comesBack(i, next))
                continue;
            time = counter(i);
        } else if (agreeing(last, i)) {
            if (next != none && !agreeing(i, next) && agreeing(last, next))
                continue;
            time = lastTime + step(counter(last), counter(i));
        } else {
            if (next == none || !agreeing(i, next) || comesBack(last, i))
                continue;
            const quint64 change = step(counter(last), counter(i));
            if (counter(i) >= counter(last) || change <= wrapReach) {
                time = lastTime + change;
            } else {
                // The counter went back and on from there.
                time = lastTime + quint64(i - last) * recordInterval;
                ++repair.bridged;
            }
        }
        taken[std::size_t(i)] = true;
        last = i;
        lastTime = time;
        if (time > largestStamp)
            ++repair.bridged;
        repair.stamps[std::size_t(i)] = quint32(std::min(time, largestStamp));
    }

    // Bridges over the records not taken, in 64 bits: the stamps bridged
    // from lie within 32 bits, and so do the record counts.
    qint64 before = none;
    for (qint64 i = 0; i <= count; ++i) {
        if (i < count && !taken[std::size_t(i)])
            continue;
        const qint64 after = i < count ? i : none;
        for (qint64 j = before + 1; j < i; ++j) {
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
