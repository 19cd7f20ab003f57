// The lap chart as a rider meets it, offscreen, on the longest lap (the out
// lap, about 840 points) of a one-hour ride with suspension (about 36,000
// points): the single-lap chart with every quantity checked (nine series),
// all eighteen series filled as a two-lap chart fills them with their axes
// set, the same chart drawn into a pixmap, the cursor line's move on a hover
// event, and the detailed chart dialog opened on a 30-second stretch at
// 100 Hz. A fill leaves the chart items of the series it took off to be
// deleted later; the program's event loop deletes them once the fill
// returns, and so does each benchmark here (else thousands of them would
// pile up in the scene and slow every later benchmark).

#include "customchartview.h"
#include "detailedlineseries.h"
#include "detailledchartviewdialog.h"
#include "lap.h"
#include "lapchart.h"
#include "simulatedride.h"

#include <QApplication>
#include <QBoxLayout>
#include <QChart>
#include <QMouseEvent>
#include <QValueAxis>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int stretchPoints = 300; // 30 s at 10 Hz

void discardMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

// The chart in a window of the size it has in the main window.
class ChartRig
{
public:
    ChartRig()
        : m_ride({}, TrackSimulator::oneHourRide(true), SimulatedRide::Shown)
    {
        m_host.resize(1400, 420);
        auto *layout = new QHBoxLayout(&m_host);
        m_chart = new LapChart(layout, &m_host, &m_host);
        m_host.show();
        QCoreApplication::processEvents();
    }

    bool ready() const { return m_ride.isValid(); }
    LapChart &chart() { return *m_chart; }
    LapPtr lap() const { return m_ride.longestLap(); }

private:
    SimulatedRide m_ride;
    QWidget m_host;
    LapChart *m_chart = nullptr;
};

// What the event loop does once a fill has returned.
void freeDeletedItems()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Made by main, after the application and before the benchmarks run.
ChartRig *chartRig = nullptr;

// The rig, or none (the benchmark skipped) when the ride was not cut.
ChartRig *readyRig(benchmark::State &state)
{
    if (!chartRig->ready()) {
        state.SkipWithError("the simulated ride was not cut into laps");
        return nullptr;
    }
    return chartRig;
}

void BM_SingleLapChart(benchmark::State &state)
{
    ChartRig *r = readyRig(state);
    if (!r)
        return;
    for (auto _ : state) {
        r->chart().populateLapsChart(r->lap().get(), ChartQuantities(0x7f));
        freeDeletedItems();
        benchmark::DoNotOptimize(r->chart().lapsAxisY());
    }
    state.counters["points"] = double(r->lap()->getLapPoints().size());
    state.counters["series"] = double(r->chart().lapsChart()->series().size());
}
BENCHMARK(BM_SingleLapChart)->Unit(benchmark::kMillisecond);

// Both nine-series sets filled from the lap, all eighteen on the chart.
void fillEighteen(LapChart &chart, const Lap &lap)
{
    chart.clearChart();
    LapChart::LapSeries reference;
    LapChart::LapSeries compared;
    const std::array<int, 9> referenceNumbers{1, 5, 6, 9, 10, 12, 14, 16, 18};
    const std::array<int, 9> comparedNumbers{2, 3, 4, 7, 8, 11, 13, 15, 17};
    for (size_t i = 0; i < 9; ++i) {
        reference[i] = chart.lapSeries(referenceNumbers[i]);
        compared[i] = chart.lapSeries(comparedNumbers[i]);
    }
    LapChart::computeSerieWithLapData(reference, lap, true);
    LapChart::computeSerieWithLapData(compared, lap, true);
    auto *axisY = new QValueAxis;
    chart.setAxes(new QValueAxis, axisY);
    YAxisRules::Setting speed = YAxisRules::singleLapSetting(ChartQuantity::Speed, lap);
    chart.setYAxis(speed);
    for (int n = 1; n <= LapChart::seriesCount; ++n) {
        chart.detailedViewSeries().append(chart.lapSeries(n));
        chart.addSeries(chart.lapSeries(n), n <= 2);
    }
}

void BM_EighteenSeriesChart(benchmark::State &state)
{
    ChartRig *r = readyRig(state);
    if (!r)
        return;
    for (auto _ : state) {
        fillEighteen(r->chart(), *r->lap());
        freeDeletedItems();
        benchmark::DoNotOptimize(r->chart().lapsAxisY());
    }
    state.counters["series"] = double(r->chart().lapsChart()->series().size());
}
BENCHMARK(BM_EighteenSeriesChart)->Unit(benchmark::kMillisecond);

// The same, and then painted once, as the window shows it.
void BM_EighteenSeriesChartDrawn(benchmark::State &state)
{
    ChartRig *r = readyRig(state);
    if (!r)
        return;
    for (auto _ : state) {
        fillEighteen(r->chart(), *r->lap());
        freeDeletedItems();
        benchmark::DoNotOptimize(r->chart().lapsChartView()->grab());
    }
}
BENCHMARK(BM_EighteenSeriesChartDrawn)->Unit(benchmark::kMillisecond);

void BM_CursorLineMove(benchmark::State &state)
{
    ChartRig *r = readyRig(state);
    if (!r)
        return;
    r->chart().populateLapsChart(r->lap().get(), ChartQuantities(0x7f));
    freeDeletedItems();
    r->chart().updatePartiels(r->lap());
    QWidget *viewport = r->chart().lapsChartView()->viewport();
    const bool repaint = state.range(0) != 0;
    int x = 100;
    for (auto _ : state) {
        x = x >= 1200 ? 100 : x + 7;
        const QPointF position(x, 200);
        QMouseEvent move(QEvent::MouseMove, position, viewport->mapToGlobal(position), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        // The scene then repaints what the line left and where it went.
        if (repaint)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CursorLineMove)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DetailedDialogOpen(benchmark::State &state)
{
    ChartRig *r = readyRig(state);
    if (!r)
        return;
    r->chart().populateLapsChart(r->lap().get(), ChartQuantities(0x7f));
    freeDeletedItems();
    CustomChartView *view = r->chart().lapsChartView();
    const int start = int(r->lap()->getLapPoints().size()) / 3;
    for (auto _ : state) {
        auto dialog = std::make_unique<DetailledChartViewDialog>(
            Lap(r->lap().get()), start, start + stretchPoints, r->chart().detailedViewSeries(),
            view->buildTitle(), view);
        dialog->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog->series().first()->count());
    }
    state.counters["series"] = double(r->chart().detailedViewSeries().size());
}
BENCHMARK(BM_DetailedDialogOpen)->Unit(benchmark::kMillisecond);

} // namespace

// The widgets need the application, which must outlive them and end before
// the framework's own statics do: a main of its own in place of
// benchmark_main's.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(discardMessage);
    QApplication application(argc, argv);
    ChartRig rig;
    chartRig = &rig;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
