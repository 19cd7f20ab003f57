/*
 * Checks that Session::encodeSessionToTQ1 stores a session back into its file with the recorded
 * bytes kept, the new flag updated and the trailer replaced, and that a refused or failed rewrite
 * leaves the file byte for byte as it was. The usual path is to build bytes with the builder,
 * write them to the test's directory, open a session on that path, change fields, encode, then
 * compare the raw bytes or a session read again. Tests of analysis results start from analysedRide
 * instead, which also cuts the ride into laps.
 */
#include "filesizelimit.h"
#include "lap.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessiontrailer.h"
#include "simulatedsession.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <thread>

#include <sys/stat.h>

using Builder = SessionFileBuilder;
// Lets the items travel as a test data column, which stores its values by metatype. The macro has
// to stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(Builder::Item)

namespace {

// What a rewrite puts after the flag when the file holds no suspension block: one byte, a
// four-byte front count and a four-byte rear count, all zero, so 1 + 4 + 4 = 9 bytes.
const QByteArray emptyBlock(9, '\0');
// Six empty texts, "Dry", 20 degrees, empty tires and notes, no invalid lap, end marker.
const QByteArray defaultTrailer = QByteArray::fromHex("000000000000 03447279 14 0000 00 abcdef");

// Tells whether a file was replaced or left alone: a new file moved into place has another inode,
// while an untouched one keeps its own. Gives 0 when the file cannot be examined.
ino_t inodeOf(const QString &path)
{
    // The keyword struct is needed because the function stat hides the type of the same name.
    struct stat info
    {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// A slot ending in _data supplies the rows for the slot named before the suffix. Qt Test calls
// init before each test and each row, so rows do not see each other's files.
class TestSessionFileRewriter : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void freshFileKeepsTheRecording_data();
    void freshFileKeepsTheRecording();
    void rewriteIsIdempotent();
    void unchangedRewriteLeavesTheFileAlone();
    void fileEndingAfterFlagGainsEmptyBlock();
    void oldTrailerIsReplaced();
    void everyFieldRoundTrips();
    void accentedEventIsStoredAsUtf8();
    void textsWithOutOfRangeWordsSurvive();
    void invalidLapsReadFromTheFileSurvive();
    void analysisResultsAreStored();
    void storedBestLapTextStaysWithoutABestLap();
    void limits_data();
    void limits();
    void notASessionFileIsLeftUnchanged_data();
    void notASessionFileIsLeftUnchanged();
    void cutFileIsLeftUnchanged_data();
    void cutFileIsLeftUnchanged();
    void failedWriteLeavesTheOriginal();
    void missingFileIsNotCreated();
    void concurrentRewritesOfOneFile();

private:
    // failedWriteLeavesTheOriginal looks for this default name in the directory listing, so the
    // two have to change together.
    QString write(const QByteArray &bytes, const QString &name = "2024-05-14 at 09h05.tq1");
    // A simulated ride of five laps, lap 3 the fastest, stored with the
    // texts and marks of an earlier analysis, read back and cut into laps.
    std::unique_ptr<Session> analysedRide(const QList<qint8> &storedInvalidLaps);
    // Set by analysedRide and, unlike m_dir, not renewed by init. It is null when the map could
    // not be built.
    MapPtr m_map;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Assigning a new directory destroys the previous one and removes its files, which is why the
// tests can share one file name.
void TestSessionFileRewriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestSessionFileRewriter::write(const QByteArray &bytes, const QString &name)
{
    return writeTestFile(*m_dir, name, bytes);
}

void TestSessionFileRewriter::freshFileKeepsTheRecording_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("a short ride") << 120;
    // About 800 kB: the recording is copied in many pieces.
    QTest::newRow("a ride of many pieces") << 3000;
}

// Compares the rewritten file in four pieces: the bytes before the flag, the flag, the bytes after
// it and the added trailer. Together they cover the whole file, so no byte can change unnoticed.
void TestSessionFileRewriter::freshFileKeepsTheRecording()
{
    QFETCH(int, points);
    const Builder builder = Builder::ride(points, true).chrono(4000).chrono(94000);
    const QByteArray original = builder.bytes();
    const QString path = write(original);
    const qsizetype flag = builder.offsetOf(Builder::NewFlag);
    // Makes sure the flag starts as 1; otherwise finding 0 after the rewrite would prove nothing.
    QCOMPARE(original.at(flag), char(1));

    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    QVERIFY(session->encodeSessionToTQ1());

    const QByteArray rewritten = readTestFile(path);
    // The built file has no trailer, so it must grow by exactly the 17 bytes of defaultTrailer.
    QCOMPARE(rewritten.size(), original.size() + defaultTrailer.size());
    QCOMPARE(rewritten.left(flag), original.left(flag)); // items 1 to 8
    QCOMPARE(rewritten.at(flag), char(0));               // item 9
    QCOMPARE(rewritten.mid(flag + 1, original.size() - flag - 1),
             original.mid(flag + 1)); // item 10
    QCOMPARE(rewritten.right(defaultTrailer.size()), defaultTrailer);
    QVERIFY(!SessionFileReader::isNew(path));
}

void TestSessionFileRewriter::rewriteIsIdempotent()
{
    const QString path = write(Builder::ride(30, true).bytes());
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    session->setInfosDriver("Ann");
    QVERIFY(session->encodeSessionToTQ1());
    const QByteArray once = readTestFile(path);
    // The first repeat uses the same session in memory. The one further down goes through the
    // reader, so it also fails if reading and storing disagree on a field.
    QVERIFY(session->encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), once);

    // A session read back from the rewritten file stores the same bytes again.
    auto again = SessionFileReader::read(path);
    QVERIFY(again);
    QVERIFY(again->encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), once);
}

void TestSessionFileRewriter::unchangedRewriteLeavesTheFileAlone()
{
    // Flag 0 and a default trailer are already what the session would store, so the rewrite finds
    // nothing to change.
    const QString path = write(Builder::ride(10, false).newFlag(0).trailer({}).bytes());
    const ino_t before = inodeOf(path);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    QVERIFY(session->encodeSessionToTQ1());
    QCOMPARE(inodeOf(path), before);

    // One changed text is enough for the file to be replaced. This also shows that the inode
    // comparison above can tell the difference.
    session->setInfosTires("Rain");
    QVERIFY(session->encodeSessionToTQ1());
    QVERIFY(inodeOf(path) != before);
}

void TestSessionFileRewriter::fileEndingAfterFlagGainsEmptyBlock()
{
    // The flag is the last byte here, so size() - 1 is its position in the checks below.
    const QByteArray original = Builder::ride(3, false).endAfter(Builder::NewFlag).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    QVERIFY(session->encodeSessionToTQ1());
    const QByteArray rewritten = readTestFile(path);
    QCOMPARE(rewritten.left(original.size() - 1), original.left(original.size() - 1));
    QCOMPARE(rewritten.at(original.size() - 1), char(0));
    // Taken to the end of the file: 9 bytes of block and 17 of trailer, with nothing after them.
    QCOMPARE(rewritten.mid(original.size()), emptyBlock + defaultTrailer);
}

// Covers a file whose trailer directly follows the flag, with no suspension block between. The
// rewrite has to recognise the trailer, insert the empty block before it and write the trailer
// once.
void TestSessionFileRewriter::oldTrailerIsReplaced()
{
    Builder::Trailer old;
    // The first byte is the length of the map name, 7 for "Circuit".
    old.mapName = {"Circuit", std::nullopt}; // a first byte that is neither 0 nor 1
    old.event = {"Track day", std::nullopt};
    old.trackTemperature = 28;
    const QByteArray body = Builder::ride(3, false).newFlag(0).endAfter(Builder::NewFlag).bytes();
    const QString path = write(body + Builder::trailerBytes(old));
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    QCOMPARE(session->getInfosEvent(), QString("Track day"));
    QVERIFY(session->encodeSessionToTQ1());

    const QByteArray rewritten = readTestFile(path);
    QCOMPARE(rewritten.left(body.size()), body);
    QCOMPARE(rewritten.mid(body.size(), 9), emptyBlock);
    // Running to the end of the file, this would fail if the old trailer were still there beside
    // the new one.
    QCOMPARE(rewritten.mid(body.size() + 9), Builder::trailerBytes(old));
}

// Gives each trailer field a value of its own, so that two fields swapped on the way to the file
// or back would show.
void TestSessionFileRewriter::everyFieldRoundTrips()
{
    const QString path = write(Builder::ride(20, true).bytes());
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    session->setInfosMapName("Circuit du Val de Vienne");
    // The accented letters take two bytes in UTF-8 and the dash three; the vehicle below has a
    // character of four bytes, which is a surrogate pair in a QString.
    session->setInfosEvent("Coupe d'\u00e9t\u00e9 \u2013 manche 2");
    session->setInfosDriver("Zo\u00eb");
    // No laps are computed in this test, so there is no best lap to refresh this text from and it
    // must come back as set.
    session->setInfosBestLap("01:42.17");
    session->setInfosIdealTimeStr("01:40.02");
    session->setInfosVehicle("R1 \U0001F3CD");
    session->setInfosTrackCondition("Wet");
    session->setInfosTrackTemp(-5);
    session->setInfosTires("Slicks");
    session->setInfosNotes("Rear shock: 2 clicks");
    // 127 is the highest lap number that can be stored; limits_data covers the numbers outside the
    // range.
    session->setInvalidLaps({1, 4, 127});
    QVERIFY(session->encodeSessionToTQ1());

    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QVERIFY(!back->getFlagNew());
    QCOMPARE(back->getInfosMapName(), session->getInfosMapName());
    QCOMPARE(back->getInfosEvent(), session->getInfosEvent());
    QCOMPARE(back->getInfosDriver(), session->getInfosDriver());
    QCOMPARE(back->getBestLapStr(), QString("01:42.17"));
    QCOMPARE(back->getIdealTimeStr(), QString("01:40.02"));
    QCOMPARE(back->getInfosVehicle(), session->getInfosVehicle());
    QCOMPARE(back->getInfosTrackCondition(), QString("Wet"));
    QCOMPARE(back->getInfosTrackTemp(), -5);
    QCOMPARE(back->getInfosTires(), QString("Slicks"));
    QCOMPARE(back->getInfosNotes(), QString("Rear shock: 2 clicks"));
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{1, 4, 127}));
    QCOMPARE(back->getAcquisitionList(), session->getAcquisitionList());
    QCOMPARE(back->getFrontLinearSensorPointList(), session->getFrontLinearSensorPointList());

    // The temperature byte of -5 is FB.
    const QByteArray bytes = readTestFile(path);
    const QByteArray tail = QByteArray::fromHex("06") + "Slicks";
    // Searched from the end because the trailer comes last, and with the length byte 06 in front
    // so that the match starts at the field itself. The temperature is the byte just before it.
    const qsizetype tires = bytes.lastIndexOf(tail);
    QVERIFY(tires > 0);
    // Both sides are cast to unsigned because char may be signed, and FB would then read as -5
    // rather than 251.
    QCOMPARE(quint8(bytes.at(tires - 1)), quint8(0xFB));
}

void TestSessionFileRewriter::accentedEventIsStoredAsUtf8()
{
    const QString path = write(Builder().bytes());
    Session session(path);
    session.setInfosEvent("Caf\u00e9");
    QVERIFY(session.encodeSessionToTQ1());
    const QByteArray bytes = readTestFile(path);
    // The length 05 counts bytes, not letters: three for "Caf" and two, c3 a9, for the accented
    // one.
    QVERIFY(bytes.contains(QByteArray::fromHex("00 00 05 436166c3a9 00")));
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getInfosEvent(), QString("Caf\u00e9"));
}

// These words are ordinary text when a user types them, so neither storing nor reading may give
// them a special meaning.
void TestSessionFileRewriter::textsWithOutOfRangeWordsSurvive()
{
    const QString path = write(Builder().bytes());
    Session session(path);
    session.setInfosNotes("Front sensor out of range after lap 3");
    session.setInfosEvent("out of range");
    QVERIFY(session.encodeSessionToTQ1());
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getInfosNotes(), QString("Front sensor out of range after lap 3"));
    QCOMPARE(back->getInfosEvent(), QString("out of range"));
}

void TestSessionFileRewriter::invalidLapsReadFromTheFileSurvive()
{
    Builder::Trailer trailer;
    trailer.bestLap = {"01:39.90", std::nullopt};
    trailer.invalidLaps = {3, 5};
    const QString path = write(Builder::ride(5, false).newFlag(0).trailer(trailer).bytes());
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    // An unrelated change forces a real rewrite. No laps are computed, so the marks and the
    // best-lap text can only come from the file.
    session->setInfosDriver("Ann");
    QVERIFY(session->encodeSessionToTQ1());
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{3, 5}));
    QCOMPARE(back->getBestLapStr(), QString("01:39.90"));
    QCOMPARE(back->getInfosDriver(), QString("Ann"));
}

// Returns null when the file cannot be read back or the map cannot be built, so callers check the
// result before using it.
std::unique_ptr<Session> TestSessionFileRewriter::analysedRide(
    const QList<qint8> &storedInvalidLaps)
{
    TrackSimulator::Ride ride;
    ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    const TrackSimulator simulator({}, ride);
    m_map = simulatedMap(simulator, *m_dir);

    Builder::Trailer trailer;
    // Times the tests look for afterwards: finding one of them in the rewritten file means the
    // stored text was kept, not refreshed.
    trailer.bestLap = {"09:59.99", std::nullopt};
    trailer.idealTime = {"09:00.00", std::nullopt};
    trailer.invalidLaps = storedInvalidLaps;
    auto session = SessionFileReader::read(write(simulator.sessionFile().trailer(trailer).bytes()));
    if (!session || !m_map)
        return nullptr;
    session->setMapInfos(m_map);
    session->computeLaps();
    return session;
}

// Before the trailer is built the best-lap text is refreshed from the
// computed best lap, and the invalid laps are those of the current laps.
void TestSessionFileRewriter::analysisResultsAreStored()
{
    auto session = analysedRide({4});
    QVERIFY(session);
    const QList<LapPtr> laps = session->getLapList();
    QCOMPARE(laps.size(), 5);
    // List positions count from 0 and lap numbers from 1, so this is lap 2. With lap 4 marked in
    // the file, the invalid laps stored at the end are 2 and 4.
    laps.at(1)->setValidity(false); // as the laps table does
    // The figures are worked out again after the mark has changed and before the best lap is read.
    session->computeMaxValues();
    session->computeBestValues();
    session->computeBestLap();
    session->computeBestPartiels();
    // This is a list position too: 2 means laps.at(2), which is lap 3.
    QCOMPARE(session->getNumBestLap(), 2);
    QVERIFY(session->encodeSessionToTQ1());

    const auto back = SessionFileReader::read(session->getFileSessionPath());
    QVERIFY(back);
    QCOMPARE(back->getBestLapStr(), laps.at(2)->getDurationLapStr());
    QVERIFY(back->getBestLapStr() != QString("09:59.99"));
    QCOMPARE(back->getIdealTimeStr(), session->getIdealTimeStr());
    QVERIFY(back->getIdealTimeStr() != QString("09:00.00"));
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{2, 4}));
}

// With no lap both complete and valid there is no best lap, and the text
// stored earlier is kept.
void TestSessionFileRewriter::storedBestLapTextStaysWithoutABestLap()
{
    // Laps 1 and 5 stay unmarked but are not complete, so marking 2, 3 and 4 leaves no candidate
    // and the best lap is -1.
    auto session = analysedRide({2, 3, 4});
    QVERIFY(session);
    QCOMPARE(session->getNumBestLap(), -1);
    QVERIFY(session->encodeSessionToTQ1());
    const auto back = SessionFileReader::read(session->getFileSessionPath());
    QVERIFY(back);
    QCOMPARE(back->getBestLapStr(), QString("09:59.99"));
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{2, 3, 4}));
}

void TestSessionFileRewriter::limits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("storedTemperature");
    QTest::addColumn<QList<int>>("invalidLaps");
    QTest::addColumn<QList<int>>("storedInvalidLaps");

    QList<int> manyLaps;
    // Lap 1 gives 2, lap 126 gives 127, lap 127 gives 1 and lap 128 starts again at 2. The first
    // 127 entries thus hold each number from 1 to 127 once, and the rest are repeats.
    for (int lap = 1; lap <= 200; ++lap)
        manyLaps.append(lap % 127 + 1);
    // At most 127 laps are stored: the first ones, in the order given and not sorted.
    const QList<int> first127 = manyLaps.mid(0, 127);

    QTest::newRow("127 bytes fit") << QString(127, 'a') << QString(127, 'a') << 127 << 127
                                   << QList<int>{127} << QList<int>{127};
    // Temperatures are clamped to a signed byte: 300 becomes 127, and -300 in the next row becomes
    // -128. Lap numbers outside 1 to 127 are dropped instead, so {128, 0, -3, 7} leaves {7}.
    QTest::newRow("200 letters") << QString(200, 'b') << QString(127, 'b') << 300 << 127 << manyLaps
                                 << first127;
    // Two bytes per letter: 63 letters fit, the 64th would be split.
    QTest::newRow("accented letters") << QString(100, QChar(0xe9)) << QString(63, QChar(0xe9))
                                      << -300 << -128 << QList<int>{128, 0, -3, 7} << QList<int>{7};
    // Four bytes per character: 31 fit, no surrogate pair is split.
    QTest::newRow("emoji") << QString("\U0001F3CD").repeated(40)
                           << QString("\U0001F3CD").repeated(31) << -128 << -128 << QList<int>{}
                           << QList<int>{};
    // Joined from pieces because a literal with a zero inside would already end there when
    // converted to a QString.
    QTest::newRow("zero character ends the text") << QString("ab") + QChar(0) + "cd"
                                                  << "ab" << 0 << 0 << QList<int>{} << QList<int>{};
}

void TestSessionFileRewriter::limits()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(int, temperature);
    QFETCH(int, storedTemperature);
    QFETCH(QList<int>, invalidLaps);
    QFETCH(QList<int>, storedInvalidLaps);

    const QString path = write(Builder().bytes());
    Session session(path);
    session.setInfosNotes(text);
    session.setInfosMapName(text);
    session.setInfosTrackTemp(temperature);
    session.setInvalidLaps(invalidLaps);
    QVERIFY(session.encodeSessionToTQ1());
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getInfosNotes(), stored);
    QCOMPARE(back->getInfosMapName(), stored);
    QCOMPARE(back->getInfosTrackTemp(), storedTemperature);
    QCOMPARE(back->getStoredInvalidLaps(), storedInvalidLaps);
    // The limit is on the encoded bytes, not on the characters: 63 accented letters make 126
    // bytes, and 31 emoji make 124.
    QVERIFY(SessionTrailer::storedText(text).size() <= 127);
}

void TestSessionFileRewriter::notASessionFileIsLeftUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wrong magic") << Builder::ride(3, false).magic("TQ2").bytes();
    QTest::newRow("older version") << Builder::ride(3, false).version("0.9.9.9").bytes();
    QTest::newRow("text") << QByteArray("not a session file at all");
    QTest::newRow("empty") << QByteArray();
}

void TestSessionFileRewriter::notASessionFileIsLeftUnchanged()
{
    QFETCH(QByteArray, bytes);
    const QString path = write(bytes);
    Session session(path);
    // Asks for a change, so that the refusal comes from the content of the file and not from
    // having nothing to write.
    session.setFlagNew(false);
    // The test also fails if this warning does not appear, so the reason for the refusal is
    // checked along with the result.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a session file; left unchanged"));
    QVERIFY(!session.encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), bytes);
}

void TestSessionFileRewriter::cutFileIsLeftUnchanged_data()
{
    QTest::addColumn<Builder::Item>("item");
    // The number of bytes of the item that are kept; 0 cuts the file exactly where the item would
    // start.
    QTest::addColumn<int>("into");

    QTest::newRow("in the point count") << Builder::Points << 3;
    // The four-byte count, one whole point of 28 bytes and 5 bytes of the second point.
    QTest::newRow("in a point") << Builder::Points << 4 + 28 + 5;
    QTest::newRow("at the chrono count") << Builder::Chronos << 0;
    QTest::newRow("in the chronos") << Builder::Chronos << 5;
    QTest::newRow("in the file path") << Builder::FilePath << 1;
    QTest::newRow("at the chrono type") << Builder::ChronoType << 0;
    QTest::newRow("in the video path") << Builder::VideoFilePath << 2;
    QTest::newRow("in the video offset") << Builder::VideoOffset << 3;
    // Without the flag byte the file counts as cut. One byte more and it is accepted, as
    // fileEndingAfterFlagGainsEmptyBlock shows.
    QTest::newRow("at the flag") << Builder::NewFlag << 0;
    QTest::newRow("in the front count") << Builder::Suspension << 3;
    // The leading byte, the front count, five whole samples of 12 bytes and 7 bytes of the sixth.
    QTest::newRow("in the front samples") << Builder::Suspension << 1 + 4 + 12 * 5 + 7;
    // All 20 front samples, the rear count and one whole rear sample. The cut falls between two
    // samples, so only the count tells that more should follow.
    QTest::newRow("in the rear samples") << Builder::Suspension << 1 + 4 + 12 * 20 + 4 + 12;
}

void TestSessionFileRewriter::cutFileIsLeftUnchanged()
{
    QFETCH(Builder::Item, item);
    QFETCH(int, into);
    // The rows depend on this content: two points, two chronos, suspension samples and paths that
    // are not empty, so that each offset lands inside the item it names.
    const Builder builder = Builder::ride(2, true)
                                .chrono(100)
                                .chrono(200)
                                .filePath({"f", std::nullopt})
                                .videoFilePath({"video.mp4", std::nullopt})
                                .trailer({});
    const QByteArray bytes = builder.bytes().left(builder.offsetOf(item) + into);
    const QString path = write(bytes);
    Session session(path);
    session.setFlagNew(false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is cut short; left unchanged"));
    QVERIFY(!session.encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), bytes);
}

void TestSessionFileRewriter::failedWriteLeavesTheOriginal()
{
    const QByteArray original = Builder::ride(200, true).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    session->setInfosNotes("must not half-replace the recording");
    {
        // Holds until the end of the block. Half the original size is less than a complete rewrite
        // needs, so the write must fail partway.
        const FileSizeLimit limit(rlim_t(original.size() / 2));
        if (!limit.isActive())
            QSKIP("the file size limit cannot be set here");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("failed, the file is left unchanged"));
        QVERIFY(!session->encodeSessionToTQ1());
    }
    QCOMPARE(readTestFile(path), original);
    // Hidden files are listed as well, so a partly written temporary file left behind would show
    // up here.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"2024-05-14 at 09h05.tq1"});
    // With room again the same rewrite succeeds.
    QVERIFY(session->encodeSessionToTQ1());
    QVERIFY(!SessionFileReader::isNew(path));
}

void TestSessionFileRewriter::missingFileIsNotCreated()
{
    Session session(m_dir->filePath("gone.tq1"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open"));
    QVERIFY(!session.encodeSessionToTQ1());
    // A rewrite takes the recording from the existing file, so with none there it has to fail
    // rather than create one.
    QVERIFY(!QFile::exists(m_dir->filePath("gone.tq1")));
}

void TestSessionFileRewriter::concurrentRewritesOfOneFile()
{
    const QString path = write(Builder::ride(300, true).bytes());
    // Two owners of the same file, as the window and the statistics worker.
    auto first = SessionFileReader::read(path);
    auto second = SessionFileReader::read(path);
    QVERIFY(first && second);
    first->setInfosDriver("Ann");
    second->setInfosDriver("Bob");
    // Each thread writes its own result, and both are read only after the joins, so they need no
    // lock.
    bool firstOk = true;
    bool secondOk = true;
    auto rewriteMany = [](Session *session, bool *ok) {
        for (int i = 0; i < 15; ++i) {
            // Alternating the flag makes each rewrite differ from the same session's previous one,
            // so it cannot pass as unchanged. The encode call stands before && so that it still
            // runs after an earlier failure.
            session->setFlagNew(i % 2 == 0);
            *ok = session->encodeSessionToTQ1() && *ok;
        }
    };
    std::thread a(rewriteMany, first.get(), &firstOk);
    std::thread b(rewriteMany, second.get(), &secondOk);
    a.join();
    b.join();
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    // Either session may write last, but the file must be a whole one from one of them, with all
    // 300 points and no temporary file beside it.
    QVERIFY(back->getInfosDriver() == "Ann" || back->getInfosDriver() == "Bob");
    QCOMPARE(back->getAcquisitionList().size(), 300);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Runs the tests with a core application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSessionFileRewriter)
#include "tst_sessionfilerewriter.moc"
