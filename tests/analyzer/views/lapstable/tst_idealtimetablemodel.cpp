/*
 * Checks the table model behind the ideal time display by building it from four parallel lists:
 * best sector times, lap numbers, session names and ideal times. A sector with a best time gives
 * one row, whose time stands in that sector's own column after three fixed columns, so the times
 * form a diagonal. The cases cover missing bests, rounding of times and lists of unequal length.
 */
#include "idealtimetablemodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// A slot holding this value counts as having no best time and gets no row.
constexpr unsigned int noBest = 10000000;

QStringList row(const QAbstractItemModel &model, int r)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts.append(model.index(r, c).data().toString());
    return texts;
}

QStringList headers(const QAbstractItemModel &model)
{
    QStringList texts;
    for (int c = 0; c < model.columnCount(); ++c)
        texts.append(model.headerData(c, Qt::Horizontal).toString());
    return texts;
}

} // namespace

class TestIdealTimeTableModel : public QObject
{
    Q_OBJECT

private slots:
    void diagonalOfBestTimes();
    void noBestAtAll();
    void sectorWithoutBestBeforeOthers();
    void eightSectors();
    void shortListsAreBounded();
};

void TestIdealTimeTableModel::diagonalOfBestTimes()
{
    // The names and ideal times are filled in for all eight slots, yet three rows are expected:
    // the best times decide which rows exist. The columns are the three fixed ones plus three
    // sectors, six in all.
    IdealTimeTableModel model(
        {30000, 41000, 22250, noBest, noBest, noBest, noBest, noBest},
        {4, 7, 6, -1, -1, -1, -1, -1},
        {"A.tq1", "B.tq1", "A.tq1", "A.tq1", "A.tq1", "A.tq1", "A.tq1", "A.tq1"},
        {"01:33.75", "01:33.50", "01:33.75", "01:33.75", "01:33.75", "01:33.75", "01:33.75",
         "01:33.75"});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(headers(model), (QStringList{"Session", "IdealTime", "Lap number", "Best section 1",
                                          "Best section 2", "Best section 3"}));
    QCOMPARE(row(model, 0), (QStringList{"A.tq1", "01:33.75", "4", "00:30.00", "", ""}));
    QCOMPARE(row(model, 1), (QStringList{"B.tq1", "01:33.50", "7", "", "00:41.00", ""}));
    QCOMPARE(row(model, 2), (QStringList{"A.tq1", "01:33.75", "6", "", "", "00:22.25"}));
    // 132 is Qt::AlignCenter as a number: 128 for the vertical centre plus 4 for the horizontal
    // one.
    for (int c = 0; c < model.columnCount(); ++c)
        QCOMPARE(model.index(1, c).data(Qt::TextAlignmentRole).toInt(), 132);
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    // The argument is the sector's index from zero, so 1 gives the 41000 ms of the second sector.
    QCOMPARE(model.bestPartielDurationToString(1), "00:41.00");
}

void TestIdealTimeTableModel::noBestAtAll()
{
    const IdealTimeTableModel model(QList<unsigned int>(8, noBest), QList<int>(8, -1),
                                    QList<QString>(8, "A.tq1"), QList<QString>(8, ""));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(headers(model), (QStringList{"Session", "IdealTime", "Lap number"}));
}

// A sector nobody has a best for keeps its column empty; the sector after
// it still has its row.
void TestIdealTimeTableModel::sectorWithoutBestBeforeOthers()
{
    // Row and sector numbers part here: row 1 shows the third sector, in column 5. The columns
    // reach up to the last sector with a best time, so the empty second one is counted and the
    // five trailing ones are not.
    IdealTimeTableModel model({30000, noBest, 22250, noBest, noBest, noBest, noBest, noBest},
                              {2, -1, 3, -1, -1, -1, -1, -1}, QList<QString>(8, "A.tq1"),
                              QList<QString>(8, "00:52.25"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 6);
    QCOMPARE(row(model, 0), (QStringList{"A.tq1", "00:52.25", "2", "00:30.00", "", ""}));
    QCOMPARE(row(model, 1), (QStringList{"A.tq1", "00:52.25", "3", "", "", "00:22.25"}));
}

void TestIdealTimeTableModel::eightSectors()
{
    QList<unsigned int> times;
    for (unsigned int j = 0; j < 8; ++j)
        times.append(59990 + j * 3); // 59 999 ms reads 01:00.00, 60 005 ms 01:00.01
    IdealTimeTableModel model(times, {1, 2, 3, 4, 5, 6, 7, 8}, QList<QString>(8, "A.tq1"),
                              QList<QString>(8, "08:00.00"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 8);
    QCOMPARE(model.columnCount(), 11);
    QCOMPARE(headers(model).mid(8),
             (QStringList{"Best section 6", "Best section 7", "Best section 8"}));
    // Sector j has its time in row j, column 3 + j. The last time, 60011 ms, rounds down to
    // 01:00.01, the text that 60005 ms reaches by rounding up.
    QCOMPARE(model.index(0, 3).data().toString(), "00:59.99");
    QCOMPARE(model.index(3, 6).data().toString(), "01:00.00");
    QCOMPARE(model.index(5, 8).data().toString(), "01:00.01");
    QCOMPARE(model.index(7, 10).data().toString(), "01:00.01");
    QCOMPARE(model.index(7, 9).data().toString(), "");
}

void TestIdealTimeTableModel::shortListsAreBounded()
{
    // The shortest list has one entry, so only one row is made although two times are given. An
    // index outside the times yields an empty string.
    const IdealTimeTableModel model({30000, 40000}, {1, 2, 3}, {"A.tq1", "B.tq1"}, {"x"});
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), "A.tq1");
    QCOMPARE(model.bestPartielDurationToString(5), QString());
    QCOMPARE(model.bestPartielDurationToString(-1), QString());
}

QTEST_GUILESS_MAIN(TestIdealTimeTableModel)
#include "tst_idealtimetablemodel.moc"
