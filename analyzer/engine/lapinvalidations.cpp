/*
 * Carries invalid marks from one cut of the laps to another by comparing the time stamps of their
 * first and last points, and merges two writers' lists of invalid lap numbers against the list
 * both started from.
 */
#include "lapinvalidations.h"

#include <QSet>

#include <algorithm>

namespace {

bool within(unsigned int a, unsigned int b)
{
    // Subtracts the smaller from the larger, because an unsigned difference would wrap below zero:
    // 100 and 200 must give 100.
    return (a > b ? a - b : b - a) <= LapInvalidations::sameLapSlack;
}

} // namespace

bool LapInvalidations::isSameLap(const Lap &a, const Lap &b)
{
    const PointRun &first = a.pointRun();
    const PointRun &second = b.pointRun();
    if (first.isEmpty() || second.isEmpty())
        return false;
    return within(first.at(0).timeStamp(), second.at(0).timeStamp())
           && within(first.at(first.size() - 1).timeStamp(),
                     second.at(second.size() - 1).timeStamp());
}

int LapInvalidations::carry(const QList<LapPtr> &from, const QList<LapPtr> &to)
{
    int gone = 0;
    for (const LapPtr &marked : from) {
        if (marked->isValid())
            continue;
        // Only the first lap that repeats the marked one is changed.
        const auto repeat = std::find_if(to.cbegin(), to.cend(), [&marked](const LapPtr &lap) {
            return isSameLap(*marked, *lap);
        });
        if (repeat == to.cend())
            ++gone;
        else
            (*repeat)->setValidity(false);
    }
    return gone;
}

QList<int> LapInvalidations::merged(const QList<int> &read, const QList<int> &ours,
                                    const QList<int> &theirs)
{
    const QSet<int> wasInvalid(read.cbegin(), read.cend());
    const QSet<int> oursInvalid(ours.cbegin(), ours.cend());
    const QSet<int> theirsInvalid(theirs.cbegin(), theirs.cend());
    QSet<int> result;
    for (const QSet<int> *marks : {&wasInvalid, &oursInvalid, &theirsInvalid}) {
        for (int lap : *marks) {
            // With read {3}, ours {} and theirs {3, 5}, ours changed lap 3, so it is left out; lap
            // 5 is unchanged in ours, so theirs keeps it, giving {5}.
            const bool oursChanged = oursInvalid.contains(lap) != wasInvalid.contains(lap);
            if (oursChanged ? oursInvalid.contains(lap) : theirsInvalid.contains(lap))
                result.insert(lap);
        }
    }
    QList<int> numbers(result.cbegin(), result.cend());
    // QSet has no defined order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
