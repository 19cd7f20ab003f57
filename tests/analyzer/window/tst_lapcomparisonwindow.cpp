// Two laps compared in the main window, offscreen, as the rider does it:
// rows selected in the laps table, the two kinds of comparison, the read-out
// under the pointer with the map page's cursors, and the laps table's menu
// (a lap's validity written back to its file, laps picked in two sessions of
// one track).

#include "chartdrawingcache.h"
#include "chartreadout.h"
#include "customchartview.h"
#include "detailedlineseries.h"
#include "jsconnector.h"
#include "lap.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparison.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "mappagechannel.h"
#include "mappagemessages.h"
#include "mappagesettings.h"
#include "mapviewcontroller.h"
#include "orvikanalyzer.h"
#include "pixelsapart.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "webpageprobe.h"
#include "windowfixture.h"

#include <QChart>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QValueAxis>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");
constexpr int pageTimeoutMs = 30000;

} // namespace

class TestLapComparisonWindow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void twoRowsCompareTheLaps();
    void selectionRules_data();
    void selectionRules();
    void readoutUnderThePointer();
    void timeGapAtTheFinish();
    void menuPicksAndCompares();
    void comparisonAcrossTwoSessionsOfOneTrack();
    void pickOfARemovedSessionIsForgotten();
    void invalidatingTheBestLap();
    void tableStaysUnderThePointer_data();
    void tableStaysUnderThePointer();

private:
    QString writeSession(const QString &name) const;
    void show(const QString &path);
    // Clicks the row's first cell, with Ctrl held when ctrl.
    void clickRow(int row, bool ctrl = false);
    // Right-clicks the row (it becomes the current row, the selection stays)
    // and acts on the menu that opens.
    bool onMenu(int row, const std::function<void(QMenu *)> &action);
    QList<int> selectedRows() const;
    LapPtr lap(int row) const { return partOf<LapsTable>(*m_window)->model()->lapAt(row); }
    QTableView *table() const { return partOf<LapsPanel>(*m_window)->lapsTable(); }
    QCheckBox *box(const char *name) const { return m_window->findChild<QCheckBox *>(name); }
    QLabel *label(const char *name) const { return m_window->findChild<QLabel *>(name); }
    SessionLibrary *library() const { return partOf<SessionLibrary>(*m_window); }
    LapChart *chart() const { return partOf<LapChart>(*m_window); }
    MapPageChannel *channel() const;
    // Moves the pointer over the chart to pixel column x of the view.
    void hover(int x);
    // The plot area once the chart has laid out its new axes: the pointer
    // first goes left of the plot, where it reads nothing.
    QRectF settledPlot();
    // Whether a text item of the chart's scene shows the text.
    bool sceneShows(const QString &text) const;

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<OrvikAnalyzer> m_window;
};

void TestLapComparisonWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(!installDefaultMap().isEmpty());
    QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
    settings.setValue("v1400", true);
    settings.setValue(MapPageSettings::scriptAddressKey,
                      QString::fromLatin1(WebPageProbe::mapApiStandInAddress));
    settings.setValue(MapPageSettings::apiKeyKey, QStringLiteral("comparison-key"));
}

void TestLapComparisonWindow::cleanup()
{
    m_window.reset();
    m_home.reset();
}

QString TestLapComparisonWindow::writeSession(const QString &name) const
{
    return writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger + "/" + name,
                            pacedRide(), false);
}

void TestLapComparisonWindow::show(const QString &path)
{
    if (!m_window)
        m_window = startWindow();
    QVERIFY(clickTreeItem(*m_window, path));
    QTRY_VERIFY(library()->currentSession()
                && library()->currentSession()->getFileSessionPath() == path);
    QTRY_COMPARE(partOf<LapsTable>(*m_window)->model()->rowCount(), 5);
}

void TestLapComparisonWindow::clickRow(int row, bool ctrl)
{
    clickLapsRow(*m_window, row, ctrl);
}

bool TestLapComparisonWindow::onMenu(int row, const std::function<void(QMenu *)> &action)
{
    return onLapsMenu(*m_window, row, action);
}

QList<int> TestLapComparisonWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : table()->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

MapPageChannel *TestLapComparisonWindow::channel() const
{
    auto *page = qobject_cast<JSConnector *>(
        partOf<MapViewController>(*m_window)->getWebView()->page());
    return page ? page->channelObject() : nullptr;
}

void TestLapComparisonWindow::hover(int x)
{
    hoverLapChart(*m_window, x);
}

QRectF TestLapComparisonWindow::settledPlot()
{
    hover(0);
    return chart()->lapsChart()->plotArea();
}

bool TestLapComparisonWindow::sceneShows(const QString &text) const
{
    return lapChartShows(*m_window, text);
}

void TestLapComparisonWindow::twoRowsCompareTheLaps()
{
    show(writeSession("2026-05-01 at 09h05.tq1"));
    clickRow(2);
    QVERIFY(!partOf<LapComparisonView>(*m_window)->compareMode());
    QVERIFY(m_window->findChild<QWidget *>("w_compare")->isHidden());

    clickRow(3, true);
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    QVERIFY(!m_window->findChild<QWidget *>("w_compare")->isHidden());
    // The faster lap is the reference; the compared lap is a copy aligned to it.
    QCOMPARE(library()->referenceLap(), lap(3));
    const LapPtr aligned = library()->comparedLap();
    QVERIFY(aligned && aligned != lap(2));
    QCOMPARE(aligned->getNumLap(), lap(2)->getNumLap());
    const qsizetype nRef = lap(3)->getLapPoints().size();
    QVERIFY(lap(2)->getLapPoints().size() > nRef);
    QCOMPARE(aligned->getLapPoints().size(), nRef);
    QCOMPARE(lap(2)->getLapPoints().size(),
             library()->comparisonOriginalCopy()->getLapPoints().size());

    // By position, speed as the form checks it: both laps on the distance axis.
    QCOMPARE(chart()->detailedViewSeries(),
             (QList<DetailedLineSeries *>{chart()->lapSeries(1), chart()->lapSeries(2)}));
    QCOMPARE(chart()->lapSeries(2)->count(), nRef);
    // The axes of the single lap went.
    QCOMPARE(chart()->lapsChart()->axes().size(), 2);
    auto *distance = qobject_cast<QValueAxis *>(chart()->lapsAxisX());
    QVERIFY(distance);
    QCOMPARE(distance->titleText(), "Lap distance (m)");
    QVERIFY(chart()->lapSeries(1)->name().startsWith(
        QString("Speed for Lap %1 (").arg(lap(3)->getNumLap())));
    QVERIFY(label("vitesse2")->isVisibleTo(m_window.get()));
    QVERIFY(!label("diffTime")->isVisibleTo(m_window.get()));

    // By time: the boxes hidden, the gap curves, the alignment kept.
    const LapPtr work = library()->comparisonWorkCopy();
    box("cb_compareTime")->click();
    QVERIFY(box("cb_speed")->isHidden());
    QVERIFY(box("cb_rearSuspension")->isHidden());
    QCOMPARE(library()->comparedLap(), library()->comparisonOriginalCopy());
    QCOMPARE(chart()->lapsChart()->series().size(), 2);
    QCOMPARE(chart()->lapSeries(1)->count(), nRef);
    const unsigned int number = lap(3)->getNumLap();
    QVERIFY(chart()->lapSeries(1)->name().startsWith(QString("Ahead on the lap %1 (").arg(number)));
    QCOMPARE(chart()->lapSeries(2)->name(), QString("Delay on the lap %1 ").arg(number));
    QCOMPARE(chart()->lapsAxisY()->titleText(), "Time Gap (s)");
    QVERIFY(qobject_cast<QDateTimeAxis *>(chart()->lapsAxisX()));
    QCOMPARE(chart()->lapsChart()->axes().size(), 2);
    QVERIFY(label("diffTime")->isVisibleTo(m_window.get()));
    QVERIFY(!label("vitesse")->isVisibleTo(m_window.get()));
    // The slower lap is behind nearly all the way: the delay curve goes
    // below zero, and the ahead curve never below.
    QVERIFY(chart()->lapsAxisY()->min() < 0.0);
    for (const QPointF &point : chart()->lapSeries(1)->points())
        QVERIFY(point.y() >= 0.0);

    // Back by position: the boxes offered by the session's data, the same
    // aligned copy.
    box("cb_comparePositions2")->click();
    QVERIFY(!box("cb_compareTime")->isChecked());
    QVERIFY(!box("cb_speed")->isHidden());
    QVERIFY(!box("cb_rearSuspension")->isHidden());
    QCOMPARE(library()->comparisonWorkCopy(), work);
    QCOMPARE(library()->comparedLap(), work);

    // A quantity box redraws the comparison.
    box("cb_angleLandR")->click();
    QCOMPARE(chart()->detailedViewSeries(),
             (QList<DetailedLineSeries *>{chart()->lapSeries(1), chart()->lapSeries(2),
                                          chart()->lapSeries(3), chart()->lapSeries(5),
                                          chart()->lapSeries(4), chart()->lapSeries(6)}));
    QCOMPARE(chart()->lapsAxisY()->titleText(), "Speed (km/h)");

    // One row again: the lap alone.
    clickRow(1);
    QVERIFY(!partOf<LapComparisonView>(*m_window)->compareMode());
    QVERIFY(!library()->comparedLap());
    QCOMPARE(library()->referenceLap(), lap(1));
    QVERIFY(m_window->findChild<QWidget *>("w_compare")->isHidden());
    QCOMPARE(chart()->lapsChart()->series().size(), 3);
}

// Clicks as "2,+3": a row, "+" holding Ctrl.
void TestLapComparisonWindow::selectionRules_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("referenceRow");
    QTest::addColumn<bool>("compareMode");

    QTest::newRow("one row") << "2" << QList<int>{2} << 2 << false;
    QTest::newRow("two rows") << "2,+3" << QList<int>{2, 3} << 3 << true;
    QTest::newRow("a third row deselects the first") << "2,+3,+1" << QList<int>{1, 3} << 3 << true;
    QTest::newRow("the last row selected again") << "2,+2" << QList<int>{2} << 2 << false;
    // The current index stays on the row just deselected: the reference is
    // the one selected row.
    QTest::newRow("ctrl-click off the second row") << "2,+3,+3" << QList<int>{2} << 2 << false;
    QTest::newRow("ctrl-click off the first row") << "1,+2,+1" << QList<int>{2} << 2 << false;
}

void TestLapComparisonWindow::selectionRules()
{
    QFETCH(QString, clicks);
    QFETCH(QList<int>, rows);
    QFETCH(int, referenceRow);
    QFETCH(bool, compareMode);

    show(writeSession("2026-05-01 at 09h05.tq1"));
    for (const QString &click : clicks.split(',')) {
        const bool ctrl = click.startsWith('+');
        clickRow(click.mid(ctrl ? 1 : 0).toInt(), ctrl);
    }
    QCOMPARE(selectedRows(), rows);
    QCOMPARE(library()->referenceLap(), lap(referenceRow));
    QCOMPARE(partOf<LapComparisonView>(*m_window)->compareMode(), compareMode);
    QCOMPARE(bool(library()->comparedLap()), compareMode);
    QCOMPARE(m_window->findChild<QWidget *>("w_compare")->isHidden(), !compareMode);
}

void TestLapComparisonWindow::readoutUnderThePointer()
{
    show(writeSession("2026-05-01 at 09h05.tq1"));
    // The window as a rider sees it on a desktop screen: the offscreen one
    // is too small for the read-out's rows.
    m_window->showNormal();
    m_window->resize(1600, 900);
    QTRY_COMPARE(m_window->width(), 1600);
    QTRY_VERIFY_WITH_TIMEOUT(partOf<MapViewController>(*m_window)->getWebViewLoaded(),
                             pageTimeoutMs);
    QVERIFY(channel());
    QSignalSpy cursors(channel(), &MapPageChannel::drawCursor);
    QSignalSpy secondCursors(channel(), &MapPageChannel::drawSecondCursor);

    // One lap: its values under the pointer, one cursor.
    clickRow(3);
    const QRectF plot = settledPlot();
    const QList<PointAcquisition> reference = lap(3)->getLapPoints();
    hover(int(plot.left()));
    QCOMPARE(label("infoLabel")->text(), "Time from lap start : 00:00 min");
    QCOMPARE(label("vitesse")->text(),
             QString("Speed : %1 km/h").arg(reference.first().getDataSpeedRounded()));
    QCOMPARE(cursors.size(), 1);
    QCOMPARE(cursors.last().first().toString(), PointJsObject::text(reference.first()));
    QVERIFY(secondCursors.isEmpty());

    // Two laps by position: both rows of values, both cursors.
    clickRow(2, true);
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    // The selection change empties the labels.
    QVERIFY(label("vitesse")->text().isEmpty());
    const QRectF plot2 = settledPlot();
    const int middle = int(plot2.center().x());
    hover(middle);
    const ChartReadout::Point expected = *ChartReadout::at(middle, plot2,
                                                           {true,
                                                            ChartReadout::CompareKind::Positions,
                                                            lap(3).get(),
                                                            library()->comparedLap().get(),
                                                            {}});
    QVERIFY(expected.compared);
    QCOMPARE(label("vitesse")->text(), *expected.texts[ChartReadout::Speed]);
    QCOMPARE(label("vitesse2")->text(), *expected.texts[ChartReadout::Speed2]);
    QVERIFY(
        label("vitesse2")->text().startsWith(QString("Lap %1\tSpeed : ").arg(lap(2)->getNumLap())));
    QCOMPARE(label("diffSpeed")->text(), *expected.texts[ChartReadout::DiffSpeed]);
    QCOMPARE(cursors.last().first().toString(), PointJsObject::text(expected.reference));
    QCOMPARE(secondCursors.size(), 1);
    QCOMPARE(secondCursors.last().first().toString(), PointJsObject::text(*expected.compared));

    // The two compared laps as the rider sees them.
    // The single lap's time axis leaves the scene once the chart has
    // redrawn.
    QTRY_VERIFY(!sceneShows(QStringLiteral("Time (min)")));
    QVERIFY(partOf<LapChartPanel>(*m_window)->grab().save(screenshotPath("lap_comparison")));
    // The drawing the chart keeps shows what the chart holds now: drawn
    // again afresh, no pixel lies more than one step apart.
    const QImage kept = chart()->lapsChartView()->grab().toImage();
    qobject_cast<ChartDrawingCache *>(chart()->lapsChart()->graphicsEffect())->drop();
    QCOMPARE(pixelsApart(kept, chart()->lapsChartView()->grab().toImage()), 0);

    // The right edge, where the index is one past the last point: nothing.
    const QString before = label("infoLabel")->text();
    const qsizetype sent = cursors.size();
    hover(int(plot2.left()) + int(plot2.width()));
    QCOMPARE(label("infoLabel")->text(), before);
    QCOMPARE(cursors.size(), sent);

    // By time, the compared lap the longer: near the right edge the
    // reference cursor waits on the reference lap's last point.
    box("cb_compareTime")->click();
    const QRectF plot3 = settledPlot();
    hover(int(plot3.left()) + int(plot3.width()) - 1);
    QVERIFY(label("diffTime")
                ->text()
                .startsWith(QString("Lap time diff from %1 : ").arg(lap(3)->getNumLap())));
    QCOMPARE(cursors.last().first().toString(), PointJsObject::text(reference.last()));
}

// Compared by time as the rider does it: at the finish the gap is the
// difference of the two lap times, read under the pointer; along the lap it
// follows the truth between the samples, and never steps by their period.
void TestLapComparisonWindow::timeGapAtTheFinish()
{
    show(writeSession("2026-05-01 at 09h05.tq1"));
    m_window->showNormal();
    m_window->resize(1600, 900);
    QTRY_COMPARE(m_window->width(), 1600);
    clickRow(2);
    clickRow(3, true);
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    box("cb_compareTime")->click();
    const LapPtr reference = library()->referenceLap();
    const LapPtr compared = library()->comparisonOriginalCopy();
    QCOMPARE(reference, lap(3));
    const double difference = (double(reference->getDuration()) - compared->getDuration()) / 1000.0;

    // The curves the chart shows: ahead above 0, delay at or below it.
    const QList<PointAcquisition> points = reference->getLapPoints();
    const QList<QPointF> ahead = chart()->lapSeries(1)->points();
    const QList<QPointF> delay = chart()->lapSeries(2)->points();
    QCOMPARE(ahead.size(), points.size());
    QCOMPARE(delay.size(), points.size());
    QVERIFY(std::abs(ahead.last().y() + delay.last().y() - difference) < 0.01);

    // The truth at each reference point's place, from the simulator.
    const TrackSimulator simulator = pacedRide();
    const double referenceStart = simulator.passingTime(3, 0.0);
    const double comparedStart = simulator.passingTime(2, 0.0);
    double worst = 0.0;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const double stamp = points.at(i).getDataTimeStamp();
        const double arc = simulator.arcAt(stamp);
        const double truth = ((stamp - referenceStart)
                              - (simulator.passingTime(2, arc) - comparedStart))
                             / 1000.0;
        worst = std::max(worst, std::abs(ahead.at(i).y() + delay.at(i).y() - truth));
    }
    QVERIFY2(worst < 0.03, qPrintable(QString("%1 s off the truth").arg(worst)));

    // Under the pointer at the finish: the difference of the lap times.
    const QRectF plot = settledPlot();
    hover(int(plot.left()) + int(plot.width()) - 1);
    const QString text = label("diffTime")->text();
    const QString prefix = QString("Lap time diff from %1 : ").arg(reference->getNumLap());
    QVERIFY2(text.startsWith(prefix) && text.endsWith(" s"), qPrintable(text));
    const double shown = text.mid(prefix.size()).chopped(2).toDouble();
    QVERIFY2(std::abs(shown - difference) <= 0.005 + 1e-9,
             qPrintable(QString("%1, laps %2 s apart").arg(text).arg(difference)));
}

void TestLapComparisonWindow::menuPicksAndCompares()
{
    show(writeSession("2026-05-01 at 09h05.tq1"));
    clickRow(3);
    QLabel *pickLabel = label("lb_firstLapSelected");

    QVERIFY(onMenu(1, [](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu),
                 (QStringList{"Invalidate lap", "Compare this lap with...", "Export lap"}));
        PopupMenu::choose(menu, "Compare this lap with...");
    }));
    QCOMPARE(library()->firstPickedLap(), lap(1));
    QVERIFY(pickLabel->text().startsWith("Infos of first lap selected : Map : "));
    QVERIFY(pickLabel->text().contains(QString("--- Lap num : %1 ---").arg(lap(1)->getNumLap())));
    // Still the one lap of the selected row.
    QVERIFY(!partOf<LapComparisonView>(*m_window)->compareMode());

    // On the first pick itself: no comparing with itself.
    QVERIFY(onMenu(1, [](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu),
                 (QStringList{"Invalidate lap", "Reselect first lap", "Export lap"}));
        menu->close();
    }));

    // On the selected row: compared, and the comparison stays.
    QVERIFY(onMenu(3, [](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu), (QStringList{"Invalidate lap", "Compare to this lap",
                                                      "Reselect first lap", "Export lap"}));
        PopupMenu::choose(menu, "Compare to this lap");
    }));
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    QCOMPARE(library()->referenceLap(), lap(3));
    QCOMPARE(library()->comparedLap()->getNumLap(), lap(1)->getNumLap());
    QCOMPARE(chart()->detailedViewSeries().size(), 2);
    QVERIFY(!library()->firstPickedLap());
    QVERIFY(pickLabel->text().isEmpty());
    QCOMPARE(selectedRows(), QList<int>{3});

    // Picked again from another row.
    QVERIFY(onMenu(1, [](QMenu *menu) { PopupMenu::choose(menu, "Compare this lap with..."); }));
    QVERIFY(onMenu(2, [](QMenu *menu) { PopupMenu::choose(menu, "Reselect first lap"); }));
    QCOMPARE(library()->firstPickedLap(), lap(2));
    QVERIFY(pickLabel->text().contains(QString("--- Lap num : %1 ---").arg(lap(2)->getNumLap())));

    // On a row that is not selected: compared, then that row alone shows
    // its lap.
    QVERIFY(onMenu(1, [](QMenu *menu) { PopupMenu::choose(menu, "Compare to this lap"); }));
    QCOMPARE(selectedRows(), QList<int>{1});
    QVERIFY(!partOf<LapComparisonView>(*m_window)->compareMode());
    QCOMPARE(library()->referenceLap(), lap(1));
}

void TestLapComparisonWindow::comparisonAcrossTwoSessionsOfOneTrack()
{
    const QString morning = writeSession("2026-05-01 at 09h05.tq1");
    const QString noon = writeSession("2026-05-01 at 12h10.tq1");
    show(morning);
    Session *first = library()->currentSession();
    QVERIFY(onMenu(2, [](QMenu *menu) { PopupMenu::choose(menu, "Compare this lap with..."); }));
    const LapPtr picked = lap(2);

    show(noon);
    Session *second = library()->currentSession();
    QVERIFY(second != first);
    // The pick stays across sessions.
    QCOMPARE(library()->firstPickedLap(), picked);
    const int best = second->getNumBestLap();
    QCOMPARE(selectedRows(), QList<int>{best});
    QVERIFY(onMenu(best, [](QMenu *menu) {
        QVERIFY(PopupMenu::texts(menu).contains("Compare to this lap"));
        PopupMenu::choose(menu, "Compare to this lap");
    }));
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    QCOMPARE(library()->referenceLap(), lap(best));
    QCOMPARE(library()->referenceLap()->getParentSession(), second);
    QCOMPARE(library()->comparedLap()->getParentSession(), first);
    QCOMPARE(chart()->lapSeries(2)->name(),
             QString("Speed for Lap %1 (%2 - %3)")
                 .arg(QString::number(picked->getNumLap()), first->getFileSessionName(),
                      picked->getDurationLapStr()));
    QCOMPARE(selectedRows(), QList<int>{best});
}

void TestLapComparisonWindow::pickOfARemovedSessionIsForgotten()
{
    const QString morning = writeSession("2026-05-01 at 09h05.tq1");
    const QString noon = writeSession("2026-05-01 at 12h10.tq1");
    show(morning);
    QVERIFY(onMenu(2, [](QMenu *menu) { PopupMenu::choose(menu, "Compare this lap with..."); }));
    show(noon);
    QVERIFY(!label("lb_firstLapSelected")->text().isEmpty());

    QVERIFY(QFile::remove(morning));
    QTRY_VERIFY(!library()->find(morning));
    QVERIFY(!library()->firstPickedLap());
    QVERIFY(label("lb_firstLapSelected")->text().isEmpty());
    // The menu offers a first pick again.
    QVERIFY(onMenu(1, [](QMenu *menu) {
        QVERIFY(PopupMenu::texts(menu).contains("Compare this lap with..."));
        menu->close();
    }));
}

void TestLapComparisonWindow::invalidatingTheBestLap()
{
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    show(path);
    Session *session = library()->currentSession();
    const int best = session->getNumBestLap();
    QCOMPARE(best, 3);
    QLabel *ideal = label("lb_idealTime");
    const QString idealBefore = ideal->text();
    QVERIFY(idealBefore.startsWith("Ideal Time : "));

    QVERIFY(onMenu(best, [](QMenu *menu) { PopupMenu::choose(menu, "Invalidate lap"); }));
    QVERIFY(!lap(best)->isValid());
    QVERIFY(session->getNumBestLap() != best);
    QVERIFY(lap(session->getNumBestLap())->isBestLap());
    QVERIFY(ideal->text() != idealBefore);
    // The file holds the invalid lap at once.
    const std::unique_ptr<Session> stored = SessionFileReader::read(path);
    QVERIFY(stored);
    QCOMPARE(stored->getStoredInvalidLaps(), QList<int>{int(lap(best)->getNumLap())});

    QVERIFY(onMenu(best, [](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu).first(), "Validate lap");
        PopupMenu::choose(menu, "Validate lap");
    }));
    QVERIFY(lap(best)->isValid());
    QCOMPARE(session->getNumBestLap(), best);
    QCOMPARE(ideal->text(), idealBefore);
    QVERIFY(SessionFileReader::read(path)->getStoredInvalidLaps().isEmpty());
}

void TestLapComparisonWindow::tableStaysUnderThePointer_data()
{
    QTest::addColumn<bool>("byMenu"); // the first lap picked with the menu, else a row clicked
    QTest::newRow("rows clicked") << false;
    QTest::newRow("first lap picked with the menu") << true;
}

// At 1280 x 720, on a ride of many laps scrolled to its last ones, the rider
// picks a first lap, then a second one: the table neither shrinks nor
// scrolls meanwhile, so that the second click lands on the lap under the
// pointer when the first was made.
void TestLapComparisonWindow::tableStaysUnderThePointer()
{
    QFETCH(bool, byMenu);
    TrackSimulator::Ride ride;
    ride.laps = 10;
    for (int r = 0; r < ride.laps + 2; ++r)
        ride.pace.append(0.9 + 0.02 * ((r * 7) % 11));
    const QString path = writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger
                                              + "/2026-05-01 at 09h05.tq1",
                                          TrackSimulator({}, ride), false);
    m_window = startWindow();
    m_window->showNormal();
    m_window->resize(1280, 720);
    QTRY_COMPARE(m_window->size(), QSize(1280, 720));
    QVERIFY(clickTreeItem(*m_window, path));
    QTRY_COMPARE(partOf<LapsTable>(*m_window)->model()->rowCount(), 12);
    QTRY_VERIFY(chart()->lapsChartView()->currentLap());
    table()->scrollToBottom();
    QCoreApplication::processEvents();

    const QRect viewport(table()->viewport()->mapTo(m_window.get(), QPoint(0, 0)),
                         table()->viewport()->size());
    const auto rowAt = [&](const QPoint &inWindow) {
        return table()->indexAt(table()->viewport()->mapFrom(m_window.get(), inWindow)).row();
    };
    // The last two rows shown, whole, under two places of the window.
    const int last = rowAt(QPoint(viewport.left() + 20, viewport.bottom() - 2));
    const int rowHeight = table()->rowHeight(last);
    const QPoint second(
        viewport.left() + 20,
        table()
            ->viewport()
            ->mapTo(m_window.get(),
                    table()->visualRect(table()->model()->index(last - 1, 0)).center())
            .y());
    const QPoint first(second.x(), second.y() - rowHeight);
    const int firstRow = rowAt(first);
    const int secondRow = rowAt(second);
    QVERIFY(firstRow >= 0 && secondRow == firstRow + 1);
    const QSize tableSize = table()->size();

    if (byMenu) {
        // The lap looked at, then the one to compare it with picked first.
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->viewport()->mapFrom(m_window.get(), second));
        QCOMPARE(selectedRows(), QList<int>{secondRow});
        QVERIFY(onMenu(firstRow,
                       [](QMenu *menu) { PopupMenu::choose(menu, "Compare this lap with..."); }));
        QVERIFY(!label("lb_firstLapSelected")->text().isEmpty());
        QVERIFY(label("lb_firstLapSelected")->isVisible());
        QVERIFY(m_window->grab().save(screenshotPath("first_pick_1280x720")));
    } else {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {},
                          table()->viewport()->mapFrom(m_window.get(), first));
        QCOMPARE(selectedRows(), QList<int>{firstRow});
    }
    QCoreApplication::processEvents();
    QCOMPARE(table()->size(), tableSize);
    QCOMPARE(rowAt(first), firstRow);
    QCOMPARE(rowAt(second), secondRow);

    // The second pick, at the place the second row was: a comparison of the
    // two, and its chart and boxes appear.
    if (byMenu) {
        QVERIFY(onMenu(rowAt(second),
                       [](QMenu *menu) { PopupMenu::choose(menu, "Compare to this lap"); }));
    } else {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          table()->viewport()->mapFrom(m_window.get(), second));
        QCOMPARE(selectedRows(), (QList<int>{firstRow, secondRow}));
    }
    QTRY_VERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    QVERIFY(!m_window->findChild<QWidget *>("w_compare")->isHidden());
    QCoreApplication::processEvents();
    QCOMPARE(table()->size(), tableSize);
    QCOMPARE(rowAt(first), firstRow);
    QCOMPARE(rowAt(second), secondRow);
    // Nor do the read-outs under the pointer, of either kind of comparison.
    for (const char *kind : {"cb_compareTime", "cb_comparePositions2"}) {
        box(kind)->click();
        const QRectF plot = settledPlot();
        for (const double share : {0.2, 0.5, 0.8})
            hover(int(plot.left() + share * plot.width()));
        QVERIFY(!label("vitesse")->text().isEmpty() || !label("diffTime")->text().isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(table()->size(), tableSize);
        QCOMPARE(rowAt(first), firstRow);
    }
    const LapPtr compared = library()->comparedLap();
    QCOMPARE(QList<unsigned int>({library()->referenceLap()->getNumLap(), compared->getNumLap()}),
             lap(firstRow)->getDuration() <= lap(secondRow)->getDuration()
                 ? QList<unsigned int>({lap(firstRow)->getNumLap(), lap(secondRow)->getNumLap()})
                 : QList<unsigned int>({lap(secondRow)->getNumLap(), lap(firstRow)->getNumLap()}));
    QVERIFY(m_window->grab().save(screenshotPath(
        QStringLiteral("comparison_1280x720_%1").arg(QTest::currentDataTag()).replace(' ', '_'))));
}

QTEST_MAIN(TestLapComparisonWindow)
#include "tst_lapcomparisonwindow.moc"
