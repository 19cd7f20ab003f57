#include "buffer.h"
#include "filesizelimit.h"
#include "lap.h"
#include "logcapture.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessionfilereader.h"
#include "sessionfilerewriter.h"
#include "sessionfilewrites.h"
#include "sessionfolderjournal.h"
#include "sessiontrailer.h"
#include "simulatedsession.h"
#include "testfiles.h"

#include <QDir>
#include <QFileDevice>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

using Builder = SessionFileBuilder;
Q_DECLARE_METATYPE(Builder::Item)
Q_DECLARE_METATYPE(Session::WhenFileChanged)
Q_DECLARE_METATYPE(SessionFileSave::Outcome)

namespace {

const QByteArray emptyBlock(9, '\0');
// Six empty texts, "Dry", 20 degrees, empty tires and notes, no invalid lap, end marker.
const QByteArray defaultTrailer = QByteArray::fromHex("000000000000 03447279 14 0000 00 abcdef");

// The operations of a rewrite on the real files, stopped once a budget of
// bytes is spent (every operation but a write costs one): the write that
// exceeds it writes what is left of the budget and fails. After that, as
// after a crash, nothing more happens; or, as after a write error, the
// later operations go through. The disk is not waited for.
class CutWrites : public SessionFileWrites
{
public:
    enum class After { Crash, Error };

    explicit CutWrites(qint64 budget = std::numeric_limits<qint64>::max(),
                       After after = After::Crash)
        : m_budget(budget)
        , m_after(after)
    {
    }

    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        if (m_crashed)
            return false;
        const qint64 n = std::min<qint64>(bytes.size(), m_budget);
        if (n > 0 && !SessionFileWrites::write(file, offset, bytes.first(n)))
            return false;
        m_budget -= n;
        m_used += n;
        if (n == bytes.size())
            return true;
        cut();
        return false;
    }
    bool resize(QFileDevice &file, quint64 size) override
    {
        return spend() && SessionFileWrites::resize(file, size);
    }
    bool sync(QFileDevice &) override { return spend(); }

    // What the operations cost up to the cut, or in all when none.
    qint64 used() const { return m_used; }
    bool wasCut() const { return m_cut; }

private:
    bool spend()
    {
        if (m_crashed)
            return false;
        if (m_budget == 0) {
            cut();
            return false;
        }
        --m_budget;
        ++m_used;
        return true;
    }
    void cut()
    {
        m_cut = true;
        if (m_after == After::Crash)
            m_crashed = true;
        else
            m_budget = std::numeric_limits<qint64>::max();
    }

    qint64 m_budget;
    After m_after;
    qint64 m_used = 0;
    bool m_cut = false;
    bool m_crashed = false;
};

// A disk that puts a file's new size down before the bytes written past
// its old end (as ext4 with data=writeback may): a write that grows a file
// first grows it with zeros, and a cut leaves those zeros.
class GrowFirstWrites : public CutWrites
{
public:
    using CutWrites::CutWrites;

    bool write(QFileDevice &file, quint64 offset, QByteArrayView bytes) override
    {
        const quint64 end = offset + quint64(bytes.size());
        if (!wasCut() && end > quint64(file.size()) && !SessionFileWrites::resize(file, end))
            return false;
        return CutWrites::write(file, offset, bytes);
    }
};

// The file rewritten through writes with nothing cut, which then know what
// a whole rewrite costs; empty when it fails.
QByteArray rewrittenWhole(const QString &path, bool flagNew, const SessionTrailer &trailer,
                          CutWrites &writes)
{
    return SessionFileRewriter::rewrite(path, flagNew, trailer, writes) && !writes.wasCut()
               ? readTestFile(path)
               : QByteArray();
}

// A trailer unlike the default one, longer or shorter than a stored one.
SessionTrailer trailerWith(const QString &notes)
{
    SessionTrailer trailer;
    trailer.mapName = QStringLiteral("Oval");
    trailer.driver = QStringLiteral("Zo\u00eb");
    trailer.bestLap = QStringLiteral("01:21.69");
    trailer.idealTime = QStringLiteral("01:20.02");
    trailer.trackCondition = QStringLiteral("Wet");
    trailer.trackTemperature = 14;
    trailer.notes = notes;
    trailer.invalidLaps = {2, 5};
    return trailer;
}

} // namespace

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
    void textsNotEditedKeepTheirBytes_data();
    void textsNotEditedKeepTheirBytes();
    void longTextsOfAnOlderWriterSurviveASave_data();
    void longTextsOfAnOlderWriterSurviveASave();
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
    void cutAtEveryByte_data();
    void cutAtEveryByte();
    void fullDiskAtEveryByteOfTheTail();
    void journalLeftBehind_data();
    void journalLeftBehind();
    void saveWritesOnlyOverWhatWasRead_data();
    void saveWritesOnlyOverWhatWasRead();
    void textsTakenInKeepTheirBytes();

public:
    // What became of the file between the session's reading and its save.
    enum class Meanwhile { Nothing, AnotherSave, AnotherFileUnderItsName, NotReadFromIt };
    Q_ENUM(Meanwhile)

private:
    QString write(const QByteArray &bytes, const QString &name = "2024-05-14 at 09h05.tq1");
    // A simulated ride of five laps, lap 3 the fastest, stored with the
    // texts and marks of an earlier analysis, read back and cut into laps.
    std::unique_ptr<Session> analysedRide(const QList<qint8> &storedInvalidLaps);
    MapPtr m_map;
    std::unique_ptr<QTemporaryDir> m_dir;
};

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
    // About 800 kB: however long, the recording is left where it is.
    QTest::newRow("a ride of many pieces") << 3000;
}

void TestSessionFileRewriter::freshFileKeepsTheRecording()
{
    QFETCH(int, points);
    const Builder builder = Builder::ride(points, true).chrono(4000).chrono(94000);
    const QByteArray original = builder.bytes();
    const QString path = write(original);
    const qsizetype flag = builder.offsetOf(Builder::NewFlag);
    QCOMPARE(original.at(flag), char(1));

    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    QVERIFY(session->encodeSessionToTQ1());

    const QByteArray rewritten = readTestFile(path);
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
    const Builder builder = Builder::ride(10, false).newFlag(0).trailer({});
    const QByteArray original = builder.bytes();
    const QString path = write(original);
    Buffer trailerBytes(toByteVector(original.mid(builder.offsetOf(Builder::InfoTrailer))));
    const SessionTrailer stored = SessionTrailer::decode(trailerBytes);
    CutWrites unchanged;
    QVERIFY(SessionFileRewriter::rewrite(path, false, stored, unchanged));
    QCOMPARE(unchanged.used(), 0);
    QCOMPARE(readTestFile(path), original);

    // Only the new-session byte: one byte and a wait for the disk, no journal.
    CutWrites flagOnly;
    QVERIFY(SessionFileRewriter::rewrite(path, true, stored, flagOnly));
    QCOMPARE(flagOnly.used(), 2);
    QVERIFY(SessionFileReader::isNew(path));

    SessionTrailer rain = stored;
    rain.tires = QStringLiteral("Rain");
    CutWrites changed;
    QVERIFY(SessionFileRewriter::rewrite(path, true, rain, changed));
    QVERIFY(changed.used() > 0);
    QCOMPARE(SessionFileReader::read(path)->getInfosTires(), QString("Rain"));
}

void TestSessionFileRewriter::fileEndingAfterFlagGainsEmptyBlock()
{
    const QByteArray original = Builder::ride(3, false).endAfter(Builder::NewFlag).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    QVERIFY(session->encodeSessionToTQ1());
    const QByteArray rewritten = readTestFile(path);
    QCOMPARE(rewritten.left(original.size() - 1), original.left(original.size() - 1));
    QCOMPARE(rewritten.at(original.size() - 1), char(0));
    QCOMPARE(rewritten.mid(original.size()), emptyBlock + defaultTrailer);
}

void TestSessionFileRewriter::oldTrailerIsReplaced()
{
    Builder::Trailer old;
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
    QCOMPARE(rewritten.mid(body.size() + 9), Builder::trailerBytes(old));
}

void TestSessionFileRewriter::everyFieldRoundTrips()
{
    const QString path = write(Builder::ride(20, true).bytes());
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    session->setInfosMapName("Circuit du Val de Vienne");
    session->setInfosEvent("Coupe d'\u00e9t\u00e9 \u2013 manche 2");
    session->setInfosDriver("Zo\u00eb");
    session->setInfosBestLap("01:42.17");
    session->setInfosIdealTimeStr("01:40.02");
    session->setInfosVehicle("R1 \U0001F3CD");
    session->setInfosTrackCondition("Wet");
    session->setInfosTrackTemp(-5);
    session->setInfosTires("Slicks");
    session->setInfosNotes("Rear shock: 2 clicks");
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
    const qsizetype tires = bytes.lastIndexOf(tail);
    QVERIFY(tires > 0);
    QCOMPARE(quint8(bytes.at(tires - 1)), quint8(0xFB));
}

void TestSessionFileRewriter::accentedEventIsStoredAsUtf8()
{
    const QString path = write(Builder().bytes());
    Session session(path);
    session.setInfosEvent("Caf\u00e9");
    QVERIFY(session.encodeSessionToTQ1());
    const QByteArray bytes = readTestFile(path);
    QVERIFY(bytes.contains(QByteArray::fromHex("00 00 05 436166c3a9 00")));
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getInfosEvent(), QString("Caf\u00e9"));
}

namespace {

// One text of the trailer: where the builder puts its bytes, and how the
// session shows and takes it.
struct TrailerText
{
    Builder::Text Builder::Trailer::*stored;
    std::function<QString(Session &)> shown;
    std::function<void(Session &, const QString &)> edit;
};

const QHash<QString, TrailerText> &trailerTexts()
{
    static const QHash<QString, TrailerText> texts{
        {"map name",
         {&Builder::Trailer::mapName, &Session::getInfosMapName, &Session::setInfosMapName}},
        {"event", {&Builder::Trailer::event, &Session::getInfosEvent, &Session::setInfosEvent}},
        {"driver", {&Builder::Trailer::driver, &Session::getInfosDriver, &Session::setInfosDriver}},
        {"best lap",
         {&Builder::Trailer::bestLap, &Session::getBestLapStr, &Session::setInfosBestLap}},
        {"ideal time",
         {&Builder::Trailer::idealTime, &Session::getIdealTimeStr, &Session::setInfosIdealTimeStr}},
        {"vehicle",
         {&Builder::Trailer::vehicle, &Session::getInfosVehicle, &Session::setInfosVehicle}},
        {"track condition",
         {&Builder::Trailer::trackCondition, &Session::getInfosTrackCondition,
          &Session::setInfosTrackCondition}},
        {"tires", {&Builder::Trailer::tires, &Session::getInfosTires, &Session::setInfosTires}},
        {"notes", {&Builder::Trailer::notes, &Session::getInfosNotes, &Session::setInfosNotes}},
    };
    return texts;
}

} // namespace

void TestSessionFileRewriter::textsNotEditedKeepTheirBytes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");

    // "Sèche" written where the local encoding is Latin-1.
    QTest::newRow("Latin-1 track condition") << "track condition"
                                             << QByteArray("S\xe8"
                                                           "che")
                                             << "S\u00e8che";
    QTest::newRow("Latin-1 event")
        << "event" << QByteArray("Coupe d'\xe9t\xe9") << "Coupe d'\u00e9t\u00e9";
    QTest::newRow("Latin-1 map name")
        << "map name" << QByteArray("N\xfcrburgring") << "N\u00fcrburgring";
    QTest::newRow("Latin-1 best lap") << "best lap"
                                      << QByteArray("1'32\xb7"
                                                    "45")
                                      << "1'32\u00b745";
    QTest::newRow("a byte UTF-8 does not start with")
        << "vehicle" << QByteArray("R1\x80") << "R1\u0080";
    QTest::newRow("cut at a zero byte") << "driver" << QByteArray("Ann\0Bob", 7) << "Ann";
    QTest::newRow("damaged ideal time")
        << "ideal time" << QByteArray("01:20.02\0\xff\xfe", 11) << "01:20.02";
    // 127 Latin-1 letters: 254 bytes in the local encoding, more than a
    // text holds.
    QTest::newRow("longer than a text once encoded")
        << "notes" << QByteArray(127, '\xe9') << QString(127, QChar(0xe9));
    QTest::newRow("Latin-1 tires, cut at a zero byte")
        << "tires" << QByteArray("pneus us\xe9s\0", 10) << "pneus us\u00e9s";
    // Older writers stored texts of up to 255 bytes, more than this program
    // writes: kept whole until edited.
    QTest::newRow("a 128-byte event") << "event" << QByteArray(128, 'e') << QString(128, 'e');
    QTest::newRow("a 200-byte driver") << "driver" << QByteArray(200, 'd') << QString(200, 'd');
    QTest::newRow("255 Latin-1 letters of notes")
        << "notes" << QByteArray(255, '\xe9') << QString(255, QChar(0xe9));
}

// A text the file holds in another 8-bit encoding, or with bytes after a
// zero byte, shows what it can and is written back as it was, byte for
// byte, at every save that leaves it alone; once edited it is stored in the
// local encoding.
void TestSessionFileRewriter::textsNotEditedKeepTheirBytes()
{
    QFETCH(QString, field);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    const TrailerText &text = trailerTexts()[field];
    const QString other = field == "event" ? "driver" : "event";

    Builder::Trailer trailer;
    trailer.*text.stored = {stored, std::nullopt};
    const Builder builder = Builder::ride(5, false).newFlag(0);
    const QByteArray original = Builder(builder).trailer(trailer).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    QCOMPARE(text.shown(*session), shown);

    // Saved as read.
    QVERIFY(session->encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), original);

    // Saved with another text edited; and the same text given again.
    trailerTexts()[other].edit(*session, "Cup");
    text.edit(*session, shown);
    QVERIFY(session->encodeSessionToTQ1());
    Builder::Trailer withOther = trailer;
    withOther.*trailerTexts()[other].stored = {"Cup", std::nullopt};
    QCOMPARE(readTestFile(path), Builder(builder).trailer(withOther).bytes());

    // Read again and saved again, still as it was.
    auto again = SessionFileReader::read(path);
    QVERIFY(again);
    QCOMPARE(text.shown(*again), shown);
    QVERIFY(again->encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), Builder(builder).trailer(withOther).bytes());

    // Edited, it is stored in the local encoding, cut to what a text holds.
    const QString edited = shown + "!";
    text.edit(*again, edited);
    QVERIFY(again->encodeSessionToTQ1());
    Builder::Trailer withEdit = withOther;
    withEdit.*text.stored = {SessionTrailer::storedText(edited), std::nullopt};
    QCOMPARE(readTestFile(path), Builder(builder).trailer(withEdit).bytes());
}

void TestSessionFileRewriter::longTextsOfAnOlderWriterSurviveASave_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("128 bytes") << 128;
    QTest::newRow("200 bytes") << 200;
    QTest::newRow("255 bytes") << 255;
}

// A trailer of an older writer whose every text is that long: a save that
// edits nothing (the load road's, or the information panel's when another
// field is left as it was) leaves the file byte for byte.
void TestSessionFileRewriter::longTextsOfAnOlderWriterSurviveASave()
{
    QFETCH(int, bytes);
    Builder::Trailer trailer;
    const char letters[] = "medbivctn";
    int next = 0;
    for (Builder::Text *text :
         {&trailer.mapName, &trailer.event, &trailer.driver, &trailer.bestLap, &trailer.idealTime,
          &trailer.vehicle, &trailer.trackCondition, &trailer.tires, &trailer.notes})
        *text = {QByteArray(bytes, letters[next++]), std::nullopt};
    trailer.trackTemperature = 31;
    trailer.invalidLaps = {2};
    const QByteArray original = Builder::ride(5, true).newFlag(0).trailer(trailer).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    QCOMPARE(session->getInfosDriver(), QString(bytes, 'd'));
    QCOMPARE(session->getInfosNotes(), QString(bytes, 'n'));
    QVERIFY(session->encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), original);

    // The temperature edited: the texts stay whole.
    session->setInfosTrackTemp(12);
    QVERIFY(session->encodeSessionToTQ1());
    Builder::Trailer warmer = trailer;
    warmer.trackTemperature = 12;
    QCOMPARE(readTestFile(path), Builder::ride(5, true).newFlag(0).trailer(warmer).bytes());
}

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
    session->setInfosDriver("Ann");
    QVERIFY(session->encodeSessionToTQ1());
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{3, 5}));
    QCOMPARE(back->getBestLapStr(), QString("01:39.90"));
    QCOMPARE(back->getInfosDriver(), QString("Ann"));
}

std::unique_ptr<Session> TestSessionFileRewriter::analysedRide(
    const QList<qint8> &storedInvalidLaps)
{
    TrackSimulator::Ride ride;
    ride.pace = {1.0, 1.0, 1.02, 0.98, 1.0};
    const TrackSimulator simulator({}, ride);
    m_map = simulatedMap(simulator, *m_dir);

    Builder::Trailer trailer;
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
    laps.at(1)->setValidity(false); // as the laps table does
    session->computeMaxValues();
    session->computeBestValues();
    session->computeBestLap();
    session->computeBestPartiels();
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
    for (int lap = 1; lap <= 200; ++lap)
        manyLaps.append(lap % 127 + 1);
    const QList<int> first127 = manyLaps.mid(0, 127);

    QTest::newRow("127 bytes fit") << QString(127, 'a') << QString(127, 'a') << 127 << 127
                                   << QList<int>{127} << QList<int>{127};
    QTest::newRow("200 letters") << QString(200, 'b') << QString(127, 'b') << 300 << 127 << manyLaps
                                 << first127;
    // Two bytes per letter: 63 letters fit, the 64th would be split.
    QTest::newRow("accented letters") << QString(100, QChar(0xe9)) << QString(63, QChar(0xe9))
                                      << -300 << -128 << QList<int>{128, 0, -3, 7} << QList<int>{7};
    // Four bytes per character: 31 fit, no surrogate pair is split.
    QTest::newRow("emoji") << QString("\U0001F3CD").repeated(40)
                           << QString("\U0001F3CD").repeated(31) << -128 << -128 << QList<int>{}
                           << QList<int>{};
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
    session.setFlagNew(false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a session file; left unchanged"));
    QVERIFY(!session.encodeSessionToTQ1());
    QCOMPARE(readTestFile(path), bytes);
}

void TestSessionFileRewriter::cutFileIsLeftUnchanged_data()
{
    QTest::addColumn<Builder::Item>("item");
    QTest::addColumn<int>("into");

    QTest::newRow("in the point count") << Builder::Points << 3;
    QTest::newRow("in a point") << Builder::Points << 4 + 28 + 5;
    QTest::newRow("at the chrono count") << Builder::Chronos << 0;
    QTest::newRow("in the chronos") << Builder::Chronos << 5;
    QTest::newRow("in the file path") << Builder::FilePath << 1;
    QTest::newRow("at the chrono type") << Builder::ChronoType << 0;
    QTest::newRow("in the video path") << Builder::VideoFilePath << 2;
    QTest::newRow("in the video offset") << Builder::VideoOffset << 3;
    QTest::newRow("at the flag") << Builder::NewFlag << 0;
    QTest::newRow("in the front count") << Builder::Suspension << 3;
    QTest::newRow("in the front samples") << Builder::Suspension << 1 + 4 + 12 * 5 + 7;
    QTest::newRow("in the rear samples") << Builder::Suspension << 1 + 4 + 12 * 20 + 4 + 12;
}

void TestSessionFileRewriter::cutFileIsLeftUnchanged()
{
    QFETCH(Builder::Item, item);
    QFETCH(int, into);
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

// Every write beyond the limit fails, the flag's too: the rewrite cannot
// even be undone at once, and the next reading finds the file as it was.
void TestSessionFileRewriter::failedWriteLeavesTheOriginal()
{
    const QByteArray original = Builder::ride(200, true).bytes();
    const QString path = write(original);
    auto session = SessionFileReader::read(path);
    QVERIFY(session);
    session->setFlagNew(false);
    session->setInfosNotes("must not half-replace the recording");
    {
        const FileSizeLimit limit(rlim_t(original.size() / 2));
        if (!limit.isActive())
            QSKIP("the file size limit cannot be set here");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("failed, the file is left unchanged"));
        QVERIFY(!session->encodeSessionToTQ1());
    }
    QVERIFY(SessionFileReader::read(path));
    QCOMPARE(readTestFile(path), original);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{".sessions.journal", "2024-05-14 at 09h05.tq1"}));
    // With room again the same rewrite succeeds.
    QVERIFY(session->encodeSessionToTQ1());
    QVERIFY(!SessionFileReader::isNew(path));
}

void TestSessionFileRewriter::missingFileIsNotCreated()
{
    Session session(m_dir->filePath("gone.tq1"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open"));
    QVERIFY(!session.encodeSessionToTQ1());
    QVERIFY(!QFile::exists(m_dir->filePath("gone.tq1")));
}

void TestSessionFileRewriter::concurrentRewritesOfOneFile()
{
    const QString path = write(Builder::ride(300, true).bytes());
    // Two owners of the same file, as the window and the statistics worker.
    auto first = SessionFileReader::read(path);
    auto second = SessionFileReader::read(path);
    QVERIFY(first && second);
    // Each writes its own new-session byte and driver, so that every
    // rewrite changes both.
    first->setInfosDriver("Ann");
    first->setFlagNew(true);
    second->setInfosDriver("Bob");
    second->setFlagNew(false);
    bool firstOk = true;
    bool secondOk = true;
    auto rewriteMany = [](Session *session, bool *ok) {
        for (int i = 0; i < 15; ++i)
            *ok = session->encodeSessionToTQ1() && *ok;
    };
    // A third owner reads the file meanwhile: it never sees a rewrite half
    // done, as the rewrites change the file in place.
    std::atomic<bool> rewriting = true;
    int readings = 0;
    int whole = 0;
    std::thread reader([&] {
        do {
            const auto read = SessionFileReader::read(path);
            ++readings;
            if (!read || read->getAcquisitionList().size() != 300)
                continue;
            // A save takes what the other one wrote meanwhile to the fields
            // it left as it read them: Ann's owner keeps the new byte Bob's
            // cleared, Bob's byte is always its own, and the file as it was
            // is new. A rewrite half done would show Bob or nothing beside
            // a byte that is not theirs.
            const QString driver = read->getInfosDriver();
            const bool isNew = read->getFlagNew();
            whole += driver == "Ann" || (driver == "Bob" && !isNew) || (driver.isEmpty() && isNew)
                         ? 1
                         : 0;
        } while (rewriting);
    });
    std::thread a(rewriteMany, first.get(), &firstOk);
    std::thread b(rewriteMany, second.get(), &secondOk);
    a.join();
    b.join();
    rewriting = false;
    reader.join();
    QVERIFY(firstOk);
    QVERIFY(secondOk);
    QCOMPARE(whole, readings);
    const auto back = SessionFileReader::read(path);
    QVERIFY(back);
    QVERIFY(back->getInfosDriver() == "Ann" || back->getInfosDriver() == "Bob");
    QCOMPARE(back->getAcquisitionList().size(), 300);
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestSessionFileRewriter::cutAtEveryByte_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("flagNew");
    QTest::addColumn<QString>("notes");

    Builder::Trailer stored;
    stored.driver.bytes = "Ann";
    stored.notes.bytes = QByteArray(60, 'n');
    stored.invalidLaps = {1, 3};
    Builder::Trailer old;
    old.mapName.bytes = "Circuit"; // its length byte is neither 0 nor 1
    old.event.bytes = "Track day";

    QTest::newRow("fresh file: the flag cleared, a trailer added")
        << Builder::ride(12, true).bytes() << false << "first notes";
    QTest::newRow("shorter trailer: the file shrinks")
        << Builder::ride(12, false).newFlag(0).trailer(stored).bytes() << false << "short";
    QTest::newRow("longer trailer, flag set")
        << Builder::ride(12, false).newFlag(0).trailer(stored).bytes() << true << QString(100, 'm');
    QTest::newRow("file ending after the flag: a block and a trailer added")
        << Builder::ride(3, false).endAfter(Builder::NewFlag).bytes() << false << "notes";
    QTest::newRow("old trailer after the flag replaced")
        << Builder::ride(3, false).newFlag(0).endAfter(Builder::NewFlag).bytes()
               + Builder::trailerBytes(old)
        << false << "notes";
}

// A crash, a write error or a power cut at any byte of a rewrite: the file
// read next is byte for byte the one before or the one after, and the
// recording was never touched meanwhile. The power goes on a disk where the
// file's grown size lands before its bytes: the tail then holds zeros,
// neither the bytes from before nor the new ones; the journal's record is
// whole and the file still the one it was made for, so the file is put back
// as it was before.
void TestSessionFileRewriter::cutAtEveryByte()
{
    QFETCH(QByteArray, original);
    QFETCH(bool, flagNew);
    QFETCH(QString, notes);

    const SessionTrailer trailer = trailerWith(notes);
    const QString path = write(original);
    CutWrites whole;
    const QByteArray after = rewrittenWhole(path, flagNew, trailer, whole);
    QVERIFY(!after.isEmpty() && after != original);
    const auto layout = SessionFileLayout::scan(toByteVector(original));
    QVERIFY(layout && !layout->isCut());
    const qsizetype flag = qsizetype(*layout->flagOffset);
    const qsizetype tail = qsizetype(layout->trailerOffset);
    const QStringList files{".sessions.journal", QFileInfo(path).fileName()};

    enum class Cut { Crash, Error, PowerCut };
    int zeros = 0;
    for (const Cut kind : {Cut::Crash, Cut::Error, Cut::PowerCut}) {
        const bool crash = kind != Cut::Error;
        for (qint64 budget = 0; budget < whole.used(); ++budget) {
            const QByteArray where = QByteArray(kind == Cut::Crash   ? "crash"
                                                : kind == Cut::Error ? "error"
                                                                     : "power cut")
                                     + " after " + QByteArray::number(budget);
            // A new file each time: truncating one just written would wait
            // for the disk.
            QVERIFY(QFile::remove(path) && writeFileBytes(path, original));
            // The diagnostics of the cut and of the recovery.
            const LogCapture log;
            const std::unique_ptr<CutWrites> cut = kind == Cut::PowerCut
                                                       ? std::make_unique<GrowFirstWrites>(budget)
                                                       : std::make_unique<CutWrites>(
                                                           budget, crash ? CutWrites::After::Crash
                                                                         : CutWrites::After::Error);
            const bool done = SessionFileRewriter::rewrite(path, flagNew, trailer, *cut);
            QVERIFY2(cut->wasCut(), where);
            const QByteArray left = readTestFile(path);
            if (kind == Cut::PowerCut && left.size() > original.size() && left.endsWith('\0'))
                ++zeros;
            QCOMPARE(left.left(flag), original.left(flag));
            QCOMPARE(left.mid(flag + 1, tail - flag - 1), original.mid(flag + 1, tail - flag - 1));
            if (!crash) {
                // A failed write is undone at once; only marking the journal
                // spent may fail once the file is done.
                QVERIFY2(left == (done ? after : original), where);
                QVERIFY2(done || !SessionFolderJournal::isPendingFor(path), where);
            }
            {
                // What the next reading does first, without waiting for the disk.
                CutWrites recovery;
                const SessionFileLock reading(path, SessionFileLock::Purpose::Read, recovery);
                QVERIFY2(reading.isLocked(), where);
            }
            QVERIFY2(!SessionFolderJournal::isPendingFor(path), where);
            QVERIFY2(SessionFileReader::read(path), where);
            const QByteArray read = readTestFile(path);
            QVERIFY2(read == original || read == after, where);
            QVERIFY2(read == after || !done, where);
            QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), files);
        }
    }
    // The model did leave zeros in the tail, wherever the file grows.
    QVERIFY(zeros > 0 || after.size() <= original.size());
}

// The disk fills up while the tail is written, at each of its bytes: the
// rewrite fails and the file is as it was, without journal.
void TestSessionFileRewriter::fullDiskAtEveryByteOfTheTail()
{
    const QByteArray original = Builder::ride(40, true).bytes();
    const QString path = write(original);
    const SessionTrailer trailer = trailerWith("a full disk");
    Buffer encoded;
    trailer.encode(encoded);
    const qsizetype grows = qsizetype(encoded.getBuffer().size());
    for (qsizetype room = 0; room < grows; ++room) {
        QVERIFY(writeFileBytes(path, original));
        bool done = true;
        {
            const FileSizeLimit limit(rlim_t(original.size() + room));
            if (!limit.isActive())
                QSKIP("the file size limit cannot be set here");
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("failed, the file is left unchanged"));
            done = SessionFileRewriter::rewrite(path, false, trailer);
        }
        QVERIFY(!done);
        QCOMPARE(readTestFile(path), original);
        QVERIFY(!SessionFolderJournal::isPendingFor(path));
    }
    QVERIFY(SessionFileRewriter::rewrite(path, false, trailer));
    QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), QString("a full disk"));
}

void TestSessionFileRewriter::journalLeftBehind_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("diagnostic");

    QTest::newRow("whole, the file half rewritten") << "whole"
                                                    << "is undone";
    QTest::newRow("cut short") << "cut short"
                               << "";
    QTest::newRow("of a file since replaced") << "replaced"
                                              << "does not match the journal";
    QTest::newRow("found by a rewrite of another file") << "other"
                                                        << "is undone";
}

// A rewrite cut short by a crash in the middle of the file's tail: the
// folder's journal is whole and the file half rewritten. At the next
// reading of the file, or the next rewrite of any file of the folder, the
// journal puts the file back as it was. One cut short is no journal; one
// whose file was replaced since leaves that file alone.
void TestSessionFileRewriter::journalLeftBehind()
{
    QFETCH(QString, left);
    QFETCH(QString, diagnostic);

    const QByteArray original = Builder::ride(12, true).bytes();
    const QString path = write(original);
    CutWrites whole;
    QVERIFY(SessionFileRewriter::rewrite(path, false, trailerWith("one"), whole));
    const QByteArray after = readTestFile(path);
    QByteArray half;
    for (qint64 budget = whole.used() - 1; budget > 0 && half.isEmpty(); --budget) {
        QVERIFY(QFile::remove(path) && writeFileBytes(path, original));
        const LogCapture log;
        CutWrites crash(budget);
        SessionFileRewriter::rewrite(path, false, trailerWith("one"), crash);
        const QByteArray bytes = readTestFile(path);
        if (bytes != original && bytes != after)
            half = bytes;
    }
    QVERIFY(!half.isEmpty());
    QVERIFY(SessionFolderJournal::isPendingFor(path));
    const QString journal = SessionFolderJournal::pathFor(path);
    QByteArray expected = original;
    if (left == "cut short") {
        QVERIFY(writeFileBytes(journal, readTestFile(journal).left(40)));
        expected = half;
    } else if (left == "replaced") {
        expected = Builder::ride(30, false).bytes();
        QVERIFY(writeFileBytes(path, expected));
    }

    if (!diagnostic.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(diagnostic));
    if (left == "other") {
        const QString other = write(Builder::ride(5, true).bytes(), "2024-05-14 at 10h30.tq1");
        QVERIFY(SessionFileRewriter::rewrite(other, false, trailerWith("two")));
        QCOMPARE(SessionFileReader::read(other)->getInfosNotes(), QString("two"));
        QCOMPARE(readTestFile(path), expected);
    }
    QVERIFY(SessionFileReader::read(path));
    QVERIFY(!SessionFolderJournal::isPendingFor(path));
    QCOMPARE(readTestFile(path), expected);
}

void TestSessionFileRewriter::saveWritesOnlyOverWhatWasRead_data()
{
    using When = Session::WhenFileChanged;
    using Outcome = SessionFileSave::Outcome;
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<When>("when");
    QTest::addColumn<Outcome>("outcome");
    // The file's driver and notes, and its new flag, afterwards.
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("isNew");

    QTest::newRow("nothing") << Meanwhile::Nothing << When::Merge << Outcome::Saved << "Ann"
                             << "mine" << true;
    QTest::newRow("another save, merged")
        << Meanwhile::AnotherSave << When::Merge << Outcome::Saved << "Bob"
        << "mine" << false;
    QTest::newRow("another save, left")
        << Meanwhile::AnotherSave << When::Leave << Outcome::Changed << "Bob"
        << "theirs" << false;
    QTest::newRow("another file under its name")
        << Meanwhile::AnotherFileUnderItsName << When::Merge << Outcome::Replaced << "Eve"
        << "other" << true;
    QTest::newRow("not read from it")
        << Meanwhile::NotReadFromIt << When::Leave << Outcome::Saved << "Ann"
        << "mine" << true;
}

// A session written back only over the bytes it was read from: what
// another save wrote meanwhile stays (taken in, or the file left for the
// caller to read again), and another file that took its name is never
// written.
void TestSessionFileRewriter::saveWritesOnlyOverWhatWasRead()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(Session::WhenFileChanged, when);
    QFETCH(SessionFileSave::Outcome, outcome);
    QFETCH(QString, driver);
    QFETCH(QString, notes);
    QFETCH(bool, isNew);

    Builder::Trailer stored;
    stored.driver.bytes = "Ann";
    const QString path = write(Builder::ride(60, true).trailer(stored).bytes());
    std::unique_ptr<Session> mine = SessionFileReader::read(path);
    QVERIFY(mine && mine->getFileOrigin().isKnown());
    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::AnotherSave: {
        const auto theirs = SessionFileReader::read(path);
        theirs->setInfosDriver("Bob");
        theirs->setInfosNotes("theirs");
        theirs->setFlagNew(false);
        QVERIFY(theirs->encodeSessionToTQ1());
        break;
    }
    case Meanwhile::AnotherFileUnderItsName: {
        Builder::Trailer other;
        other.driver.bytes = "Eve";
        other.notes.bytes = "other";
        const QString elsewhere = write(Builder::ride(70, true).trailer(other).bytes(),
                                        "2024-05-15 at 10h00.tq1");
        QVERIFY(QFile::remove(path) && QFile::rename(elsewhere, path));
        break;
    }
    case Meanwhile::NotReadFromIt:
        mine->setFileOrigin(SessionFileOrigin());
        break;
    }
    const QByteArray before = readTestFile(path);
    mine->setInfosNotes("mine");

    const SessionFileSave save = mine->encodeSessionToTQ1(when);
    QCOMPARE(save.outcome, outcome);
    QCOMPARE(save.merged, meanwhile == Meanwhile::AnotherSave && bool(save));
    if (!save)
        QCOMPARE(readTestFile(path), before);
    const auto back = SessionFileReader::read(path);
    QCOMPARE(back->getInfosDriver(), driver);
    QCOMPARE(back->getInfosNotes(), notes);
    QCOMPARE(back->getFlagNew(), isNew);
    if (save) {
        // The session holds what it wrote, and writes over it next time.
        QCOMPARE(mine->getInfosDriver(), driver);
        QCOMPARE(mine->getFlagNew(), isNew);
        QCOMPARE(mine->getFileOrigin(), back->getFileOrigin());
        mine->setInfosNotes("again");
        QVERIFY(mine->encodeSessionToTQ1(Session::WhenFileChanged::Leave));
    }
}

// A save that takes in what another program wrote meanwhile keeps that
// program's bytes too, here a driver stored in Latin-1 on its machine:
// taken in, the text is the other's, and so are its bytes.
void TestSessionFileRewriter::textsTakenInKeepTheirBytes()
{
    Builder::Trailer first;
    first.driver.bytes = "Ann";
    const QString path = write(Builder::ride(60, true).trailer(first).bytes());
    std::unique_ptr<Session> mine = SessionFileReader::read(path);
    QVERIFY(mine);

    // "Böb" in Latin-1, behind its length byte.
    const QByteArray stored = QByteArray::fromHex("0342f662");
    Builder::Trailer theirs;
    theirs.driver.bytes = stored.mid(1);
    QVERIFY(!write(Builder::ride(60, true).trailer(theirs).bytes()).isEmpty());
    mine->setInfosNotes("mine");
    const SessionFileSave save = mine->encodeSessionToTQ1();
    QVERIFY(save && save.merged);

    const QByteArray bytes = readTestFile(path);
    QVERIFY(bytes.contains(stored));
    const auto back = SessionFileReader::read(path);
    QCOMPARE(back->getInfosDriver(), QStringLiteral("B\u00F6b"));
    QCOMPARE(back->getInfosNotes(), QStringLiteral("mine"));
    // Saved again, the session writes those bytes as they stand.
    mine->setInfosNotes("again");
    QVERIFY(mine->encodeSessionToTQ1());
    QVERIFY(readTestFile(path).contains(stored));
}

QTEST_GUILESS_MAIN(TestSessionFileRewriter)
#include "tst_sessionfilerewriter.moc"
