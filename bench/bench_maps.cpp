// Reading the maps folder as the Analyzer does at start: every file below the
// folder is offered to the reader, maps and non-maps alike.

#include "mapfilebuilder.h"
#include "mapfilereader.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int mapCount = 100;
constexpr int pointsPerMap = 3000;
constexpr qint64 largeFileSize = 64 * 1024 * 1024;

class MapsFolder
{
public:
    MapsFolder()
    {
        const QGeoCoordinate centre(47.95, 0.21);
        for (int m = 0; m < mapCount; ++m) {
            const QGeoCoordinate origin = centre.atDistanceAndAzimuth(5000.0 * m, 45.0);
            if (!MapFileBuilder::circularTrack(origin, 600.0, pointsPerMap)
                     .writeTo(QString("%1/Circuit %2.map").arg(m_dir.path()).arg(m)))
                return;
        }
        // A large file that is not a map (a video, an archive) lying in the folder.
        QFile large(m_dir.path() + "/onboard.mp4");
        if (!large.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024 * 1024, '\x5a');
        for (qint64 written = 0; written < largeFileSize; written += block.size()) {
            if (large.write(block) != block.size())
                return;
        }
        m_ready = large.flush();
    }

    bool ready() const { return m_ready; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

const MapsFolder &mapsFolder()
{
    static const MapsFolder folder;
    return folder;
}

void BM_ReadMapsFolder(benchmark::State &state)
{
    if (!mapsFolder().ready()) {
        state.SkipWithError("the maps folder could not be made");
        return;
    }
    const QString folder = mapsFolder().path();
    const MapFileReader reader(MapForm::Analyzer);
    for (auto _ : state) {
        int maps = 0;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            if (auto map = reader.read(it.next(), folder))
                ++maps;
        }
        if (maps != mapCount)
            state.SkipWithError("not every map was read");
    }
    state.SetItemsProcessed(state.iterations() * mapCount);
}
BENCHMARK(BM_ReadMapsFolder)->Unit(benchmark::kMillisecond);

} // namespace
