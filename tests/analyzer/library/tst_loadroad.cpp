/*
 * Tests the steps a session goes through when it is displayed: choosing its map, filtering,
 * joining the library, remembering the rider's choice and saving the result. Other tests cover a
 * session file replaced on disk, the marks of the session tree and the listing of the maps folder.
 * Rides come from one track simulator and are written into a shared temporary folder. Choices are
 * kept in an ini file that init() removes before each run, so no row sees what an earlier one
 * remembered, while the two maps made by initTestCase() serve the whole class.
 */
#include "analyzersettings.h"
#include "loadroad.h"
#include "logcapture.h"
#include "mapchooser.h"
#include "mapsfolder.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "simulatedsession.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A track far from the simulated one: never a candidate for its sessions.
TrackSimulator farTrack()
{
    TrackSimulator::Track track;
    track.start = QGeoCoordinate(52.0, 5.0);
    return TrackSimulator(track, {});
}

// Maps are shared as const, so a new name needs a copy. Each call gives a distinct pointer, which
// lets planMap tell two maps of the same file name apart.
MapPtr renamed(const MapPtr &map, const QString &fileName)
{
    Map copy = *map;
    copy.setMapFileName(fileName);
    return std::make_shared<const Map>(std::move(copy));
}

} // namespace

class TestLoadRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void planMap_data();
    void planMap();
    void rememberChoice_data();
    void rememberChoice();
    void prepareFiltersOnlyWithoutMap();
    void adopt();
    void adoptRefusesWhatHoldsNoSession_data();
    void adoptRefusesWhatHoldsNoSession();
    void finish_data();
    void finish();
    void mapNamed_data();
    void mapNamed();
    void readReplacedFile_data();
    void readReplacedFile();
    void settingsKeysOfAnyFileName();

    void treeMarks();
    void loggerAddress_data();
    void loggerAddress();
    void mapsFolder();
    void mapsFolderEmpty_data();
    void mapsFolderEmpty();

private:
    // Passed both to LoadRoad and to the AnalyzerSettings a test opens itself, so that one reads
    // what the other stored.
    QString iniPath() const { return m_home.filePath("ConfigAnalyzer.ini"); }
    // The simulated ride written as a new session file named name.
    QString writeRide(const QString &name, bool isNew = true) const;

    // Lives as long as the test object, so files stay from one test to the next, and rows that use
    // the same file name write over each other's.
    QTemporaryDir m_folder;
    QTemporaryDir m_home;
    TrackSimulator m_simulator{{}, {}};
    // Drawn from the track the rides are simulated on, so detection can find it; m_far is not.
    MapPtr m_near;
    MapPtr m_far;
};

// Qt Test runs this once before the tests and skips them all if it fails, so they can use both
// maps without checking them. farFolder is deleted on return, while m_far stays in memory.
void TestLoadRoad::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_near = renamed(simulatedMap(m_simulator, m_folder), "/Oval.map");
    QTemporaryDir farFolder;
    m_far = renamed(simulatedMap(farTrack(), farFolder), "/Far.map");
    QVERIFY(m_near && m_far);
}

// Runs before each data row too. The result is ignored because the file does not exist until a
// test has stored something.
void TestLoadRoad::init()
{
    QFile::remove(iniPath());
}

// Returns the full path, or a null string when the file could not be written. isNew sets the flag
// by which a file says that it has not been shown yet.
QString TestLoadRoad::writeRide(const QString &name, bool isNew) const
{
    SessionFileBuilder builder = m_simulator.sessionFile();
    builder.newFlag(isNew ? 1 : 0);
    const QString path = m_folder.filePath(name);
    return builder.writeTo(path) ? path : QString();
}

// The rows fix an order of preference: the map remembered for the session if it is still in the
// list, then the map the session already has, then detection among the maps near the ride. The
// first two give one map and the Redisplay mode, the last a list of candidates and
// AutomaticDetection.
void TestLoadRoad::planMap_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<bool>("ownMap");
    // These are labels, not file names: two of the maps are both called "/Oval.map", and the row
    // has to say which one is meant.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("mode");

    // The maps: Far, Oval, and a second map named "/Oval.map" (the later
    // one wins), then "/Other.map".
    QTest::newRow("remembered map in the list: the last of that name")
        << "/Oval.map" << true << QStringList{"second oval"} << int(LoadRoad::Redisplay);
    QTest::newRow("remembered map, far from the ride, still wins")
        << "/Far.map" << false << QStringList{"/Far.map"} << int(LoadRoad::Redisplay);
    // A remembered name that matches no map in the list counts as nothing remembered; it neither
    // fails nor stops the search.
    QTest::newRow("remembered map gone: the session's own")
        << "/Gone.map" << true << QStringList{"own"} << int(LoadRoad::Redisplay);
    QTest::newRow("remembered map gone, none of its own: detection")
        << "/Gone.map" << false << QStringList{"/Oval.map", "second oval"}
        << int(LoadRoad::AutomaticDetection);
    QTest::newRow("nothing remembered: the session's own")
        << "" << true << QStringList{"own"} << int(LoadRoad::Redisplay);
    QTest::newRow("nothing at all: detection")
        << "" << false << QStringList{"/Oval.map", "second oval"}
        << int(LoadRoad::AutomaticDetection);
}

void TestLoadRoad::planMap()
{
    QFETCH(QString, remembered);
    QFETCH(bool, ownMap);
    QFETCH(QStringList, expected);
    QFETCH(int, mode);

    // Same track and same file name as m_near, but another object, so a mix-up of the two shows
    // when the pointers are compared.
    const MapPtr secondOval = renamed(m_near, "/Oval.map");
    const MapPtr own = renamed(m_near, "/Own.map");
    const QList<MapPtr> maps{m_far, m_near, secondOval, renamed(m_far, "/Other.map")};
    const QHash<QString, MapPtr> byLabel{
        {"/Far.map", m_far}, {"/Oval.map", m_near}, {"second oval", secondOval}, {"own", own}};

    auto session = simulatedSession(m_simulator);
    if (ownMap)
        session->setMapInfos(own);
    // The key is the session's file name without its folder. With an empty column nothing is
    // stored, which is the state init() leaves.
    if (!remembered.isEmpty())
        AnalyzerSettings(iniPath()).rememberMap(session->getFileSessionName(), remembered);

    SessionLibrary library;
    const LoadRoad::MapPlan plan = LoadRoad(library, iniPath()).planMap(*session, maps);
    QList<MapPtr> expectedMaps;
    // An unknown label gives a null pointer, so a misspelt row fails the comparison instead of
    // passing unnoticed.
    for (const QString &label : expected)
        expectedMaps << byLabel.value(label);
    // Detection gives every near map by distance; both ovals start on the
    // same spot, and both stay, in the list's order.
    QCOMPARE(plan.maps, expectedMaps);
    QCOMPARE(int(plan.mode), mode);
}

// Each row starts from a remembered "/Before.map". A user's choice replaces it, detection erases
// it and a redisplay leaves it. A session that ends without a map erases it even on a redisplay,
// the mode that otherwise changes nothing.
void TestLoadRoad::rememberChoice_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<QString>("stored");

    QTest::newRow("user choice remembered") << int(LoadRoad::UserChoice) << true << "/Oval.map";
    QTest::newRow("detection forgets") << int(LoadRoad::AutomaticDetection) << true << "";
    QTest::newRow("redisplay keeps") << int(LoadRoad::Redisplay) << true << "/Before.map";
    QTest::newRow("no map forgets, user choice") << int(LoadRoad::UserChoice) << false << "";
    QTest::newRow("no map forgets, redisplay") << int(LoadRoad::Redisplay) << false << "";
}

void TestLoadRoad::rememberChoice()
{
    QFETCH(int, mode);
    QFETCH(bool, withMap);
    QFETCH(QString, stored);

    auto session = simulatedSession(m_simulator, "/acq/2026-05-01 at 09h05.tq1");
    const AnalyzerSettings settings(iniPath());
    settings.rememberMap("2026-05-01 at 09h05.tq1", "/Before.map");
    // A second session's entry, checked at the end, shows that storing or erasing touches one key
    // and not its neighbours.
    settings.rememberMap("other.tq1", "/Far.map");
    if (withMap)
        session->setMapInfos(m_near);
    SessionLibrary library;
    LoadRoad(library, iniPath()).rememberChoice(*session, mode);
    QCOMPARE(settings.rememberedMap("2026-05-01 at 09h05.tq1"), stored);
    QCOMPARE(settings.rememberedMap("other.tq1"), "/Far.map");
}

// The returned bool goes with the filter: true for a session without a map, which is then
// filtered, and false for one that has a map, whose points are left unfiltered.
void TestLoadRoad::prepareFiltersOnlyWithoutMap()
{
    auto fresh = simulatedSession(m_simulator);
    QVERIFY(LoadRoad::prepare(*fresh));
    QVERIFY(fresh->isKalmanFiltered());

    auto withMap = simulatedSession(m_simulator);
    withMap->setMapInfos(m_near);
    QVERIFY(!LoadRoad::prepare(*withMap));
    QVERIFY(!withMap->isKalmanFiltered());
}

void TestLoadRoad::adopt()
{
    SessionLibrary library;
    // With one session already there, index 1 shows that the new one is added behind it and also
    // becomes the current one.
    library.add(std::make_unique<Session>("/acq/before.tq1"));
    const QString path = writeRide("2026-05-01 at 09h05.tq1");
    const LogCapture log;
    Session *session = LoadRoad(library, iniPath()).adopt(SessionFileReader::read(path), path);
    QVERIFY(session);
    QCOMPARE(library.currentSession(), session);
    QCOMPARE(library.currentIndex(), 1);
    // The whole log is compared, so reading and adopting a good file may write this one line and
    // nothing else.
    QCOMPARE(log.lines(), QStringList({"onSessionDisplayedChange => Load sessions " + path}));
}

// Two ways to hold no session: bytes of another kind, and a file in the session format that has no
// points. Both must end in the same error line and an unchanged library.
void TestLoadRoad::adoptRefusesWhatHoldsNoSession_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not a session file") << QByteArray("MAP whatever");
    QTest::newRow("a session without points") << SessionFileBuilder().bytes();
}

void TestLoadRoad::adoptRefusesWhatHoldsNoSession()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_folder.filePath("bad.tq1");
    QVERIFY(writeFileBytes(path, bytes));
    SessionLibrary library;
    // The library owns the session; the plain pointer is kept to check that the same one is still
    // current after the refusal.
    Session *before = library.add(std::make_unique<Session>("/acq/before.tq1"));
    const LogCapture log;
    QVERIFY(!LoadRoad(library, iniPath()).adopt(SessionFileReader::read(path), path));
    QCOMPARE(library.count(), 1);
    QCOMPARE(library.currentSession(), before);
    // Lines are picked by prefix here, so whatever else is logged while a bad file is read does
    // not matter, but this error must come exactly once.
    QCOMPARE(log.linesStartingWith("(OrvikAnalyzer::onSessionDisplayedChange)"),
             QStringList({"(OrvikAnalyzer::onSessionDisplayedChange) Error in decoding Vrin File : "
                          + path}));
}

// The file is written when the session is new or had no map before, or both. With neither,
// displaying it again must leave the file untouched.
void TestLoadRoad::finish_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<bool>("hadNoMap");
    QTest::addColumn<bool>("written");

    QTest::newRow("new") << true << false << true;
    QTest::newRow("without map before") << false << true << true;
    QTest::newRow("new, without map before") << true << true << true;
    QTest::newRow("shown before, with its map") << false << false << false;
}

void TestLoadRoad::finish()
{
    QFETCH(bool, isNew);
    QFETCH(bool, hadNoMap);
    QFETCH(bool, written);

    const QString path = writeRide("2026-05-02 at 10h00.tq1", isNew);
    // Kept to compare byte for byte: a rewrite shows as a difference, and the row that must not
    // write has to find the same bytes again.
    const QByteArray before = readTestFile(path);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    // finish() gets a session that already has its map. hadNoMap is passed by hand because after
    // this call the session can no longer tell.
    MapChooser().assignMap(session.get(), {m_near});
    SessionLibrary library;
    const std::optional<SessionFileSave> save = LoadRoad(library, iniPath())
                                                    .finish(*session, hadNoMap);
    // Empty when no save was tried, false when one failed. Both count as not written, so a failed
    // save fails the rows that expect one.
    QCOMPARE(save && *save, written);

    // Holds in all four rows, as does the last selected file below: these do not depend on whether
    // the session file was written.
    QVERIFY(!session->getFlagNew());
    QCOMPARE(AnalyzerSettings(iniPath()).lastFileSelected(), path);
    QCOMPARE(readTestFile(path) != before, written);
    // Says something for the written rows only: there the new flag must be cleared in the file
    // too, or the session would show as new again.
    QVERIFY(!SessionFileReader::isNew(path) || !written);
    if (written) {
        // Read back by the engine: the trailer holds the analysis.
        const auto again = SessionFileReader::read(path);
        QCOMPARE(again->getInfosMapName(), m_near->getMapName());
        QCOMPARE(again->getAcquisitionList().size(), session->getAcquisitionList().size());
    }
}

// Maps are matched by name without folder or extension, so "Oval" fits both "/Oval.map" and
// "/Europe/Oval.map". The map remembered for the session decides between them, otherwise the last
// in the list wins. A remembered map of another name has no say.
void TestLoadRoad::mapNamed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");

    // The maps: "/Oval.map", "/Europe/Oval.map" and "/Far.map".
    QTest::newRow("the last of that name") << "Oval"
                                           << ""
                                           << "/Europe/Oval.map";
    QTest::newRow("the one remembered for the session") << "Oval"
                                                        << "/Oval.map"
                                                        << "/Oval.map";
    QTest::newRow("one remembered of another name") << "Oval"
                                                    << "/Far.map"
                                                    << "/Europe/Oval.map";
    QTest::newRow("none of that name") << "Gone"
                                       << ""
                                       << "";
}

// The map another program gave a session's file is found by its name.
void TestLoadRoad::mapNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    const QList<MapPtr> maps{m_near, renamed(m_near, "/Europe/Oval.map"), m_far};
    auto session = simulatedSession(m_simulator);
    if (!remembered.isEmpty())
        AnalyzerSettings(iniPath()).rememberMap(session->getFileSessionName(), remembered);
    SessionLibrary library;
    const MapPtr map = LoadRoad(library, iniPath()).mapNamed(*session, maps, name);
    // A null map, the answer when no name fits, is turned into an empty string to match the row's
    // empty column.
    QCOMPARE(map ? map->getMapFileName() : QString(), expected);
}

void TestLoadRoad::readReplacedFile_data()
{
    // Names what is put under the session's path before the save; an empty string leaves the file
    // in place.
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("followed");

    QTest::newRow("not replaced") << "" << false;
    QTest::newRow("a copy of itself") << "copy" << true;
    QTest::newRow("another recording") << "another" << true;
    // Takes two replacements: the copy makes the save refuse and marks the session as replaced,
    // then the unreadable file makes the reading fail.
    QTest::newRow("a copy, then not a session file") << "garbage" << false;
}

// A session whose save found another file under its name follows that file
// once read again: the same recording is taken in, with what the rider
// typed; another one drops the session from the library, the rider's notes
// counted lost. A file that cannot be read leaves the session as it is.
void TestLoadRoad::readReplacedFile()
{
    QFETCH(QString, replacement);
    QFETCH(bool, followed);

    const QString path = writeRide("2026-05-02 at 10h00.tq1", false);
    SessionLibrary library;
    Session *session = library.add(SessionFileReader::read(path));
    QVERIFY(session);
    // Written beside and renamed, so the path leads to a new file and not to the old one with
    // other contents. QFile::rename does not overwrite, hence the removal first.
    const auto replace = [&path, this](const QByteArray &bytes) {
        const QString beside = m_folder.filePath("beside");
        return writeFileBytes(beside, bytes) && QFile::remove(path) && QFile::rename(beside, path);
    };
    // One lap is enough to make it a different recording of the same track.
    TrackSimulator::Ride shorter;
    shorter.laps = 1;
    // Read before the notes are typed, so the copy does not hold them and finding them in the file
    // later proves that they came from the session.
    const QByteArray bytes = replacement == "another"
                                 ? TrackSimulator({}, shorter).sessionFile().bytes()
                                 : readTestFile(path);
    if (!replacement.isEmpty())
        QVERIFY(replace(bytes));
    // Typed after the replacement, so the session has an unsaved change when its save is refused.
    session->setInfosNotes("typed");
    const SessionFileSave save = session->encodeSessionToTQ1();
    QCOMPARE(bool(save), replacement.isEmpty());
    QCOMPARE(session->isFileReplaced(), !replacement.isEmpty());
    if (replacement == "garbage")
        QVERIFY(replace("not a session"));

    const LogCapture log;
    const std::optional<LoadRoad::ReadAgain> again = LoadRoad(library, iniPath())
                                                         .readReplacedFile(*session);
    QCOMPARE(again.has_value(), followed);
    // Nothing was followed: the library still holds the session, and a replaced file stays marked
    // as replaced, so the "garbage" row ends in the state the refused save left.
    if (!again) {
        QCOMPARE(library.find(path), session);
        QCOMPARE(session->isFileReplaced(), !replacement.isEmpty());
        return;
    }
    QCOMPARE(again->sameRecording, replacement == "copy");
    QCOMPARE(again->changesLost, replacement == "another");
    if (again->sameRecording) {
        QCOMPARE(library.find(path), session);
        QVERIFY(!session->isFileReplaced());
        // Once the copy is taken in, the session can save again, and the notes typed before the
        // refusal reach the file.
        QVERIFY(session->encodeSessionToTQ1());
        QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), "typed");
    } else {
        // The library owned the session and has dropped it, so this branch looks at the library
        // and the file and no longer uses the session pointer. The other recording must still be
        // there byte for byte, without the typed notes.
        QCOMPARE(library.count(), 0);
        QCOMPARE(readTestFile(path), bytes);
    }
}

void TestLoadRoad::settingsKeysOfAnyFileName()
{
    const AnalyzerSettings settings(iniPath());
    // Spaces, accents, semicolons, equals signs, hashes and brackets have a meaning or need
    // escaping in an ini file; as parts of a key they must come back unchanged.
    const QStringList names{"2026-05-01 at 09h05.tq1", "2026-05-01 à 09h05 (1).tq1", "a;b=c #d.tq1",
                            "[General].tq1"};
    // All names are stored before the first is read back, so two names that ended up under one key
    // would show.
    for (const QString &name : names)
        settings.rememberMap(name, "/Maps/" + name);
    for (const QString &name : names)
        QCOMPARE(settings.rememberedMap(name), "/Maps/" + name);
    // A name that would make a group is never a key.
    settings.rememberMap("a/b.tq1", "/x.map");
    // QSettings takes a slash in a key for a group separator, so such a name is not stored and
    // reads back as nothing remembered.
    QCOMPARE(settings.rememberedMap("a/b.tq1"), QString());
    QVERIFY(!settings.isOneTimePassDone());
    settings.setOneTimePassDone();
    QVERIFY(settings.isOneTimePassDone());
}

// The scan goes through subfolders and maps each session file to whether it is new. A file too
// short to be a session is listed as not new, while an upper-case extension and a name with a
// leading dot keep a file out, even with its new flag set.
void TestLoadRoad::treeMarks()
{
    const QTemporaryDir acquisition;
    const QString logger = acquisition.filePath("Vrin (00.11.22.33.44.55)");
    QVERIFY(QDir().mkpath(logger + "/sub"));
    QVERIFY(SessionFileBuilder().newFlag(1).writeTo(logger + "/new.tq1"));
    QVERIFY(SessionFileBuilder().newFlag(0).writeTo(logger + "/sub/old.tq1"));
    QVERIFY(writeFileBytes(logger + "/broken.tq1", "TQ1"));
    QVERIFY(SessionFileBuilder().newFlag(1).writeTo(logger + "/upper.TQ1"));
    QVERIFY(SessionFileBuilder().newFlag(1).writeTo(logger + "/.hidden.tq1"));

    const QMap<QString, bool> marks = SessionTreeMarks::scan(acquisition.path());
    const QMap<QString, bool> expected{{logger + "/new.tq1", true},
                                       {logger + "/sub/old.tq1", false},
                                       {logger + "/broken.tq1", false}};
    // Compares the keys as well as the values, so an extra file fails the test just as a wrong
    // mark does.
    QCOMPARE(marks, expected);
    // The folder is given with a trailing slash here, which must not change what is found.
    QCOMPARE(SessionTreeMarks::sessionFiles(acquisition.path() + "/").size(), 3);
}

// The address is the content of the last parenthesis, with colons turned into dots. It has to look
// like an address, so the "(1)" of a session name gives nothing, and some text must come before
// the parenthesis.
void TestLoadRoad::loggerAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    QTest::newRow("dots") << "Vrin (00.11.22.33.44.55)"
                          << "00.11.22.33.44.55";
    QTest::newRow("colons read as dots") << "Vrin Oxa (0A:1B:2C:3D:4E:5F)"
                                         << "0A.1B.2C.3D.4E.5F";
    QTest::newRow("the last parenthesis") << "Vrin (x) (00.11.22.33.44.55)"
                                          << "00.11.22.33.44.55";
    QTest::newRow("a taken session name") << "2026-05-01 at 09h05 (1)"
                                          << "";
    QTest::newRow("parenthesis first") << "(00.11.22.33.44.55)"
                                       << "";
    QTest::newRow("no parenthesis") << "Imported Sessions"
                                    << "";
}

void TestLoadRoad::loggerAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    QCOMPARE(SessionTreeMarks::loggerAddress(text), address);
}

// Listing and reading judge differently. The listing takes files of any extension at any depth,
// leaving out hidden ones, and does not look inside: notes.map is listed. Reading goes by content:
// renamed.bin gives a map, while notes.map and a missing file give null.
void TestLoadRoad::mapsFolder()
{
    const QTemporaryDir maps;
    QVERIFY(QDir().mkpath(maps.filePath("Europe/France")));
    QVERIFY(m_simulator.mapFile().writeTo(maps.filePath("Europe/France/Oval.map")));
    QVERIFY(m_simulator.mapFile().writeTo(maps.filePath("renamed.bin")));
    QVERIFY(m_simulator.mapFile().writeTo(maps.filePath(".hidden.map")));
    QVERIFY(writeFileBytes(maps.filePath("notes.map"), "not a map"));

    QStringList files = MapsFolder::files(maps.path());
    // Sorted so that the test does not depend on the order in which the folder is walked. Upper
    // case sorts before lower, which puts Europe first.
    files.sort();
    QCOMPARE(files, QStringList({maps.filePath("Europe/France/Oval.map"),
                                 maps.filePath("notes.map"), maps.filePath("renamed.bin")}));
    const MapPtr oval = MapsFolder::read(maps.filePath("Europe/France/Oval.map"), maps.path());
    QVERIFY(oval);
    // The name is the path below the maps folder with a leading slash, the form in which the
    // settings remember a map.
    QCOMPARE(oval->getMapFileName(), "/Europe/France/Oval.map");
    QVERIFY(MapsFolder::read(maps.filePath("renamed.bin"), maps.path()));
    QVERIFY(!MapsFolder::read(maps.filePath("notes.map"), maps.path()));
    QVERIFY(!MapsFolder::read(maps.filePath("missing.map"), maps.path()));
}

// Here the name alone counts: a file ending in lower-case .map, in a subfolder too, makes the
// folder not empty, whatever it contains. A folder can thus hold files and still count as empty,
// as with track.MAP.
void TestLoadRoad::mapsFolderEmpty_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("empty");

    QTest::newRow("nothing") << QStringList() << true;
    QTest::newRow("only track.MAP") << QStringList{"track.MAP"} << true;
    QTest::newRow("a .map below") << QStringList{"Europe/track.map"} << false;
    QTest::newRow("any content") << QStringList{"not really.map"} << false;
}

void TestLoadRoad::mapsFolderEmpty()
{
    QFETCH(QStringList, files);
    QFETCH(bool, empty);
    const QTemporaryDir maps;
    for (const QString &file : files) {
        // Writing a file does not create its folder, so "Europe" has to be made first.
        QVERIFY(QDir().mkpath(QFileInfo(maps.filePath(file)).absolutePath()));
        QVERIFY(writeFileBytes(maps.filePath(file), "x"));
    }
    QCOMPARE(MapsFolder::isEmpty(maps.path()), empty);
    // A folder that does not exist counts as empty instead of as an error.
    QVERIFY(MapsFolder::isEmpty(maps.filePath("missing")));
}

QTEST_GUILESS_MAIN(TestLoadRoad)
#include "tst_loadroad.moc"
