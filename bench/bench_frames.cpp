// Receiving the logger link's frames: 10 MB of frames whose payload bytes are
// a third 0x02, 0x03 or 0x04 (each sent as two bytes), delivered in pieces
// cut at random points, as a radio link hands them over.

#include "framecodec.h"
#include "wireframebuilder.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype streamSize = 10 * 1024 * 1024;
constexpr int largestPayload = 2048;
constexpr int largestPiece = 1024;

struct Stream
{
    QByteArray bytes;
    QList<qsizetype> cuts; // piece boundaries, ending with the stream size
    qint64 frames = 0;
    qint64 payloadBytes = 0;
};

const Stream &stream()
{
    static const Stream s = [] {
        Stream built;
        QRandomGenerator random(20240517);
        while (built.bytes.size() < streamSize) {
            QByteArray payload(random.bounded(largestPayload + 1), Qt::Uninitialized);
            for (char &byte : payload) {
                byte = random.bounded(3) == 0 ? char(random.bounded(2, 5))
                                              : char(random.bounded(256));
            }
            built.bytes += WireFrameBuilder::frame(quint8(random.bounded(5, 256)), payload);
            ++built.frames;
            built.payloadBytes += payload.size();
        }
        for (qsizetype at = 0; at < built.bytes.size();) {
            at = std::min(built.bytes.size(), at + random.bounded(1, largestPiece + 1));
            built.cuts.append(at);
        }
        return built;
    }();
    return s;
}

void BM_ReceiveFrames(benchmark::State &state)
{
    const Stream &s = stream();
    qint64 frames = 0;
    qint64 payloadBytes = 0;
    FrameCodec codec([&](std::uint8_t, const std::uint8_t *, std::uint16_t len) {
        ++frames;
        payloadBytes += len;
    });
    for (auto _ : state) {
        frames = 0;
        payloadBytes = 0;
        qsizetype from = 0;
        for (qsizetype cut : s.cuts) {
            codec.receive(s.bytes.constData() + from, cut - from);
            from = cut;
        }
        if (frames != s.frames || payloadBytes != s.payloadBytes)
            state.SkipWithError("frames were lost on the way");
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes.size());
    state.counters["frames"] = double(s.frames);
    state.counters["pieces"] = double(s.cuts.size());
}
BENCHMARK(BM_ReceiveFrames)->Unit(benchmark::kMillisecond);

} // namespace
