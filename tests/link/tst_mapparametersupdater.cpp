// The Monitor's local Map.tgm kept in step with the maps folder: written
// only when its records change, through an atomic write whose digest is
// kept only once the file holds it, rebuilt once after a burst of changes,
// and the logger's check asked for each time it is written.

#include "bluetoothmanager.h"
#include "logcapture.h"
#include "mapfilebuilder.h"
#include "mapparametersupdater.h"
#include "scripteddiscovery.h"
#include "testfiles.h"
#include "tgmbuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

constexpr int digestSize = 32;
constexpr int recordSize = 111;

const QGeoCoordinate origin(47.95, 0.21);

QGeoCoordinate at(double metres)
{
    return origin.atDistanceAndAzimuth(metres, 90.0);
}

bool writeMap(const QString &path, double offset = 0.0)
{
    return MapFileBuilder()
        .landmark("Start", at(offset))
        .landmark("Time1", at(offset + 200))
        .trackPoints({at(offset), at(offset + 100), at(offset + 200)})
        .writeTo(path);
}

// What a whole Map.tgm is, from its layout: a digest of the records that
// follow, then whole records.
bool isWholeTgm(const QByteArray &bytes, int records)
{
    return bytes.size() == digestSize + records * recordSize
           && bytes.left(digestSize)
                  == QCryptographicHash::hash(bytes.mid(digestSize), QCryptographicHash::Sha256);
}

int linesEndingWith(const LogCapture &log, const QString &text)
{
    const QStringList lines = log.lines();
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [&](const QString &line) { return line.endsWith(text); }));
}

// The logger's check asked for: with no link it says so and stops.
int checksAsked(const LogCapture &log)
{
    return linesEndingWith(
        log, QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? "
                            "No, currently recording"));
}

int rewrites(const LogCapture &log)
{
    return linesEndingWith(
        log, QStringLiteral("(QtrayMonitorWindow::updateTGMFile) A map file as been updated, "
                            "the map.tgm file need to be updated"));
}

// A maps folder, the place of the local Map.tgm, and an unlinked manager.
class Fixture
{
public:
    Fixture()
        : manager(std::make_unique<ScriptedDiscovery>())
    {
    }

    QString mapsFolder() const { return maps.path(); }
    QString map(const QString &name) const { return maps.path() + QLatin1Char('/') + name; }
    QString localTgm() const { return local.path() + QStringLiteral("/Map.tgm"); }

    std::unique_ptr<MapParametersUpdater> updater()
    {
        return std::make_unique<MapParametersUpdater>(mapsFolder(), localTgm(), &manager);
    }

    // An updater past its first build, quick to settle.
    std::unique_ptr<MapParametersUpdater> builtUpdater()
    {
        auto built = updater();
        built->setSettleDelay(50);
        built->updateTGMFile(QString());
        return built;
    }

    QTemporaryDir maps;
    QTemporaryDir local;
    BluetoothManager manager;
};

} // namespace

class TestMapParametersUpdater : public QObject
{
    Q_OBJECT

private slots:
    void firstBuildWithoutLocalFile();
    void rebuildOnlyWhenTheDigestChanges();
    void damagedLocalFileRewritten_data();
    void damagedLocalFileRewritten();
    void noMaps();
    void failedWriteKeepsTheOldDigest();
    void watchList();
    void burstRebuildsOnce();
    void folderCopiedInIsFollowed();
    void anotherMapsFolder();
};

void TestMapParametersUpdater::firstBuildWithoutLocalFile()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    QVERIFY(writeMap(f.map("Zolder.map"), 500));
    const auto updater = f.updater();
    QVERIFY(updater->keptDigest().isEmpty());

    LogCapture log;
    updater->updateTGMFile(QString());
    const QByteArray written = readTestFile(f.localTgm());
    QVERIFY(isWholeTgm(written, 2));
    QCOMPARE(updater->keptDigest(), written.left(digestSize));
    QCOMPARE(rewrites(log), 1);
    QCOMPARE(checksAsked(log), 1);
}

// A start with the maps unchanged writes nothing and asks nothing; a later
// rebuild with unchanged maps neither; a renamed map rewrites the file.
void TestMapParametersUpdater::rebuildOnlyWhenTheDigestChanges()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    f.updater()->updateTGMFile(QString());
    const QByteArray first = readTestFile(f.localTgm());
    QVERIFY(isWholeTgm(first, 1));
    const QDateTime stamp = QFileInfo(f.localTgm()).lastModified();

    // The next run starts from the stored digest.
    const auto updater = f.updater();
    QCOMPARE(updater->keptDigest(), first.left(digestSize));
    LogCapture log;
    updater->updateTGMFile(QString());
    updater->updateTGMFile(f.map("Assen.map"));
    QCOMPARE(rewrites(log), 0);
    QCOMPARE(checksAsked(log), 0);
    QCOMPARE(QFileInfo(f.localTgm()).lastModified(), stamp);

    QVERIFY(QFile::rename(f.map("Assen.map"), f.map("Assen 2024.map")));
    updater->updateTGMFile(f.mapsFolder());
    const QByteArray renamed = readTestFile(f.localTgm());
    QVERIFY(isWholeTgm(renamed, 1));
    QVERIFY(renamed != first);
    QVERIFY(renamed.mid(digestSize).startsWith("Assen 2024"));
    QCOMPARE(updater->keptDigest(), renamed.left(digestSize));
    QCOMPARE(rewrites(log), 1);
    QCOMPARE(checksAsked(log), 1);
}

void TestMapParametersUpdater::damagedLocalFileRewritten_data()
{
    QTest::addColumn<int>("keep");
    QTest::newRow("cut inside a record") << digestSize + recordSize + 50;
    QTest::newRow("digest alone") << digestSize;
    QTest::newRow("cut inside the digest") << 20;
}

// A local file that is not whole, even with the right digest at its start,
// is not taken for the current one: the first build rewrites it.
void TestMapParametersUpdater::damagedLocalFileRewritten()
{
    QFETCH(int, keep);
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    QVERIFY(writeMap(f.map("Zolder.map"), 500));
    f.updater()->updateTGMFile(QString());
    const QByteArray whole = readTestFile(f.localTgm());
    QVERIFY(writeFileBytes(f.localTgm(), whole.left(keep)));

    const auto updater = f.updater();
    QVERIFY(updater->keptDigest().isEmpty());
    LogCapture log;
    updater->updateTGMFile(QString());
    QCOMPARE(readTestFile(f.localTgm()), whole);
    QCOMPARE(checksAsked(log), 1);
}

// No map: nothing written, the digest kept as it was, the check still asked.
void TestMapParametersUpdater::noMaps()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    const auto updater = f.updater();
    updater->updateTGMFile(QString());
    const QByteArray before = readTestFile(f.localTgm());

    QVERIFY(QFile::remove(f.map("Assen.map")));
    LogCapture log;
    updater->updateTGMFile(f.mapsFolder());
    QVERIFY(log.lines().contains(
        QStringLiteral("(QtrayMonitorWindow::updateTGMFile) No maps found in the maps directory")));
    QCOMPARE(checksAsked(log), 1);
    QCOMPARE(readTestFile(f.localTgm()), before);
    QCOMPARE(updater->keptDigest(), before.left(digestSize));
}

// A file that could not be written is not reported to the logger, its
// digest is not kept, and the next rebuild writes it.
void TestMapParametersUpdater::failedWriteKeepsTheOldDigest()
{
    QTemporaryDir maps;
    QTemporaryDir place;
    QVERIFY(writeMap(maps.path() + QStringLiteral("/Assen.map")));
    // The local file's folder is a file for now.
    const QString blocked = place.path() + QStringLiteral("/Vrin Monitor");
    QVERIFY(writeFileBytes(blocked, "in the way"));
    BluetoothManager manager(std::make_unique<ScriptedDiscovery>());
    MapParametersUpdater updater(maps.path(), blocked + QStringLiteral("/Map.tgm"), &manager);

    {
        LogCapture log;
        updater.updateTGMFile(QString());
        QCOMPARE(log.linesStartingWith(QStringLiteral("(TgmBuilder::write) cannot write")).size(),
                 1);
        QCOMPARE(rewrites(log), 0);
        QCOMPARE(checksAsked(log), 0);
        QVERIFY(updater.keptDigest().isEmpty());
    }

    QVERIFY(QFile::remove(blocked));
    LogCapture log;
    updater.updateTGMFile(QString());
    QVERIFY(isWholeTgm(readTestFile(blocked + QStringLiteral("/Map.tgm")), 1));
    QCOMPARE(checksAsked(log), 1);
}

// The folder, its sub-folders and files are watched from the start, hidden
// ones not; an entry made later is watched once it is reported changed.
void TestMapParametersUpdater::watchList()
{
    Fixture f;
    QVERIFY(QDir(f.mapsFolder()).mkpath(QStringLiteral("Europe/.archive")));
    QVERIFY(writeMap(f.map("Europe/Assen.map")));
    QVERIFY(writeMap(f.map("Europe/.archive/Old.map")));
    QVERIFY(writeMap(f.map(".Hidden.map")));
    QVERIFY(writeFileBytes(f.map("Notes.txt"), "notes"));
    const auto updater = f.updater();

    QStringList watched = updater->watchedPaths();
    watched.sort();
    QStringList expected{QDir(f.mapsFolder()).absolutePath(), f.map("Europe"),
                         f.map("Europe/Assen.map"), f.map("Notes.txt")};
    expected.sort();
    QCOMPARE(watched, expected);

    QVERIFY(writeMap(f.map("Europe/Zandvoort.map")));
    QVERIFY(!updater->watchedPaths().contains(f.map("Europe/Zandvoort.map")));
    updater->updateTGMFile(f.map("Europe/Zandvoort.map"));
    QVERIFY(updater->watchedPaths().contains(f.map("Europe/Zandvoort.map")));
    // A path that no longer exists is not watched.
    updater->updateTGMFile(f.map("Gone.map"));
    QVERIFY(!updater->watchedPaths().contains(f.map("Gone.map")));
}

// Several maps saved at once make one rebuild, after the burst, with all
// of them; a map replaced by a save is watched again afterwards.
void TestMapParametersUpdater::burstRebuildsOnce()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    QVERIFY(writeMap(f.map("Zolder.map"), 500));
    const auto updater = f.updater();
    updater->setSettleDelay(300);
    updater->updateTGMFile(QString());

    LogCapture log;
    QVERIFY(writeMap(f.map("Assen.map"), 50));
    QVERIFY(writeMap(f.map("Zolder.map"), 550));
    for (const char *name : {"Spa.map", "Monza.map", "Imola.map"})
        QVERIFY(writeMap(f.map(QLatin1String(name)), 900));
    // Saved the way editors do: a new file renamed over the old one.
    QVERIFY(writeMap(f.map("Zolder.tmp"), 600));
    QVERIFY(QFile::remove(f.map("Zolder.map")));
    QVERIFY(QFile::rename(f.map("Zolder.tmp"), f.map("Zolder.map")));

    QTRY_VERIFY(isWholeTgm(readTestFile(f.localTgm()), 5));
    QCOMPARE(rewrites(log), 1);
    QCOMPARE(checksAsked(log), 1);
    QVERIFY(updater->watchedPaths().contains(f.map("Zolder.map")));
}

// A folder of maps copied in: once the burst of its creation has settled,
// the new folder is watched too, so the maps still arriving in it, and a
// map saved in it later, each bring a rebuild.
void TestMapParametersUpdater::folderCopiedInIsFollowed()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    const auto updater = f.builtUpdater();
    QVERIFY(isWholeTgm(readTestFile(f.localTgm()), 1));

    QVERIFY(QDir(f.mapsFolder()).mkdir(QStringLiteral("Europe")));
    QTRY_VERIFY(updater->watchedPaths().contains(f.map("Europe")));
    QVERIFY(writeMap(f.map("Europe/Spa.map"), 700));
    QTRY_VERIFY(isWholeTgm(readTestFile(f.localTgm()), 2));
    QTRY_VERIFY(updater->watchedPaths().contains(f.map("Europe/Spa.map")));
    QVERIFY(writeMap(f.map("Europe/Spa.map"), 900));
    const QByteArray moved = TgmBuilder::build(f.mapsFolder()).digest;
    QTRY_COMPARE(updater->keptDigest(), moved);
}

// The user chose another maps folder: the file is rebuilt from it at once,
// its changes are followed, the old folder's no longer.
void TestMapParametersUpdater::anotherMapsFolder()
{
    Fixture f;
    QVERIFY(writeMap(f.map("Assen.map")));
    const auto updater = f.builtUpdater();
    QVERIFY(isWholeTgm(readTestFile(f.localTgm()), 1));

    QTemporaryDir other;
    for (const char *name : {"Spa.map", "Monza.map"})
        QVERIFY(writeMap(other.filePath(QLatin1String(name)), 700));
    LogCapture log;
    updater->setMapsFolder(other.path());
    QVERIFY(isWholeTgm(readTestFile(f.localTgm()), 2));
    QCOMPARE(rewrites(log), 1);
    QVERIFY(updater->watchedPaths().contains(QDir(other.path()).absolutePath()));
    QVERIFY(!updater->watchedPaths().contains(f.map("Assen.map")));

    QVERIFY(writeMap(other.filePath(QStringLiteral("Imola.map")), 900));
    QTRY_VERIFY(isWholeTgm(readTestFile(f.localTgm()), 3));
    // A map saved in the old folder, then one in the watched folder: the
    // file holds the watched folder's maps once that one is in.
    QVERIFY(writeMap(f.map("Zolder.map"), 300));
    QVERIFY(writeMap(other.filePath(QStringLiteral("Mugello.map")), 1100));
    QTRY_VERIFY(isWholeTgm(readTestFile(f.localTgm()), 4));
    QCOMPARE(rewrites(log), 3);
}

QTEST_GUILESS_MAIN(TestMapParametersUpdater)
#include "tst_mapparametersupdater.moc"
