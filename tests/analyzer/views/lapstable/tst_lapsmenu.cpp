/*
 * Checks the context menu of the laps table and the text describing the first lap picked for a
 * comparison. The menu is composed from the clicked lap, the picked lap and a flag for a common
 * track, and the test compares first the actions alone, then texts and icons. Small sessions and
 * laps are built by hand, and some sessions are destroyed while a lap of theirs is still held, to
 * check that the lap can be asked without them.
 */
#include "lap.h"
#include "lapsmenu.h"
#include "map.h"
#include "session.h"

#include <QTest>

#include <memory>

using Action = LapsMenu::Action;
using Actions = QList<LapsMenu::Action>;

// The expected actions travel through the test table as variants. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(LapsMenu::Action)

namespace {

MapPtr mapNamed(const QString &fileName)
{
    auto map = std::make_shared<Map>();
    map->setMapFileName(fileName);
    return map;
}

// The caller owns the session and can destroy it before its laps. The map may be null, which gives
// a session without a track.
std::unique_ptr<Session> sessionOn(const MapPtr &map, const QString &name)
{
    auto session = std::make_unique<Session>(QStringLiteral("/rides/") + name);
    session->setMapInfos(map);
    return session;
}

// Three points at 0, 30000 and 60000 ms make a lap of one minute, and the speeds 150, 160.4 and
// 170.8 give the maximum that firstPickText() prints as 171 km/h. The lap gets a plain pointer to
// the session and does not keep it alive.
LapPtr lapOf(Session *session, unsigned int number)
{
    auto lap = std::make_shared<Lap>(session);
    lap->setNumLap(number);
    QList<PointAcquisition> points;
    for (int i = 0; i < 3; ++i) {
        PointAcquisition point;
        point.setDataTimeStamp(unsigned(i) * 30'000);
        point.setDataSpeed(150.0 + 10.4 * i);
        points.append(point);
    }
    lap->setLapPoints(points);
    return lap;
}

// Keeps only the actions, in menu order, so that composition() does not depend on texts or icons.
Actions actionsOf(const QList<LapsMenu::Entry> &entries)
{
    Actions actions;
    for (const LapsMenu::Entry &entry : entries)
        actions.append(entry.action);
    return actions;
}

} // namespace

class TestLapsMenu : public QObject
{
    Q_OBJECT

private slots:
    void composition_data();
    void composition();
    void textsAndIcons();
    void sameTrack();
    void firstPickText();
};

void TestLapsMenu::composition_data()
{
    QTest::addColumn<bool>("clicked");
    QTest::addColumn<int>("firstPick"); // 0 none, 1 the clicked lap, 2 another lap
    QTest::addColumn<bool>("sameTrack");
    QTest::addColumn<Actions>("expected");

    // Comparing is offered here although the track flag is false: the flag counts only once
    // another lap has been picked.
    QTest::newRow("no first pick")
        << true << 0 << false << Actions{Action::Validity, Action::Compare, Action::Export};
    // A lap is not compared with itself, so even on the same track the compare entry is left out.
    QTest::newRow("on the first pick itself")
        << true << 1 << true << Actions{Action::Validity, Action::Reselect, Action::Export};
    QTest::newRow("another lap of the same track")
        << true << 2 << true
        << Actions{Action::Validity, Action::Compare, Action::Reselect, Action::Export};
    QTest::newRow("another lap of another track")
        << true << 2 << false << Actions{Action::Validity, Action::Reselect, Action::Export};
    QTest::newRow("no lap under the click") << false << 2 << true << Actions{};
}

void TestLapsMenu::composition()
{
    QFETCH(bool, clicked);
    QFETCH(int, firstPick);
    QFETCH(bool, sameTrack);
    QFETCH(Actions, expected);

    const auto session = sessionOn(mapNamed("Oval.map"), "a.tq1");
    const LapPtr lap = lapOf(session.get(), 2);
    const LapPtr other = lapOf(session.get(), 3);
    // The pick is null for 0, the clicked lap itself for 1 and the other lap of the session for 2.
    const Lap *pick = firstPick == 0 ? nullptr : (firstPick == 1 ? lap.get() : other.get());
    QCOMPARE(actionsOf(LapsMenu::entries(clicked ? lap.get() : nullptr, pick, sameTrack)),
             expected);
}

void TestLapsMenu::textsAndIcons()
{
    const auto session = sessionOn(mapNamed("Oval.map"), "a.tq1");
    const LapPtr lap = lapOf(session.get(), 2);
    const LapPtr other = lapOf(session.get(), 3);

    QList<LapsMenu::Entry> entries = LapsMenu::entries(lap.get(), nullptr, false);
    QCOMPARE(entries[0].text, "Invalidate lap");
    QCOMPARE(entries[0].icon, ":/Resources/invalidate.png");
    QCOMPARE(entries[1].text, "Compare this lap with...");
    QCOMPARE(entries[1].icon, ":/Resources/compare.png");
    QCOMPARE(entries[2].text, "Export lap");
    QCOMPARE(entries[2].icon, ":/Resources/export.png");

    // The first entry names the change it would make, so an invalid lap is offered validation.
    // With a pick set, the compare text changes too, and the reselect entry takes the icon the
    // compare entry had before.
    lap->setValidity(false);
    entries = LapsMenu::entries(lap.get(), other.get(), true);
    QCOMPARE(entries[0].text, "Validate lap");
    QCOMPARE(entries[0].icon, ":/Resources/check.png");
    QCOMPARE(entries[1].text, "Compare to this lap");
    QCOMPARE(entries[2].text, "Reselect first lap");
    QCOMPARE(entries[2].icon, ":/Resources/compare.png");
}

void TestLapsMenu::sameTrack()
{
    const auto here = sessionOn(mapNamed("Tracks/Oval.map"), "a.tq1");
    const auto sameName = sessionOn(mapNamed("Other folder/Oval.map"), "b.tq1");
    const auto otherCase = sessionOn(mapNamed("oval.map"), "c.tq1");
    const auto noMap = sessionOn(nullptr, "d.tq1");
    const LapPtr pickSameName = lapOf(sameName.get(), 4);

    // Only the file name counts, not its folder, and upper and lower case differ. A session
    // without a map matches nothing, whichever side it is on.
    QVERIFY(LapsMenu::isSameTrack(here.get(), pickSameName.get()));
    QVERIFY(!LapsMenu::isSameTrack(here.get(), lapOf(otherCase.get(), 1).get()));
    QVERIFY(!LapsMenu::isSameTrack(here.get(), lapOf(noMap.get(), 1).get()));
    QVERIFY(!LapsMenu::isSameTrack(noMap.get(), pickSameName.get()));
    QVERIFY(!LapsMenu::isSameTrack(nullptr, pickSameName.get()));
    QVERIFY(!LapsMenu::isSameTrack(here.get(), nullptr));

    // A pick whose session is gone lies on no track.
    auto gone = sessionOn(mapNamed("Oval.map"), "e.tq1");
    const LapPtr orphan = lapOf(gone.get(), 1);
    // The lap outlives its session here, so the check must cope with a lap whose session no longer
    // exists.
    gone.reset();
    QVERIFY(!LapsMenu::isSameTrack(here.get(), orphan.get()));
}

void TestLapsMenu::firstPickText()
{
    const auto session = sessionOn(mapNamed("Tracks/Oval.map"), "2026-05-01 at 09h05.tq1");
    const LapPtr lap = lapOf(session.get(), 4);
    // The map name loses its folder and its extension, while the session name loses only its
    // folder.
    QCOMPARE(LapsMenu::firstPickText(*lap),
             "Infos of first lap selected : Map : Oval --- Session : 2026-05-01 at 09h05.tq1 --- "
             "Lap num : 4 --- Lap time : 01:00.00 --- max speed : 171 km/h");
    // A lap whose session has gone says so by its empty names.
    auto gone = sessionOn(mapNamed("Oval.map"), "e.tq1");
    const LapPtr orphan = lapOf(gone.get(), 2);
    gone.reset();
    // Number, time and speed belong to the lap and are still there; only the two names came from
    // the session.
    QCOMPARE(LapsMenu::firstPickText(*orphan),
             "Infos of first lap selected : Map :  --- Session :  --- Lap num : 2 --- "
             "Lap time : 01:00.00 --- max speed : 171 km/h");
}

QTEST_GUILESS_MAIN(TestLapsMenu)
#include "tst_lapsmenu.moc"
