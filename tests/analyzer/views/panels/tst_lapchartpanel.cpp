/*
 * Builds a LapChartPanel with no session and pins down what is reached in it by object name: the
 * chart layout, the quantity boxes, the grid cells of the read-out labels and the group of compare
 * boxes. Each test makes its own panel, so no state passes between them. Most lookups go through
 * findChild, so renaming an object in the panel breaks these tests even if it looks the same.
 */
#include "lapchartpanel.h"
#include "screenshots.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTest>

class TestLapChartPanel : public QObject
{
    Q_OBJECT

private slots:
    void widgetsTheChartPlugsInto();
    void compareBoxesExclusive();
};

void TestLapChartPanel::widgetsTheChartPlugsInto()
{
    LapChartPanel panel;
    QCOMPARE(panel.objectName(), "bottomWidget");
    QCOMPARE(panel.chartLayout(), panel.findChild<QHBoxLayout *>("layout_chartLaps"));
    QVERIFY(panel.chartLayout()->isEmpty());

    const QStringList boxes{"cb_speed",
                            "cb_angleLandR",
                            "cb_accel",
                            "cb_frontSuspension",
                            "cb_rearSuspension",
                            "cb_frontSpeedSuspension",
                            "cb_rearSpeedSuspension"};
    const auto *column = panel.findChild<QVBoxLayout *>("verticalLayout_6");
    QVERIFY(column);
    for (const QString &name : boxes) {
        auto *box = panel.findChild<QCheckBox *>(name);
        // indexOf gives -1 for a widget that is not in the layout, so a box moved elsewhere in the
        // panel fails too. The name is the failure message that tells which box it was.
        QVERIFY2(box && column->indexOf(box) >= 0, qPrintable(name));
        QCOMPARE(box->isChecked(), name == "cb_speed");
    }

    auto *grid = panel.findChild<QGridLayout *>("gridLayout_2");
    int row = -1, col = -1, rows = 0, cols = 0;
    grid->getItemPosition(grid->indexOf(panel.infoLabel()), &row, &col, &rows, &cols);
    QCOMPARE(QList<int>({row, col, rows, cols}), QList<int>({0, 0, 1, 2}));
    QVERIFY(panel.infoLabel()->text().isEmpty());
    grid->getItemPosition(grid->indexOf(panel.findChild<QLabel *>("diffTime")), &row, &col, &rows,
                          &cols);
    // Only the cell is compared, row 0 and column 3; the spans are read but left free.
    QCOMPARE(QList<int>({row, col}), QList<int>({0, 3}));
    grid->getItemPosition(grid->indexOf(panel.findChild<QLabel *>("diffRearSusp")), &row, &col,
                          &rows, &cols);
    QCOMPARE(QList<int>({row, col}), QList<int>({3, 4}));

    panel.resize(800, 260);
    panel.show();
    QVERIFY(panel.grab().save(screenshotPath("lapchartpanel")));
}

void TestLapChartPanel::compareBoxesExclusive()
{
    LapChartPanel panel;
    auto *positions = panel.findChild<QCheckBox *>("cb_comparePositions2");
    auto *time = panel.findChild<QCheckBox *>("cb_compareTime");
    QCOMPARE(positions->parentWidget(), panel.findChild<QWidget *>("w_compare"));
    // The null check is needed because two boxes in no group would both give null and compare
    // equal.
    QVERIFY(positions->group() && positions->group() == time->group());
    QCOMPARE(positions->group()->objectName(), "compare");
    QVERIFY(positions->isChecked());
    time->click();
    QVERIFY(time->isChecked());
    QVERIFY(!positions->isChecked());
}

QTEST_MAIN(TestLapChartPanel)
#include "tst_lapchartpanel.moc"
