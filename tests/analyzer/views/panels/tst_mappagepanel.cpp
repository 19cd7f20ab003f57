/*
 * Checks a map panel on its own by building it, handing it sessions and reading its child widgets
 * by object name. A simulated track is written to a temporary map file and read back, so the map
 * on show has come through the file reader. The panel is then switched between its map labels and
 * its error message, with and without a map in the session.
 */
#include "mapfilereader.h"
#include "mappagepanel.h"
#include "screenshots.h"
#include "session.h"
#include "tracksimulator.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

class TestMapPagePanel : public QObject
{
    Q_OBJECT

private slots:
    void widgetsTheMapPagePlugsInto();
    void mapLabels();
};

void TestMapPagePanel::widgetsTheMapPagePlugsInto()
{
    MapPagePanel panel;
    QCOMPARE(panel.objectName(), "googleWidget");
    QCOMPARE(panel.webViewLayout(), panel.findChild<QVBoxLayout *>("webview_layout"));
    QVERIFY(panel.webViewLayout()->isEmpty());
    QVERIFY(panel.findChild<QLabel *>("lb_errorMap")->wordWrap());
    // isHidden() reads the label's own state. isVisible() would be false for any child here, since
    // the panel itself has not been shown.
    QVERIFY(panel.findChild<QLabel *>("lb_mapSelected")->isHidden());
    QVERIFY(panel.findChild<QLabel *>("lb_mapLength")->isHidden());
    QVERIFY(panel.findChild<QLabel *>("lb_errorMap")->isHidden());
}

void TestMapPagePanel::mapLabels()
{
    const QTemporaryDir folder;
    TrackSimulator::Track track;
    track.straightLength = 1000.7;
    QVERIFY(TrackSimulator(track, {}).mapFile().writeTo(folder.filePath("Oval.map")));
    const MapPtr map = std::make_shared<const Map>(
        *MapFileReader(MapForm::Analyzer).read(folder.filePath("Oval.map"), folder.path()));
    Session session("/acq/2026-05-01 at 09h05.tq1");
    session.setMapInfos(map);

    MapPagePanel panel;
    panel.resize(500, 200);
    // The length expected below is cut by qint64(), so 2345.9 would be expected as 2345 and a
    // label that rounded up would differ.
    panel.showMapOf(session);
    QCOMPARE(panel.findChild<QLabel *>("lb_mapSelected")->text(), "Map : Oval ");
    // Whole metres, cut.
    QCOMPARE(panel.findChild<QLabel *>("lb_mapLength")->text(),
             QString("Map length : %1 m").arg(qint64(map->getMapLength())));
    QVERIFY(!panel.findChild<QLabel *>("lb_mapSelected")->isHidden());
    QVERIFY(panel.findChild<QLabel *>("lb_errorMap")->isHidden());
    panel.show();
    QVERIFY(panel.grab().save(screenshotPath("mappagepanel")));

    panel.showNoMap();
    QVERIFY(panel.findChild<QLabel *>("lb_mapSelected")->isHidden());
    QVERIFY(panel.findChild<QLabel *>("lb_mapLength")->isHidden());
    QVERIFY(!panel.findChild<QLabel *>("lb_errorMap")->isHidden());
    QCOMPARE(panel.findChild<QLabel *>("lb_errorMap")->text(),
             "No map found, please try to select one from the Map configuraton panel");
    // A session without a map must lead to the same message as a direct call of showNoMap().
    session.setMapInfos(nullptr);
    panel.showMapOf(session);
    QVERIFY(!panel.findChild<QLabel *>("lb_errorMap")->isHidden());
}

QTEST_MAIN(TestMapPagePanel)
#include "tst_mappagepanel.moc"
