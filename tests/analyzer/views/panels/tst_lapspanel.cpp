/*
 * Checks a LapsPanel on its own, first empty and then with the figures of a simulated session. The
 * first test fixes the table settings and the hidden labels of a new panel. The second writes a
 * simulated ride and its map to a temporary folder, reads both back through the file readers,
 * assigns the map, and compares the label texts with the session's own values before hiding them
 * again.
 */
#include "lapspanel.h"
#include "mapchooser.h"
#include "mapfilereader.h"
#include "screenshots.h"
#include "session.h"
#include "sessionfilereader.h"
#include "tracksimulator.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class TestLapsPanel : public QObject
{
    Q_OBJECT

private slots:
    void widgetsTheLapsTablePlugsInto();
    void figuresOfASessionWithAMap();
};

void TestLapsPanel::widgetsTheLapsTablePlugsInto()
{
    LapsPanel panel;
    QCOMPARE(panel.objectName(), "tableWidget");
    QTableView *table = panel.lapsTable();
    QCOMPARE(table, panel.findChild<QTableView *>("tw_tours"));
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    // Extended selection of whole rows is what lets a Ctrl click add a second lap to the first.
    QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(table->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(!table->isSortingEnabled());
    QVERIFY(!table->verticalHeader()->isVisible());
    QCOMPARE(table->horizontalHeader()->minimumSectionSize(), 40);
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 75);
    // One line, which the window shows in its status bar.
    QVERIFY(!panel.findChild<QLabel *>("lb_firstLapSelected")->wordWrap());
    // Nothing to show before a session.
    QVERIFY(panel.findChild<QLabel *>("lb_idealTime")->isHidden());
    // isHidden reads the label's own state, so it tells something even on a panel never shown,
    // where isVisible would be false for every label.
    QVERIFY(panel.findChild<QLabel *>("lb_traveledDistance")->isHidden());
}

void TestLapsPanel::figuresOfASessionWithAMap()
{
    const QTemporaryDir folder;
    const TrackSimulator simulator({}, {});
    QVERIFY(simulator.sessionFile().writeTo(folder.filePath("ride.tq1")));
    QVERIFY(simulator.mapFile().writeTo(folder.filePath("Oval.map")));
    auto session = SessionFileReader::read(folder.filePath("ride.tq1"));
    const MapPtr map = std::make_shared<const Map>(
        *MapFileReader(MapForm::Analyzer).read(folder.filePath("Oval.map"), folder.path()));
    // Comes before showFigures, so that the figures are those of a session with its map.
    MapChooser().assignMap(session.get(), {map});

    LapsPanel panel;
    panel.resize(420, 300);
    panel.showFigures(*session);
    QCOMPARE(panel.findChild<QLabel *>("lb_idealTime")->text(),
             "Ideal Time : " + session->getIdealTimeStr());
    // Metres become kilometres by a floating-point division: 2500 gives "2.5 km", with no padding
    // zeros.
    QCOMPARE(panel.findChild<QLabel *>("lb_traveledDistance")->text(),
             "Distance : " + QString::number(session->getTraveledDistance() / 1000.0) + " km");
    QVERIFY(!panel.findChild<QLabel *>("lb_idealTime")->isHidden());
    panel.show();
    QVERIFY(panel.grab().save(screenshotPath("lapspanel")));
    panel.hideFigures();
    QVERIFY(panel.findChild<QLabel *>("lb_idealTime")->isHidden());
    QVERIFY(panel.findChild<QLabel *>("lb_traveledDistance")->isHidden());
}

QTEST_MAIN(TestLapsPanel)
#include "tst_lapspanel.moc"
