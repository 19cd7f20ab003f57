/*
 * Checks how a SessionLibrary keeps its loaded sessions and the state that hangs on them: the
 * current session, the reference, compared and picked laps, the comparison copies and the maps.
 * Each test builds a library of its own, so the tests share only the simulator and the map that
 * initTestCase makes. Tests about paths and order use bare sessions with made-up paths, while
 * those about laps take simulated sessions and assign the map before reading their laps. Signals
 * are recorded beside the state, because the number of announcements and their order are checked
 * too. The last test uses one library from two threads at once.
 */
#include "lap.h"
#include "mapchooser.h"
#include "session.h"
#include "sessionlibrary.h"
#include "simulatedsession.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Hands the session over as a unique_ptr, the form add() takes, so that the library decides
// whether to keep or drop it.
std::unique_ptr<Session> sessionAt(const QString &path)
{
    return std::make_unique<Session>(path);
}

// Keeps the order of the list, so a comparison with expected paths also checks the position of
// each session.
QStringList pathsOf(const QList<Session *> &sessions)
{
    QStringList paths;
    for (const Session *session : sessions)
        paths << session->getFileSessionPath();
    return paths;
}

// A library holding sessions of the given paths, in that order.
void fill(SessionLibrary &library, const QStringList &paths)
{
    // The paths must differ for an index in the list to match an index in the library, since a
    // path already loaded is not added twice.
    for (const QString &path : paths)
        library.add(sessionAt(path));
}

} // namespace

class TestSessionLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void addAndFind();
    void addKeepsTheLoadedSessionOfAPath();
    void retrieveMakesCurrent();
    void noSessionDisplayed();
    void removeBelow_data();
    void removeBelow();
    void removalAnnouncesLiveSessions();
    void removalForgetsTheLapsOfThatSessionOnly();
    void followRename_data();
    void followRename();
    void clearForgetsEverything();
    void workerThreadAddsWhileTheGuiReads();

private:
    // Declared first and therefore destroyed last, after the simulator and the map made with this
    // folder.
    QTemporaryDir m_folder;
    TrackSimulator m_simulator{{}, {}};
    MapPtr m_map;
};

void TestSessionLibrary::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they can use the map without
    // checking it again.
    QVERIFY(m_folder.isValid());
    m_map = simulatedMap(m_simulator, m_folder);
    QVERIFY(m_map);
}

void TestSessionLibrary::addAndFind()
{
    SessionLibrary library;
    QSignalSpy changed(&library, &SessionLibrary::sessionListChanged);
    QCOMPARE(library.currentSession(), nullptr);
    // An empty library has index 0 and not -1, which is kept for "none displayed". This is why the
    // first session added is current without any call to make it so.
    QCOMPARE(library.currentIndex(), 0);

    // Both files have the same name in different folders, so they are told apart only if the whole
    // path is the key.
    Session *first = library.add(sessionAt("/a/Vrin (1)/one.tq1"));
    Session *second = library.add(sessionAt("/a/Vrin (2)/one.tq1"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(library.count(), 2);
    QCOMPARE(library.find("/a/Vrin (1)/one.tq1"), first);
    QCOMPARE(library.find("/a/Vrin (2)/one.tq1"), second);
    // Lookup is exact: another letter case or the file name alone finds nothing.
    QVERIFY(!library.find("/a/Vrin (2)/ONE.tq1"));
    QVERIFY(!library.contains("one.tq1"));
    // Adding leaves the current session where it was.
    QCOMPARE(library.currentSession(), first);
    QCOMPARE(library.add(nullptr), nullptr);
}

void TestSessionLibrary::addKeepsTheLoadedSessionOfAPath()
{
    SessionLibrary library;
    Session *loaded = library.add(sessionAt("/a/x.tq1"));
    auto again = sessionAt("/a/x.tq1");
    // A QPointer turns null when its object is deleted, which shows that the refused duplicate is
    // destroyed by the time add() is back, not leaked or left for later.
    const QPointer<Session> dropped(again.get());
    QCOMPARE(library.add(std::move(again)), loaded);
    QVERIFY(!dropped);
    QCOMPARE(library.count(), 1);
}

void TestSessionLibrary::retrieveMakesCurrent()
{
    SessionLibrary library;
    fill(library, {"/a/1.tq1", "/a/2.tq1", "/a/3.tq1"});
    QList<Session *> current;
    connect(&library, &SessionLibrary::currentSessionChanged, this,
            [&current](Session *session) { current << session; });

    Session *third = library.retrieve("/a/3.tq1");
    QCOMPARE(third->getFileSessionPath(), "/a/3.tq1");
    QCOMPARE(library.currentIndex(), 2);
    QCOMPARE(library.currentSession(), third);
    QCOMPARE(current, QList<Session *>{third});

    // Retrieving the session that is already current returns it without a second signal.
    QCOMPARE(library.retrieve("/a/3.tq1"), third);
    QCOMPARE(current.size(), 1);
    // A path that is not loaded gives null and leaves the current session as it was.
    QCOMPARE(library.retrieve("/a/4.tq1"), nullptr);
    QCOMPARE(library.currentIndex(), 2);
}

// A file that cannot be shown leaves none current: nothing works on or
// shows the session displayed before until one is made current again, and
// removals keep it so.
void TestSessionLibrary::noSessionDisplayed()
{
    SessionLibrary library;
    Session *first = library.add(simulatedSession(m_simulator, "/acq/first.tq1"));
    library.add(simulatedSession(m_simulator, "/acq/second.tq1"));
    // The map is assigned first, as the laps picked by index below are read from the list
    // afterwards.
    MapChooser().assignMap(first, {m_map});
    library.setCurrentSession(first);
    library.setReferenceLap(first->getLapList().at(1));
    library.setComparedLap(first->getLapList().at(2));
    library.setPickedLaps(first->getLapList().at(0), nullptr);
    QList<Session *> current;
    connect(&library, &SessionLibrary::currentSessionChanged, this,
            [&current](Session *session) { current << session; });

    library.clearCurrentSession();
    QCOMPARE(library.currentSession(), nullptr);
    QCOMPARE(library.currentIndex(), -1);
    QVERIFY(!library.referenceLap() && !library.comparedLap());
    // A lap picked for a comparison across sessions stays picked.
    QCOMPARE(library.firstPickedLap(), first->getLapList().at(0));
    QCOMPARE(current, QList<Session *>{nullptr});
    // With none current already, clearing again announces nothing.
    library.clearCurrentSession();
    QCOMPARE(current.size(), 1);

    // Contrast with removeBelow(), where the current session's removal passes the role to a
    // neighbour: here the remaining session must not become current by itself.
    library.removeBelow("/acq/second.tq1");
    QCOMPARE(library.currentSession(), nullptr);
    QCOMPARE(library.retrieve("/acq/first.tq1"), first);
    QCOMPARE(library.currentSession(), first);
    QCOMPARE(current, (QList<Session *>{nullptr, first}));
}

void TestSessionLibrary::removeBelow_data()
{
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("currentAfter");

    // "/acq/A" is also the start of "/acq/AB/3.tq1", so a plain prefix test would remove three
    // files for that folder instead of two.
    const QStringList four{"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1", "/acq/B/4.tq1"};
    // Index 2 must become 1 here, as one session before the current one goes.
    QTest::newRow("before the current one: the index follows it")
        << four << 2 << "/acq/A/1.tq1"
        << QStringList{"/acq/A/2.tq1", "/acq/AB/3.tq1", "/acq/B/4.tq1"} << "/acq/AB/3.tq1";
    QTest::newRow("after the current one")
        << four << 1 << "/acq/B/4.tq1"
        << QStringList{"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1"} << "/acq/A/2.tq1";
    // The index stays 1, and 3.tq1 moves into that place.
    QTest::newRow("the current one: the next is current")
        << four << 1 << "/acq/A/2.tq1"
        << QStringList{"/acq/A/1.tq1", "/acq/AB/3.tq1", "/acq/B/4.tq1"} << "/acq/AB/3.tq1";
    // Index 3 would be past the end of the three sessions left, so it falls back to 2.
    QTest::newRow("the current last one: the new last")
        << four << 3 << "/acq/B/4.tq1"
        << QStringList{"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1"} << "/acq/AB/3.tq1";
    QTest::newRow("a folder: every file below, not a folder named alike")
        << four << 3 << "/acq/A" << QStringList{"/acq/AB/3.tq1", "/acq/B/4.tq1"} << "/acq/B/4.tq1";
    // Two sessions go at once, the current one among them, and index 0 then holds the first one
    // left.
    QTest::newRow("a folder holding the current one")
        << four << 0 << "/acq/A" << QStringList{"/acq/AB/3.tq1", "/acq/B/4.tq1"} << "/acq/AB/3.tq1";
    QTest::newRow("a file never loaded") << four << 1 << "/acq/A/9.tq1" << four << "/acq/A/2.tq1";
    QTest::newRow("the only one") << QStringList{"/acq/A/1.tq1"} << 0 << "/acq/A/1.tq1"
                                  << QStringList() << QString();
}

void TestSessionLibrary::removeBelow()
{
    QFETCH(QStringList, loaded);
    QFETCH(int, current);
    QFETCH(QString, removed);
    QFETCH(QStringList, left);
    QFETCH(QString, currentAfter);

    SessionLibrary library;
    fill(library, loaded);
    library.setCurrentSession(library.sessions().at(current));
    // The return value is the number of sessions removed: 4 - 2 = 2 for the folder rows, 0 for the
    // file never loaded.
    QCOMPARE(library.removeBelow(removed), loaded.size() - left.size());
    QCOMPARE(pathsOf(library.sessions()), left);
    QCOMPARE(library.currentSession() ? library.currentSession()->getFileSessionPath() : QString(),
             currentAfter);
}

void TestSessionLibrary::removalAnnouncesLiveSessions()
{
    SessionLibrary library;
    fill(library, {"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/B/3.tq1"});
    QStringList announced;
    // The slot reads the path through the pointer, so the signal must come while the session is
    // still alive.
    connect(&library, &SessionLibrary::sessionAboutToBeRemoved, this,
            [&](Session *session) { announced << session->getFileSessionPath(); });
    QSignalSpy changed(&library, &SessionLibrary::sessionListChanged);

    QCOMPARE(library.removeBelow("/acq/A"), 2);
    QCOMPARE(announced, QStringList({"/acq/A/1.tq1", "/acq/A/2.tq1"}));
    // Two sessions went, but the list change is announced once for the whole call.
    QCOMPARE(changed.size(), 1);
    // An empty path matches nothing, rather than every file, and stays silent.
    QCOMPARE(library.removeBelow(QString()), 0);
    QCOMPARE(changed.size(), 1);
}

// The reference, compared and picked laps and the comparison copies of a
// session go with it; those of other sessions stay.
void TestSessionLibrary::removalForgetsTheLapsOfThatSessionOnly()
{
    SessionLibrary library;
    Session *first = library.add(simulatedSession(m_simulator, "/acq/first.tq1"));
    Session *second = library.add(simulatedSession(m_simulator, "/acq/second.tq1"));
    for (Session *session : {first, second})
        MapChooser().assignMap(session, {m_map});
    // The laps are taken by index up to 2 below, which needs at least three.
    QVERIFY(first->getLapList().size() >= 3);

    const LapPtr reference = first->getLapList().at(1);
    library.setReferenceLap(reference);
    library.setComparedLap(first->getLapList().at(2));
    // One pick from each session, so that removing the second must clear one pick and keep the
    // other.
    library.setPickedLaps(first->getLapList().at(0), second->getLapList().at(1));
    library.setComparisonCopies(std::make_shared<Lap>(first->getLapList().at(2).get()),
                                std::make_shared<Lap>(first->getLapList().at(2).get()));
    QSignalSpy referenceChanged(&library, &SessionLibrary::referenceLapChanged);
    QSignalSpy pickedChanged(&library, &SessionLibrary::pickedLapsChanged);
    QSignalSpy copiesChanged(&library, &SessionLibrary::comparisonCopiesChanged);

    library.removeBelow("/acq/second.tq1");
    QCOMPARE(library.referenceLap(), reference);
    QVERIFY(library.comparedLap());
    QCOMPARE(library.firstPickedLap(), first->getLapList().at(0));
    QVERIFY(!library.secondPickedLap());
    QVERIFY(library.comparisonWorkCopy() && library.comparisonOriginalCopy());
    QCOMPARE(referenceChanged.size(), 0);
    // The spies add up over both removals: one change for the second pick now, and a total of two
    // once the first pick goes as well.
    QCOMPARE(pickedChanged.size(), 1);

    // A weak_ptr does not count as an owner, so the count read at the end leaves only the local
    // "reference".
    const std::weak_ptr<Lap> held = reference;
    library.removeBelow("/acq/first.tq1");
    QVERIFY(!library.referenceLap() && !library.comparedLap());
    QVERIFY(!library.firstPickedLap() && !library.secondPickedLap());
    QVERIFY(!library.comparisonWorkCopy() && !library.comparisonOriginalCopy());
    QCOMPARE(referenceChanged.size(), 1);
    QCOMPARE(pickedChanged.size(), 2);
    QCOMPARE(copiesChanged.size(), 1);
    // The test still holds it; nothing else does once the session went.
    QCOMPARE(held.use_count(), 1);
}

void TestSessionLibrary::followRename_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("renamedCount");

    QTest::newRow("a file") << "/acq/A/1.tq1"
                            << "/acq/A/first.tq1"
                            << QStringList{"/acq/A/first.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1"}
                            << 1;
    // The part below the folder is kept, and "/acq/AB" must not be taken for a file under
    // "/acq/A".
    QTest::newRow("a folder: every file below it")
        << "/acq/A"
        << "/acq/Track days"
        << QStringList{"/acq/Track days/1.tq1", "/acq/Track days/2.tq1", "/acq/AB/3.tq1"} << 2;
    QTest::newRow("nothing loaded below")
        << "/acq/C"
        << "/acq/D" << QStringList{"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1"} << 0;
}

void TestSessionLibrary::followRename()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, after);
    QFETCH(int, renamedCount);

    SessionLibrary library;
    fill(library, {"/acq/A/1.tq1", "/acq/A/2.tq1", "/acq/AB/3.tq1"});
    QSignalSpy renamed(&library, &SessionLibrary::sessionPathChanged);
    QSignalSpy changed(&library, &SessionLibrary::sessionListChanged);
    library.followRename(from, to);
    QCOMPARE(pathsOf(library.sessions()), after);
    QCOMPARE(renamed.size(), renamedCount);
    // One list change however many paths were renamed, and none when nothing matched; each renamed
    // session has its own signal as well.
    QCOMPARE(changed.size(), renamedCount > 0 ? 1 : 0);
    // The date and hour stay those of the name the file was recorded under.
    QCOMPARE(library.sessions().constFirst()->getSessionDate(), "1.tq1");
}

void TestSessionLibrary::clearForgetsEverything()
{
    SessionLibrary library;
    Session *session = library.add(simulatedSession(m_simulator, "/acq/one.tq1"));
    MapChooser().assignMap(session, {m_map});
    library.setReferenceLap(session->getLapList().at(0));
    library.setPickedLaps(session->getLapList().at(1), nullptr);
    library.setMaps({m_map});

    QStringList order;
    connect(&library, &SessionLibrary::sessionsAboutToBeCleared, this, [&] {
        // Noted before the check, since a failing QCOMPARE leaves the lambda at once.
        order << "cleared";
        QCOMPARE(library.count(), 1); // still there to let go of
    });
    connect(&library, &SessionLibrary::referenceLapChanged, this, [&] { order << "reference"; });
    connect(&library, &SessionLibrary::sessionListChanged, this, [&] { order << "list"; });
    library.clear();
    // Listeners hear of the clearing first, while the sessions still exist, then that the
    // reference lap is gone, and last that the list changed.
    QCOMPARE(order, QStringList({"cleared", "reference", "list"}));
    QCOMPARE(library.count(), 0);
    QVERIFY(!library.referenceLap() && !library.firstPickedLap());
    // The maps do not belong to the sessions and outlive the clearing.
    QCOMPARE(library.maps().size(), 1);
}

// The statistics worker adds from its own thread while the GUI thread looks
// up, reads and removes; sessions it adds are handed to the GUI thread.
void TestSessionLibrary::workerThreadAddsWhileTheGuiReads()
{
    constexpr int count = 400;
    SessionLibrary library;
    library.setMaps({m_map});
    std::atomic<int> mapsSeen = 0;
    QThread *worker = QThread::create([&] {
        for (int i = 0; i < count; ++i) {
            const QString path = QString("/acq/W/%1.tq1").arg(i);
            if (!library.contains(path))
                library.add(sessionAt(path));
            // One map is set, so each pass adds 1 and the sum must end at 400; a read that missed
            // the map would lower it.
            mapsSeen += int(library.maps().size());
        }
    });
    worker->start();
    int removed = 0;
    while (!worker->isFinished()) {
        // The GUI thread adds some of the same files and drops others.
        const int i = int(library.count());
        library.add(sessionAt(QString("/acq/W/%1.tq1").arg(i + 1)));
        // For example, with 14 sessions loaded, 15.tq1 is added and 14.tq1 removed. Only sessions
        // really removed are counted, as that path may not be loaded.
        if (i % 7 == 0)
            removed += library.removeBelow(QString("/acq/W/%1.tq1").arg(i));
        library.find("/acq/W/0.tq1");
    }
    // The thread must have ended before it is deleted, and QThread::create leaves the deletion to
    // the caller.
    worker->wait();
    delete worker;

    const QList<Session *> sessions = library.sessions();
    QStringList paths = pathsOf(sessions);
    paths.removeDuplicates();
    // Both threads add the same paths, so a check and insertion that were not one step could leave
    // a path twice.
    QCOMPARE(paths.size(), sessions.size());
    // Each of the 400 paths was loaded at some moment and is either still there or counted as
    // removed. The sum can be higher, because a removed path may be added again.
    QVERIFY(sessions.size() + removed >= count);
    // A QObject can be moved only from the thread it lives in, so sessions made by the worker must
    // change thread while the worker is still in add().
    for (const Session *session : sessions)
        QCOMPARE(session->thread(), library.thread());
    QCOMPARE(mapsSeen.load(), count);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSessionLibrary)
#include "tst_sessionlibrary.moc"
