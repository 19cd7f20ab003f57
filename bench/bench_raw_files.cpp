// A three-hour riding session with suspension as the logger records it
// (108,000 motion records and as many front and rear suspension records,
// about 4.6 MB of `.tkd`), decoded and written as a session file of about
// 29 MB: the work of the Monitor's close reply for the longest recordings.

#include "logcapture.h"
#include "rawsession.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "tq1file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int threeHourPoints = 3 * 3600 * 10;
constexpr std::int32_t fileNumber = 0x1F;

const std::vector<unsigned char> &threeHourTkd()
{
    static const std::vector<unsigned char> bytes = toByteVector(
        TkdFileBuilder::ride(threeHourPoints, true).bytes());
    return bytes;
}

std::optional<RawSession> decode(const std::vector<unsigned char> &bytes)
{
    QList<std::int32_t> kpwNumbers{fileNumber};
    return RawSession::decode("TKD", bytes, "2026-05-01 at 09h05", fileNumber, kpwNumbers);
}

bool save(const RawSession &raw, const QString &path)
{
    TQ1File file;
    raw.fill(file);
    file.setFlagNew(true);
    return file.saveAs(path);
}

void BM_DecodeThreeHourTkd(benchmark::State &state)
{
    const auto &bytes = threeHourTkd();
    LogCapture quiet;
    for (auto _ : state) {
        const auto raw = decode(bytes);
        if (!raw || raw->motionList.size() != threeHourPoints) {
            state.SkipWithError("the raw file was not decoded");
            break;
        }
        benchmark::DoNotOptimize(raw->frontList.constData());
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes.size()));
}
BENCHMARK(BM_DecodeThreeHourTkd)->Unit(benchmark::kMillisecond);

void BM_SaveThreeHourSession(benchmark::State &state)
{
    LogCapture quiet;
    const auto raw = decode(threeHourTkd());
    QTemporaryDir dir;
    const QString path = dir.filePath("2026-05-01 at 09h05.tq1");
    for (auto _ : state) {
        if (!raw || !save(*raw, path)) {
            state.SkipWithError("the session file was not written");
            break;
        }
    }
}
BENCHMARK(BM_SaveThreeHourSession)->Unit(benchmark::kMillisecond);

// The whole close reply: decode, fill the session file and write it.
void BM_DecodeAndSaveThreeHourTkd(benchmark::State &state)
{
    const auto &bytes = threeHourTkd();
    LogCapture quiet;
    QTemporaryDir dir;
    const QString path = dir.filePath("2026-05-01 at 09h05.tq1");
    for (auto _ : state) {
        const auto raw = decode(bytes);
        if (!raw || !save(*raw, path)) {
            state.SkipWithError("the session file was not written");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(bytes.size()));
}
BENCHMARK(BM_DecodeAndSaveThreeHourTkd)->Unit(benchmark::kMillisecond);

} // namespace
