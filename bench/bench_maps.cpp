// Reading the maps folder as the Analyzer does at start: every file below the
// folder is offered to the reader, maps and non-maps alike.

#include "mapfilebuilder.h"
#include "mapfilereader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// A damaged or hostile file of 0.8 MB: 20,000 sector landmarks and 20,000
// track points. Only the first sector landmarks are kept, so it reads in
// time proportional to its size, not to the product of the two counts.
void BM_ReadCrowdedMap(benchmark::State &state)
{
    constexpr int count = 20000;
    const QGeoCoordinate centre(47.95, 0.21);
    MapFileBuilder builder;
    QList<QGeoCoordinate> points;
    for (int i = 0; i < count; ++i) {
        const QGeoCoordinate at = centre.atDistanceAndAzimuth(0.5 * i, 90.0);
        builder.landmark(QString("Time%1").arg(i), at);
        points.append(at);
    }
    builder.trackPoints(points);
    QTemporaryDir dir;
    const QString path = dir.path() + "/Crowded.map";
    if (!builder.writeTo(path)) {
        state.SkipWithError("the map could not be written");
        return;
    }
    const MapFileReader reader(MapForm::Monitor);
    for (auto _ : state) {
        if (!reader.read(path, dir.path()))
            state.SkipWithError("the map was not read");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadCrowdedMap)->Unit(benchmark::kMillisecond);

} // namespace
