// The track-map reader of both programs.

#include "fuzzchecks.h"

#include "map.h"
#include "mapfilebuilder.h"
#include "mapfilereader.h"

#include <cmath>

namespace {

// These sizes serve as the fewest input bytes one decoded item can have come from.
constexpr qsizetype trackPointSize = 16;
constexpr qsizetype smallestLandmarkSize = 17;

// Counts are held against the input size, so a count that the bytes cannot back is reported: 100
// track points need at least 1600 bytes.
QString checkOne(const Map &map, qsizetype size)
{
    const qsizetype points = map.getTrackPoints().size();
    const qsizetype sectors = map.getPartialsLandmarks().size();
    if (points * trackPointSize > size)
        return QStringLiteral("%1 track points from %2 bytes").arg(points).arg(size);
    if (sectors > Map::maxSectorLandmarks || sectors * smallestLandmarkSize > size)
        return QStringLiteral("%1 sector landmarks from %2 bytes").arg(sectors).arg(size);
    // There is one vector for each sector landmark once the map has track points, and none without
    // them.
    const qsizetype vectors = map.getLandmarksVectors().size();
    if (vectors != (points > 0 ? sectors : 0))
        return QStringLiteral("%1 vectors for %2 sector landmarks").arg(vectors).arg(sectors);
    // The finite test is needed beside the comparison, because NaN < 0.0 is false and would pass.
    if (!std::isfinite(map.getMapLength()) || map.getMapLength() < 0.0)
        return QStringLiteral("map length %1").arg(map.getMapLength());
    return {};
}

QString check(const QByteArray &input)
{
    const QString folder = QStringLiteral("/maps");
    const QString path = QStringLiteral("/maps/Europe/Circuit.map");
    const auto analyzer = MapFileReader(MapForm::Analyzer).decode(input, path, folder);
    const auto monitor = MapFileReader(MapForm::Monitor).decode(input, path, folder);
    // Once both readers agree on accepting or refusing, testing analyzer alone is enough before
    // both results are dereferenced below.
    if (analyzer.has_value() != monitor.has_value())
        return QStringLiteral("one program reads a map the other refuses");
    if (!analyzer)
        return {};
    for (const Map &map : {*analyzer, *monitor}) {
        const QString failure = checkOne(map, input.size());
        if (!failure.isEmpty())
            return failure;
    }
    // The file name is the path with the folder taken off but the slash kept:
    // "/maps/Europe/Circuit.map" less "/maps".
    if (analyzer->getMapFileName() != QLatin1String("/Europe/Circuit.map"))
        return QStringLiteral("file name %1").arg(analyzer->getMapFileName());
    // The two forms differ only in the start key and the magnetic fields.
    if (analyzer->getTrackPoints() != monitor->getTrackPoints()
        || analyzer->getPartialsLandmarks() != monitor->getPartialsLandmarks()
        || analyzer->getStartLandmark() != monitor->getStartLandmark()
        || !sameFloat(analyzer->getMapLength(), monitor->getMapLength()))
        return QStringLiteral("the two programs read different maps");
    return {};
}

QList<QByteArray> seeds()
{
    const QGeoCoordinate centre(47.95, 0.21);
    // The first two seeds are closed circles, the second with another version and magnetic fields
    // set. The third is a straight line of two points with named landmarks along it.
    return {
        MapFileBuilder::circularTrack(centre, 400.0, 60).bytes(),
        MapFileBuilder::circularTrack(centre, 900.0, 120)
            .version("1.0.0")
            .magneticCount(3)
            .magneticStartIndex(1)
            .bytes(),
        MapFileBuilder()
            .landmark("START", centre)
            .landmark("Time 1", centre.atDistanceAndAzimuth(300.0, 90.0))
            .landmark("Finish", centre.atDistanceAndAzimuth(600.0, 90.0))
            .trackPoints({centre, centre.atDistanceAndAzimuth(500.0, 90.0)})
            .bytes(),
    };
}

} // namespace

FuzzTarget mapFileTarget()
{
    return {"map_file", check, seeds};
}
