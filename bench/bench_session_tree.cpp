// The session tree as VrinAnalyzer shows it at start: an acquisition folder
// of 300 session files in three logger folders (one-hour recordings, 9.6 MB
// each), each file peeked at for its new flag, the model built and every
// folder listed, until all 300 files are rows of the tree. Offscreen.

#include "eventwait.h"
#include "offscreenbenchmarks.h"
#include "sessionfilebuilder.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int oneHourPoints = 36000;
constexpr int loggers = 3;
constexpr int filesPerLogger = 100;

class AcquisitionFolder
{
public:
    AcquisitionFolder()
    {
        const QString recording = m_dir.filePath("recording.bin");
        if (!SessionFileBuilder::ride(oneHourPoints, true).writeTo(recording))
            return;
        m_root = m_dir.filePath("RemoteDevice");
        // Links to one recording: each file still has its own directory entry
        // to list and its own header to peek at.
        const QByteArray target = QFile::encodeName(recording);
        for (int l = 0; l < loggers; ++l) {
            const QString folder = QString("%1/Vrin (00.11.22.33.44.5%2)").arg(m_root).arg(l);
            if (!QDir().mkpath(folder))
                return;
            m_folders.append(folder);
            for (int i = 0; i < filesPerLogger; ++i) {
                const QString path = QString("%1/2026-05-%2 at %3h00.tq1")
                                         .arg(folder)
                                         .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                         .arg(i / 28 + 10);
                if (::link(target.constData(), QFile::encodeName(path).constData()) != 0)
                    return;
            }
        }
        m_ready = true;
    }

    bool ready() const { return m_ready; }
    QString root() const { return m_root; }
    const QStringList &folders() const { return m_folders; }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QStringList m_folders;
    bool m_ready = false;
};

const AcquisitionFolder &folder()
{
    static const AcquisitionFolder instance;
    return instance;
}

int loadedFiles(const QFileSystemModel &model, const QStringList &folders)
{
    int rows = 0;
    for (const QString &each : folders)
        rows += model.rowCount(model.index(each));
    return rows;
}

void BM_SessionTree(benchmark::State &state)
{
    const AcquisitionFolder &acquisition = folder();
    if (!acquisition.ready()) {
        state.SkipWithError("the acquisition folder was not made");
        return;
    }
    for (auto _ : state) {
        auto panel = std::make_unique<SessionTreePanel>();
        panel->show();
        panel->showFolder(acquisition.root(), SessionTreeMarks::scan(acquisition.root()));
        const QFileSystemModel &model = *panel->fileModel();
        for (const QString &each : acquisition.folders())
            panel->tree()->expand(model.index(each));
        const bool shown = waitUntil(
            [&] { return loadedFiles(model, acquisition.folders()) == loggers * filesPerLogger; });
        state.PauseTiming();
        panel.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the tree did not show every file");
            break;
        }
    }
    state.counters["files"] = loggers * filesPerLogger;
}
BENCHMARK(BM_SessionTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char *argv[])
{
    return runOffscreenBenchmarks(argc, argv);
}
