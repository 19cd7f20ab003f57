/*
 * Drives a CustomChartView with simulated mouse and resize events and checks what it draws, emits
 * and opens. Before each test init() builds a session, a lap and a chart of known geometry, and
 * cleanup() takes them down, so a test may alter the lap, the map or the series list freely.
 * Gestures are given in pixels and dialog ranges in lap point indices: with the default lap, index
 * = (x − 50) · 1000 / 500, so one pixel spans two points. Sector marks go the other way, from a
 * lap point to a pixel column.
 */
#include "customchartview.h"
#include "detailedlineseries.h"
#include "detailledchartviewdialog.h"
#include "lap.h"
#include "map.h"
#include "session.h"

#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Lap points on the equator, about 11 m apart.
QGeoCoordinate pointPosition(int i)
{
    return QGeoCoordinate(0.0, 0.0001 * i);
}

// Acquisition numbers start at 1 while list indices start at 0, so point i carries number i + 1.
// Speeds cycle through 80 to 129, which keeps the curve from being flat.
QList<PointAcquisition> linePoints(int count)
{
    QList<PointAcquisition> points;
    for (int i = 0; i < count; ++i) {
        PointAcquisition &point = points.emplaceBack();
        point.setAcquisitionNumber(unsigned(i) + 1);
        point.setDataTimeStamp(5000 + unsigned(i) * 100);
        point.setDataCoordX(pointPosition(i).longitude());
        point.setDataCoordY(pointPosition(i).latitude());
        point.setDataSpeed(80.0 + i % 50);
    }
    return points;
}

} // namespace

// The view over a chart whose plot area is fixed at L = 50, T = 30,
// W = 500, H = 200, showing lap 7 of 1000 points of a session whose map has
// three sector landmarks.
class TestCustomChartView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cursorLineFollowsThePointer();
    void dragOpensTheStretch_data();
    void dragOpensTheStretch();
    void shortDragOpensNothing();
    void pressLeftOfThePlot();
    void secondDragReplacesTheDialog();
    void doubleClickOpensTheWholeLap();
    void doubleClickDialogReplacedByADrag();
    void nothingToOpen();
    void shortLapOpensNothing();
    void sectorMarks();
    void marksAndResize();
    void title();
    void lapOutlivesItsSession();

private:
    void drag(int fromX, int toX);
    QWidget *viewport() const { return m_view->viewport(); }
    QRectF bandRect() const { return m_view->selectionBand()->rect(); }
    void setLapPoints(int count);

    std::unique_ptr<Session> m_session;
    LapPtr m_lap;
    // The view reads this very list and not a copy: nothingToOpen() empties it after the view is
    // built and the view then finds nothing to open. The chart takes ownership of the series added
    // to it, so these pointers are not deleted here.
    QList<DetailedLineSeries *> m_series;
    std::unique_ptr<CustomChartView> m_view;
    QChart *m_chart = nullptr;
};

// The order matters: the map and the lap points must exist before updatePartiels(), and the plot
// area must have its final place by then, since the marks are computed from both. A failed check
// here returns early, and Qt Test then skips the test function.
void TestCustomChartView::init()
{
    m_session = std::make_unique<Session>(
        "/sessions/Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1");
    auto map = std::make_shared<Map>();
    // "Start" gets no sector mark: sectorMarks() finds three marks for these four landmarks.
    map->addRepereMark("Start", pointPosition(0));
    map->addRepereMark("TimeC", pointPosition(300));
    map->addRepereMark("TimeA", pointPosition(800));
    // Three degrees north of the equator, some 330 km from every lap point, so this landmark lies
    // on no part of the lap.
    map->addRepereMark("TimeB", QGeoCoordinate(3.0, 0.0));
    m_session->setMapInfos(map);
    m_lap = std::make_shared<Lap>(m_session.get());
    m_lap->setNumLap(7);
    setLapPoints(1000);

    m_chart = new QChart;
    auto *speed = new DetailedLineSeries;
    speed->setName("Speed");
    speed->setUnit("km/h");
    // Each lap point becomes ten stored points with the same speed: point i starts at x = 10 · i.
    // The 1000 lap points thus give 10000 stored points, of which the 10 Hz mode shows 1000.
    for (const PointAcquisition &point : m_lap->getLapPoints())
        speed->appendPoint100Hz(10.0 * (point.getAcquisitionNumber() - 1), point.getDataSpeed(),
                                10);
    speed->displaySerieMode(DetailedLineSeries::Mode10Hz);
    m_chart->addSeries(speed);
    m_series = {speed};

    m_view = std::make_unique<CustomChartView>(m_chart, m_series);
    m_view->resize(700, 300);
    m_chart->setPlotArea(QRectF(50, 30, 500, 200));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Showing the window could lay the chart out again; every pixel figure below depends on the
    // plot area having stayed put.
    QCOMPARE(m_chart->plotArea(), QRectF(50, 30, 500, 200));
    m_view->updatePartiels(m_lap);
}

// The view goes first because it still refers to m_series and holds a share of the lap. Resetting
// pointers a test has already reset is harmless.
void TestCustomChartView::cleanup()
{
    m_view.reset();
    m_series.clear();
    m_lap.reset();
    m_session.reset();
}

// Changes the points inside the Lap object the view already shares, so the new count takes effect
// without another updatePartiels().
void TestCustomChartView::setLapPoints(int count)
{
    m_lap->setLapPoints(linePoints(count));
}

// The pointer passes through the midpoint, so the view sees a real move between press and release.
// The heights differ on purpose: only x decides the stretch, and the band covers the full plot
// height.
void TestCustomChartView::drag(int fromX, int toX)
{
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(fromX, 100));
    QTest::mouseMove(viewport(), QPoint((fromX + toX) / 2, 110));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(toX, 120));
}

// The line is yellow while the pointer hovers and red once the button is down. Viewport and scene
// coordinates coincide here, so a pointer at x = 120 gives a line at x = 120 from the plot's top,
// 30, to its bottom, 230.
void TestCustomChartView::cursorLineFollowsThePointer()
{
    QSignalSpy moved(m_view.get(), &CustomChartView::mouseMovedOnGraph);
    QTest::mouseMove(viewport(), QPoint(120, 80));
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(120, 80));
    QGraphicsLineItem *line = m_view->cursorLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->line(), QLineF(120, 30, 120, 230));
    QCOMPARE(line->pen().color(), QColor(Qt::yellow));
    QCOMPARE(line->pen().width(), 1);

    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QCOMPARE(line->pen().color(), QColor(Qt::red));
    QTest::mouseMove(viewport(), QPoint(260, 100));
    QVERIFY(m_view->selectionBand()->isVisible());
    QCOMPARE(bandRect(), QRectF(200, 30, 60, 200));

    // Right of the plot, which ends at 50 + 500 = 550: the line is hidden, yet the signal still
    // reports the pointer.
    QTest::mouseMove(viewport(), QPoint(600, 100));
    QVERIFY(!line->isVisible());
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(600, 100));

    // Resetting also emits the signal, with the origin, so listeners return to the start along
    // with the line. x = 0 lies left of the plot, hence the hidden line.
    m_view->reInitLine();
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(0, 0));
    QCOMPARE(line->line().x1(), 0.0);
    QVERIFY(!line->isVisible());
}

void TestCustomChartView::dragOpensTheStretch_data()
{
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QRectF>("band");

    // x = 100 is column 50, index 50 · 1000 / 500 = 100; x = 300 is column 250, index 500. The
    // reversed drag must give the same ordered range and band.
    QTest::newRow("left to right") << 100 << 300 << 100 << 500 << QRectF(100, 30, 200, 200);
    QTest::newRow("right to left") << 300 << 100 << 100 << 500 << QRectF(100, 30, 200, 200);
    // Taken as ending two pixels inside the plot: x = 548.
    QTest::newRow("released past the plot")
        << 100 << 650 << 100 << 996 << QRectF(100, 30, 448, 200);
    // The edge itself maps to index 1000, which the lap does not have.
    QTest::newRow("pressed at the right edge")
        << 550 << 400 << 700 << 999 << QRectF(400, 30, 150, 200);
}

void TestCustomChartView::dragOpensTheStretch()
{
    QFETCH(int, fromX);
    QFETCH(int, toX);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QRectF, band);

    drag(fromX, toX);
    DetailledChartViewDialog *dialog = m_view->detailedDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->range(), (LapRange{start, end}));
    QCOMPARE(dialog->parent(), m_view.get());
    QVERIFY(dialog->isVisible());
    // Being non-modal lets the user drag again while the dialog is open, which
    // secondDragReplacesTheDialog() relies on.
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), m_view->buildTitle());
    // The band stays under a yellow line while the dialog is open.
    QVERIFY(m_view->selectionBand()->isVisible());
    QCOMPARE(bandRect(), band);
    QCOMPARE(m_view->cursorLine()->pen().color(), QColor(Qt::yellow));
}

// Four pixels would still cover indices 300 to 308, so it is the shortness of the drag that is
// refused, not an empty range. The selection must be fully reset, or the next move would continue
// it.
void TestCustomChartView::shortDragOpensNothing()
{
    drag(200, 204);
    QVERIFY(!m_view->detailedDialog());
    QVERIFY(!m_view->selectionBand()->isVisible());
    QVERIFY(!m_view->selection().pressPoint());
    QVERIFY(!m_view->selection().dragging());
}

// A press outside the plot starts no selection, even if the release is inside. The left edge
// itself, x = 50, counts as inside.
void TestCustomChartView::pressLeftOfThePlot()
{
    drag(40, 300);
    QVERIFY(!m_view->detailedDialog());
    QVERIFY(!m_view->selectionBand()->isVisible());
    QTest::mouseMove(viewport(), QPoint(40, 100));
    QVERIFY(!m_view->cursorLine()->isVisible());
    QTest::mouseMove(viewport(), QPoint(50, 100));
    QVERIFY(m_view->cursorLine()->isVisible());
}

// QPointer turns null when its dialog is destroyed, which tells a deleted dialog from a merely
// hidden one. The replaced dialog must be gone as soon as drag() returns, while one closed by the
// user may be freed later by the event loop, hence QTRY_VERIFY.
void TestCustomChartView::secondDragReplacesTheDialog()
{
    drag(100, 300);
    QPointer<DetailledChartViewDialog> first = m_view->detailedDialog();
    QVERIFY(first);
    drag(350, 450);
    // The replaced dialog and its full-rate copies are gone at once.
    QVERIFY(!first);
    QPointer<DetailledChartViewDialog> second = m_view->detailedDialog();
    QVERIFY(second);
    // (350 − 50) · 2 = 600 and (450 − 50) · 2 = 800.
    QCOMPARE(second->range(), (LapRange{600, 800}));
    QCOMPARE(m_view->findChildren<DetailledChartViewDialog *>().size(), 1);
    QCOMPARE(bandRect(), QRectF(350, 30, 100, 200));

    // Closed by the user: the band goes and the cursor returns to x = 0.
    QSignalSpy moved(m_view.get(), &CustomChartView::mouseMovedOnGraph);
    QTest::mouseClick(second->findChild<QPushButton *>("closeBtn"), Qt::LeftButton);
    QTRY_VERIFY(!second);
    QVERIFY(!m_view->detailedDialog());
    QVERIFY(!m_view->selectionBand()->isVisible());
    QCOMPARE(m_view->cursorLine()->line().x1(), 0.0);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(0, 0));
    QVERIFY(!m_view->selection().pressPoint());
}

void TestCustomChartView::doubleClickOpensTheWholeLap()
{
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QPointer<DetailledChartViewDialog> dialog = m_view->detailedDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->range(), (LapRange{0, 999}));
    QVERIFY(!m_view->selectionBand()->isVisible());

    // Its closing is followed too: the dialog is freed.
    dialog->close();
    QTRY_VERIFY(!dialog);
    QVERIFY(!m_view->detailedDialog());
}

void TestCustomChartView::doubleClickDialogReplacedByADrag()
{
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QPointer<DetailledChartViewDialog> whole = m_view->detailedDialog();
    QVERIFY(whole);
    drag(100, 300);
    QVERIFY(!whole);
    QPointer<DetailledChartViewDialog> stretch = m_view->detailedDialog();
    QCOMPARE(stretch->range(), (LapRange{100, 500}));

    // The replacement left no flag behind: closing the new dialog resets
    // the view.
    stretch->close();
    QTRY_VERIFY(!stretch);
    QVERIFY(!m_view->selectionBand()->isVisible());
    QCOMPARE(m_view->cursorLine()->line().x1(), 0.0);

    // And a double click replaces a dragged dialog as well.
    drag(100, 300);
    stretch = m_view->detailedDialog();
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QVERIFY(!stretch);
    QCOMPARE(m_view->detailedDialog()->range(), (LapRange{0, 999}));
    QCOMPARE(m_view->findChildren<DetailledChartViewDialog *>().size(), 1);
}

// Two separate reasons to open nothing, for both gestures: no current lap, then a lap but no
// series.
void TestCustomChartView::nothingToOpen()
{
    m_view->updatePartiels(nullptr);
    drag(100, 300);
    QVERIFY(!m_view->detailedDialog());
    QVERIFY(!m_view->selectionBand()->isVisible());
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QVERIFY(!m_view->detailedDialog());

    m_view->updatePartiels(m_lap);
    m_series.clear();
    drag(100, 300);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QVERIFY(!m_view->detailedDialog());
}

// A stretch needs two different indices, so the smallest range that opens is 0 to 1.
void TestCustomChartView::shortLapOpensNothing()
{
    // Two points: a drag across one pixel column of the first point.
    setLapPoints(2);
    // With two points, columns 10 and 20 give 10 · 2 / 500 = 0.04 and 20 · 2 / 500 = 0.08. Both
    // round down to index 0, so the range is empty although the drag is ten pixels long.
    drag(60, 70);
    QVERIFY(!m_view->detailedDialog());
    QVERIFY(!m_view->selectionBand()->isVisible());

    setLapPoints(1);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QVERIFY(!m_view->detailedDialog());

    setLapPoints(2);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QVERIFY(m_view->detailedDialog());
    QCOMPARE(m_view->detailedDialog()->range(), (LapRange{0, 1}));
}

// Column = index · 500 / 1000: point 800 gives 400 and point 300 gives 150, while the distant
// landmark falls back to column 0 instead of being dropped.
void TestCustomChartView::sectorMarks()
{
    QCOMPARE(m_view->currentLap(), m_lap);
    // In name order: TimeA (point 800), TimeB (far away), TimeC (point 300).
    QCOMPARE(m_view->markColumns(), (QList<int>{400, 0, 150}));
    QCOMPARE(m_view->markLabels().size(), 3);
    // The columns shifted by the plot's left edge, 50. Labels are numbered by landmark name, so P1
    // stands to the right of P3. Each label sits 5 pixels left of its line and above the plot.
    const QList<int> xs{450, 50, 200};
    for (int m = 0; m < 3; ++m) {
        QCOMPARE(m_view->markLabels().at(m)->text(), QStringLiteral("P%1").arg(m + 1));
        QCOMPARE(m_view->markLabels().at(m)->pos(), QPointF(xs.at(m) - 5, 10));
        QCOMPARE(m_view->markLines().at(m)->line(), QLineF(xs.at(m), 30, xs.at(m), 230));
        QCOMPARE(m_view->markLines().at(m)->pen(), QPen(QColor(0x80, 0x80, 0x00), 2));
        QCOMPARE(m_view->markLines().at(m)->scene(), m_view->scene());
    }

    m_view->updatePartiels(nullptr);
    QVERIFY(!m_view->currentLap());
    QVERIFY(m_view->markLabels().isEmpty());
    QVERIFY(m_view->markLines().isEmpty());
    QCOMPARE(m_view->scene()->items().count(m_view->markLabels().value(0)), 0);

    // A session without a map gets no marks, but its lap is current.
    m_session->setMapInfos(nullptr);
    m_view->updatePartiels(m_lap);
    QCOMPARE(m_view->currentLap(), m_lap);
    QVERIFY(m_view->markColumns().isEmpty());
}

// A resize event with equal old and new sizes leaves the view without lap or marks, whereas a real
// change of size keeps the lap and rebuilds the marks.
void TestCustomChartView::marksAndResize()
{
    const int itemsWithMarks = m_view->scene()->items().size();
    // A scroll area hears of its viewport's resizes.
    QResizeEvent same(viewport()->size(), viewport()->size());
    QCoreApplication::sendEvent(viewport(), &same);
    QVERIFY(!m_view->currentLap());
    QVERIFY(m_view->markLines().isEmpty());
    // Three lines and three labels: the marks leave the scene and are not just hidden.
    QCOMPARE(m_view->scene()->items().size(), itemsWithMarks - 6);

    m_view->updatePartiels(m_lap);
    QSignalSpy moved(m_view.get(), &CustomChartView::mouseMovedOnGraph);
    m_view->resize(800, 300);
    QCOMPARE(m_view->currentLap(), m_lap);
    QCOMPARE(m_view->markLines().size(), 3);
    QCOMPARE(moved.last().at(0).toPoint(), QPoint(0, 0));

    // However the plot moves, the marks stay on their lap points.
    m_chart->setPlotArea(QRectF(60, 30, 600, 200));
    // 800 · 600 / 1000 = 480 and 300 · 600 / 1000 = 180; the first line is then at 60 + 480 = 540.
    // The check waits because the marks may follow the plot area only after events are processed.
    QTRY_COMPARE(m_view->markColumns(), (QList<int>{480, 0, 180}));
    QCOMPARE(m_view->markLines().size(), 3);
    QCOMPARE(m_view->markLines().first()->line(), QLineF(540, 30, 540, 230));
    QCOMPARE(m_view->currentLap(), m_lap);
}

// The session part is the file name without directory or extension; a name with no extension is
// kept whole. A tab separates the two parts.
void TestCustomChartView::title()
{
    QCOMPARE(m_view->buildTitle(), "Session: 2026-05-01 at 09h05\tLap: 7");
    Session plain("/sessions/NoExtension");
    auto lap = std::make_shared<Lap>(&plain);
    lap->setNumLap(12);
    m_view->updatePartiels(lap);
    QCOMPARE(m_view->buildTitle(), "Session: NoExtension\tLap: 12");
    // Makes the view give up its share, so the lap is destroyed before the local session it points
    // to.
    m_view->updatePartiels(nullptr);
}

// The view holds its lap: once the session is gone the lap has no map and
// no session name, but it still opens.
void TestCustomChartView::lapOutlivesItsSession()
{
    // A weak pointer observes the lap without keeping it alive; after the two resets the view's
    // share is what holds it.
    const std::weak_ptr<Lap> watched = m_lap;
    m_lap.reset();
    m_session.reset();
    QVERIFY(!watched.expired());
    QVERIFY(!m_view->currentLap()->getParentSession());
    // The resize makes the view rebuild its marks for a lap whose session is null.
    m_view->resize(720, 300);
    QVERIFY(m_view->markLines().isEmpty());
    QCOMPARE(m_view->buildTitle(), "Session: \tLap: 7");
    drag(100, 300);
    QVERIFY(m_view->detailedDialog());
    QCOMPARE(m_view->detailedDialog()->range(), (LapRange{100, 500}));
    m_view->updatePartiels(nullptr);
    // Nothing else kept a share, not even the dialog that was opened on the lap.
    QVERIFY(watched.expired());
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCustomChartView)
#include "tst_customchartview.moc"
