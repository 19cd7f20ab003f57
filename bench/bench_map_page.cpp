// The map page in the web engine, offscreen, with the map service stand-in
// in place of the online script: a 1,500-point lap drawn in acceleration
// colours, and a cursor move, each from the program's call until the page
// has handed the map service its last line or marker move (the stand-in's
// title counts the bursts of calls it received). The map service's own
// painting is not the program's and is left out.

#include "eventwait.h"
#include "lap.h"
#include "mappagemessages.h"
#include "mappagesettings.h"
#include "mappagetestsupport.h"
#include "mapviewcontroller.h"
#include "offscreenbenchmarks.h"
#include "simulatedride.h"
#include "temporaryhome.h"
#include "userfolders.h"
#include "webpageprobe.h"

#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int lapPointCount = 1500;

// A 3 km track ridden slowly enough that a lap holds more than 1,500 points.
SimulatedRide &rides()
{
    static SimulatedRide laps(
        {},
        [] {
            TrackSimulator::Ride ride = SimulatedRide::smallRide();
            ride.topSpeed = 90.0;
            ride.turnSpeed = 45.0;
            return ride;
        }(),
        SimulatedRide::Shown);
    return laps;
}

class MapPage : public MapViewHost
{
public:
    MapPage()
    {
        writeIniValues(UserFolders::analyzerConfigPath(),
                       {{QString(MapPageSettings::scriptAddressKey),
                         QString::fromLatin1(WebPageProbe::mapApiStandInAddress)},
                        {QString(MapPageSettings::apiKeyKey), QStringLiteral("bench-key")}});

        m_window.resize(1200, 800);
        auto *layout = new QVBoxLayout(&m_window);
        m_controller.createMapView(this, layout, false);
        m_window.show();
        m_ready = waitUntil([this] { return m_controller.isMapAvailable(); }, 30000);
    }

    void mapViewReady() override
    {
        m_controller.initOnlineMap({rides().session()}, 0);
        m_controller.sendConfToJS(UserFolders::analyzerConfigPath());
    }

    bool isReady() const { return m_ready; }
    MapViewController &controller() { return m_controller; }
    QWebEnginePage *page() const { return m_controller.getWebView()->page(); }

    // Runs send, then waits until the stand-in has finished the drawing it
    // caused; false after ten seconds without.
    bool sendAndWait(const std::function<void()> &send)
    {
        const int before = drawings();
        QEventLoop loop;
        QObject::connect(page(), &QWebEnginePage::titleChanged, &loop, [&] {
            if (drawings() > before)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        send();
        if (drawings() <= before)
            loop.exec();
        return drawings() > before;
    }

    int lines()
    {
        return WebPageProbe::evaluate(page(), QStringLiteral("vrinStandIn.summary().lines"))
            .toInt();
    }

private:
    int drawings() const { return page()->title().section(QLatin1Char(' '), 1).toInt(); }

    TemporaryHome m_home;
    QWidget m_window;
    MapViewController m_controller;
    bool m_ready = false;
};

// Made by the first benchmark, inside the application object, and gone
// before it.
std::unique_ptr<MapPage> g_page;

MapPage *mapPage()
{
    if (!g_page)
        g_page = std::make_unique<MapPage>();
    return g_page->isReady() ? g_page.get() : nullptr;
}

std::unique_ptr<Lap> benchmarkLap()
{
    const Lap *ridden = rides().lap(2).get();
    if (!ridden || ridden->getLapPoints().size() < lapPointCount)
        return {};
    auto lap = std::make_unique<Lap>(ridden);
    lap->setLapPoints(ridden->getLapPoints().first(lapPointCount));
    return lap;
}

void BM_DrawLap(benchmark::State &state)
{
    MapPage *page = mapPage();
    const auto lap = benchmarkLap();
    if (!page || !lap) {
        state.SkipWithError("the map page or the lap is missing");
        return;
    }
    for (auto _ : state) {
        if (!page->sendAndWait([&] { page->controller().drawLapOnMap(lap.get()); })) {
            state.SkipWithError("the page did not draw the lap");
            return;
        }
    }
    // The lap stops at its own last point.
    if (page->lines() != lapPointCount - 1)
        state.SkipWithError("the page drew another number of lines");
    state.counters["points"] = lapPointCount;
}
BENCHMARK(BM_DrawLap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's share of a drawing: the lap's JSON text, built anew for
// every message.
void BM_LapText(benchmark::State &state)
{
    const auto lap = benchmarkLap();
    if (!lap) {
        state.SkipWithError("the lap is missing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LapJsObject::text(*lap));
}
BENCHMARK(BM_LapText)->Unit(benchmark::kMillisecond);

void BM_MoveCursor(benchmark::State &state)
{
    MapPage *page = mapPage();
    const auto lap = benchmarkLap();
    if (!page || !lap) {
        state.SkipWithError("the map page or the lap is missing");
        return;
    }
    QStringList points;
    for (const PointAcquisition &point : lap->getLapPoints())
        points << PointJsObject::text(point);
    // The lap under the cursor, and the cursors made.
    page->sendAndWait([&] { page->controller().drawLapOnMap(lap.get()); });
    page->sendAndWait([&] { page->controller().drawCursor(points.first()); });
    qsizetype i = 0;
    for (auto _ : state) {
        i = (i + 7) % points.size();
        if (!page->sendAndWait([&] { page->controller().drawCursor(points.at(i)); })) {
            state.SkipWithError("the page did not move the cursor");
            return;
        }
    }
}
BENCHMARK(BM_MoveCursor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    return runOffscreenBenchmarks(argc, argv, [] { g_page.reset(); });
}
