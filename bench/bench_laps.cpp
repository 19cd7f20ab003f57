// Lap cutting and best values for a one-hour session on a simulated 3 km
// track with 3 sectors (about 36,000 points and 44 laps), read from its
// session and map files: the cut as the map choice runs it (laps, then the
// session extremes and the laps holding them) and the best values computed
// again as after a lap is validated or invalidated.

#include "lap.h"
#include "mapfilereader.h"
#include "session.h"
#include "sessionfilereader.h"
#include "tracksimulator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

class OneHourRide
{
public:
    explicit OneHourRide(bool suspension)
    {
        const TrackSimulator simulator({}, TrackSimulator::oneHourRide(suspension));
        const QString mapPath = m_folder.filePath("Simulated.map");
        const QString sessionPath = m_folder.filePath("2026-05-01 at 09h05.tq1");
        if (!simulator.mapFile().writeTo(mapPath) || !simulator.sessionFile().writeTo(sessionPath))
            return;
        std::optional<Map> map = MapFileReader(MapForm::Analyzer).read(mapPath, m_folder.path());
        m_session = SessionFileReader::read(sessionPath);
        if (map && m_session) {
            m_map = std::make_shared<const Map>(std::move(*map));
            m_session->setMapInfos(m_map);
        }
    }

    Session *session() const { return m_map ? m_session.get() : nullptr; }

private:
    QTemporaryDir m_folder;
    MapPtr m_map;
    std::unique_ptr<Session> m_session;
};

Session *oneHour(bool suspension)
{
    if (suspension) {
        static const OneHourRide withSuspension(true);
        return withSuspension.session();
    }
    static const OneHourRide plain(false);
    return plain.session();
}

void BM_CutLaps(benchmark::State &state)
{
    Session *session = oneHour(state.range(0) != 0);
    if (!session) {
        state.SkipWithError("the simulated files were not read");
        return;
    }
    for (auto _ : state) {
        session->computeLaps();
        session->computeMaxValues();
        session->computeBestValues();
        benchmark::DoNotOptimize(session->getNumBestLap());
    }
    state.counters["points"] = double(session->getAcquisitionList().size());
    state.counters["laps"] = double(session->getLapList().size());
}
BENCHMARK(BM_CutLaps)->ArgName("suspension")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BestValuesAgain(benchmark::State &state)
{
    Session *session = oneHour(state.range(0) != 0);
    if (!session) {
        state.SkipWithError("the simulated files were not read");
        return;
    }
    session->computeLaps();
    for (auto _ : state) {
        session->computeMaxValues();
        session->computeBestValues();
        session->computeBestLap();
        session->computeBestPartiels();
        benchmark::DoNotOptimize(session->getIdealTimeStr());
    }
    state.counters["laps"] = double(session->getLapList().size());
}
BENCHMARK(BM_BestValuesAgain)->ArgName("suspension")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
