// Two writers of one session file: each save takes in what the other wrote
// since, and the session shows it from then on, so that no later save
// undoes it; a field both changed keeps the saving session's value and says
// so. A session whose file was replaced follows the file when it holds the
// same recording, and leaves it alone when it holds another.

#include "lap.h"
#include "mapchooser.h"
#include "session.h"
#include "sessionfilereader.h"
#include "simulatedride.h"
#include "testfiles.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TakenChanges::Field)

namespace {

using Field = TakenChanges::Field;

TrackSimulator::Ride threeLaps()
{
    TrackSimulator::Ride ride;
    ride.laps = 3;
    ride.pace = {1.0, 1.0, 0.9, 1.1, 1.0};
    return ride;
}

// The session file as another program reads it: with the ride's map and
// its laps, as that program shows it.
std::unique_ptr<Session> readAsShown(const SimulatedRide &ride)
{
    std::unique_ptr<Session> session = SessionFileReader::read(
        ride.session()->getFileSessionPath());
    if (session)
        MapChooser().assignMap(session.get(), {ride.map()});
    return session;
}

std::unique_ptr<Session> readBack(const SimulatedRide &ride)
{
    return SessionFileReader::read(ride.session()->getFileSessionPath());
}

// The file at path replaced by a new one (another inode), as sync tools do:
// written beside it, then renamed over it.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString beside = path + QStringLiteral(".sync");
    return writeFileBytes(beside, bytes) && QFile::remove(path) && QFile::rename(beside, path);
}

} // namespace

class TestSessionMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void otherWritersInvalidLapIsTakenIn();
    void fieldChangedByBoth_data();
    void fieldChangedByBoth();
    void textStoredCutShortIsWhatWasStored();
    void mapChosenByTheOtherIsTakenWithItsMarks();
    void replacedFileReadAgain_data();
    void replacedFileReadAgain();

private:
    std::unique_ptr<SimulatedRide> m_ride;
};

// The ride through its file, shown and saved once, as the window's first
// display leaves it.
void TestSessionMerge::init()
{
    m_ride = std::make_unique<SimulatedRide>(TrackSimulator::Track(), threeLaps(),
                                             SimulatedRide::Shown, true);
    QVERIFY(m_ride->isValid());
    QVERIFY(m_ride->session()->encodeSessionToTQ1());
}

// Another program invalidates lap 3 while this session is shown: this
// session's next save takes the mark in, on its laps too, so that the save
// after it keeps it; a lap this session invalidated meanwhile stays invalid.
void TestSessionMerge::otherWritersInvalidLapIsTakenIn()
{
    Session &mine = *m_ride->session();
    QCOMPARE(mine.getNumBestLap(), 3);
    const auto theirs = readAsShown(*m_ride);
    QVERIFY(theirs);
    theirs->getLapList().at(2)->setValidity(false);
    theirs->computeValidLapValues();
    QVERIFY(theirs->encodeSessionToTQ1());

    QSignalSpy taken(&mine, &Session::changesTaken);
    mine.getLapList().at(1)->setValidity(false);
    mine.computeValidLapValues();
    const SessionFileSave save = mine.encodeSessionToTQ1();
    QVERIFY(save && save.merged);
    QCOMPARE(taken.count(), 1);
    const auto changes = taken.at(0).at(0).value<TakenChanges>();
    QVERIFY(changes.lapsMarked);
    QVERIFY(changes.kept.isEmpty());
    QCOMPARE(mine.getInvalidLaps(), (QList<int>{2, 3}));
    // Lap 4, the fastest, is still the best; the ideal time counts lap 4's
    // sectors and those of the laps still valid.
    QCOMPARE(mine.getNumBestLap(), 3);
    QCOMPARE(readBack(*m_ride)->getStoredInvalidLaps(), (QList<int>{2, 3}));

    mine.setInfosNotes("again");
    QVERIFY(mine.encodeSessionToTQ1());
    const auto back = readBack(*m_ride);
    QCOMPARE(back->getStoredInvalidLaps(), (QList<int>{2, 3}));
    QCOMPARE(back->getInfosNotes(), "again");
    QCOMPARE(back->getIdealTimeStr(), mine.getIdealTimeStr());
}

void TestSessionMerge::fieldChangedByBoth_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<bool>("kept");

    QTest::newRow("notes") << Field::Notes << "2.1 bar front"
                           << "2.3 bar front" << true;
    QTest::newRow("track temperature") << Field::TrackTemperature << "31"
                                       << "28" << true;
    QTest::newRow("the same notes") << Field::Notes << "2.1 bar"
                                    << "2.1 bar" << false;
}

// Both changed one field since this session read the file: its own value
// is saved, and the save says theirs was written over.
void TestSessionMerge::fieldChangedByBoth()
{
    QFETCH(Field, field);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(bool, kept);

    const auto set = [field](Session &session, const QString &value) {
        if (field == Field::Notes)
            session.setInfosNotes(value);
        else
            session.setInfosTrackTemp(value.toInt());
    };
    const auto get = [field](const Session &session) {
        return field == Field::Notes ? session.getInfosNotes()
                                     : QString::number(session.getInfosTrackTemp());
    };
    Session &mine = *m_ride->session();
    const auto other = readAsShown(*m_ride);
    set(*other, theirs);
    other->setInfosDriver("Bob");
    QVERIFY(other->encodeSessionToTQ1());

    QSignalSpy taken(&mine, &Session::changesTaken);
    set(mine, ours);
    QVERIFY(mine.encodeSessionToTQ1());
    QCOMPARE(taken.count(), 1);
    const auto changes = taken.at(0).at(0).value<TakenChanges>();
    const QList<TakenChanges::Kept> expected{{field, theirs}};
    QCOMPARE(changes.kept, kept ? expected : QList<TakenChanges::Kept>());
    const auto back = readBack(*m_ride);
    QCOMPARE(get(*back), ours);
    QCOMPARE(back->getInfosDriver(), "Bob");
    QCOMPARE(mine.getInfosDriver(), "Bob");
}

// A text longer than the file holds is stored cut short, and the session
// holds it so from then on: a later save of another field takes what
// another writer changed that text to, instead of taking the text as typed
// for a change of its own.
void TestSessionMerge::textStoredCutShortIsWhatWasStored()
{
    Session &first = *m_ride->session();
    first.setInfosEvent(QString(100, QChar(0x00E9)));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("text cut to 126 bytes"));
    QVERIFY(first.encodeSessionToTQ1());
    QCOMPARE(first.getInfosEvent(), QString(63, QChar(0x00E9)));

    const auto second = readAsShown(*m_ride);
    QCOMPARE(second->getInfosEvent(), first.getInfosEvent());
    second->setInfosEvent("Wet race");
    QVERIFY(second->encodeSessionToTQ1());

    first.setInfosDriver("Ann");
    QVERIFY(first.encodeSessionToTQ1());
    const auto back = readBack(*m_ride);
    QCOMPARE(back->getInfosEvent(), "Wet race");
    QCOMPARE(back->getInfosDriver(), "Ann");
    QCOMPARE(first.getInfosEvent(), "Wet race");
}

// The other program gave the session another map and invalidated a lap of
// its cut: the save keeps that map's name and marks, and tells the session
// to take the map, whose laps then take the file's marks.
void TestSessionMerge::mapChosenByTheOtherIsTakenWithItsMarks()
{
    Map copy = *m_ride->map();
    copy.setMapFileName("/Copy of the track.map");
    const MapPtr otherMap = std::make_shared<const Map>(std::move(copy));
    Session &mine = *m_ride->session();
    const auto theirs = readAsShown(*m_ride);
    QCOMPARE(MapChooser().assignMap(theirs.get(), {otherMap}), 0);
    theirs->getLapList().at(3)->setValidity(false);
    theirs->computeValidLapValues();
    QVERIFY(theirs->encodeSessionToTQ1());

    QSignalSpy taken(&mine, &Session::changesTaken);
    mine.setInfosNotes("mine");
    QVERIFY(mine.encodeSessionToTQ1());
    QCOMPARE(taken.count(), 1);
    QCOMPARE(taken.at(0).at(0).value<TakenChanges>().mapName, "Copy of the track");
    auto back = readBack(*m_ride);
    QCOMPARE(back->getInfosMapName(), "Copy of the track");
    QCOMPARE(back->getStoredInvalidLaps(), QList<int>{4});
    QCOMPARE(back->getBestLapStr(), theirs->getBestLapStr());

    // As the window gives it the map.
    mine.dropLaps();
    QCOMPARE(MapChooser().assignMap(&mine, {otherMap}), 0);
    QCOMPARE(mine.getInvalidLaps(), QList<int>{4});
    QCOMPARE(mine.getBestLapStr(), theirs->getBestLapStr());
    mine.setInfosNotes("mine again");
    QVERIFY(mine.encodeSessionToTQ1());
    back = readBack(*m_ride);
    QCOMPARE(back->getInfosMapName(), "Copy of the track");
    QCOMPARE(back->getStoredInvalidLaps(), QList<int>{4});
    QCOMPARE(back->getInfosNotes(), "mine again");
}

void TestSessionMerge::replacedFileReadAgain_data()
{
    QTest::addColumn<bool>("sameRecording");
    QTest::newRow("a copy of the file") << true;
    QTest::newRow("another recording") << false;
}

// A sync tool puts a new file under the session's name: the save refuses
// it. Read again, a copy of the same recording takes the rider's notes and
// keeps what the copy holds of the rest, and the next save writes them;
// another recording is not taken in, and the notes are not saved.
void TestSessionMerge::replacedFileReadAgain()
{
    QFETCH(bool, sameRecording);
    Session &mine = *m_ride->session();
    const QString path = mine.getFileSessionPath();
    QByteArray replacement;
    if (sameRecording) {
        // The same file, where another machine set the driver.
        const QString elsewhere = path + QStringLiteral(".elsewhere");
        QVERIFY(QFile::copy(path, elsewhere));
        const auto there = SessionFileReader::read(elsewhere);
        there->setInfosDriver("Bob");
        QVERIFY(there->encodeSessionToTQ1());
        replacement = readTestFile(elsewhere);
        QVERIFY(QFile::remove(elsewhere));
    } else {
        TrackSimulator::Ride other = threeLaps();
        other.pace = {1.0, 0.8};
        replacement = TrackSimulator({}, other).sessionFile().bytes();
    }
    QVERIFY(replaceFile(path, replacement));

    mine.setInfosNotes("typed");
    QCOMPARE(mine.encodeSessionToTQ1().outcome, SessionFileSave::Outcome::Replaced);
    QVERIFY(mine.isFileReplaced());
    QCOMPARE(readTestFile(path), replacement);
    QVERIFY(mine.hasUnsavedChanges());

    const auto summary = SessionFileReader::readSummary(path);
    QVERIFY(summary);
    const std::optional<TakenChanges> taken = mine.takeFile(summary->session->getFileOrigin());
    QCOMPARE(taken.has_value(), sameRecording);
    QCOMPARE(mine.isFileReplaced(), !sameRecording);
    if (!sameRecording) {
        QCOMPARE(readTestFile(path), replacement);
        return;
    }
    QCOMPARE(mine.getInfosDriver(), "Bob");
    QVERIFY(mine.encodeSessionToTQ1());
    const auto back = readBack(*m_ride);
    QCOMPARE(back->getInfosNotes(), "typed");
    QCOMPARE(back->getInfosDriver(), "Bob");
    QVERIFY(!mine.hasUnsavedChanges());
}

QTEST_GUILESS_MAIN(TestSessionMerge)
#include "tst_sessionmerge.moc"
