// Building Map.tgm from a large maps folder, as the Monitor does at start and
// after every change of the folder.

#include "mapfilebuilder.h"
#include "tgmbuilder.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int mapCount = 200;
constexpr int pointsPerMap = 10000;

// The folder and its files are deleted with the object, so it must outlive every build from
// path().
class MapsFolder
{
public:
    MapsFolder()
    {
        const QGeoCoordinate centre(46.0, 2.0);
        for (int m = 0; m < mapCount; ++m) {
            // Gives each map its own place on a widening spiral: map 2 gets the point 6000 m from
            // the centre at azimuth 14 degrees.
            const QGeoCoordinate origin = centre.atDistanceAndAzimuth(3000.0 * m, 7.0 * m);
            MapFileBuilder::circularTrack(origin, 900.0, pointsPerMap)
                .magneticCount(1)
                .magneticStartIndex(0)
                .writeTo(QString("%1/Track %2.map").arg(m_dir.path()).arg(m, 3, 10, QChar('0')));
        }
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

void BM_BuildTgm(benchmark::State &state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the maps are written once, before the timed loop.
    static const MapsFolder folder;
    for (auto _ : state) {
        const TgmBuilder::Content content = TgmBuilder::build(folder.path());
        if (content.mapCount != mapCount)
            state.SkipWithError("not every map was read");
        benchmark::DoNotOptimize(content.digest.data());
    }
    state.SetItemsProcessed(state.iterations() * mapCount);
}
BENCHMARK(BM_BuildTgm)->Unit(benchmark::kMillisecond);

} // namespace
