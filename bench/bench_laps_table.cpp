// The laps table of a three-hour session on a simulated track with 8 sectors
// and suspension (about 108,000 points and 130 laps): filling the table
// (the model rebuilt, the columns shown as the settings say and sized to
// their contents, the table drawn once) and colouring it again after a lap
// is invalidated (the best values computed again, every cell read again and
// the table drawn), each against a 30 ms budget.

#include "displaysettings.h"
#include "lap.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "offscreenbenchmarks.h"
#include "session.h"
#include "simulatedsession.h"

#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class ThreeHourRide
{
public:
    ThreeHourRide()
    {
        TrackSimulator::Track track;
        track.sectorCount = 8;
        TrackSimulator::Ride ride = TrackSimulator::oneHourRide(true);
        const int laps = 3 * ride.laps;
        ride.laps = laps;
        ride.pace.clear();
        for (int r = 0; r < laps + 2; ++r)
            ride.pace.append(0.96 + 0.002 * ((r * 7) % 41));
        const TrackSimulator simulator(track, ride);
        m_map = simulatedMap(simulator, m_folder);
        if (!m_map)
            return;
        m_session = simulatedSession(simulator);
        m_session->applyKalmanFilter();
        m_session->setMapInfos(m_map);
        m_session->computeLaps();
        m_session->computeMaxValues();
        m_session->computeBestValues();
        m_configPath = m_folder.filePath("ConfigAnalyzer.ini");
        DisplaySettings::writeDefaultsIfMissing(m_configPath);
    }

    Session *session() const { return m_map ? m_session.get() : nullptr; }
    QString configPath() const { return m_configPath; }

private:
    QTemporaryDir m_folder;
    MapPtr m_map;
    std::unique_ptr<Session> m_session;
    QString m_configPath;
};

const ThreeHourRide &threeHours()
{
    static const ThreeHourRide ride;
    return ride;
}

// A table view the size of the laps table on a large screen.
std::unique_ptr<QTableView> lapsView()
{
    auto view = std::make_unique<QTableView>();
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->verticalHeader()->hide();
    view->resize(1600, 600);
    view->show();
    return view;
}

void BM_FillLapsTable(benchmark::State &state)
{
    Session *session = threeHours().session();
    if (!session) {
        state.SkipWithError("the simulated session was not built");
        return;
    }
    const auto view = lapsView();
    LapsTable table(view.get(), threeHours().configPath());
    const QList<LapPtr> laps = session->getLapList();
    for (auto _ : state) {
        table.showLaps({});
        table.showLaps(laps);
        view->selectRow(session->getNumBestLap());
        benchmark::DoNotOptimize(view->grab());
    }
    state.counters["laps"] = double(laps.size());
    state.counters["columns"] = double(table.model()->columnCount());
}
BENCHMARK(BM_FillLapsTable)->Unit(benchmark::kMillisecond);

// With the argument 0 the best values are left as they are: the table's own
// share of the work.
void BM_RecolourAfterInvalidation(benchmark::State &state)
{
    Session *session = threeHours().session();
    if (!session) {
        state.SkipWithError("the simulated session was not built");
        return;
    }
    const bool bestValues = state.range(0) != 0;
    const auto view = lapsView();
    LapsTable table(view.get(), threeHours().configPath());
    const QList<LapPtr> laps = session->getLapList();
    table.showLaps(laps);
    view->selectRow(session->getNumBestLap());
    const LapPtr &lap = laps.at(laps.size() / 2);
    for (auto _ : state) {
        lap->setValidity(!lap->isValid());
        if (bestValues) {
            session->computeMaxValues();
            session->computeBestValues();
            session->computeBestLap();
            session->computeBestPartiels();
        }
        table.refresh();
        benchmark::DoNotOptimize(view->grab());
    }
    lap->setValidity(true);
}
BENCHMARK(BM_RecolourAfterInvalidation)
    ->ArgName("bestValues")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return runOffscreenBenchmarks(argc, argv);
}
