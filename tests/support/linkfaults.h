#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <optional>

// What the radio does to the simulated logger's output: which replies are
// lost, doubled or garbled, what noise lies between frames, and how the bytes
// are cut into the writes that reach the Monitor (split inside a frame,
// several frames merged into one write). Everything random comes from one
// seeded generator, so a failing run can be replayed from its seed.
class LinkFaults
{
public:
    enum class ReplyFault { Drop, Duplicate, CorruptChecksum };

    // The n-th reply from now (1 = the next), of the given command or of any.
    void injectReplyFault(ReplyFault fault, int n, std::optional<quint8> command = {});

    // Every write is cut at these offsets (those inside it).
    void setSplitPoints(const QList<int> &offsets) { m_splitPoints = offsets; }
    // Every write is cut into 1 to maxPieces pieces at random points.
    void setRandomSplits(int maxPieces) { m_maxPieces = maxPieces; }
    // Each frame of a burst joins the previous frame's write with this chance.
    void setRandomMerges(int percent) { m_mergePercent = percent; }
    // These bytes go before every frame.
    void setNoise(const QByteArray &noise) { m_noise = noise; }
    // 0 to maxBytes random bytes (never a start byte) go before every frame.
    void setRandomNoise(int maxBytes) { m_maxNoise = maxBytes; }
    void setSeed(quint32 seed) { m_random.seed(seed); }

    // Until release(), all output is held and then goes as one write.
    void hold() { m_holding = true; }
    QList<QByteArray> release();

    // Used by the simulated logger for each reply: how many copies to send
    // (0, 1 or 2) and whether its checksum is to be garbled.
    struct ReplyPlan
    {
        int copies = 1;
        bool corrupt = false;
    };
    ReplyPlan planReply(quint8 command);

    // The writes that carry this burst of frames.
    QList<QByteArray> shape(const QList<QByteArray> &frames);

private:
    struct PendingFault
    {
        ReplyFault fault;
        int remaining;
        std::optional<quint8> command;
    };

    QByteArray noiseBytes();
    QList<QByteArray> split(const QByteArray &write);

    QList<PendingFault> m_faults;
    QList<int> m_splitPoints;
    int m_maxPieces = 1;
    int m_mergePercent = 0;
    QByteArray m_noise;
    int m_maxNoise = 0;
    bool m_holding = false;
    QByteArray m_held;
    QRandomGenerator m_random{1};
};
