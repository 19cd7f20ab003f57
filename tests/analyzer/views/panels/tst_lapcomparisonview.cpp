// The lap comparison view on its own: the laps table's selection, the chart,
// the compare kinds and the read-out, without the main window or its map page.

#include "customchartview.h"
#include "lap.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparison.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "screenshots.h"
#include "session.h"
#include "sessionlibrary.h"
#include "simulatedsession.h"
#include "tracksimulator.h"

#include <QChart>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <memory>

namespace {

// The two panels side by side, as the window lays them out.
class Rig
{
public:
    // Both panels start without a parent; adding them to the layout of m_frame hands them to it,
    // so the raw pointers stay valid as long as the frame. The chart and the table need the
    // panels' widgets, and the view needs all of them, which fixes the order here. The frame is
    // shown at the end so that rows and plot have real positions for the mouse events.
    Rig()
        : m_chartPanel(new LapChartPanel)
        , m_lapsPanel(new LapsPanel)
    {
        auto *layout = new QHBoxLayout(&m_frame);
        layout->addWidget(m_lapsPanel);
        layout->addWidget(m_chartPanel);
        m_chart = new LapChart(m_chartPanel->chartLayout(), m_chartPanel, &m_frame);
        m_table = new LapsTable(m_lapsPanel->lapsTable(), m_folder.filePath("ConfigAnalyzer.ini"));
        m_view = std::make_unique<LapComparisonView>(&m_library, m_lapsPanel, m_table, m_chartPanel,
                                                     m_chart);
        m_table->follow(&m_library);
        m_frame.resize(1400, 700);
        m_frame.show();
    }

    // Three laps between the out and the in lap: row 2 the slowest, row 3
    // the fastest. The session is shown with its best lap.
    bool showRide(const QString &name = QStringLiteral("2026-05-01 at 09h05.tq1"))
    {
        TrackSimulator::Ride ride;
        ride.laps = 3;
        // The factors line up with the table rows by index: 0.85 at index 2 makes row 2 the
        // slowest and 1.1 at index 3 makes row 3 the fastest, so a larger factor is a faster lap.
        ride.pace = {1.0, 1.0, 0.85, 1.1};
        ride.suspension = true;
        const TrackSimulator simulator({}, ride);
        // Made once and kept, so a second ride shown in the same rig shares the map of the first.
        if (!m_map)
            m_map = simulatedMap(simulator, m_folder);
        std::unique_ptr<Session> made = simulatedSession(simulator, m_folder.filePath(name));
        if (!m_map || !made)
            return false;
        // The order matters: the map is set before the laps are computed, and the best lap is
        // computed before getNumBestLap is read below.
        made->applyKalmanFilter();
        made->setMapInfos(m_map);
        made->computeLaps();
        made->computeMaxValues();
        made->computeBestValues();
        made->computeBestLap();
        made->computeBestPartiels();
        // The library takes ownership here and made is empty afterwards; the rest works through
        // the returned pointer.
        Session *session = m_library.add(std::move(made));
        m_library.setCurrentSession(session);
        m_table->showSession(session);
        m_library.setReferenceLap(session->getLapList().value(session->getNumBestLap()));
        // Five rows are the out lap, the three laps of the ride and the in lap. The tests use
        // these row numbers directly.
        return m_table->model()->rowCount() == 5;
    }

    // Clicks the middle of the row's first cell, on the viewport because that is the widget
    // receiving an item view's mouse events. The selection thus changes as it would for a user: a
    // plain click replaces it, Ctrl adds the row to it.
    void clickRow(int row, bool ctrl = false)
    {
        QTableView *table = m_lapsPanel->lapsTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton,
                          ctrl ? Qt::ControlModifier : Qt::NoModifier,
                          table->visualRect(m_table->model()->index(row, 0)).center());
    }

    // x is in viewport pixels from the left edge, not a chart value; the pointer is placed halfway
    // down the view.
    void hover(int x)
    {
        CustomChartView *view = m_chart->lapsChartView();
        QTest::mouseMove(view->viewport(), QPoint(x, view->height() / 2));
    }

    LapPtr lap(int row) const { return m_table->model()->lapAt(row); }
    QCheckBox *box(const char *name) const { return m_frame.findChild<QCheckBox *>(name); }
    QLabel *label(const char *name) const { return m_frame.findChild<QLabel *>(name); }
    // Asks for visibility relative to the frame, so the answer does not depend on the window
    // system having put the frame on screen.
    bool compareKindsShown() const
    {
        return m_frame.findChild<QWidget *>("w_compare")->isVisibleTo(&m_frame);
    }

    QTemporaryDir m_folder;
    MapPtr m_map;
    QWidget m_frame;
    SessionLibrary m_library;
    LapChartPanel *m_chartPanel;
    LapsPanel *m_lapsPanel;
    LapChart *m_chart = nullptr;
    LapsTable *m_table = nullptr;
    // Declared last, so destroyed first, while the library, the panels, the chart and the table it
    // was given still exist.
    std::unique_ptr<LapComparisonView> m_view;
};

} // namespace

class TestLapComparisonView : public QObject
{
    Q_OBJECT

private slots:
    void rowsDecideTheMode();
    void compareKindsChooseTheComparedCopy();
    void readoutGivesThePointsUnderThePointer();
    void pickedLapsAreComparedAndDrawn();
    void anotherReferenceEndsTheComparison();
    void comparisonEndsWithItsSession();
};

void TestLapComparisonView::rowsDecideTheMode()
{
    Rig rig;
    QVERIFY(rig.showRide());
    QVERIFY(!rig.compareKindsShown());
    rig.clickRow(2);
    QVERIFY(!rig.m_view->compareMode());
    QCOMPARE(rig.m_library.referenceLap(), rig.lap(2));

    rig.clickRow(3, true);
    QVERIFY(rig.m_view->compareMode());
    QVERIFY(rig.compareKindsShown());
    // The faster lap is the reference, the slower one compared as a copy.
    QCOMPARE(rig.m_library.referenceLap(), rig.lap(3));
    // The compared lap must be another object than the one in the table, yet carry the same lap
    // number.
    QVERIFY(rig.m_library.comparedLap() && rig.m_library.comparedLap() != rig.lap(2));
    QCOMPARE(rig.m_library.comparedLap()->getNumLap(), rig.lap(2)->getNumLap());
    QVERIFY(rig.m_view->comparison()->compares(rig.lap(2), rig.lap(3)));
    // One recalibrated acquisition is expected for each point of the reference lap, row 3, not of
    // the compared one.
    QCOMPARE(rig.m_view->recalibrateAcquisitions().size(), rig.lap(3)->getLapPoints().size());

    // A third row drops the first one selected: still two laps compared.
    rig.clickRow(1, true);
    QVERIFY(rig.m_view->compareMode());
    // Rows 2, 3 and 1 were clicked in that order, so row 2 is dropped and rows 3 and 1 remain.
    QVERIFY(rig.m_view->comparison()->compares(rig.lap(3), rig.lap(1)));
    // Two axes after a second comparison, and again below with one lap, show that a redraw
    // replaces the axes rather than adding to them.
    QCOMPARE(rig.m_chart->lapsChart()->axes().size(), 2);

    rig.clickRow(4);
    QVERIFY(!rig.m_view->compareMode());
    QVERIFY(!rig.compareKindsShown());
    QVERIFY(!rig.m_library.comparedLap());
    QCOMPARE(rig.m_library.referenceLap(), rig.lap(4));
    QCOMPARE(rig.m_chart->lapsChart()->axes().size(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.m_frame));
    QVERIFY(rig.m_frame.grab().save(screenshotPath("lapcomparisonview")));
}

void TestLapComparisonView::compareKindsChooseTheComparedCopy()
{
    Rig rig;
    QVERIFY(rig.showRide());
    rig.clickRow(2);
    rig.clickRow(3, true);
    // Kept to check at the end that going back to positions gives this same lap.
    const LapPtr aligned = rig.m_library.comparedLap();
    QCOMPARE(aligned, rig.m_view->comparison()->workCopy());
    QVERIFY(rig.label("vitesse2")->isVisibleTo(&rig.m_frame));
    QVERIFY(!rig.label("diffTime")->isVisibleTo(&rig.m_frame));

    rig.box("cb_compareTime")->click();
    // By time the compared lap is the library's original copy, by position the comparison's work
    // copy. The labels switch with it: diffTime shows by time only, vitesse2 by position only.
    QCOMPARE(rig.m_library.comparedLap(), rig.m_library.comparisonOriginalCopy());
    QVERIFY(rig.label("diffTime")->isVisibleTo(&rig.m_frame));
    QVERIFY(!rig.label("vitesse2")->isVisibleTo(&rig.m_frame));
    QCOMPARE(rig.m_chart->lapsAxisY()->titleText(), "Time Gap (s)");

    // Back by position: the same alignment, not made again.
    rig.box("cb_comparePositions2")->click();
    QCOMPARE(rig.m_library.comparedLap(), aligned);
    QCOMPARE(rig.m_chart->lapsAxisY()->titleText(), "Speed (km/h)");
}

void TestLapComparisonView::readoutGivesThePointsUnderThePointer()
{
    Rig rig;
    QVERIFY(rig.showRide());
    rig.clickRow(3);
    QSignalSpy points(rig.m_view.get(), &LapComparisonView::pointsUnderPointer);
    // The spy is already listening, yet one signal is expected for both moves: the one to the
    // view's left edge is not meant to add its own.
    rig.hover(0);
    const QRectF plot = rig.m_chart->lapsChart()->plotArea();
    // Makes sure the plot has been laid out, or its centre would mean nothing.
    QVERIFY(plot.width() > 100);
    rig.hover(int(plot.center().x()));
    QTRY_COMPARE(points.size(), 1);
    // The second argument is the compared lap's point, empty while one lap is shown alone and
    // filled in the comparison below.
    QVERIFY(!points.first().at(1).value<std::optional<PointAcquisition>>());
    QVERIFY(!rig.label("vitesse")->text().isEmpty());

    rig.clickRow(2, true);
    rig.box("cb_compareTime")->click();
    // Drops whatever the clicks above emitted, so that the count starts again from zero.
    points.clear();
    rig.hover(0);
    const QRectF timePlot = rig.m_chart->lapsChart()->plotArea();
    // The plot area is read again after the change of chart. With a left edge at 60 and a width of
    // 600, the pointer goes to x = 260.
    rig.hover(int(timePlot.left() + timePlot.width() / 3));
    QTRY_COMPARE(points.size(), 1);
    QVERIFY(points.first().at(1).value<std::optional<PointAcquisition>>());
    QVERIFY(!rig.label("diffTime")->text().isEmpty());
}

void TestLapComparisonView::pickedLapsAreComparedAndDrawn()
{
    Rig rig;
    QVERIFY(rig.showRide());
    QSignalSpy drawn(rig.m_view.get(), &LapComparisonView::lapsToDraw);
    // No row is clicked in this test: the comparison starts from the two laps passed in, and asks
    // for them to be drawn once.
    rig.m_view->comparePicked(rig.lap(3), rig.lap(1));
    QCOMPARE(drawn.size(), 1);
    QVERIFY(rig.m_view->compareMode());
    QVERIFY(rig.compareKindsShown());
    QCOMPARE(rig.m_library.referenceLap(), rig.lap(3));
    QCOMPARE(rig.m_library.comparedLap(), rig.m_view->comparison()->workCopy());
}

void TestLapComparisonView::anotherReferenceEndsTheComparison()
{
    Rig rig;
    QVERIFY(rig.showRide());
    rig.clickRow(2);
    rig.clickRow(3, true);
    // Created after the clicks, so it counts only the drawing caused by the quantity box.
    QSignalSpy drawn(rig.m_view.get(), &LapComparisonView::lapsToDraw);
    // A quantity box redraws the comparison, both laps on the map page.
    rig.box("cb_angleLandR")->click();
    QVERIFY(rig.m_view->compareMode());
    QCOMPARE(drawn.size(), 1);

    // Another session displayed: its best lap, the library's reference lap
    // now, is shown alone.
    QVERIFY(rig.showRide("2026-05-02 at 09h05.tq1"));
    QVERIFY(!rig.m_view->compareMode());
    QVERIFY(!rig.compareKindsShown());
    QVERIFY(!rig.m_library.comparedLap());
    // The second ride has the same paces, so its best lap is again row 3; lap(3) now reads the new
    // session's table.
    QCOMPARE(rig.m_library.referenceLap(), rig.lap(3));
    QCOMPARE(rig.m_chart->lapsAxisY()->titleText(), "Speed (km/h)");
}

void TestLapComparisonView::comparisonEndsWithItsSession()
{
    Rig rig;
    QVERIFY(rig.showRide());
    rig.clickRow(2);
    rig.clickRow(3, true);
    QVERIFY(rig.m_view->comparison());
    // Clearing the library must end the comparison by itself, with no click or call on the view:
    // comparison() turns null and the compare kinds are hidden.
    rig.m_library.clear();
    QVERIFY(!rig.m_view->comparison());
    QVERIFY(!rig.m_view->compareMode());
    QVERIFY(!rig.compareKindsShown());
}

QTEST_MAIN(TestLapComparisonView)
#include "tst_lapcomparisonview.moc"
