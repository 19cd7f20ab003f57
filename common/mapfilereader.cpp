#include "mapfilereader.h"

#include "buffer.h"
#include "commonlog.h"
#include "versiontext.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// A short string is a signed length byte followed by that many bytes.
const QByteArray mapMagic("\x03MAP", 4);
constexpr std::string_view minimumVersion = "1.0";
// Smallest landmark record: an empty name (its length byte) and two float64.
constexpr unsigned long long minLandmarkRecordSize = 1 + 8 + 8;
constexpr unsigned long long trackPointSize = 8 + 8;

enum class ShortString { Ok, Malformed };

// Reads a short string the way the byte buffer reads past the end: an absent
// length byte gives an empty text, bytes running past the end give the
// buffer's out-of-range text. Only a length byte from 128 to 255 is malformed.
ShortString readShortString(Buffer &buffer, std::string &text)
{
    const int length = buffer.readInt8();
    if (length < 0)
        return ShortString::Malformed;
    text = buffer.readStr(static_cast<unsigned long long>(length));
    return ShortString::Ok;
}

// Counts come from the file: never read more records than its bytes can hold.
long long boundedCount(int count, const Buffer &buffer, unsigned long long recordSize,
                       const char *what, const QString &path)
{
    const auto fitting = static_cast<long long>(buffer.remaining() / recordSize);
    if (count <= fitting)
        return count;
    qCWarning(commonLog).noquote() << "(MapFileReader::read)" << path << "is truncated:" << what
                                   << "count" << count << "exceeds its data";
    return fitting;
}

} // namespace

MapFileReader::MapFileReader(MapForm form)
    : m_form(form)
{
}

// Both paths are made absolute and clean first: the folder may be named
// with a trailing or a doubled separator, or relative to the working folder,
// and its listing names the files in the clean form.
QString MapFileReader::relativeName(const QString &path, const QString &mapsFolder)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (mapsFolder.isEmpty())
        return file;
    const QString folder = QDir::cleanPath(QDir(mapsFolder).absolutePath());
    // The root folder is the one clean path that ends with a separator.
    const qsizetype cut = folder.endsWith(QLatin1Char('/')) ? folder.size() - 1 : folder.size();
    if (file.size() > cut + 1 && file.startsWith(folder.left(cut) + QLatin1Char('/')))
        return file.mid(cut);
    return file;
}

bool MapFileReader::hasMapMagic(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(mapMagic.size()) == mapMagic;
}

std::optional<Map> MapFileReader::read(const QString &path, const QString &mapsFolder) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(mapMagic.size()) != mapMagic)
        return std::nullopt;
    file.seek(0);
    return decode(file.readAll(), path, mapsFolder);
}

std::optional<Map> MapFileReader::decode(const QByteArray &content, const QString &path,
                                         const QString &mapsFolder) const
{
    if (!content.startsWith(mapMagic))
        return std::nullopt;
    Buffer buffer(std::vector<unsigned char>(content.cbegin(), content.cend()));

    std::string magic;
    readShortString(buffer, magic); // checked above
    std::string version;
    if (readShortString(buffer, version) != ShortString::Ok) {
        qCWarning(commonLog).noquote()
            << "(MapFileReader::read)" << path << "is malformed: negative version length";
        return std::nullopt;
    }
    if (VersionText::sortsBefore(version, minimumVersion))
        return std::nullopt;

    Map map(m_form);
    const double upperLeftLatitude = buffer.readDouble_LE();
    const double lowerRightLatitude = buffer.readDouble_LE();
    const double upperLeftLongitude = buffer.readDouble_LE();
    const double lowerRightLongitude = buffer.readDouble_LE();
    map.setUpperLeftBound(QGeoCoordinate(upperLeftLatitude, upperLeftLongitude));
    map.setLowerRightBound(QGeoCoordinate(lowerRightLatitude, lowerRightLongitude));
    map.setMapOrientation(buffer.readInt32_LE());

    const int landmarkCount = buffer.readInt32_LE();
    map.setNbRepereMarks(landmarkCount);
    const long long landmarksToRead = boundedCount(landmarkCount, buffer, minLandmarkRecordSize,
                                                   "landmark", path);
    long long droppedSectors = 0;
    for (long long i = 0; i < landmarksToRead; ++i) {
        std::string name;
        if (readShortString(buffer, name) != ShortString::Ok) {
            qCWarning(commonLog).noquote()
                << "(MapFileReader::read)" << path << "is malformed: negative landmark name length";
            return std::nullopt;
        }
        const double longitude = buffer.readDouble_LE();
        const double latitude = buffer.readDouble_LE();
        if (!map.addRepereMark(QString::fromUtf8(name.data(), qsizetype(name.size())),
                               QGeoCoordinate(latitude, longitude)))
            ++droppedSectors;
    }
    if (droppedSectors > 0)
        qCWarning(commonLog).noquote()
            << "(MapFileReader::read)" << path << "holds more sector landmarks than a track has:"
            << QString("kept %1, dropped %2").arg(Map::maxSectorLandmarks).arg(droppedSectors);

    map.setTrackWidth(buffer.readDouble_LE());

    const int pointCount = buffer.readInt32_LE();
    map.setNbTrackPoints(pointCount);
    const long long pointsToRead = boundedCount(pointCount, buffer, trackPointSize, "track-point",
                                                path);
    for (long long i = 0; i < pointsToRead; ++i) {
        const double longitude = buffer.readDouble_LE();
        const double latitude = buffer.readDouble_LE();
        map.addTrackPoint(QGeoCoordinate(latitude, longitude));
    }

    map.setMapFileName(relativeName(path, mapsFolder));
    map.computeMapLength();

    if (m_form == MapForm::Monitor && buffer.isNotEnded()) {
        map.setMarkerMagneticCount(buffer.readInt32_LE());
        map.setMarkerMagneticStartIndex(buffer.readInt32_LE());
    }
    return map;
}
