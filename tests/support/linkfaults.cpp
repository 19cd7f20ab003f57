/*
 * Decides per reply whether it is lost, doubled or garbled, and turns bursts of frames into the
 * writes that go out. planReply() counts down the injected faults; shape() then adds noise, merges
 * frames and either splits the writes or, while holding, stores them for release(). The random
 * steps share m_random, so a seed repeats a run only if the calls and settings are the same.
 */
#include "linkfaults.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char frameStart = 0x02;

} // namespace

void LinkFaults::injectReplyFault(ReplyFault fault, int n, std::optional<quint8> command)
{
    m_faults.append({fault, n, command});
}

LinkFaults::ReplyPlan LinkFaults::planReply(quint8 command)
{
    ReplyPlan plan;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        if (it->command && *it->command != command) {
            ++it;
            continue;
        }
        // Each fault counts only the replies it matches: with n = 3 it goes 2, 1, 0 and strikes on
        // the third. Several faults may strike one reply; between Drop and Duplicate the one
        // injected later wins.
        if (--it->remaining > 0) {
            ++it;
            continue;
        }
        switch (it->fault) {
        case ReplyFault::Drop:
            plan.copies = 0;
            break;
        case ReplyFault::Duplicate:
            plan.copies = 2;
            break;
        case ReplyFault::CorruptChecksum:
            plan.corrupt = true;
            break;
        }
        it = m_faults.erase(it);
    }
    return plan;
}

QByteArray LinkFaults::noiseBytes()
{
    QByteArray noise = m_noise;
    // bounded() excludes its limit, hence the + 1 that lets the maximum itself occur.
    const int count = m_maxNoise > 0 ? int(m_random.bounded(m_maxNoise + 1)) : 0;
    for (int i = 0; i < count; ++i) {
        char byte;
        // A random start byte would look like the beginning of a frame, so it is drawn again.
        // Bytes given to setNoise() are not filtered.
        do {
            byte = char(m_random.bounded(256));
        } while (byte == frameStart);
        noise.append(byte);
    }
    return noise;
}

QList<QByteArray> LinkFaults::shape(const QList<QByteArray> &frames)
{
    QList<QByteArray> writes;
    for (const QByteArray &frame : frames) {
        const QByteArray bytes = noiseBytes() + frame;
        // The first frame has no write to join. Draws run from 0 to 99, so 100 percent merges
        // every later frame.
        const bool merge = !writes.isEmpty() && m_mergePercent > 0
                           && int(m_random.bounded(100)) < m_mergePercent;
        if (merge)
            writes.last().append(bytes);
        else
            writes.append(bytes);
    }
    if (m_holding) {
        for (const QByteArray &write : writes)
            m_held.append(write);
        return {};
    }
    QList<QByteArray> pieces;
    for (const QByteArray &write : writes)
        pieces.append(split(write));
    return pieces;
}

QList<QByteArray> LinkFaults::release()
{
    m_holding = false;
    const QByteArray held = std::exchange(m_held, {});
    return held.isEmpty() ? QList<QByteArray>{} : split(held);
}

QList<QByteArray> LinkFaults::split(const QByteArray &write)
{
    QList<int> cuts;
    for (int offset : m_splitPoints) {
        if (offset > 0 && offset < write.size())
            cuts.append(offset);
    }
    if (m_maxPieces > 1 && write.size() > 1) {
        const int extra = int(m_random.bounded(m_maxPieces));
        // Up to maxPieces - 1 extra cuts fall between 1 and size - 1, never at an end.
        for (int i = 0; i < extra; ++i)
            cuts.append(1 + int(m_random.bounded(int(write.size()) - 1)));
    }
    std::sort(cuts.begin(), cuts.end());
    // Equal cuts would produce empty pieces. Cuts 3 and 7 in 10 bytes give pieces of 3, 4 and 3.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<QByteArray> pieces;
    int from = 0;
    for (int cut : cuts) {
        pieces.append(write.mid(from, cut - from));
        from = cut;
    }
    pieces.append(write.mid(from));
    return pieces;
}
