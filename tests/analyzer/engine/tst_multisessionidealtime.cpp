/*
 * Tests the choice of each sector's best time over several sessions and the ideal lap time made
 * from these bests. Most tests build sessions on a synthetic track through sessionWithBests(),
 * hand them as plain pointers to MultiSessionIdealTime::compute(), and check the result's parallel
 * lists, where one index stands for one sector. Since an equal time stays with the earlier
 * session, the order of the sessions is part of each expectation. Further tests cover sessions
 * whose recording was released, the text of the total, and the rule for offering the comparison at
 * all.
 */
#include "lap.h"
#include "linetrack.h"
#include "multisessionidealtime.h"
#include "session.h"

#include <QTest>

#include <memory>

namespace {

// Larger than any time the tests list as fast (the highest is 60000), so a filler lap can't take a
// best from a listed one.
constexpr unsigned int slow = 99999;
constexpr unsigned int noBest = MultiSessionIdealTime::noBest;

// A session on the line track whose laps have the given sector times; the
// laps listed in `fast` (by position) carry the given times, all others are
// slower in every sector. The final lap is always a slow one.
std::unique_ptr<Session> sessionWithBests(const QString &name, LineTrack &track, int lapCount,
                                          const QMap<int, QList<unsigned int>> &fast)
{
    // The order counts: the map and the laps must be in place before computeBestPartiels() derives
    // the bests from them.
    auto session = std::make_unique<Session>(name);
    session->setMapInfos(track.map());
    QList<LapPtr> laps;
    unsigned int stamp = 0;
    for (int i = 0; i < lapCount; ++i) {
        const QList<unsigned int> sectors = fast.value(i, {slow, slow, slow});
        // The reference points into the list and may dangle once the next lap is appended, so it
        // is used only within this pass.
        const LapPtr &lap = laps.emplaceBack(
            track.lap(session.get(), unsigned(i + 1), sectors, stamp));
        // Lays the laps end to end: each starts at the sum of the durations before it, the first
        // at 0.
        stamp += lap->getDuration();
    }
    session->setLapList(laps);
    session->computeBestPartiels();
    return session;
}

// Two sessions of eight laps: A holds the best first sector and the best
// third one (B's third is as fast), B the best second sector.
std::vector<std::unique_ptr<Session>> twoSessions(LineTrack &track)
{
    std::vector<std::unique_ptr<Session>> sessions;
    // Positions 3 and 5 count from 0, so the results name them laps 4 and 6.
    sessions.push_back(
        sessionWithBests("A.tq1", track, 8, {{3, {30000, 41500, slow}}, {5, {slow, slow, 22250}}}));
    // B's 30500 loses to A's 30000, its 41000 beats A's 41500, and its 22250 only ties. The
    // entries are looked up by position, so their order here is irrelevant.
    sessions.push_back(sessionWithBests(
        "B.tq1", track, 8,
        {{2, {30500, slow, slow}}, {6, {slow, 41000, slow}}, {1, {slow, slow, 22250}}}));
    return sessions;
}

// The pointers don't own the sessions and stay valid only while the vector keeps them. The order
// is kept, as compute() settles ties by it.
QList<Session *> pointers(const std::vector<std::unique_ptr<Session>> &sessions)
{
    QList<Session *> list;
    for (const auto &session : sessions)
        list.append(session.get());
    return list;
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data fills the rows for the
// test of the same name.
class TestMultiSessionIdealTime : public QObject
{
    Q_OBJECT

private slots:
    void bestSectorsOverTwoSessions();
    void laterSessionsReplaceOnlyWhenFaster();
    void noSectorBest();
    void sectorWithoutBestInAnySession();
    void fewerThanTwoSessions();
    void trackNameFromTheFirstSessionWithAMap();
    void sessionWithoutComputedBests();
    void sessionsWithoutTheirRecordingGiveTheSameResult_data();
    void sessionsWithoutTheirRecordingGiveTheSameResult();
    void totalText_data();
    void totalText();
    void offered_data();
    void offered();
};

void TestMultiSessionIdealTime::bestSectorsOverTwoSessions()
{
    LineTrack track(3);
    const std::vector<std::unique_ptr<Session>> sessions = twoSessions(track);

    const auto result = MultiSessionIdealTime::compute(pointers(sessions));
    QVERIFY(result);
    QCOMPARE(result->trackName, "Line");
    // The lists have eight slots whatever the track: three sectors are filled here, the other five
    // keep the marker.
    QCOMPARE(result->bestDurations,
             (QList<unsigned int>{30000, 41000, 22250, noBest, noBest, noBest, noBest, noBest}));
    // Lap numbers count from 1; the equal third sector stays with A.
    QCOMPARE(result->lapNumbers, (QList<int>{4, 7, 6, -1, -1, -1, -1, -1}));
    QCOMPARE(result->sessionNames.mid(0, 3), (QList<QString>{"A.tq1", "B.tq1", "A.tq1"}));
    QCOMPARE(result->idealTimes.at(0), sessions[0]->getIdealTimeStr());
    QCOMPARE(result->idealTimes.at(1), sessions[1]->getIdealTimeStr());
    // 30000 + 41000 + 22250 = 93250 ms, a lap that neither session drove.
    QCOMPARE(result->total(), std::optional(93250u));
    QCOMPARE(result->totalText(), "01:33.25");
}

void TestMultiSessionIdealTime::laterSessionsReplaceOnlyWhenFaster()
{
    // A sets 40000 and 50000. B takes the first sector with 39000 but not the second with 60000. C
    // then takes both with 38000 and 49000, so a slot already replaced once can be replaced again.
    LineTrack track(2);
    std::vector<std::unique_ptr<Session>> sessions;
    sessions.push_back(sessionWithBests("A.tq1", track, 3, {{1, {40000, 50000}}}));
    sessions.push_back(sessionWithBests("B.tq1", track, 3, {{0, {39000, 60000}}}));
    sessions.push_back(sessionWithBests("C.tq1", track, 3, {{1, {38000, 49000}}}));

    const auto result = MultiSessionIdealTime::compute(pointers(sessions));
    QVERIFY(result);
    QCOMPARE(result->bestDurations.mid(0, 2), (QList<unsigned int>{38000, 49000}));
    QCOMPARE(result->lapNumbers.mid(0, 2), (QList<int>{2, 2}));
    QCOMPARE(result->sessionNames.mid(0, 2), (QList<QString>{"C.tq1", "C.tq1"}));
    // Each slot keeps the ideal time of the session it came from.
    QCOMPARE(result->idealTimes.at(0), sessions[2]->getIdealTimeStr());
    // If A and C had the same ideal time, the check above would pass even with A's text left in
    // the slot.
    QVERIFY(sessions[2]->getIdealTimeStr() != sessions[0]->getIdealTimeStr());
    QCOMPARE(result->total(), std::optional(87000u));
}

void TestMultiSessionIdealTime::noSectorBest()
{
    // Two sessions are enough for a result, even without maps, laps or bests; it then has -1 in
    // all eight slots and no total.
    Session a("A.tq1");
    Session b("B.tq1");
    const auto result = MultiSessionIdealTime::compute({&a, &b});
    QVERIFY(result);
    QCOMPARE(result->lapNumbers, QList<int>(8, -1));
    QCOMPARE(result->total(), std::nullopt);
    QCOMPARE(result->totalText(), QString());
    QCOMPARE(result->trackName, QString());
}

// Neither session ran the third sector: the two others are no lap.
void TestMultiSessionIdealTime::sectorWithoutBestInAnySession()
{
    LineTrack track(3);
    std::vector<std::unique_ptr<Session>> sessions;
    for (const QString &name : {QStringLiteral("A.tq1"), QStringLiteral("B.tq1")}) {
        auto &session = sessions.emplace_back(std::make_unique<Session>(name));
        session->setMapInfos(track.map());
        // Two times on a three-sector track leave the last sector without a best. The lap is
        // expected as number 1, its place in the list, not as the 2 passed here.
        session->setLapList({track.lap(session.get(), 2, {30000, 41000})});
        session->computeBestPartiels();
    }
    const auto result = MultiSessionIdealTime::compute(pointers(sessions));
    QVERIFY(result);
    // The sector count follows the track, not the bests found. That is how the gap is noticed:
    // adding just the two known sectors would give 71000 ms as a lap.
    QCOMPARE(result->sectorCount, 3);
    QCOMPARE(result->lapNumbers.mid(0, 3), (QList<int>{1, 1, -1}));
    QCOMPARE(result->total(), std::nullopt);
    QCOMPARE(result->totalText(), QString());
}

void TestMultiSessionIdealTime::fewerThanTwoSessions()
{
    Session a("A.tq1");
    QVERIFY(!MultiSessionIdealTime::compute({}));
    QVERIFY(!MultiSessionIdealTime::compute({&a}));
}

// The first session may have no map: its null map once crashed the dialog.
void TestMultiSessionIdealTime::trackNameFromTheFirstSessionWithAMap()
{
    LineTrack track(2);
    Session noMap("A.tq1");
    const auto withMap = sessionWithBests("B.tq1", track, 3, {{1, {40000, 50000}}});
    // The session without a map comes first on purpose, so the track name has to be looked for
    // beyond the first entry.
    const auto result = MultiSessionIdealTime::compute({&noMap, withMap.get()});
    QVERIFY(result);
    QCOMPARE(result->trackName, "Line");
    QCOMPARE(result->sessionNames.at(0), "B.tq1");
    // Slots without a best keep the first session's name.
    QCOMPARE(result->sessionNames.at(5), "A.tq1");
}

void TestMultiSessionIdealTime::sessionWithoutComputedBests()
{
    LineTrack track(2);
    const auto withBests = sessionWithBests("A.tq1", track, 3, {{1, {40000, 50000}}});
    Session fresh("B.tq1"); // its best lists are still empty
    // The session with empty lists comes first, so compute() must cope with them before it has met
    // any best.
    const auto result = MultiSessionIdealTime::compute({&fresh, withBests.get()});
    QVERIFY(result);
    QCOMPARE(result->lapNumbers.mid(0, 2), (QList<int>{2, 2}));
    QCOMPARE(result->total(), std::optional(90000u));
}

void TestMultiSessionIdealTime::sessionsWithoutTheirRecordingGiveTheSameResult_data()
{
    // Positions in the list from twoSessions(): 0 is A, 1 is B.
    QTest::addColumn<QList<int>>("released");
    QTest::newRow("the first") << QList<int>{0};
    QTest::newRow("the second") << QList<int>{1};
    QTest::newRow("both") << QList<int>{0, 1};
}

// The statistics and the first-start pass keep sessions without their
// recording: each still gives its best sectors, the laps holding them and
// its ideal time, as when it is shown.
void TestMultiSessionIdealTime::sessionsWithoutTheirRecordingGiveTheSameResult()
{
    QFETCH(QList<int>, released);
    LineTrack track(3);
    const std::vector<std::unique_ptr<Session>> sessions = twoSessions(track);
    // The reference has to be computed before any recording is released.
    const auto whole = MultiSessionIdealTime::compute(pointers(sessions));
    QVERIFY(whole);
    // Both sessions must supply a sector; otherwise releasing one of them might change nothing and
    // prove nothing.
    QCOMPARE(whole->sessionNames.mid(0, 3), (QList<QString>{"A.tq1", "B.tq1", "A.tq1"}));

    for (const int i : released) {
        sessions[std::size_t(i)]->releaseRecording();
        // Makes sure the laps are really gone, so the result below can't come from them.
        QVERIFY(sessions[std::size_t(i)]->getLapList().isEmpty());
    }
    const auto result = MultiSessionIdealTime::compute(pointers(sessions));
    QVERIFY(result);
    QCOMPARE(result->trackName, whole->trackName);
    QCOMPARE(result->bestDurations, whole->bestDurations);
    QCOMPARE(result->lapNumbers, whole->lapNumbers);
    QCOMPARE(result->sessionNames, whole->sessionNames);
    QCOMPARE(result->idealTimes, whole->idealTimes);
    QCOMPARE(result->totalText(), whole->totalText());
    QVERIFY(MultiSessionIdealTime::isOffered(pointers(sessions)));
}

void TestMultiSessionIdealTime::totalText_data()
{
    // The total is rounded to hundredths before it is split into fields: 83996 ms becomes 8400
    // hundredths, thus 24.00 s, and 59999 ms becomes 6000, which moves on to the minute. The hour
    // field appears only once it is reached.
    QTest::addColumn<unsigned int>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("83 994") << 83994u << "01:23.99";
    QTest::newRow("83 996 carries") << 83996u << "01:24.00";
    QTest::newRow("59 999 carries into the minute") << 59999u << "01:00.00";
    QTest::newRow("59 990") << 59990u << "00:59.99";
    QTest::newRow("carries into the hour") << 3599996u << "01:00:00.00";
}

void TestMultiSessionIdealTime::totalText()
{
    QFETCH(unsigned int, ms);
    QFETCH(QString, text);
    MultiSessionIdealTime result;
    // With one sector, the 5000 in the second slot must stay out of the sum: 59990 remains 59990
    // and does not become 64990.
    result.sectorCount = 1;
    result.bestDurations = {ms, 5000};
    result.lapNumbers = {3, -1};
    QCOMPARE(result.total(), std::optional(ms));
    QCOMPARE(result.totalText(), text);
}

void TestMultiSessionIdealTime::offered_data()
{
    // An empty string stands for a session without a map. Such a session doesn't prevent the
    // offer, but two different maps do, and so does having fewer than two sessions.
    QTest::addColumn<QStringList>("maps");
    QTest::addColumn<bool>("offered");
    QTest::newRow("one track") << QStringList{"Line.map", "Line.map", "Line.map"} << true;
    QTest::newRow("two tracks") << QStringList{"Line.map", "Oval.map"} << false;
    QTest::newRow("one without a map") << QStringList{"", "Line.map"} << true;
    // The differing maps aren't neighbours, so comparing each session only with the one before it
    // would miss this case.
    QTest::newRow("the odd one last") << QStringList{"Line.map", "", "Oval.map"} << false;
    QTest::newRow("none with a map") << QStringList{"", ""} << true;
    QTest::newRow("a single session") << QStringList{"Line.map"} << false;
}

void TestMultiSessionIdealTime::offered()
{
    QFETCH(QStringList, maps);
    QFETCH(bool, offered);
    std::vector<std::unique_ptr<Session>> sessions;
    for (const QString &file : maps) {
        sessions.push_back(std::make_unique<Session>("s.tq1"));
        if (file.isEmpty())
            continue;
        // Each session gets its own Map object, so sessions on one track can be matched only by
        // what the map holds, here its file name, not by the pointer.
        auto map = std::make_shared<Map>();
        map->setMapFileName(file);
        sessions.back()->setMapInfos(map);
    }
    QCOMPARE(MultiSessionIdealTime::isOffered(pointers(sessions)), offered);
}

QTEST_GUILESS_MAIN(TestMultiSessionIdealTime)
#include "tst_multisessionidealtime.moc"
