// A session shown in VrinAnalyzer's main window, from its selection in the
// session tree to the labels filled and, the first time, its file written
// back: a new session with suspension of one hour (9.6 MB) or three
// (argument hours), among 100 maps. Shown again, its file is only looked
// at (a few bytes of its layout), neither read whole nor written.
// Offscreen, in a home of its own.

#include "offscreenbenchmarks.h"
#include "orvikanalyzer.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include <benchmark/benchmark.h>

namespace {

constexpr int farMaps = 99;

// The one-hour ride with suspension, its laps and paces repeated.
TrackSimulator::Ride rideOf(int hours)
{
    const TrackSimulator::Ride hour = TrackSimulator::oneHourRide(true);
    TrackSimulator::Ride ride = hour;
    ride.laps = hour.laps * hours;
    ride.pace.clear();
    for (int r = 0; r < ride.laps + 2; ++r)
        ride.pace.append(hour.pace.at(r % hour.pace.size()));
    return ride;
}

class Analyzer
{
public:
    explicit Analyzer(int hours)
    {
        const TrackSimulator simulator({}, rideOf(hours));
        const QString maps = UserFolders::defaultMapsFolder();
        QDir().mkpath(maps);
        for (int i = 0; i < farMaps + 1; ++i) {
            const TrackSimulator track = i == farMaps / 2 ? simulator : TrackSimulator::farTrack(i);
            if (!track.mapFile().writeTo(QString("%1/Track%2.map").arg(maps).arg(i)))
                return;
        }
        const QString logger = UserFolders::defaultAcquisitionFolder()
                               + "/Vrin (00.11.22.33.44.55)";
        QDir().mkpath(logger);
        m_original = m_home.path() + "/original.tq1";
        m_shown = logger + "/2026-05-01 at 09h05.tq1";
        m_other = logger + "/2026-05-01 at 14h00.tq1";
        if (!simulator.sessionFile().writeTo(m_original)
            || !TrackSimulator({}, {}).sessionFile().writeTo(m_other) || freshCopy().isEmpty())
            return;
        // Not a first start: no one-time pass over the files.
        QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue("v1400", true);
        m_window = std::make_unique<OrvikAnalyzer>();
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    OrvikAnalyzer &window() const { return *m_window; }
    QString shown() const { return m_shown; }
    QString other() const { return m_other; }

    // The file as the Monitor's download left it: new, without trailer,
    // and on the disk (its save ends with a flush), so that writing it
    // back does not also pay for writing the copy.
    QString freshCopy() const
    {
        QFile original(m_original);
        QSaveFile copy(m_shown);
        const bool written = original.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly)
                             && copy.write(original.readAll()) == original.size() && copy.commit();
        return written ? m_shown : QString();
    }

    // Selects the file in the tree, which shows it.
    void select(const QString &path) const
    {
        SessionTreePanel *tree = m_window->findChild<SessionTreePanel *>();
        tree->clearCurrent();
        tree->selectPath(path);
    }

private:
    TemporaryHome m_home;
    QString m_original;
    QString m_shown;
    QString m_other;
    std::unique_ptr<OrvikAnalyzer> m_window;
    bool m_ready = false;
};

// Made at the first use, one at a time, and gone before the application
// object.
std::unique_ptr<Analyzer> g_analyzer;
int g_hours = 0;

const Analyzer &analyzer(int hours)
{
    if (!g_analyzer || g_hours != hours) {
        g_analyzer.reset();
        g_analyzer = std::make_unique<Analyzer>(hours);
        g_hours = hours;
    }
    return *g_analyzer;
}

bool shownWithMap(const Analyzer &a)
{
    const Session *session = a.window().findChild<SessionLibrary *>()->currentSession();
    return session && session->getFileSessionPath() == a.shown() && session->getMapInfos();
}

void BM_ShowNewSession(benchmark::State &state)
{
    const Analyzer &a = analyzer(int(state.range(0)));
    if (!a.ready()) {
        state.SkipWithError("the window was not made");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        a.select(a.other());
        a.window().clearLoadedSessions();
        a.freshCopy();
        state.ResumeTiming();
        a.select(a.shown());
        if (!shownWithMap(a)) {
            state.SkipWithError("the session was not shown with its map");
            break;
        }
    }
}
BENCHMARK(BM_ShowNewSession)
    ->ArgNames({"hours"})
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ShowSessionAgain(benchmark::State &state)
{
    const Analyzer &a = analyzer(int(state.range(0)));
    if (!a.ready()) {
        state.SkipWithError("the window was not made");
        return;
    }
    a.select(a.shown());
    for (auto _ : state) {
        state.PauseTiming();
        a.select(a.other());
        state.ResumeTiming();
        a.select(a.shown());
        if (!shownWithMap(a)) {
            state.SkipWithError("the session was not shown with its map");
            break;
        }
    }
}
BENCHMARK(BM_ShowSessionAgain)
    ->ArgNames({"hours"})
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    return runOffscreenBenchmarks(argc, argv, [] { g_analyzer.reset(); });
}
