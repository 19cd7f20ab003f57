/*
 * Exercises a Session directly, feeding it points, samples, maps and texts in memory without
 * reading any file or cutting laps. One group of tests checks what comes from the path and from
 * the assigned map: date, hour, file name and map name. The other follows suspension samples
 * through the session: they are added per side with speed 0, get their speeds from neighbouring
 * positions, and are then handed to the acquisition points in groups of ten. Expected values are
 * worked out by hand or recomputed from the sample index, and the fast speed formula is held
 * against the plain quotient bit for bit.
 */
#include "map.h"
#include "session.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <bit>
#include <limits>

namespace {

// The speed starts at 0, so a non-zero speed found later must come from the session. Tests that
// leave the time stamp out give all their samples time 0.
LinearSensorPoint sample(float position, unsigned int timeStamp = 0)
{
    return {timeStamp, position, 0.0f};
}

// Keeps the order of the samples, so one list comparison checks every speed and the number of
// samples together.
QList<float> speedsOf(const QList<LinearSensorPoint> &samples)
{
    QList<float> speeds;
    for (const auto &s : samples)
        speeds.append(s.speed);
    return speeds;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name and the suffix _data. Every test
// builds its own Session and the class holds no state, so the tests don't depend on their order.
class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void dateAndHour_data();
    void dateAndHour();
    void newPathKeepsDateAndHour();
    void mapAssignment();
    void suspensionSpeeds_data();
    void suspensionSpeeds();
    void sampleSpeedIsTheQuotientToTheBit();
    void speedInMmS();
    void distribution_data();
    void distribution();
    void distributionWithoutSamplesLeavesPointsEmpty();
    void sampleListsSetSideFlags();
    void storedTextsWithoutLaps();
};

void TestSession::defaults()
{
    // Only the path is given, so the name, date and hour are the only things the session can
    // derive; the rest must be starting values.
    const Session session("/data/2024-05-14 at 09h05.tq1");
    QVERIFY(session.getFlagNew());
    QCOMPARE(session.getInfosTrackCondition(), QString("Dry"));
    QCOMPARE(session.getInfosTrackTemp(), 20);
    QVERIFY(session.getInfosEvent().isEmpty());
    QVERIFY(session.getInfosDriver().isEmpty());
    QVERIFY(session.getInfosVehicle().isEmpty());
    QVERIFY(session.getInfosTires().isEmpty());
    QVERIFY(session.getInfosNotes().isEmpty());
    QVERIFY(session.getInfosMapName().isEmpty());
    QVERIFY(session.getStoredInvalidLaps().isEmpty());
    QCOMPARE(session.getMapInfos(), nullptr);
    QVERIFY(session.getLapList().isEmpty());
    // -1 means that no lap is the best one, as 0 could be mistaken for an index.
    QCOMPARE(session.getNumBestLap(), -1);
    QCOMPARE(session.getTraveledDistance(), 0);
    QVERIFY(session.getBestPartielDuration().isEmpty());
    QVERIFY(session.getBestPartielNumber().isEmpty());
    QVERIFY(!session.isValid());
    QVERIFY(!session.getHasLinearSensorData());
    QVERIFY(!session.getHasFrontSensorData());
    QVERIFY(!session.getHasRearSensorData());
    QCOMPARE(session.getAcquisitionMax().maxSpeedPoint, PointAcquisition());
    QCOMPARE(session.getFileSessionName(), QString("2024-05-14 at 09h05.tq1"));
}

void TestSession::dateAndHour_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hour");

    QTest::newRow("English") << "/x/2026-05-01 at 09h05.tq1"
                             << "2026-05-01"
                             << "09h05";
    QTest::newRow("French") << "/x/2026-05-01 \u00e0 09h05.tq1"
                            << "2026-05-01"
                            << "09h05";
    // The hour starts at index 17 here, against 14 after " at ", so it has to be searched for
    // rather than cut at a fixed place.
    QTest::newRow("two-word separator") << "2026-05-01 a las 23h59.tq1"
                                        << "2026-05-01"
                                        << "23h59";
    QTest::newRow("taken name") << "/x/2026-05-01 at 14h30(2).tq1"
                                << "2026-05-01"
                                << "14h30";
    // A name shorter than the ten characters of a date is taken whole as the date, and nothing
    // remains for the hour.
    QTest::newRow("eight characters") << "/x/abcdefgh"
                                      << "abcdefgh"
                                      << "";
    // With no hour to be found, the five characters from index 13 are taken. That is where the
    // hour stands after a one-letter separator, as in the French row; here they are " own ",
    // spaces included.
    QTest::newRow("no hour group") << "/x/2026-05-01 my own name.tq1"
                                   << "2026-05-01"
                                   << " own ";
    // The date is the first ten characters whatever they hold, so it ends before the final 1. The
    // search for the hour must begin after them, or it would return 10h20.
    QTest::newRow("hour-like date is not the hour") << "10h20-05-01 at 07h30.tq1"
                                                    << "10h20-05-0"
                                                    << "07h30";
}

void TestSession::dateAndHour()
{
    QFETCH(QString, path);
    QFETCH(QString, date);
    QFETCH(QString, hour);
    const Session session(path);
    QCOMPARE(session.getSessionDate(), date);
    QCOMPARE(session.getSessionHour(), hour);
}

// Date and hour are settled when the session is built. A later path changes only the path and the
// file name, even if the new name carries another date.
void TestSession::newPathKeepsDateAndHour()
{
    Session session("/x/2024-05-14 at 09h05.tq1");
    session.setFileSessionPath("/y/2025-01-02 at 10h11.tq1");
    QCOMPARE(session.getFileSessionPath(), QString("/y/2025-01-02 at 10h11.tq1"));
    QCOMPARE(session.getFileSessionName(), QString("2025-01-02 at 10h11.tq1"));
    QCOMPARE(session.getSessionDate(), QString("2024-05-14"));
    QCOMPARE(session.getSessionHour(), QString("09h05"));
}

void TestSession::mapAssignment()
{
    Session session("/x/2024-05-14 at 09h05.tq1");
    session.setInfosMapName("From the file");
    QCOMPARE(session.getInfosMapName(), QString("From the file"));

    // MapPtr points to a const Map, so the file name has to be set before the map is shared.
    Map leMansMap;
    leMansMap.setMapFileName("France/Le Mans.map");
    const MapPtr leMans = std::make_shared<const Map>(leMansMap);
    Map magnyMap;
    magnyMap.setMapFileName("Magny Cours.v2.map");
    const MapPtr magny = std::make_shared<const Map>(magnyMap);
    // Created after the name was set by hand, so it counts only the signals sent by setMapInfos.
    QSignalSpy spy(&session, &Session::mapInfoChanged);

    session.setMapInfos(leMans);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(session.getMapInfos(), leMans);
    // Assigning a map replaces the name read earlier. The name is the map's file name without its
    // folder and extension.
    QCOMPARE(session.getInfosMapName(), QString("Le Mans"));

    // Assigning the same map again changes nothing and must not notify the listeners a second
    // time.
    session.setMapInfos(leMans);
    QCOMPARE(spy.count(), 1);

    session.setMapInfos(magny);
    QCOMPARE(spy.count(), 2);
    // The name is cut at the first dot, not the last, so ".v2" goes as well.
    QCOMPARE(session.getInfosMapName(), QString("Magny Cours"));

    // Removing the map counts as a change and clears the name; the one set by hand at the start
    // does not come back.
    session.setMapInfos(nullptr);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(session.getInfosMapName(), QString());
}

void TestSession::suspensionSpeeds_data()
{
    QTest::addColumn<QList<float>>("positions");
    QTest::addColumn<QList<float>>("speeds");

    // Positions are in millimetres, 10 ms apart: 0 to 1 gives 100 mm/s and 1 to 3 gives 200. The
    // first sample has no predecessor and takes the speed of the second.
    QTest::newRow("three samples") << QList<float>{0, 1, 3} << QList<float>{100, 100, 200};
    QTest::newRow("falling") << QList<float>{5, 4.5f} << QList<float>{-50, -50};
    QTest::newRow("one sample keeps 0") << QList<float>{7} << QList<float>{0};
    QTest::newRow("none") << QList<float>{} << QList<float>{};
}

void TestSession::suspensionSpeeds()
{
    QFETCH(QList<float>, positions);
    QFETCH(QList<float>, speeds);
    Session session("s.tq1");
    // All samples carry time 0, so the speeds can only come from the fixed 10 ms step, not from
    // the stamps. The rear gets the mirrored positions, which makes a mix-up of the sides show as
    // a wrong sign.
    for (float p : positions) {
        session.addFrontLinearSensorPoint(sample(p));
        session.addRearLinearSensorPoint(sample(-p));
    }
    session.comptuteFrontSuspensionSpeed();
    QCOMPARE(speedsOf(session.getFrontLinearSensorPointList()), speeds);
    // Each side on its own: the rear list is untouched until its own call.
    for (float s : speedsOf(session.getRearLinearSensorPointList()))
        QCOMPARE(s, 0.0f);
    session.comptuteRearSuspensionSpeed();
    QList<float> negated;
    for (float s : speeds)
        negated.append(-s);
    QCOMPARE(speedsOf(session.getRearLinearSensorPointList()), negated);
}

void TestSession::speedInMmS()
{
    // 2 mm in 10 ms is 200 mm/s; below, 2 mm back in 100 ms is -20.
    QCOMPARE(Session::computeSpeedInMmS(10.0f, 12.0f, 10), 200.0f);
    QCOMPARE(Session::computeSpeedInMmS(12.0f, 10.0f, 100), -20.0f);
}

void TestSession::distribution_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("frontSamples");
    QTest::addColumn<int>("rearSamples");

    QTest::newRow("complete groups") << 2 << 20 << 20;
    // The second point needs samples 10 to 19, and the front has only up to 18.
    QTest::newRow("last front group short") << 2 << 19 << 20;
    QTest::newRow("rear missing") << 2 << 20 << 0;
    // The single point takes samples 0 to 9; the other fifteen of each side go to no point.
    QTest::newRow("more samples than points") << 1 << 25 << 25;
    QTest::newRow("three points, one group") << 3 << 10 << 15;
}

void TestSession::distribution()
{
    QFETCH(int, points);
    QFETCH(int, frontSamples);
    QFETCH(int, rearSamples);

    Session session("s.tq1");
    for (int i = 0; i < points; ++i)
        session.addAcquisitionPoint(PointAcquisition());
    // Positions rise by 1 mm per sample, so every sample has the speed 100.
    for (int i = 0; i < frontSamples; ++i)
        session.addFrontLinearSensorPoint(sample(float(i), unsigned(i * 10)));
    // Rear positions start at 1000, so a sample given to the wrong side cannot pass for a right
    // one.
    for (int i = 0; i < rearSamples; ++i)
        session.addRearLinearSensorPoint(sample(float(1000 + i), unsigned(i * 10)));
    // The samples still have speed 0 and no speed pass was called, so this call has to compute the
    // speeds as well as hand out the groups.
    session.setLinearSensorDataToAcquisitionPoints();

    // A point takes its group of ten only when the whole group exists;
    // otherwise it gets no sample of that side.
    const QList<PointAcquisition> list = session.getAcquisitionList();
    for (int b = 0; b < points; ++b) {
        const auto front = list.at(b).getFrontSensorPoints();
        const auto rear = list.at(b).getRearSensorPoints();
        // Point 1 needs 20 samples: with 19 this is false and its front list must be empty, not
        // nine long.
        const bool frontGroup = frontSamples >= 10 * b + 10;
        const bool rearGroup = rearSamples >= 10 * b + 10;
        QCOMPARE(front.size(), frontGroup ? 10 : 0);
        QCOMPARE(rear.size(), rearGroup ? 10 : 0);
        for (int m = 0; m < front.size(); ++m)
            QCOMPARE(front.at(m),
                     (LinearSensorPoint{unsigned((10 * b + m) * 10), float(10 * b + m), 100.0f}));
        for (int m = 0; m < rear.size(); ++m)
            QCOMPARE(rear.at(m), (LinearSensorPoint{unsigned((10 * b + m) * 10),
                                                    float(1000 + 10 * b + m), 100.0f}));
        // For point 1 the front minimum is 10 and the rear maximum 1019. Without a group, the
        // extremes read 200000 and -200000, which the first real sample would replace.
        QCOMPARE(list.at(b).getFrontSensorMin(), frontGroup ? float(10 * b) : 200000.0f);
        QCOMPARE(list.at(b).getRearSensorMax(), rearGroup ? float(1000 + 10 * b + 9) : -200000.0f);
    }
}

// Samples come only from the file: a session whose block announces samples
// but holds none must not grow twenty made-up samples per point.
void TestSession::distributionWithoutSamplesLeavesPointsEmpty()
{
    Session session("s.tq1");
    session.addAcquisitionPoint(PointAcquisition());
    session.addAcquisitionPoint(PointAcquisition());
    session.setLinearSensorDataToAcquisitionPoints();
    for (const PointAcquisition &p : session.getAcquisitionList()) {
        QVERIFY(p.getFrontSensorPoints().isEmpty());
        QVERIFY(p.getRearSensorPoints().isEmpty());
        QCOMPARE(p.getFrontSensorMin(), 200000.0f);
        QCOMPARE(p.getRearSensorMax(), -200000.0f);
    }
}

void TestSession::sampleListsSetSideFlags()
{
    Session session("s.tq1");
    session.setLinearSensorPointLists({sample(1)}, {});
    QVERIFY(session.getHasFrontSensorData());
    QVERIFY(!session.getHasRearSensorData());
    // The flags follow the lists of the latest call: the empty front list clears the flag set
    // above.
    session.setLinearSensorPointLists({}, {sample(2), sample(3)});
    QVERIFY(!session.getHasFrontSensorData());
    QVERIFY(session.getHasRearSensorData());
    QCOMPARE(session.getRearLinearSensorPointList().size(), 2);
}

void TestSession::storedTextsWithoutLaps()
{
    // There are no laps to compute times from, so the texts must come back exactly as they were
    // stored.
    Session session("s.tq1");
    session.setInfosBestLap("01:23.45");
    session.setInfosIdealTimeStr("01:22.00");
    session.setInvalidLaps({2, 4});
    QCOMPARE(session.getBestLapStr(), QString("01:23.45"));
    QCOMPARE(session.getIdealTimeStr(), QString("01:22.00"));
    QCOMPARE(session.getStoredInvalidLaps(), (QList<int>{2, 4}));
}

// The product the reader and the speed pass use against the quotient, on
// differences of every size: travel of a few micrometres to the largest
// floats, zeros of either sign, infinities and values that are not numbers.
void TestSession::sampleSpeedIsTheQuotientToTheBit()
{
    // Compares bit patterns because == would call 0 and -0 equal and a NaN different from itself.
    const auto same = [](float previous, float position) {
        return std::bit_cast<quint32>(Session::sampleSpeed(previous, position))
               == std::bit_cast<quint32>(Session::computeSpeedInMmS(previous, position, 10));
    };
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const QList<float> edges{0.0f,
                             -0.0f,
                             1.0f,
                             0.01f,
                             1e-45f,
                             -1e-45f,
                             1.17549435e-38f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             infinity,
                             -infinity,
                             std::numeric_limits<float>::quiet_NaN()};
    // All 144 ordered pairs, among them differences that overflow to infinity and infinity minus
    // infinity, which is NaN.
    for (float a : edges) {
        for (float b : edges)
            QVERIFY2(same(a, b), qPrintable(QString("%1 to %2").arg(a).arg(b)));
    }
    // The fixed seed repeats the same values in every run, so a failure can be reproduced.
    QRandomGenerator random(20261217);
    for (int i = 0; i < 2000000; ++i) {
        const float previous = std::bit_cast<float>(random.generate());
        // Even rounds take two unrelated bit patterns, often of very different size. Odd rounds
        // move by less than 1 from the previous position, as a small travel would; for very large
        // floats that step rounds away and the difference is 0.
        const float position = i % 2 == 0 ? std::bit_cast<float>(random.generate())
                                          : previous + float(random.bounded(2.0) - 1.0);
        // Stops at the first mismatch. Nine significant digits are enough to restore the exact
        // float from the message.
        if (!same(previous, position))
            QFAIL(
                qPrintable(QString("%1 to %2").arg(previous, 0, 'g', 9).arg(position, 0, 'g', 9)));
    }
}

// The tests need no window system, so the guiless main suffices. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
