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
#include "mapviewcontroller.h"
#include "mappagetestsupport.h"
#include "simulatedlaps.h"
#include "temporaryhome.h"
#include "userfolders.h"
#include "webpageprobe.h"

#include <QApplication>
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
SimulatedLaps &rides()
{
    static SimulatedLaps laps({}, [] {
        TrackSimulator::Ride ride = SimulatedLaps::smallRide();
        ride.topSpeed = 90.0;
        ride.turnSpeed = 45.0;
        return ride;
    }());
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
        return WebPageProbe::evaluate(page(), QStringLiteral("vrinStandIn.summary().lines")).toInt();
    }

private:
    int drawings() const
    {
        return page()->title().section(QLatin1Char(' '), 1).toInt();
    }

    TemporaryHome m_home;
    QWidget m_window;
    MapViewController m_controller;
    bool m_ready = false;
};

MapPage *g_page = nullptr;

std::unique_ptr<Lap> benchmarkLap()
{
    const Lap *ridden = rides().lap();
    if (!ridden || ridden->getLapPoints().size() < lapPointCount)
        return {};
    auto lap = std::make_unique<Lap>(ridden);
    lap->setLapPoints(ridden->getLapPoints().first(lapPointCount));
    return lap;
}

void BM_DrawLap(benchmark::State &state)
{
    const auto lap = benchmarkLap();
    if (!g_page || !g_page->isReady() || !lap) {
        state.SkipWithError("the map page or the lap is missing");
        return;
    }
    for (auto _ : state) {
        if (!g_page->sendAndWait([&] { g_page->controller().drawLapOnMap(lap.get()); })) {
            state.SkipWithError("the page did not draw the lap");
            return;
        }
    }
    // The lap stops at its own last point.
    if (g_page->lines() != lapPointCount - 1)
        state.SkipWithError("the page drew another number of lines");
    state.counters["points"] = lapPointCount;
}
BENCHMARK(BM_DrawLap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoveCursor(benchmark::State &state)
{
    const auto lap = benchmarkLap();
    if (!g_page || !g_page->isReady() || !lap) {
        state.SkipWithError("the map page or the lap is missing");
        return;
    }
    QStringList points;
    for (const PointAcquisition &point : lap->getLapPoints())
        points << PointJsObject::text(point);
    // The lap under the cursor, and the cursors made.
    g_page->sendAndWait([&] { g_page->controller().drawLapOnMap(lap.get()); });
    g_page->sendAndWait([&] { g_page->controller().drawCursor(points.first()); });
    qsizetype i = 0;
    for (auto _ : state) {
        i = (i + 7) % points.size();
        if (!g_page->sendAndWait([&] { g_page->controller().drawCursor(points.at(i)); })) {
            state.SkipWithError("the page did not move the cursor");
            return;
        }
    }
}
BENCHMARK(BM_MoveCursor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Run by hand too: offscreen, and as root Chromium's sandbox refuses to
    // start. The page loads only the program's resources and the stand-in.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MapPage page;
    g_page = &page;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page = nullptr;
    return 0;
}
