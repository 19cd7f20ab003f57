/*
 * Tests the reading of binary map files. A builder puts together the bytes, whole or deliberately
 * damaged; they go to a reader, mostly through a file in a temporary folder, and the Map that
 * comes back is compared with what was put in. A rejected file gives an empty optional, while a
 * file that is merely cut short gives a Map with the part that could be read. The two forms,
 * Analyzer and Monitor, read the same bytes but differ in how they name the start landmark and in
 * whether they report the magnetic fields.
 */
#include "map.h"
#include "mapfilebuilder.h"
#include "mapfilereader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Landmarks and track points in these tests are mostly placed relative to this point.
const QGeoCoordinate origin(47.95, 0.21);

// Points made this way lie on one great circle through origin, so east(100) and east(300) are 200
// m apart and expected lengths can be worked out in the head.
QGeoCoordinate east(double metres)
{
    return origin.atDistanceAndAzimuth(metres, 90.0);
}

} // namespace

// The tests share nothing but the temporary folder, which is replaced before each run.
class TestMap : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void landmarkKeysPerForm();
    void landmarkKinds_data();
    void landmarkKinds();
    void lengthAndVectors();
    void vectorOfNearestSegment();
    void mapNames_data();
    void mapNames();
    void relativeNames_data();
    void relativeNames();
    void version_data();
    void version();
    void notAMap_data();
    void notAMap();
    void malformedStringLength_data();
    void malformedStringLength();
    void truncatedFile_data();
    void truncatedFile();
    void absurdCountsAreBounded_data();
    void absurdCountsAreBounded();
    void negativeCounts();
    void sectorLandmarksAreBounded();
    void magneticFields_data();
    void magneticFields();
    void emptyMonitorMap();
    void boundsAndOrientation();

private:
    std::optional<Map> readBytes(const QByteArray &bytes, MapForm form = MapForm::Analyzer);
    // The relative path must begin with a slash, because it is appended to the folder as it
    // stands.
    QString write(const QString &relativePath, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test function and each table row, so files of one row cannot be seen by the
// next. Assigning the new folder destroys the old one along with its contents.
void TestMap::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestMap::write(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = m_dir->path() + relativePath;
    // Creates the sub-folders first, since opening a file for writing does not.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // An empty path reports failure, a short write included.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // The QFile closes as it goes out of scope, so the bytes are in the file before the caller
    // reads it.
    return path;
}

std::optional<Map> TestMap::readBytes(const QByteArray &bytes, MapForm form)
{
    // The name matters: the test of the sector bound expects it in the warning.
    const QString path = write("/Track.map", bytes);
    return MapFileReader(form).read(path, m_dir->path());
}

// The Analyzer files the start under the fixed key "start", whatever its spelling in the file. The
// Monitor keeps the stored name, here "START".
void TestMap::landmarkKeysPerForm()
{
    const QGeoCoordinate start = east(0), t1 = east(500), t2 = east(1000);
    const QByteArray bytes = MapFileBuilder()
                                 .landmark("START", start)
                                 .landmark("Time 1", t1)
                                 .landmark("Time 2", t2)
                                 .trackPoints({east(0), east(600), east(1200)})
                                 .bytes();

    const auto analyzer = readBytes(bytes, MapForm::Analyzer);
    QVERIFY(analyzer);
    QCOMPARE(analyzer->getNbRepereMarks(), 3);
    QCOMPARE(analyzer->getStartLandmark(), start);
    // The start is not one of the partials, though the count of three above includes it.
    QCOMPARE(analyzer->getPartialsLandmarks().keys(), QStringList({"Time 1", "Time 2"}));
    // Lower-case "start" sorts after capitals.
    QCOMPARE(analyzer->getAllLandmarks().keys(), QStringList({"Time 1", "Time 2", "start"}));
    QCOMPARE(analyzer->getAllLandmarks().value("start"), start);

    const auto monitor = readBytes(bytes, MapForm::Monitor);
    QVERIFY(monitor);
    QCOMPARE(monitor->getStartLandmarkName(), QString("START"));
    // With the stored name in capitals the start now sorts before the Time keys.
    QCOMPARE(monitor->getAllLandmarks().keys(), QStringList({"START", "Time 1", "Time 2"}));
    QCOMPARE(monitor->getAllLandmarks().value("START"), start);
    QCOMPARE(monitor->getAllLandmarks().value("Time 2"), t2);
}

// A name holding "start" in any case gives the start and a name holding "time" gives a sector. The
// two tests are independent of each other.
void TestMap::landmarkKinds_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("startIndex"); // which landmark is the start, -1 none
    QTest::addColumn<QStringList>("sectors");
    QTest::addColumn<QList<int>>("sectorSources"); // landmark index giving each sector

    using I = QList<int>;
    // Matches neither word, so it shows up nowhere except in the stored count.
    QTest::newRow("finish only is dropped") << QStringList{"Finish"} << -1 << QStringList{} << I{};
    QTest::newRow("StartTime is both")
        << QStringList{"StartTime"} << 0 << QStringList{"StartTime"} << I{0};
    // Both names match, and the later one, index 1, overwrites the earlier.
    QTest::newRow("last start wins")
        << QStringList{"start A", "Start B"} << 1 << QStringList{} << I{};
    // Sectors are keyed by name, so two records leave one entry with the coordinate of the second.
    QTest::newRow("repeated sector name replaces")
        << QStringList{"time1", "time1"} << -1 << QStringList{"time1"} << I{1};
    // Capital T sorts before small t, so Time2 comes first although it stands second in the file.
    // The sources are therefore 1, 0.
    QTest::newRow("case-sensitive key order")
        << QStringList{"time1", "Time2", "sTaRt"} << 2 << QStringList{"Time2", "time1"} << I{1, 0};
    QTest::newRow("UTF-8 name") << QStringList{"Départ start", "Chicane Été time"} << 0
                                << QStringList{"Chicane Été time"} << I{1};
}

void TestMap::landmarkKinds()
{
    QFETCH(QStringList, names);
    QFETCH(int, startIndex);
    QFETCH(QStringList, sectors);
    QFETCH(QList<int>, sectorSources);

    MapFileBuilder builder;
    // Landmark i lies 100 * i metres east, so a coordinate tells which record it came from.
    for (int i = 0; i < names.size(); ++i)
        builder.landmark(names[i], east(100.0 * i));
    const auto map = readBytes(builder.bytes());
    QVERIFY(map);
    // The count is the one stored in the file; dropped and replaced landmarks still count.
    QCOMPARE(map->getNbRepereMarks(), names.size());
    QCOMPARE(map->getPartialsLandmarks().keys(), sectors);
    for (int i = 0; i < sectors.size(); ++i)
        QCOMPARE(map->getPartialsLandmarks().value(sectors[i]), east(100.0 * sectorSources[i]));
    // Even without a start the full list has the key "start". Its presence does not mean that a
    // start was found; the coordinate has to be checked for that.
    if (startIndex < 0) {
        QVERIFY(!map->getStartLandmark().isValid());
        QVERIFY(map->getAllLandmarks().contains("start"));
    } else {
        QCOMPARE(map->getStartLandmark(), east(100.0 * startIndex));
    }
}

void TestMap::lengthAndVectors()
{
    // Open polyline: three collinear points 100 m apart give 200 m, not 300.
    const auto three = readBytes(MapFileBuilder()
                                     .landmark("Time1", east(0))
                                     .trackPoints({east(0), east(100), east(200)})
                                     .bytes());
    QVERIFY(three);
    // The points come from trigonometry, so the length is compared with a small tolerance.
    QVERIFY(qAbs(three->getMapLength() - 200.0) < 1e-6);
    QCOMPARE(three->getLandmarksVectors().size(), 1);

    // A single point makes no segment: the length is 0 and both landmarks get a zero vector.
    const auto one = readBytes(MapFileBuilder()
                                   .landmark("Time1", east(0))
                                   .landmark("Time2", east(10))
                                   .trackPoint(east(0))
                                   .bytes());
    QVERIFY(one);
    QCOMPARE(one->getMapLength(), 0.0);
    QCOMPARE(one->getLandmarksVectors(), QList<QVector2D>(2, QVector2D(0, 0)));

    const auto none = readBytes(MapFileBuilder().landmark("Time1", east(0)).bytes());
    QVERIFY(none);
    QCOMPARE(none->getMapLength(), 0.0);
    // Without track points the list is empty and not filled with zero vectors. Code that indexes
    // it by sector has to check its size first.
    QVERIFY(none->getLandmarksVectors().isEmpty());
}

// A sector's vector is the step from the first to the second point of its nearest segment, in
// degrees, with latitude as x and longitude as y. Nearness is measured to the first point of a
// segment, not to the line.
void TestMap::vectorOfNearestSegment()
{
    const QGeoCoordinate p0 = origin;
    const QGeoCoordinate p1 = origin.atDistanceAndAzimuth(200, 0); // north
    const QGeoCoordinate p2 = p1.atDistanceAndAzimuth(200, 90);    // then east
    const QGeoCoordinate p3 = p2.atDistanceAndAzimuth(200, 180);   // then south
    // The names sort as A, B, C, which is the order in which the vectors come back.
    const auto map = readBytes(MapFileBuilder()
                                   .landmark("Time A", p1.atDistanceAndAzimuth(5, 270))
                                   .landmark("Time B", p3) // only the last point
                                   .landmark("Time C", origin.atDistanceAndAzimuth(20000, 0))
                                   .trackPoints({p0, p1, p2, p3})
                                   .bytes());
    QVERIFY(map);
    const QList<QVector2D> vectors = map->getLandmarksVectors();
    // 200 m still gives a direction below and almost 20 km does not, so the cut-off lies somewhere
    // in between.
    QCOMPARE(vectors.size(), 3);
    // Time A lies next to p1: the segment p1 -> p2 runs east.
    QCOMPARE(vectors[0], QVector2D(float(p2.latitude() - p1.latitude()),
                                   float(p2.longitude() - p1.longitude())));
    // Time B is the last point, never a first point: the nearest first point
    // is p2 (200 m), whose segment runs south.
    QCOMPARE(vectors[1], QVector2D(float(p3.latitude() - p2.latitude()),
                                   float(p3.longitude() - p2.longitude())));
    // 20 km away from every point: no direction.
    QCOMPARE(vectors[2], QVector2D(0, 0));

    // Equal distances: the earlier segment keeps the landmark.
    const QGeoCoordinate q0 = origin.atDistanceAndAzimuth(100, 270);
    // The landmark lies midway between q0 and q1, 100 m from both, while q2 is about 141 m away.
    // The track ends at q0 again, but a last point starts no segment.
    const QGeoCoordinate q1 = origin.atDistanceAndAzimuth(100, 90);
    const QGeoCoordinate q2 = q1.atDistanceAndAzimuth(100, 0);
    const auto tie = readBytes(
        MapFileBuilder().landmark("Time", origin).trackPoints({q0, q1, q2, q0}).bytes());
    QVERIFY(tie);
    // Index 0 is the only sector, and the winner is q0 to q1, running east. The segment q1 to q2
    // would run north.
    QCOMPARE(
        tie->getLandmarksVectors().value(0),
        QVector2D(float(q1.latitude() - q0.latitude()), float(q1.longitude() - q0.longitude())));
}

// The file name is the path below the folder, with its leading slash. The map name is the last
// part of it, up to the first dot.
void TestMap::mapNames_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");

    QTest::newRow("sub-folder") << ""
                                << "/Europe/Circuit.map"
                                << "/Europe/Circuit.map"
                                << "Circuit";
    // Cut at the first dot, not the last, so "Le.Circuit.map" becomes "Le".
    QTest::newRow("first dot") << ""
                               << "/Le.Circuit.map"
                               << "/Le.Circuit.map"
                               << "Le";
    QTest::newRow("no extension") << ""
                                  << "/Europe/Track"
                                  << "/Europe/Track"
                                  << "Track";
    // The folder's path is taken off at the start only: a sub-folder named
    // as the folder keeps its name, so the two files differ.
    QTest::newRow("top of maps") << "/maps"
                                 << "/maps/a.map"
                                 << "/a.map"
                                 << "a";
    QTest::newRow("sub-folder named as the folder") << "/maps"
                                                    << "/maps/maps/a.map"
                                                    << "/maps/a.map"
                                                    << "a";
}

void TestMap::mapNames()
{
    QFETCH(QString, folder);
    QFETCH(QString, relativePath);
    QFETCH(QString, fileName);
    QFETCH(QString, name);

    // A file without landmarks or track points is enough, as only its names are checked.
    const QString path = write(relativePath, MapFileBuilder().bytes());
    const auto map = MapFileReader(MapForm::Analyzer).read(path, m_dir->path() + folder);
    QVERIFY(map);
    QCOMPARE(map->getMapFileName(), fileName);
    QCOMPARE(map->getMapName(), name);
}

// These rows go straight to decode(), which takes the bytes separately, so the paths need not
// exist on the disk.
void TestMap::relativeNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("top") << "/maps/a.map"
                         << "/maps"
                         << "/a.map";
    // Where the folder's path recurs below it, only the first one is the
    // folder.
    QTest::newRow("folder's path again below it") << "/maps/maps/a.map"
                                                  << "/maps"
                                                  << "/maps/a.map";
    // Taking off "/maps/" as written would lose the slash that file names begin with.
    QTest::newRow("trailing separator") << "/maps/sub/a.map"
                                        << "/maps/"
                                        << "/sub/a.map";
    QTest::newRow("doubled separator") << "/maps/a.map"
                                       << "//maps"
                                       << "/a.map";
    // The folder is nothing but a slash, and the file name still has to keep its own.
    QTest::newRow("root folder") << "/a.map"
                                 << "/"
                                 << "/a.map";
    QTest::newRow("relative to the working folder") << "maps/sub/a.map"
                                                    << "maps"
                                                    << "/sub/a.map";
    // A path that is not below the folder is kept whole.
    QTest::newRow("outside the folder") << "/other/a.map"
                                        << "/maps"
                                        << "/other/a.map";
    // The folder must end at a separator. A plain prefix test would turn this path into "x/a.map".
    QTest::newRow("folder's path is a prefix of a name") << "/mapsx/a.map"
                                                         << "/maps"
                                                         << "/mapsx/a.map";
}

void TestMap::relativeNames()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    const auto map = MapFileReader(MapForm::Analyzer)
                         .decode(MapFileBuilder().bytes(), path, folder);
    QVERIFY(map);
    QCOMPARE(map->getMapFileName(), fileName);
}

// The outcomes are those of comparing the bytes with "1.0" as text, not as numbers.
void TestMap::version_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("1.0") << QByteArray("1.0") << true;
    QTest::newRow("1.0.0") << QByteArray("1.0.0") << true;
    QTest::newRow("1.1") << QByteArray("1.1") << true;
    QTest::newRow("2.0") << QByteArray("2.0") << true;
    // Accepted because its second character, '0' (0x30), is above '.' (0x2e), not because ten is
    // more than one.
    QTest::newRow("10") << QByteArray("10") << true;
    // 0xc3 counts as 195, above '1'. Taken as a signed char it would be negative and the file
    // would be refused.
    QTest::newRow("high byte") << QByteArray("\xc3\xa9") << true;
    QTest::newRow("0.9") << QByteArray("0.9") << false;
    // A proper prefix of "1.0" sorts before it.
    QTest::newRow("1") << QByteArray("1") << false;
    // '-' is 0x2d, one below '.', so the comparison is settled at the second character.
    QTest::newRow("1-0") << QByteArray("1-0") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestMap::version()
{
    QFETCH(QByteArray, version);
    QFETCH(bool, accepted);
    QCOMPARE(bool(readBytes(MapFileBuilder().version(version).bytes())), accepted);
    // Both forms must agree on which versions they take.
    QCOMPARE(bool(readBytes(MapFileBuilder().version(version).bytes(), MapForm::Monitor)),
             accepted);
}

// Strings are stored as one length byte followed by the characters, so a good file begins with 03
// and "MAP".
void TestMap::notAMap_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty file") << QByteArray();
    // The length says three characters but only two follow.
    QTest::newRow("magic only, cut") << QByteArray("\x03MA");
    QTest::newRow("lower-case magic") << MapFileBuilder().magic("map").bytes();
    QTest::newRow("longer magic") << MapFileBuilder().magic("MAPS").bytes();
    QTest::newRow("text file") << QByteArray("Le Mans, Bugatti circuit\n");
    // The magic is right, but without a version the file is refused and not taken as a truncated
    // map.
    QTest::newRow("magic without version") << QByteArray("\x03MAP");
}

void TestMap::notAMap()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!readBytes(bytes));
    QVERIFY(!readBytes(bytes, MapForm::Monitor));
}

// In these rows the length byte has its top bit set, that is, it is 0x80 or more. It is damaged
// once in the version, once after a good landmark and once in the first landmark.
void TestMap::malformedStringLength_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("version length 0xfd") << MapFileBuilder().versionLengthByte(0xfd).bytes();
    QTest::newRow("landmark name length 0x80")
        << MapFileBuilder().landmark("Start", origin).landmarkWithLengthByte("Time1", 0x80).bytes();
    QTest::newRow("landmark name length 0xff")
        << MapFileBuilder().landmarkWithLengthByte("Start", 0xff).trackPoint(origin).bytes();
}

void TestMap::malformedStringLength()
{
    QFETCH(QByteArray, bytes);
    // Registered before the read, and required: a rejection without the warning fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("malformed"));
    // The whole file is refused, even where a valid landmark came first. A file that merely ends
    // too early is treated more gently, see truncatedFile.
    QVERIFY(!readBytes(bytes));
}

void TestMap::truncatedFile_data()
{
    QTest::addColumn<int>("cut"); // bytes kept, counted from the end when negative
    QTest::addColumn<QStringList>("sectors");
    QTest::addColumn<bool>("hasStart");
    QTest::addColumn<int>("trackPoints");
    QTest::addColumn<double>("trackWidth");

    // Cuts are counted from the start of the first landmark record, so that the rows need not know
    // the header's layout.
    const int first = MapFileBuilder::firstLandmarkOffset(3);
    // Landmark records: "Start" 1+5+16 = 22 bytes, "Time1" 22 bytes.
    QTest::newRow("inside the header") << first - 2 << QStringList{} << false << 0 << 0.0;
    // Keeps the length byte and two of the five letters of "Start".
    QTest::newRow("inside the first name") << first + 3 << QStringList{} << false << 0 << 0.0;
    // The name "Time1" takes 6 of the 10 bytes, leaving 4 of the 16 for its coordinate. A landmark
    // with half a coordinate is dropped.
    QTest::newRow("inside the second landmark")
        << first + 22 + 10 << QStringList{} << true << 0 << 0.0;
    // Two records of 22 bytes are kept and nothing after them, so the track width stays 0.
    QTest::newRow("after the landmarks") << first + 44 << QStringList{"Time1"} << true << 0 << 0.0;
    // Takes away the last point of 16 bytes and 5 bytes of the one before, which leaves one whole
    // point out of three. The width comes before the points and is still read.
    QTest::newRow("inside the track points")
        << -(16 + 5) << QStringList{"Time1"} << true << 1 << 12.5;
    QTest::newRow("whole file") << 0 << QStringList{"Time1"} << true << 3 << 12.5;
}

void TestMap::truncatedFile()
{
    QFETCH(int, cut);
    QFETCH(QStringList, sectors);
    QFETCH(bool, hasStart);
    QFETCH(int, trackPoints);
    QFETCH(double, trackWidth);

    const QByteArray whole = MapFileBuilder()
                                 .landmark("Start", east(0))
                                 .landmark("Time1", east(300))
                                 .trackWidth(12.5)
                                 .trackPoints({east(0), east(100), east(200)})
                                 .bytes();
    // A positive cut keeps that many bytes from the front. Zero or a negative one drops bytes from
    // the end, so 0 leaves the file whole.
    const QByteArray bytes = cut > 0 ? whole.left(cut) : whole.left(whole.size() + cut);
    const auto map = readBytes(bytes);
    // A cut file is still accepted and holds what was complete before the cut.
    QVERIFY(map);
    QCOMPARE(map->getPartialsLandmarks().keys(), sectors);
    QCOMPARE(map->getStartLandmark().isValid(), hasStart);
    QCOMPARE(map->getTrackPoints().size(), trackPoints);
    QCOMPARE(map->getTrackWidth(), trackWidth);
    // Missing points are not invented at 0°, 0°: the length stays that of the points read.
    QVERIFY(map->getMapLength() <= 200.0 + 1e-6);
}

// The counts claim far more than the bytes hold. At 16 bytes a point, 0x7ffffff0 points would need
// about 34 GB, so memory must not be set aside on the strength of the count.
void TestMap::absurdCountsAreBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("storedLandmarks");
    QTest::addColumn<int>("storedPoints");

    QTest::newRow("landmark count")
        << MapFileBuilder().landmark("Start", east(0)).landmarkCount(0x7fffffff).bytes()
        << 0x7fffffff << 0;
    QTest::newRow("track-point count")
        << MapFileBuilder().trackPoints({east(0), east(100)}).trackPointCount(0x7ffffff0).bytes()
        << 0 << 0x7ffffff0;
}

void TestMap::absurdCountsAreBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, storedLandmarks);
    QFETCH(int, storedPoints);

    // The reader says that the data ran out, and still returns a map.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("truncated"));
    const auto map = readBytes(bytes);
    QVERIFY(map);
    // The counts are kept as stored, but only what the bytes hold is read.
    QCOMPARE(map->getNbRepereMarks(), storedLandmarks);
    // Use the size of the list, not this number, to walk over the points.
    QCOMPARE(map->getNbTrackPoints(), storedPoints);
    QVERIFY(map->getTrackPoints().size() <= 2);
}

void TestMap::negativeCounts()
{
    const auto map = readBytes(
        MapFileBuilder().landmarkCount(-4).trackWidth(7.0).trackPointCount(-1).bytes());
    QVERIFY(map);
    QCOMPARE(map->getNbRepereMarks(), -4);
    QCOMPARE(map->getNbTrackPoints(), -1);
    QCOMPARE(map->getTrackWidth(), 7.0);
    QVERIFY(map->getTrackPoints().isEmpty());
}

// Every sector landmark costs one distance per track point, so a file with
// thousands of each would take seconds to read: only the first sector
// landmarks a track can have are kept.
void TestMap::sectorLandmarksAreBounded()
{
    // Must stay above Map::maxSectorLandmarks, or nothing would be dropped and no warning given.
    constexpr int written = 1000;
    MapFileBuilder builder;
    // Four digits with leading zeros make the key order equal to the file order, so firstKey and
    // lastKey show which records were kept.
    for (int i = 0; i < written; ++i)
        builder.landmark(QString("Time%1").arg(i, 4, 10, QLatin1Char('0')), east(i));
    // A name already kept still takes its later coordinate; a start landmark
    // past the bound is still the start.
    builder.landmark("Time0003", east(2000.0)).landmark("Start", east(3000.0));
    QList<QGeoCoordinate> points;
    for (int i = 0; i < 50; ++i)
        points.append(east(20.0 * i));
    builder.trackPoints(points);

    // The second Time0003 and the start are not counted as dropped, so the two numbers add up to
    // 1000 and not to 1002.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QString("Track\\.map .*sector landmarks.* kept %1, "
                                                    "dropped %2$")
                                                .arg(Map::maxSectorLandmarks)
                                                .arg(written - Map::maxSectorLandmarks)));
    const auto map = readBytes(builder.bytes());
    QVERIFY(map);
    // 1000 sectors, one repeated name and one start: the stored count ignores the bound.
    QCOMPARE(map->getNbRepereMarks(), written + 2);
    const QMap<QString, QGeoCoordinate> sectors = map->getPartialsLandmarks();
    QCOMPARE(sectors.size(), Map::maxSectorLandmarks);
    QCOMPARE(sectors.firstKey(), QString("Time0000"));
    // Numbering starts at 0, so the last one kept is the bound minus 1.
    QCOMPARE(sectors.lastKey(),
             QString("Time%1").arg(Map::maxSectorLandmarks - 1, 4, 10, QLatin1Char('0')));
    // 2000 m is the later record's place; the first Time0003 stood at 3 m. This needs a bound
    // above 3, or the name would not have been kept at all.
    QCOMPARE(sectors.value("Time0003"), east(2000.0));
    // One vector per kept sector, so the costly search is bounded as well.
    QCOMPARE(map->getLandmarksVectors().size(), Map::maxSectorLandmarks);
    QCOMPARE(map->getStartLandmark(), east(3000.0));
}

void TestMap::magneticFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("startIndex");

    // The shared beginning of the rows. They extend copies of it, so one row's fields do not reach
    // the next.
    const MapFileBuilder base = MapFileBuilder().trackPoints({east(0), east(50)});
    QTest::newRow("absent") << base.bytes() << 0 << 0;
    // The start index follows the count and may be missing on its own, in which case it stays 0.
    QTest::newRow("count only") << MapFileBuilder(base).magneticCount(4).bytes() << 4 << 0;
    QTest::newRow("both") << MapFileBuilder(base).magneticCount(4).magneticStartIndex(2).bytes()
                          << 4 << 2;
    // Leftover bytes at the end must not be taken for a count.
    QTest::newRow("two stray bytes") << MapFileBuilder(base).trailer("\x07\x00").bytes() << 0 << 0;
}

void TestMap::magneticFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(int, startIndex);

    const auto monitor = readBytes(bytes, MapForm::Monitor);
    QVERIFY(monitor);
    QCOMPARE(monitor->getMarkerMagneticCount(), count);
    QCOMPARE(monitor->getMarkerMagneticStartIndex(), startIndex);

    // The Analyzer form reports 0 for both, even when the file holds them.
    const auto analyzer = readBytes(bytes, MapForm::Analyzer);
    QVERIFY(analyzer);
    QCOMPARE(analyzer->getMarkerMagneticCount(), 0);
    QCOMPARE(analyzer->getMarkerMagneticStartIndex(), 0);
}

void TestMap::emptyMonitorMap()
{
    // What the Monitor builds its record from when a file is rejected.
    const Map map(MapForm::Monitor);
    QVERIFY(map.getMapName().isEmpty());
    // No start name is known yet, so the start sits under an empty key with an invalid coordinate.
    // The list has one entry and is not empty.
    QCOMPARE(map.getAllLandmarks().keys(), QStringList{QString()});
    QVERIFY(!map.getAllLandmarks().value(QString()).isValid());
    QCOMPARE(map.getTrackWidth(), 0.0);
    QCOMPARE(map.getMarkerMagneticCount(), 0);
}

void TestMap::boundsAndOrientation()
{
    // Latitude first: the upper left corner is further north and further west than the lower right
    // one.
    const QGeoCoordinate upperLeft(48.5, -1.25), lowerRight(47.5, 3.75);
    const auto map = readBytes(
        MapFileBuilder().bounds(upperLeft, lowerRight).orientation(-90).bytes());
    QVERIFY(map);
    QCOMPARE(map->getUpperLeftBound(), upperLeft);
    QCOMPARE(map->getLowerRightBound(), lowerRight);
    // The sign must survive, so the orientation is not folded into 0 to 360.
    QCOMPARE(map->getMapOrientation(), -90);
    // hasMapMagic takes a path and opens the file itself. A missing file and a folder, tried
    // below, answer false like a file of another kind.
    QVERIFY(MapFileReader::hasMapMagic(write("/x.map", MapFileBuilder().bytes())));
    QVERIFY(!MapFileReader::hasMapMagic(m_dir->path() + "/missing.map"));
    QVERIFY(!MapFileReader::hasMapMagic(m_dir->path()));
}

// Runs without an application object; files, paths and coordinates do not need one here.
QTEST_APPLESS_MAIN(TestMap)
#include "tst_map.moc"
