/*
 * Builds the multi-session ideal time dialog with fixed best sector times, checks its labels and
 * table, saves a picture of it and closes it with its button. The lists hold eight slots, of which
 * three have a best time, so the table must show three rows. The widgets are looked up by object
 * name, which makes those names part of what the test relies on.
 */
#include "darkstyle.h"
#include "idealtimemultisession.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

constexpr unsigned int noBest = 10000000;

} // namespace

class TestIdealTimeDialog : public QObject
{
    Q_OBJECT

private slots:
    void dialog();
};

void TestIdealTimeDialog::dialog()
{
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Analyzer));
    QWidget window;
    // The three best times add up to 30000 + 41000 + 22250 = 93250 ms, the 01:33.25 passed as
    // text. The dialog is declared after its parent window and so is destroyed before it, which
    // keeps the parent from deleting an object on the stack.
    IdealTimeMultiSession dialog("Circuit du Val", "01:33.25",
                                 {30000, 41000, 22250, noBest, noBest, noBest, noBest, noBest},
                                 {4, 7, 6, -1, -1, -1, -1, -1},
                                 {"2026-05-01 at 09h05.tq1", "2026-05-02 at 14h30.tq1",
                                  "2026-05-01 at 09h05.tq1", "", "", "", "", ""},
                                 {"01:33.75", "01:33.50", "01:33.75", "", "", "", "", ""}, &window);
    QCOMPARE(dialog.windowTitle(), "Multi sessions ideal time");
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.findChild<QLabel *>("lb_mapName")->text(), "Circuit du Val");
    QCOMPARE(dialog.findChild<QLabel *>("lb_idealTime")->text(), "01:33.25");
    auto *table = dialog.findChild<QTableView *>("tw_bestPartiels");
    QCOMPARE(table->model()->rowCount(), 3);
    QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(table->focusPolicy(), Qt::NoFocus);
    QVERIFY(table->verticalHeader()->isHidden());
    QVERIFY(table->horizontalHeader()->stretchLastSection());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(VRIN_SCREENSHOT_DIR);
    const QString path = QStringLiteral(VRIN_SCREENSHOT_DIR "/ideal_time_multi_session.png");
    QVERIFY(dialog.grab().save(path));

    // The dialog was opened with show(), which returns at once, so the test can click the button
    // itself and then read the result.
    QTest::mouseClick(dialog.findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(TestIdealTimeDialog)
#include "tst_idealtimedialog.moc"
