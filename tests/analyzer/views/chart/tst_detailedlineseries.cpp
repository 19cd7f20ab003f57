/*
 * Checks how a DetailedLineSeries keeps two sets of points: a stored list filled by
 * appendPoint100Hz(), and the displayed points that displaySerieMode() picks from it. Nothing is
 * displayed and no figure is renewed until displaySerieMode() runs, and each run recomputes
 * minimum, maximum and average from the points it shows. The helper store() gives each point half
 * its index as value, so the expected figures follow directly from the visible indices.
 */
#include "detailedlineseries.h"
#include "pointlists.h"

#include <QPen>
#include <QSignalSpy>
#include <QTest>

#include <cfloat>
#include <cmath>

namespace {

// Stored points (i, i / 2) for i = 0 … count − 1.
void store(DetailedLineSeries &series, int count)
{
    for (int i = 0; i < count; ++i)
        series.appendPoint100Hz(i, i * 0.5, 1);
}

} // namespace

class TestDetailedLineSeries : public QObject
{
    Q_OBJECT

private slots:
    void constructed();
    void appendPoint100Hz();
    void displayModes_data();
    void displayModes();
    void figures();
    void emptyRange();
    void filledWithOneReplace();
    void copiesAreIndependent();
    void clearKeepsTexts();
};

void TestDetailedLineSeries::constructed()
{
    // Declared before the series so that it is destroyed after it. Otherwise the parent would try
    // to delete a child that lives on the stack.
    QObject owner;
    DetailedLineSeries series(&owner);
    QCOMPARE(series.parent(), &owner);
    // The figures are variants and stay invalid until a first display, which tells "not computed"
    // from a real 0.
    QVERIFY(!series.min().isValid());
    QVERIFY(!series.max().isValid());
    QVERIFY(!series.average().isValid());
    QVERIFY(series.unit().isEmpty());
    // The unit starts as an empty but non-null string, unlike the two axis texts, which start
    // null.
    QVERIFY(!series.unit().isNull());
    QVERIFY(series.axisYLabel().isNull());
    QVERIFY(series.axisYLabelFormat().isNull());
    QVERIFY(series.getPoints()->isEmpty());
    QCOMPARE(series.getDisplayedPointsCount(), 0);
}

// The count is the number of copies: x rises by 1 from 40 to 49 while y stays at 7.5. A zero or
// negative count stores nothing.
void TestDetailedLineSeries::appendPoint100Hz()
{
    DetailedLineSeries series;
    series.appendPoint100Hz(40, 7.5, 10);
    series.appendPoint100Hz(50, 1.0, 0);
    series.appendPoint100Hz(50, 1.0, -3);
    QList<QPointF> expected;
    for (int i = 0; i < 10; ++i)
        expected.append(QPointF(40 + i, 7.5));
    QCOMPARE(*series.getPoints(), expected);
    QCOMPARE(series.getDisplayedPointsCount(), 0);
}

// Ranges are half-open, and their unit depends on the mode. At 100 Hz start and end are
// acquisitions of ten stored points, so 2 to 5 means indices 20 to 49; at 10 Hz they are stored
// indices walked in steps of ten, so 2 to 5 shows index 2 alone, the next being 12. An end past
// the list is cut to its size.
void TestDetailedLineSeries::displayModes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("visible");

    QTest::newRow("10 Hz, whole list")
        << 25 << true << int(DetailedLineSeries::Mode10Hz) << 0 << 0 << QList<int>{0, 10, 20};
    QTest::newRow("100 Hz, whole list")
        << 5 << true << int(DetailedLineSeries::Mode100Hz) << 0 << 0 << indexRange(0, 5);
    QTest::newRow("100 Hz, acquisitions 2 to 5")
        << 60 << false << int(DetailedLineSeries::Mode100Hz) << 2 << 5 << indexRange(20, 50);
    QTest::newRow("100 Hz, past the stored points")
        << 35 << false << int(DetailedLineSeries::Mode100Hz) << 2 << 5 << indexRange(20, 35);
    QTest::newRow("10 Hz, stored points 2 to 5")
        << 60 << false << int(DetailedLineSeries::Mode10Hz) << 2 << 5 << QList<int>{2};
}

void TestDetailedLineSeries::displayModes()
{
    QFETCH(int, stored);
    QFETCH(bool, whole);
    QFETCH(int, mode);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, visible);

    DetailedLineSeries series;
    store(series, stored);
    const auto serieMode = DetailedLineSeries::SerieMode(mode);
    if (whole)
        series.displaySerieMode(serieMode);
    else
        series.displaySerieMode(serieMode, start, end);
    QCOMPARE(xsOf(series.points()), visible);
    QCOMPARE(series.getDisplayedPointsCount(), visible.size());
    QCOMPARE(series.getPoints()->size(), stored);
    // Values grow with the index, so the first visible point holds the minimum and the last the
    // maximum. Every row must therefore show at least one point.
    QCOMPARE(series.min().toDouble(), visible.first() * 0.5);
    QCOMPARE(series.max().toDouble(), visible.last() * 0.5);
}

// All values are negative, so a maximum that started from 0 would be caught. The average is (−3 −
// 1 − 2) / 3 = −2.
void TestDetailedLineSeries::figures()
{
    DetailedLineSeries series;
    series.appendPoint100Hz(0, -3, 1);
    series.appendPoint100Hz(1, -1, 1);
    series.appendPoint100Hz(2, -2, 1);
    series.displaySerieMode(DetailedLineSeries::Mode100Hz);
    QCOMPARE(series.min().toDouble(), -3.0);
    QCOMPARE(series.max().toDouble(), -1.0);
    QCOMPARE(series.average().toDouble(), -2.0);

    // Figures set by hand must not seed the next computation: a maximum starting from 2 would
    // never come down to −1. The range 0 to 1 asks for ten stored points and gets the three there
    // are.
    series.setMinMax(1, 2);
    series.displaySerieMode(DetailedLineSeries::Mode100Hz, 0, 1);
    QCOMPARE(series.getDisplayedPointsCount(), 3);
    QCOMPARE(series.min().toDouble(), -3.0);
    QCOMPARE(series.max().toDouble(), -1.0);
    QCOMPARE(series.average().toDouble(), -2.0);
}

void TestDetailedLineSeries::emptyRange()
{
    DetailedLineSeries series;
    store(series, 40);
    series.displaySerieMode(DetailedLineSeries::Mode10Hz);
    QCOMPARE(series.getDisplayedPointsCount(), 4);

    // Acquisition 3 to 3 is indices 30 to 30, empty although points 30 to 39 exist. The four
    // points shown before must go. With no value to compare, the minimum and maximum keep their
    // extreme starting values, and the average of zero points is not a number.
    series.displaySerieMode(DetailedLineSeries::Mode100Hz, 3, 3);
    QCOMPARE(series.getDisplayedPointsCount(), 0);
    QCOMPARE(series.min().toDouble(), double(FLT_MAX));
    QCOMPARE(series.max().toDouble(), -10000000.0);
    QVERIFY(std::isnan(series.average().toDouble()));

    DetailedLineSeries none;
    none.displaySerieMode(DetailedLineSeries::Mode10Hz);
    QCOMPARE(none.getDisplayedPointsCount(), 0);
    QVERIFY(std::isnan(none.average().toDouble()));
}

// A chart redraws on each change: filling a series is one change, not one
// per point.
void TestDetailedLineSeries::filledWithOneReplace()
{
    // Replacing the whole list sends pointsReplaced once whatever its size, while appending would
    // send pointAdded 5000 times.
    DetailedLineSeries series;
    store(series, 5000);
    QSignalSpy added(&series, &QXYSeries::pointAdded);
    QSignalSpy replaced(&series, &QXYSeries::pointsReplaced);
    series.displaySerieMode(DetailedLineSeries::Mode100Hz);
    QCOMPARE(series.getDisplayedPointsCount(), 5000);
    QCOMPARE(added.count(), 0);
    QCOMPARE(replaced.count(), 1);
}

// A copy takes the texts, the pen, the stored points and the figures, but neither the parent nor
// the displayed points. It must be displayed on its own before it shows anything.
void TestDetailedLineSeries::copiesAreIndependent()
{
    QObject owner;
    DetailedLineSeries original(&owner);
    original.setName("Speed");
    original.setUnit("km/h");
    original.setAxisYLabel("Speed (km/h)");
    original.setAxisYLabelFormat("%d");
    original.setPen(QPen(QBrush(Qt::green), 1, Qt::SolidLine));
    store(original, 100);
    original.displaySerieMode(DetailedLineSeries::Mode10Hz);

    DetailedLineSeries copy(original);
    QCOMPARE(copy.parent(), nullptr);
    QCOMPARE(copy.name(), "Speed");
    QCOMPARE(copy.unit(), "km/h");
    QCOMPARE(copy.axisYLabel(), "Speed (km/h)");
    QCOMPARE(copy.axisYLabelFormat(), "%d");
    QCOMPARE(copy.pen(), original.pen());
    QCOMPARE(*copy.getPoints(), *original.getPoints());
    QCOMPARE(copy.min(), original.min());
    QCOMPARE(copy.max(), original.max());
    QCOMPARE(copy.average(), original.average());
    QCOMPARE(copy.getDisplayedPointsCount(), 0);

    // Acquisitions 2 to 4 are indices 20 to 39, hence 20 points. Writing through getPoints()
    // changes the stored list itself, so a list shared with the original would show 99 there too.
    copy.displaySerieMode(DetailedLineSeries::Mode100Hz, 2, 4);
    copy.getPoints()->first().setY(99);
    copy.setName("Copy");
    QCOMPARE(copy.getDisplayedPointsCount(), 20);
    QCOMPARE(original.getDisplayedPointsCount(), 10);
    // At 10 Hz the last of 100 points shown is index 90, with value 45.
    QCOMPARE(original.max().toDouble(), 45.0);
    QCOMPARE(original.getPoints()->first().y(), 0.0);
    QCOMPARE(original.name(), "Speed");
}

// Clearing empties both the stored and the displayed points. The figures stay as last computed:
// indices 0, 10 and 20 were shown, so the maximum is still 20 · 0.5 = 10.
void TestDetailedLineSeries::clearKeepsTexts()
{
    DetailedLineSeries series;
    series.setUnit("mm");
    series.setAxisYLabel("Rear suspension");
    series.setAxisYLabelFormat("%d");
    store(series, 30);
    series.displaySerieMode(DetailedLineSeries::Mode10Hz);
    series.clear();
    QVERIFY(series.getPoints()->isEmpty());
    QCOMPARE(series.getDisplayedPointsCount(), 0);
    QCOMPARE(series.unit(), "mm");
    QCOMPARE(series.axisYLabel(), "Rear suspension");
    QCOMPARE(series.axisYLabelFormat(), "%d");
    QCOMPARE(series.max().toDouble(), 10.0);
}

QTEST_MAIN(TestDetailedLineSeries)
#include "tst_detailedlineseries.moc"
