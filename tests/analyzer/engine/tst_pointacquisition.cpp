/*
 * Tests a recorded point as a value: its defaults, rounding and text forms, running suspension
 * statistics, comparison, copying and JSON form. Samples added to the front or rear sensor update
 * that sensor's mean and extremes at once, whether they come singly or as a group. Equality covers
 * the samples but not the speed extremes, so the tests check those separately wherever they
 * matter. The JSON form reuses the idea of a rounded speed but must still tell a value that is not
 * finite from a number.
 */
#include "pointacquisition.h"

#include <QJsonDocument>
#include <QTest>

#include <limits>

class TestPointAcquisition : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void rounding_data();
    void rounding();
    void timeText_data();
    void timeText();
    void suspensionStatistics_data();
    void suspensionStatistics();
    void equality();
    void copyIsIndependent();
    void jsonForm();
    void numberTexts();
};

// The extremes start reversed, the minimum high and the maximum low, so that the first sample can
// replace both. A point without samples therefore shows a minimum above its maximum, while its
// mean is 0.
void TestPointAcquisition::defaults()
{
    const PointAcquisition p;
    QCOMPARE(p.getDataSpeed(), 10.0);
    QCOMPARE(p.getAcquisitionNumber(), 0u);
    QCOMPARE(p.getFrontSensorMin(), 200000.0f);
    QCOMPARE(p.getFrontSensorMax(), -200000.0f);
    QCOMPARE(p.getRearSensorMin(), 200000.0f);
    QCOMPARE(p.getRearSensorMax(), -200000.0f);
    QCOMPARE(p.frontSensorSpeedMin, 200000.0f);
    QCOMPARE(p.rearSensorSpeedMax, -200000.0f);
    QCOMPARE(p.getFrontSensorMoy(), 0.0f);
    QVERIFY(p.getFrontSensorPoints().isEmpty());
}

void TestPointAcquisition::rounding_data()
{
    // Halves round away from zero, so -10.5 gives -11. Results outside the int range stop at its
    // nearest end, and not-a-number gives INT_MIN.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");

    QTest::newRow("39.5") << 39.5 << 40;
    QTest::newRow("39.49") << 39.49 << 39;
    QTest::newRow("-0.5") << -0.5 << -1;
    QTest::newRow("10.5") << 10.5 << 11;
    QTest::newRow("-10.5") << -10.5 << -11;
    QTest::newRow("-10.49") << -10.49 << -10;
    QTest::newRow("largest float (no fix)") << double(std::numeric_limits<float>::max()) << INT_MAX;
    // Just below a half, where adding 0.5 and cutting would round up.
    QTest::newRow("0.49999999999999994") << 0.49999999999999994 << 0;
    QTest::newRow("-0.49999999999999994") << -0.49999999999999994 << 0;
    QTest::newRow("4503599627370495.5") << 4503599627370495.5 << INT_MAX;
    // Plain rounding already gives 2147483647 here, which is INT_MAX; the next row, just under the
    // half, must stay one below it.
    QTest::newRow("2147483646.5") << 2147483646.5 << INT_MAX;
    QTest::newRow("2147483646.49") << 2147483646.49 << 2147483646;
    QTest::newRow("-2147483647.5") << -2147483647.5 << INT_MIN;
    QTest::newRow("-2147483648.7") << -2147483648.7 << INT_MIN;
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << INT_MIN;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << INT_MIN;
}

void TestPointAcquisition::rounding()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    // Speed and angle go through the same rows, since both must follow one rounding rule.
    PointAcquisition p;
    p.setDataSpeed(value);
    p.setDataAngle(value);
    QCOMPARE(p.getDataSpeedRounded(), rounded);
    QCOMPARE(p.getDataAngleRounded(), rounded);
}

void TestPointAcquisition::timeText_data()
{
    // The hour field is shown only when it isn't zero, so 3599999 has two fields before the
    // fraction and 3600000 has three.
    QTest::addColumn<uint>("stamp");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0u << "00:00.000";
    QTest::newRow("below one hour") << 3599999u << "59:59.999";
    QTest::newRow("one hour") << 3600000u << "01:00:00.000";
    // 25 hours, 1 minute and 1.001 seconds: whole days are dropped, so the hours start again at 0
    // after 23.
    QTest::newRow("one day and more") << uint(((24 + 1) * 3600 + 61) * 1000 + 1) << "01:01:01.001";
    // The largest 32-bit stamp is 49 days and 17:02:47.295, of which only the time of day is
    // shown.
    QTest::newRow("largest stamp") << 4294967295u << "17:02:47.295";
}

void TestPointAcquisition::timeText()
{
    QFETCH(uint, stamp);
    QFETCH(QString, text);
    PointAcquisition p;
    p.setDataTimeStamp(stamp);
    QCOMPARE(p.getDataTimeStampToString(), text);
}

void TestPointAcquisition::suspensionStatistics_data()
{
    QTest::addColumn<QList<float>>("positions");
    QTest::addColumn<QList<float>>("speeds");
    QTest::addColumn<float>("moy");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("speedMin");
    QTest::addColumn<float>("speedMax");

    using F = QList<float>;
    // The mean always divides by ten, however many samples there are: (1 + 2 + 3) / 10 = 0.6. Only
    // a point with ten samples, as in the next row, has its true mean.
    QTest::newRow("three samples, mean over ten")
        << F{1, 2, 3} << F{0, 0, 0} << 0.6f << 1.0f << 3.0f << 0.0f << 0.0f;
    QTest::newRow("ten samples of 50")
        << F(10, 50.0f) << F(10, 0.0f) << 50.0f << 50.0f << 50.0f << 0.0f << 0.0f;
    QTest::newRow("speeds") << F{10, 5, 20} << F{-300, 120, 4} << 3.5f << 5.0f << 20.0f << -300.0f
                            << 120.0f;
    // Beyond the initial ±200000 marks: the reset to ±250000 lets them through.
    QTest::newRow("beyond the initial marks") << F{210000} << F{-220000} << 21000.0f << 210000.0f
                                              << 210000.0f << -220000.0f << -220000.0f;
}

void TestPointAcquisition::suspensionStatistics()
{
    QFETCH(QList<float>, positions);
    QFETCH(QList<float>, speeds);
    QFETCH(float, moy);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, speedMin);
    QFETCH(float, speedMax);

    PointAcquisition p;
    // Front and rear get identical samples, so one set of expected values serves both sensors.
    for (int i = 0; i < positions.size(); ++i) {
        p.addFrontSensorPoint({uint(10 * i), positions[i], speeds[i]});
        p.addRearSensorPoint({uint(10 * i), positions[i], speeds[i]});
    }
    QCOMPARE(p.getFrontSensorPoints().size(), positions.size());
    QCOMPARE(p.getFrontSensorMoy(), moy);
    QCOMPARE(p.getFrontSensorMin(), min);
    QCOMPARE(p.getFrontSensorMax(), max);
    QCOMPARE(p.frontSensorSpeedMin, speedMin);
    QCOMPARE(p.frontSensorSpeedMax, speedMax);
    QCOMPARE(p.getRearSensorMoy(), moy);
    QCOMPARE(p.getRearSensorMin(), min);
    QCOMPARE(p.getRearSensorMax(), max);
    QCOMPARE(p.rearSensorSpeedMin, speedMin);
    QCOMPARE(p.rearSensorSpeedMax, speedMax);

    // Added as groups (the front after a first single sample) the same.
    QList<LinearSensorPoint> samples;
    for (int i = 0; i < positions.size(); ++i)
        samples.append({uint(10 * i), positions[i], speeds[i]});
    PointAcquisition q;
    q.addFrontSensorPoint(samples.first());
    // In the row with a single sample this group is empty: the count is 0 and the pointer stands
    // just past the end. Adding it must leave the statistics as they are.
    q.addFrontSensorPoints(samples.constData() + 1, samples.size() - 1);
    q.addRearSensorPoints(samples.constData(), samples.size());
    QCOMPARE(q, p);
    // The comparison above ignores the speed extremes, so they need their own checks.
    QCOMPARE(q.frontSensorSpeedMin, speedMin);
    QCOMPARE(q.frontSensorSpeedMax, speedMax);
    QCOMPARE(q.rearSensorSpeedMin, speedMin);
    QCOMPARE(q.rearSensorSpeedMax, speedMax);
}

void TestPointAcquisition::equality()
{
    PointAcquisition a, b;
    QVERIFY(a == b);
    b.frontSensorSpeedMax = 12.0f; // speed statistics take no part
    QVERIFY(a == b);

    // A sample on one side only makes the points differ; the same sample on the other makes them
    // equal again.
    a.addFrontSensorPoint({10, 4.0f, 1.0f});
    QVERIFY(!(a == b));
    b.addFrontSensorPoint({10, 4.0f, 1.0f});
    QVERIFY(a == b);
    PointAcquisition c;
    c.addFrontSensorPoint({10, 4.0f, 2.0f}); // same position, other sample speed
    QVERIFY(!(a == c));

    PointAcquisition d = a;
    // The computed acceleration takes part in the comparison, even when everything else was
    // copied.
    d.setDataAccelXPHComputed(0.1);
    QVERIFY(!(a == d));

    PointAcquisition nan;
    // Not-a-number is unequal even to itself, so a point holding it doesn't equal its own exact
    // copy. Code that looks for a point by equality won't find such a one.
    nan.setDataCoordX(std::numeric_limits<double>::quiet_NaN());
    const PointAcquisition nanCopy(nan);
    QVERIFY(!(nan == nanCopy));
}

void TestPointAcquisition::copyIsIndependent()
{
    // Declared before the point so that it is destroyed after it: a QObject deletes the children
    // it still has, and this child lives on the stack.
    QObject parent;
    PointAcquisition original;
    original.setParent(&parent);
    original.setAcquisitionNumber(7);
    original.setDataTimeSec(1.5);
    original.addRearSensorPoint({1, 2.0f, 3.0f});

    // QObject can't be copied, so the point's own copying must carry over the values and leave out
    // the parent.
    PointAcquisition copy(original);
    QCOMPARE(copy.parent(), nullptr);
    QVERIFY(copy == original);
    // Checked by itself because equality would not notice a lost speed extreme.
    QCOMPARE(copy.rearSensorSpeedMin, 3.0f);

    // The copy now has two samples and a maximum of 9, while the original must keep its one sample
    // and its maximum of 2.
    copy.addRearSensorPoint({2, 9.0f, 0.0f});
    QCOMPARE(original.getRearSensorPoints().size(), 1);
    QCOMPARE(original.getRearSensorMax(), 2.0f);

    PointAcquisition assigned;
    // Assignment must not take over the parent either, which the original still has at this
    // moment.
    assigned = original;
    QVERIFY(assigned == original);
    QCOMPARE(assigned.parent(), nullptr);
    original.setParent(nullptr);

    // Points travel in value lists.
    QList<PointAcquisition> list{original, copy};
    QCOMPARE(list.at(1).getRearSensorPoints().size(), 2);
}

void TestPointAcquisition::jsonForm()
{
    PointAcquisition p;
    p.setAcquisitionNumber(12);
    p.setDataTimeStamp(1200);
    p.setDataTimeSec(4001.2);
    p.setDataCoordX(0.2125);
    p.setDataCoordY(47.95);
    p.setDataSpeed(99.5);
    p.setDataAngle(-42.25);
    p.setDataAccelXPH(0.5);
    p.setDataAccelXPHComputed(-0.75);
    p.setDataAccelYPH(0.0);

    const QJsonObject json = p.toJSObject();
    // Fixes the set of keys: adding or dropping one in toJSObject() fails here.
    QCOMPARE(json.size(), 10);
    QCOMPARE(json.value("acquisitionNumber").toInt(), 12);
    QCOMPARE(json.value("dataTimeStamp").toInt(), 1200);
    QCOMPARE(json.value("dataTimeSec").toDouble(), 4001.2);
    QCOMPARE(json.value("dataCoordX").toDouble(), 0.2125);
    QCOMPARE(json.value("dataCoordY").toDouble(), 47.95);
    // Only the speed is sent as a rounded whole number, 99.5 as 100; the angle keeps its fraction.
    QVERIFY(json.value("dataSpeed").isDouble());
    QCOMPARE(json.value("dataSpeed").toVariant().toInt(), 100);
    QCOMPARE(json.value("dataAngle").toDouble(), -42.25);
    QCOMPARE(json.value("dataAccelXPH").toDouble(), 0.5);
    QCOMPARE(json.value("dataAccelXPHComputed").toDouble(), -0.75);
    QCOMPARE(json.value("dataAccelYPH").toDouble(), 0.0);
    // Looks at the written text, where the comma right after 100 rules out a fraction. The comma
    // is there because QJsonObject sorts its keys and dataSpeed isn't the last.
    QCOMPARE(QJsonDocument(json).toJson(QJsonDocument::Compact).contains("\"dataSpeed\":100,"),
             true);

    // Values that are not finite are sent as null, the speed too.
    p.setDataSpeed(qQNaN());
    p.setDataAngle(qInf());
    const QByteArray text = QJsonDocument(p.toJSObject()).toJson(QJsonDocument::Compact);
    // Rounding alone would turn this speed into INT_MIN, a number that looks valid, so it has to
    // be recognised before it is rounded.
    QVERIFY2(text.contains("\"dataSpeed\":null,"), text.constData());
    QVERIFY2(text.contains("\"dataAngle\":null,"), text.constData());
}

void TestPointAcquisition::numberTexts()
{
    PointAcquisition p;
    p.setDataCoordX(2.123456789);
    p.setDataCoordY(-47.5);
    p.setDataAccelXPH(0.123456);
    p.setDataAccelXPHComputed(-1.5);
    // Coordinates keep exactly the number of decimals asked for, padded with zeros (-47.5 gives
    // -47.50), while accelerations are not padded: -1.5 stays -1.5 with a precision of 3.
    QCOMPARE(p.getDataCoordXToString(6), QString("2.123457"));
    QCOMPARE(p.getDataCoordYToString(2), QString("-47.50"));
    QCOMPARE(p.getDataAccelXPHToString(3), QString("0.123"));
    QCOMPARE(p.getDataAccelXPHComputedToString(3), QString("-1.5"));
}

// Runs without an application object, as these tests need no event loop. The moc file is included
// below because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_APPLESS_MAIN(TestPointAcquisition)
#include "tst_pointacquisition.moc"
