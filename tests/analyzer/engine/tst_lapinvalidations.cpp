// The laps a rider invalidated stay invalid when the laps are cut again
// against another map that cuts the same laps; the marks that fit no lap of
// the new cut are dropped and counted, and stay dropped. Two writers' marks
// are put together lap by lap.

#include "lap.h"
#include "lapinvalidations.h"
#include "mapchooser.h"
#include "simulatedride.h"

#include <QTest>

#include <cstdlib>
#include <memory>

namespace {

// The ride's own map under another name, its start landmark moved along the
// main straight (metres; 0: a copy).
MapPtr movedStart(const SimulatedRide &ride, double metres, const QString &name)
{
    Map map = *ride.map();
    map.setMapFileName(name);
    if (metres != 0.0)
        map.addRepereMark(QStringLiteral("Start"), ride.simulator().positionAt(metres));
    return std::make_shared<const Map>(std::move(map));
}

// The same ride's track 300 km away: it cuts no lap of the ride.
MapPtr farMap(const QString &name)
{
    TrackSimulator::Track far;
    far.start = QGeoCoordinate(45.0, 4.5);
    Map map = *SimulatedRide(far, {}).map();
    map.setMapFileName(name);
    return std::make_shared<const Map>(std::move(map));
}

QList<std::pair<unsigned int, unsigned int>> spansOf(const QList<LapPtr> &laps,
                                                     const QList<int> &numbers)
{
    QList<std::pair<unsigned int, unsigned int>> spans;
    for (int number : numbers) {
        const PointRun &points = laps.at(number - 1)->pointRun();
        spans.append({points.at(0).timeStamp(), points.at(points.size() - 1).timeStamp()});
    }
    return spans;
}

} // namespace

class TestLapInvalidations : public QObject
{
    Q_OBJECT

private slots:
    void marksFollowTheLaps_data();
    void marksFollowTheLaps();
    void firstCutTakesTheStoredNumbers();
    void merged_data();
    void merged();
};

void TestLapInvalidations::marksFollowTheLaps_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QList<int>>("invalidAfter");
    QTest::addColumn<int>("gone");

    QTest::newRow("a copy of the map") << "copy" << QList<int>{2, 4} << 0;
    // 2 m at the line's top speed is a few hundredths of a second.
    QTest::newRow("a newer version, its line 2 m further")
        << "line 2 m further" << QList<int>{2, 4} << 0;
    QTest::newRow("a map whose line is 50 m further") << "line 50 m further" << QList<int>{} << 2;
    QTest::newRow("a map of another track") << "far" << QList<int>{} << 2;
}

// Laps 2 and 4 invalidated by the rider, then the laps cut against another
// map: the best values follow, and so does what the file is to store.
void TestLapInvalidations::marksFollowTheLaps()
{
    QFETCH(QString, other);
    QFETCH(QList<int>, invalidAfter);
    QFETCH(int, gone);

    TrackSimulator::Ride settings;
    settings.laps = 3;
    settings.pace = {1.0, 1.0, 0.9, 1.1, 1.0};
    SimulatedRide ride({}, settings, SimulatedRide::Shown);
    QVERIFY(ride.isValid());
    Session &session = *ride.session();
    QCOMPARE(session.getLapList().size(), 5);
    for (int number : {2, 4})
        ride.lap(number)->setValidity(false);
    session.computeValidLapValues();
    const auto spans = spansOf(session.getLapList(), {2, 4});

    const MapPtr map = other == "copy"                ? movedStart(ride, 0.0, "/Copy.map")
                       : other == "line 2 m further"  ? movedStart(ride, 2.0, "/Newer.map")
                       : other == "line 50 m further" ? movedStart(ride, 50.0, "/Moved.map")
                                                      : farMap("/Far.map");
    QCOMPARE(MapChooser().assignMap(&session, {map}), gone);
    QCOMPARE(session.getMapInfos(), map);
    QCOMPARE(session.getInvalidLaps(), invalidAfter);
    if (!invalidAfter.isEmpty()) {
        // The same laps, their ends moved by the line at most.
        const auto after = spansOf(session.getLapList(), invalidAfter);
        for (qsizetype i = 0; i < spans.size(); ++i) {
            QVERIFY(std::abs(qint64(after.at(i).first) - spans.at(i).first) < 50);
            QVERIFY(std::abs(qint64(after.at(i).second) - spans.at(i).second) < 50);
        }
        // The fastest complete lap, lap 4, is invalid: the best is lap 3.
        QCOMPARE(session.getNumBestLap(), 2);
    }

    // Dropped, the marks stay dropped when the first map comes back.
    QCOMPARE(MapChooser().assignMap(&session, {ride.map()}), 0);
    QCOMPARE(session.getInvalidLaps(), invalidAfter);
}

// Laps cut for the first time take the numbers the file stores.
void TestLapInvalidations::firstCutTakesTheStoredNumbers()
{
    SessionFileBuilder::Trailer trailer;
    trailer.invalidLaps = {3, 4};
    SimulatedRide ride({}, {}, SimulatedRide::Cut, true, &trailer);
    QVERIFY(ride.isValid());
    QCOMPARE(ride.session()->getInvalidLaps(), (QList<int>{3, 4}));
}

void TestLapInvalidations::merged_data()
{
    QTest::addColumn<QList<int>>("read");
    QTest::addColumn<QList<int>>("ours");
    QTest::addColumn<QList<int>>("theirs");
    QTest::addColumn<QList<int>>("result");

    QTest::newRow("nobody changed")
        << QList<int>{2} << QList<int>{2} << QList<int>{2} << QList<int>{2};
    QTest::newRow("they invalidated lap 3")
        << QList<int>{} << QList<int>{} << QList<int>{3} << QList<int>{3};
    QTest::newRow("each invalidated a lap")
        << QList<int>{1} << QList<int>{1, 5} << QList<int>{1, 3} << QList<int>{1, 3, 5};
    QTest::newRow("we made lap 2 valid, they invalidated lap 4")
        << QList<int>{2} << QList<int>{} << QList<int>{2, 4} << QList<int>{4};
    QTest::newRow("they made lap 2 valid")
        << QList<int>{2, 6} << QList<int>{2, 6} << QList<int>{6} << QList<int>{6};
    QTest::newRow("both invalidated lap 3")
        << QList<int>{} << QList<int>{3} << QList<int>{3} << QList<int>{3};
}

void TestLapInvalidations::merged()
{
    QFETCH(QList<int>, read);
    QFETCH(QList<int>, ours);
    QFETCH(QList<int>, theirs);
    QFETCH(QList<int>, result);
    QCOMPARE(LapInvalidations::merged(read, ours, theirs), result);
}

QTEST_GUILESS_MAIN(TestLapInvalidations)
#include "tst_lapinvalidations.moc"
