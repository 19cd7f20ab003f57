// The statistics over a rider's library: sessions of 30 minutes with
// suspension (about 18,000 points and 180,000 samples per side, 4.8 MB a
// file) in three logger folders, among 100 maps (one near, the rest spread
// over Europe). Offscreen.
//
// - BM_StatisticsRun: the whole run, from the worker's start to the
//   statistics dialog shown over every session, with the peak resident memory
//   of the process during it (counter peak_rss_mb). "new": every file fresh
//   from the logger, so each session is smoothed, given its map, cut into
//   laps and written back (the files are put back between runs); "seen":
//   every file shown before, with its best lap, taken as read.
// - BM_CancelToClosed: in the main window, from a click on Cancel while the
//   worker reads a library of new sessions to the progress dialog closed
//   and the worker gone.
// - BM_OneLoadedHour: the heap a one-hour session takes once loaded as the
//   main window shows it (statistics:0), and as the statistics keep it,
//   without its recording (statistics:1) (counter heap_mb), and the most the
//   process's resident memory grew by over a load (counter rss_mb).
// - BM_FirstStartPass: the main window's first start over a library of
//   one-hour sessions fresh from the logger, from its construction to its
//   end: the one-time pass shows every session and writes it back. With the
//   peak resident memory of the process during it (counter peak_rss_mb).

#include "downloadinprogress.h"
#include "mapchooser.h"
#include "mapfilereader.h"
#include "offscreenbenchmarks.h"
#include "orvikanalyzer.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "statisticsrun.h"
#include "statsfileworker.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int farMaps = 99;
const QStringList loggers{QStringLiteral("Vrin (00.11.22.33.44.55)"),
                          QStringLiteral("Vrin Oxa (0A.1B.2C.3D.4E.5F)"),
                          QStringLiteral("Imported Sessions")};

TrackSimulator::Ride halfHourRide()
{
    constexpr int halfHourLaps = 21;
    TrackSimulator::Ride ride = TrackSimulator::oneHourRide(true);
    ride.laps = halfHourLaps;
    ride.pace.resize(halfHourLaps + 2);
    return ride;
}

// Writes the maps into the folder; their list, empty when one could not be.
QList<MapPtr> writeMaps(const QString &folder, const TrackSimulator &near)
{
    QList<MapPtr> maps;
    const MapFileReader reader(MapForm::Analyzer);
    QDir().mkpath(folder);
    for (int i = 0; i < farMaps + 1; ++i) {
        const QString path = QString("%1/Track%2.map").arg(folder).arg(i);
        if (!(i == farMaps / 2 ? near : TrackSimulator::farTrack(i)).mapFile().writeTo(path))
            return {};
        std::optional<Map> map = reader.read(path, folder);
        if (!map)
            return {};
        maps.append(std::make_shared<const Map>(std::move(*map)));
    }
    return maps;
}

// The peak resident memory of the process, which resetPeak sets back to what
// it holds now.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// A figure of /proc/self/status in megabytes ("VmHWM:", "VmRSS:").
double statusMegabytes(const QByteArray &field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return 0.0;
}

double peakResidentMegabytes()
{
    return statusMegabytes("VmHWM:");
}

double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Session files of a ride (the half-hour one unless told) in a folder, all
// new or all seen.
class Library
{
public:
    Library(const QString &folder, int count, bool seen,
            const TrackSimulator::Ride &ride = halfHourRide())
        : m_folder(folder)
    {
        const TrackSimulator simulator({}, ride);
        SessionFileBuilder file = simulator.sessionFile();
        if (seen) {
            SessionFileBuilder::Trailer trailer;
            trailer.mapName.bytes = "Track49";
            trailer.driver.bytes = "Ann";
            trailer.bestLap.bytes = "01:21.69";
            file.newFlag(0).trailer(trailer);
        }
        const QByteArray bytes = file.bytes();
        m_size = bytes.size();
        for (int i = 0; i < count; ++i) {
            const QString path = QString("%1/%2/2026-%3-%4 at %5h%6.tq1")
                                     .arg(folder, loggers.at(i % loggers.size()))
                                     .arg(1 + i / 28 % 12, 2, 10, QChar('0'))
                                     .arg(1 + i % 28, 2, 10, QChar('0'))
                                     .arg(8 + i % 10, 2, 10, QChar('0'))
                                     .arg(i % 60, 2, 10, QChar('0'));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                return;
            m_files.append(path);
        }
    }

    bool ready(int count) const { return m_files.size() == count; }

    // The new files as the logger's download left them: the worker appends
    // their trailer and keeps everything before it.
    bool putBack() const
    {
        for (const QString &path : m_files) {
            if (!QFile::resize(path, m_size))
                return false;
        }
        return true;
    }

private:
    QString m_folder;
    qint64 m_size = 0;
    QStringList m_files;
};

// One library on the disk at a time: they are large.
struct Bench
{
    QTemporaryDir dir;
    QList<MapPtr> maps;
    std::unique_ptr<Library> library;
    int count = 0;
    bool seen = false;

    QString acquisition() const { return dir.filePath("Sessions"); }
    QString settings() const { return dir.filePath("ConfigAnalyzer.ini"); }

    const Library *libraryOf(int wanted, bool wantSeen)
    {
        if (maps.isEmpty())
            maps = writeMaps(dir.filePath("Map"), TrackSimulator({}, halfHourRide()));
        if (!library || wanted != count || wantSeen != seen) {
            library.reset();
            QDir(acquisition()).removeRecursively();
            library = std::make_unique<Library>(acquisition(), wanted, wantSeen);
            count = wanted;
            seen = wantSeen;
        }
        return library->ready(wanted) && !maps.isEmpty() ? library.get() : nullptr;
    }
};

std::unique_ptr<Bench> g_bench;

void BM_StatisticsRun(benchmark::State &state)
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    const bool seen = state.range(1) != 0;
    const Library *library = g_bench->libraryOf(int(state.range(0)), seen);
    if (!library) {
        state.SkipWithError("the library was not written");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!seen && !library->putBack()) {
            state.SkipWithError("the files were not put back");
            break;
        }
        auto sessions = std::make_unique<SessionLibrary>();
        sessions->setMaps(g_bench->maps);
        resetPeak();
        state.ResumeTiming();

        StatsFileWorker worker(sessions.get(), g_bench->acquisition(), g_bench->settings());
        worker.start();
        worker.wait();
        SessionsStats dialog(sessions->sessions());
        dialog.show();
        QCoreApplication::processEvents();

        state.PauseTiming();
        peak = std::max(peak, peakResidentMegabytes());
        if (sessions->count() != state.range(0)) {
            state.SkipWithError("not every session was loaded");
            break;
        }
        dialog.close();
        sessions.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_StatisticsRun)
    ->ArgNames({"sessions", "seen"})
    ->Args({10, 0})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// The main window over a library of new sessions in a home of its own.
class Window
{
public:
    explicit Window(int count)
    {
        const QString maps = UserFolders::defaultMapsFolder();
        if (writeMaps(maps, TrackSimulator({}, halfHourRide())).isEmpty())
            return;
        m_library = std::make_unique<Library>(UserFolders::defaultAcquisitionFolder(), count,
                                              false);
        if (!m_library->ready(count))
            return;
        QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue("v1400", true);
        m_window = std::make_unique<OrvikAnalyzer>();
    }

    bool ready() const { return m_window != nullptr; }
    OrvikAnalyzer &window() const { return *m_window; }
    const Library &library() const { return *m_library; }

private:
    TemporaryHome m_home;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<OrvikAnalyzer> m_window;
};

std::unique_ptr<Window> g_window;

template<typename Condition>
bool processUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_CancelToClosed(benchmark::State &state)
{
    if (!g_window)
        g_window = std::make_unique<Window>(int(state.range(0)));
    if (!g_window->ready()) {
        state.SkipWithError("the window was not made");
        return;
    }
    OrvikAnalyzer &window = g_window->window();
    for (auto _ : state) {
        window.clearLoadedSessions();
        if (!g_window->library().putBack()) {
            state.SkipWithError("the files were not put back");
            break;
        }
        window.openStats();
        DownloadInProgress *progress = window.progressDialog();
        auto *cancel = progress ? progress->findChild<QAbstractButton *>("pb_cancel") : nullptr;
        // Cancelled while the worker reads the second file.
        if (!cancel
            || !processUntil([&] { return window.findChild<SessionLibrary *>()->count() >= 1; })) {
            state.SkipWithError("the loading did not start");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        cancel->click();
        if (!processUntil([&] {
                return !window.progressDialog() && !window.findChild<StatisticsRun *>()->worker();
            })) {
            state.SkipWithError("the loading did not end");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CancelToClosed)
    ->ArgNames({"sessions"})
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_OneLoadedHour(benchmark::State &state)
{
    QTemporaryDir dir;
    const TrackSimulator simulator({}, TrackSimulator::oneHourRide(true));
    const QString path = dir.filePath("2026-05-01 at 09h05.tq1");
    const QList<MapPtr> maps = writeMaps(dir.filePath("Map"), simulator);
    if (maps.isEmpty() || !simulator.sessionFile().writeTo(path)) {
        state.SkipWithError("the files were not written");
        return;
    }
    double heap = 0.0;
    double resident = 0.0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        const double residentBefore = statusMegabytes("VmRSS:");
        std::unique_ptr<Session> session = SessionFileReader::read(path);
        session->applyKalmanFilter();
        const MapChooser chooser;
        chooser.assignMap(session.get(), chooser.detectCandidates(session.get(), maps));
        if (state.range(0) != 0)
            session->releaseRecording();
        heap = heapMegabytes() - before;
        resident = std::max(resident, statusMegabytes("VmRSS:") - residentBefore);
        if (!session->getMapInfos()) {
            state.SkipWithError("no map was found");
            break;
        }
    }
    state.counters["heap_mb"] = heap;
    state.counters["rss_mb"] = resident;
}
BENCHMARK(BM_OneLoadedHour)
    ->ArgNames({"statistics"})
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FirstStartPass(benchmark::State &state)
{
    // Not in the figures: the window of the benchmarks before.
    g_window.reset();
    const int count = int(state.range(0));
    const TemporaryHome home;
    const TrackSimulator::Ride hour = TrackSimulator::oneHourRide(true);
    const Library library(UserFolders::defaultAcquisitionFolder(), count, false, hour);
    if (writeMaps(UserFolders::defaultMapsFolder(), TrackSimulator({}, hour)).isEmpty()
        || !library.ready(count)) {
        state.SkipWithError("the files were not written");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!library.putBack()) {
            state.SkipWithError("the files were not put back");
            break;
        }
        QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).remove("v1400");
        resetPeak();
        state.ResumeTiming();

        auto window = std::make_unique<OrvikAnalyzer>();

        state.PauseTiming();
        peak = std::max(peak, peakResidentMegabytes());
        if (window->findChild<SessionLibrary *>()->count() != count) {
            state.SkipWithError("not every session was shown");
            break;
        }
        window.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_FirstStartPass)
    ->ArgNames({"sessions"})
    ->Arg(2)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char *argv[])
{
    return runOffscreenBenchmarks(argc, argv, [] {
        g_window.reset();
        g_bench.reset();
    });
}
