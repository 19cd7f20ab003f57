#include "chartgeometry.h"
#include "customchartview.h"
#include "detailedlineseries.h"
#include "detailledchartview.h"
#include "detailledchartviewdialog.h"
#include "eventwait.h"
#include "lap.h"
#include "lapchart.h"
#include "map.h"
#include "offscreenscreen.h"
#include "orvikanalyzer.h"
#include "sectormarks.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QChart>
#include <QCheckBox>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QValueAxis>
#include <QWindowStateChangeEvent>

#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

TrackSimulator ride(bool suspension)
{
    TrackSimulator::Ride ride;
    ride.laps = 2;
    ride.suspension = suspension;
    return TrackSimulator({}, ride);
}

// An out lap of nine and a half minutes (the rider waits in the pit box),
// then two laps.
TrackSimulator longOutLap()
{
    TrackSimulator::Ride ride;
    ride.laps = 2;
    ride.fromPits = true;
    ride.startArc = 0.02;
    ride.standSeconds = 500.0;
    return TrackSimulator({}, ride);
}

// A track 300 km away from the simulated one: no map is found for it.
TrackSimulator farRide()
{
    TrackSimulator::Track track;
    track.start = QGeoCoordinate(45.0, 4.5);
    return TrackSimulator(track, {});
}

} // namespace

// The lap chart in the main window, offscreen in a home of its own: session
// files from the track simulator, its map in the default maps folder.
class TestLapChartWindow : public QObject
{
    Q_OBJECT

public:
    // A screen as large as the largest window below, with room for the
    // detailed dialog's own size.
    static void initMain() { useOffscreenScreen(QSize(1920, 1080)); }

private slots:
    void init();
    void cleanup();

    void showsTheReferenceLap();
    void quantityBoxesRefillTheChart();
    void sessionWithoutSuspension();
    void referenceLapFromTheLibrary();
    void removedSessionLeavesTheChart();
    void removingAnotherSessionKeepsTheChart();
    void sessionWithoutMap();
    void marksFollowTheSplitters();
    void cursorLineFollowsThePointer();
    void dragOpensTheStretchAtFullRate();
    void doubleClickOpensTheWholeLap();
    void detailedDialogTimeLabelsWhole_data();
    void detailedDialogTimeLabelsWhole();
    void plotTallEnoughOnALaptop_data();
    void plotTallEnoughOnALaptop();
    void handleMovedByAnEarlierVersion();

private:
    QString writeSession(const QString &name, const TrackSimulator &simulator) const;
    void show(const QString &path);
    // The chart's marks where the plot is now: a column per sector landmark.
    void checkMarksOnThePlot();
    // A ride's best lap with speed, lean and front suspension, the window
    // resized as on a desktop screen and the marks placed again.
    void showFourCurvesAtDesktopSize();
    // A pointer move without a button, straight to a widget of a window the
    // main window overlaps (a move of the cursor would reach the main window).
    static void hover(QWidget *widget, QPoint position);
    // The cursor read-out of a series' block in the dialog.
    static QLabel *readOut(DetailledChartViewDialog *dialog, int row);
    CustomChartView *view() const { return partOf<LapChart>(*m_window)->lapsChartView(); }
    QCheckBox *box(const char *name) const { return m_window->findChild<QCheckBox *>(name); }
    SessionLibrary *library() const { return partOf<SessionLibrary>(*m_window); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<OrvikAnalyzer> m_window;
};

void TestLapChartWindow::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestLapChartWindow::cleanup()
{
    m_window.reset();
    m_home.reset();
}

QString TestLapChartWindow::writeSession(const QString &name, const TrackSimulator &simulator) const
{
    const QString path = UserFolders::defaultAcquisitionFolder() + "/" + logger + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return simulator.sessionFile().writeTo(path) ? path : QString();
}

void TestLapChartWindow::show(const QString &path)
{
    if (!m_window) {
        m_window = std::make_unique<OrvikAnalyzer>();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    QVERIFY(waitUntil([&] { return partOf<SessionTreePanel>(*m_window)->selectPath(path); }));
    QTRY_VERIFY(library()->currentSession()
                && library()->currentSession()->getFileSessionPath() == path);
}

void TestLapChartWindow::checkMarksOnThePlot()
{
    const LapPtr lap = library()->referenceLap();
    QVERIFY(lap);
    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    const QList<int> columns = SectorMarks::columns(
        lap->getParentSession()->getMapInfos()->getPartialsLandmarks(), lap->pointRun(),
        int(plot.width()));
    QCOMPARE(view()->markColumns(), columns);
    QCOMPARE(view()->markLines().size(), 2);
    const QLineF line = view()->markLines().first()->line();
    QCOMPARE(line.x1(), double(columns.first() + int(plot.left())));
    QCOMPARE(line.y2(), double(int(plot.top() + plot.height())));
}

void TestLapChartWindow::showsTheReferenceLap()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    const LapPtr best = library()->referenceLap();
    QVERIFY(best && best->isBestLap());
    LapChart *chart = partOf<LapChart>(*m_window);
    // Speed only, as the form checks it.
    QCOMPARE(chart->lapsChart()->series().size(), 1);
    QCOMPARE(chart->lapSeries(1)->count(), best->getLapPoints().size());
    QCOMPARE(chart->lapsAxisY()->titleText(), "Speed (km/h)");
    QCOMPARE(chart->lapsAxisY()->max(), double(best->getVitesseMax()));
    // The marks follow once the chart has its geometry.
    QTRY_COMPARE(view()->currentLap(), best);
    checkMarksOnThePlot();
    QVERIFY(!box("cb_frontSuspension")->isHidden());
}

void TestLapChartWindow::quantityBoxesRefillTheChart()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    LapChart *chart = partOf<LapChart>(*m_window);
    box("cb_angleLandR")->click();
    QCOMPARE(chart->detailedViewSeries(),
             (QList<DetailedLineSeries *>{chart->lapSeries(1), chart->lapSeries(3),
                                          chart->lapSeries(4)}));
    QCOMPARE(chart->lapsAxisY()->titleText(), "Speed (km/h)");
    box("cb_speed")->click();
    QCOMPARE(chart->lapsAxisY()->titleText(), "Angle");
    // With the angle checked, the rear suspension is drawn on its own range.
    box("cb_rearSuspension")->click();
    QCOMPARE(chart->lapsAxisY()->titleText(), "Angle");
    box("cb_angleLandR")->click();
    QCOMPARE(chart->lapsAxisY()->titleText(), "Rear suspension");
    QCOMPARE(chart->detailedViewSeries(), QList<DetailedLineSeries *>{chart->lapSeries(13)});
}

void TestLapChartWindow::sessionWithoutSuspension()
{
    const QString plain = writeSession("2026-05-01 at 09h05.tq1", ride(false));
    show(writeSession("2026-05-01 at 10h30.tq1", ride(true)));
    const QList<const char *> suspension{"cb_frontSuspension", "cb_rearSuspension",
                                         "cb_frontSpeedSuspension", "cb_rearSpeedSuspension"};
    for (const char *name : suspension)
        box(name)->click();
    QCOMPARE(partOf<LapChart>(*m_window)->detailedViewSeries().size(), 5);

    // Every fill gives the speed curve its points twice: once shown, once
    // more as it goes on the chart.
    QSignalSpy fills(partOf<LapChart>(*m_window)->lapSeries(1), &QXYSeries::pointsReplaced);
    show(plain);
    for (const char *name : suspension) {
        QVERIFY2(box(name)->isHidden(), name);
        QVERIFY2(!box(name)->isChecked(), name);
    }
    // One fill, though four boxes were unchecked on the way.
    QCOMPARE(fills.size(), 2);
    QCOMPARE(partOf<LapChart>(*m_window)->detailedViewSeries(),
             QList<DetailedLineSeries *>{partOf<LapChart>(*m_window)->lapSeries(1)});
}

void TestLapChartWindow::referenceLapFromTheLibrary()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    const LapPtr outLap = library()->currentSession()->getLapList().first();
    library()->setReferenceLap(outLap);
    QCOMPARE(partOf<LapChart>(*m_window)->lapSeries(1)->count(), outLap->getLapPoints().size());
    QTRY_COMPARE(view()->currentLap(), outLap);
}

void TestLapChartWindow::removedSessionLeavesTheChart()
{
    const QString path = writeSession("2026-05-01 at 09h05.tq1", ride(true));
    show(path);
    QTRY_VERIFY(view()->currentLap());
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY(partOf<LapChart>(*m_window)->lapsChart()->series().isEmpty());
    QVERIFY(partOf<LapChart>(*m_window)->lapsChart()->axes().isEmpty());
    QVERIFY(!view()->currentLap());
    QVERIFY(view()->markLines().isEmpty());
}

void TestLapChartWindow::removingAnotherSessionKeepsTheChart()
{
    // Both written before the window lists their folder: a file written
    // later may be listed after it was selected, which moves the selection.
    const QString other = writeSession("2026-05-01 at 09h05.tq1", ride(true));
    const QString displayed = writeSession("2026-05-01 at 10h30.tq1", ride(true));
    show(other);
    show(displayed);
    QTRY_VERIFY(view()->currentLap());
    const LapPtr shown = library()->referenceLap();
    QVERIFY(QFile::remove(other));
    QTRY_COMPARE(library()->count(), 1);
    QCOMPARE(view()->currentLap(), shown);
    QCOMPARE(partOf<LapChart>(*m_window)->lapsChart()->series().size(), 1);
}

void TestLapChartWindow::sessionWithoutMap()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    QVERIFY(!partOf<LapChart>(*m_window)->lapsChart()->series().isEmpty());
    show(writeSession("2026-05-01 at 10h30.tq1", farRide()));
    QVERIFY(!library()->currentSession()->getMapInfos());
    QVERIFY(partOf<LapChart>(*m_window)->lapsChart()->series().isEmpty());
    QVERIFY(!partOf<LapChart>(*m_window)->lapsAxisX());
    QVERIFY(!view()->currentLap());
}

void TestLapChartWindow::marksFollowTheSplitters()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    QTRY_VERIFY(view()->currentLap());
    auto *splitter = m_window->findChild<QSplitter *>("splitter3");
    const QRectF before = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    view()->updatePartiels(nullptr);
    QSplitterHandle *handle = splitter->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(150, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(150, 0));
    QVERIFY(partOf<LapChart>(*m_window)->lapsChart()->plotArea().width() < before.width() - 10);
    QCOMPARE(view()->currentLap(), library()->referenceLap());
    checkMarksOnThePlot();

    // A change of the window's state places them again too.
    view()->updatePartiels(nullptr);
    QWindowStateChangeEvent change(Qt::WindowMaximized);
    QCoreApplication::sendEvent(m_window.get(), &change);
    QCOMPARE(view()->currentLap(), library()->referenceLap());
    checkMarksOnThePlot();
}

void TestLapChartWindow::showFourCurvesAtDesktopSize()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    box("cb_angleLandR")->click();
    box("cb_frontSuspension")->click();
    QTRY_VERIFY(view()->currentLap());
    // The offscreen screen is smaller than the window's own minimum; a rider
    // sees the chart in a window of a desktop's size.
    m_window->showNormal();
    m_window->resize(1600, 900);
    QTRY_COMPARE(m_window->width(), 1600);
    // The marks follow the chart's new geometry.
    QTRY_COMPARE(
        view()->markColumns(),
        SectorMarks::columns(
            library()->referenceLap()->getParentSession()->getMapInfos()->getPartialsLandmarks(),
            library()->referenceLap()->pointRun(),
            int(partOf<LapChart>(*m_window)->lapsChart()->plotArea().width())));
}

void TestLapChartWindow::hover(QWidget *widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

QLabel *TestLapChartWindow::readOut(DetailledChartViewDialog *dialog, int row)
{
    auto *list = dialog->findChild<QListWidget *>("listWidget");
    QWidget *block = list->itemWidget(list->item(row));
    return block ? block->findChild<QLabel *>("cursorValue") : nullptr;
}

void TestLapChartWindow::cursorLineFollowsThePointer()
{
    showFourCurvesAtDesktopSize();
    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    QVERIFY2(plot.width() > 800, "the chart takes the window's width");

    QSignalSpy moved(view(), &CustomChartView::mouseMovedOnGraph);
    const QPoint over(int(plot.left() + plot.width() / 3), int(plot.center().y()));
    QTest::mouseMove(view()->viewport(), over);
    QCOMPARE(moved.last().at(0).toPoint(), over);
    QGraphicsLineItem *line = view()->cursorLine();
    QVERIFY(line->isVisible());
    QCOMPARE(line->line(),
             QLineF(over.x(), int(plot.top()), over.x(), int(plot.top()) + int(plot.height())));
    QVERIFY(m_window->grab().save(screenshotPath("mainwindow_lapchart")));

    // Over the axis to the right of the plot the line goes.
    QTest::mouseMove(view()->viewport(), QPoint(int(plot.right()) + 20, over.y()));
    QVERIFY(!line->isVisible());
}

void TestLapChartWindow::dragOpensTheStretchAtFullRate()
{
    showFourCurvesAtDesktopSize();
    const LapPtr lap = library()->referenceLap();
    const int count = int(lap->getLapPoints().size());

    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    const int y = int(plot.center().y());
    const int fromX = int(plot.left()) + 200;
    const int toX = int(plot.left()) + 400;
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, QPoint(fromX, y));
    QTest::mouseMove(view()->viewport(), QPoint(fromX + 100, y));
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, QPoint(toX, y));
    QPointer<DetailledChartViewDialog> dialog = view()->detailedDialog();
    QVERIFY(dialog);
    const LapRange range{ChartGeometry::indexAt(fromX, plot, count),
                         ChartGeometry::indexAt(toX, plot, count)};
    QCOMPARE(dialog->range(), range);
    QCOMPARE(dialog->windowTitle(),
             QString("Session: 2026-05-01 at 09h05\tLap: %1").arg(lap->getNumLap()));
    // Speed, both leans and the front suspension, at 100 samples a second.
    QCOMPARE(dialog->series().size(), 4);
    for (DetailedLineSeries *series : dialog->series())
        QCOMPARE(series->count(), 10 * (range.end - range.start));
    QVERIFY(view()->selectionBand()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(m_window->grab().save(screenshotPath("mainwindow_lapchart_selection")));

    // The read-outs under the dialog's cursor: each series' sample and the
    // time from the lap's start.
    DetailledChartView *detailed = dialog->chartView();
    const QRectF detailedPlot = detailed->chart()->plotArea();
    const int x = int(detailedPlot.left() + detailedPlot.width() / 2);
    hover(detailed->viewport(), QPoint(x, int(detailedPlot.center().y())));
    const int index = ChartGeometry::indexAt(x, detailedPlot, dialog->series().first()->count());
    for (int row = 0; row < dialog->series().size(); ++row) {
        QCOMPARE(readOut(dialog, row)->text(),
                 QString::number(dialog->series().at(row)->at(index).y(), 'f', 2));
    }
    const QList<PointAcquisition> points = lap->getLapPoints();
    const qint64 fromStart = qint64(points.at(range.start + index / 10).getDataTimeStamp())
                             - qint64(points.first().getDataTimeStamp());
    QCOMPARE(dialog->findChild<QLabel *>("cursorValue")->text(),
             QDateTime::fromMSecsSinceEpoch(fromStart, Qt::UTC).toString("mm:ss.z"));
    QVERIFY(dialog->grab().save(screenshotPath("mainwindow_detailed_dialog")));

    // Closed with its button: the dialog is freed and the band goes.
    QTest::mouseClick(dialog->findChild<QPushButton *>("closeBtn"), Qt::LeftButton);
    QTRY_VERIFY(!dialog);
    QVERIFY(!view()->detailedDialog());
    QVERIFY(!view()->selectionBand()->isVisible());
}

void TestLapChartWindow::doubleClickOpensTheWholeLap()
{
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    QTRY_VERIFY(view()->currentLap());
    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, plot.center().toPoint());
    QPointer<DetailledChartViewDialog> dialog = view()->detailedDialog();
    QVERIFY(dialog);
    const int count = int(library()->referenceLap()->getLapPoints().size());
    QCOMPARE(dialog->range(), (LapRange{0, count - 1}));
    QCOMPARE(dialog->series().size(), 1);
    QCOMPARE(dialog->series().first()->count(), 10 * (count - 1));

    // Another lap chosen in the table leaves the open dialog on its own copy.
    const LapPtr outLap = library()->currentSession()->getLapList().first();
    library()->setReferenceLap(outLap);
    QCOMPARE(dialog->series().first()->count(), 10 * (count - 1));

    dialog->close();
    QTRY_VERIFY(!dialog);
    QVERIFY(!view()->detailedDialog());
}

void TestLapChartWindow::detailedDialogTimeLabelsWhole_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("dialog"); // none: its default size
    QTest::addColumn<int>("row");      // the lap opened in the dialog

    for (const QSize window : {QSize(1366, 768), QSize(1920, 1080)}) {
        QTest::addRow("%dx%d, out lap", window.width(), window.height()) << window << QSize() << 0;
        QTest::addRow("%dx%d, lap", window.width(), window.height()) << window << QSize() << 2;
    }
    // At scale 2 a 1920 x 1080 screen has room for 960 x 540 of the
    // dialog's own pixels, in which its fonts keep their size.
    QTest::newRow("1920x1080 at scale 2, out lap") << QSize(1366, 768) << QSize(960, 540) << 0;
}

// The time axis of the detailed dialog, which riders read times on: every
// label whole, each within the share of the axis Qt gives it (its width
// divided by the tick count, less 4 pixels either side), at the dialog's
// default size on the screens riders use.
void TestLapChartWindow::detailedDialogTimeLabelsWhole()
{
    QFETCH(QSize, window);
    QFETCH(QSize, dialog);
    QFETCH(int, row);
    show(writeSession("2026-05-01 at 09h05.tq1", longOutLap()));
    m_window->showNormal();
    m_window->resize(window);
    QTRY_COMPARE(m_window->size(), window);
    clickLapsRow(*m_window, row);
    const LapPtr lap = library()->currentSession()->getLapList().at(row);
    QTRY_COMPARE(library()->referenceLap(), lap);
    QTRY_VERIFY(view()->currentLap());
    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, plot.center().toPoint());
    QPointer<DetailledChartViewDialog> opened = view()->detailedDialog();
    QVERIFY(opened);
    QVERIFY(QTest::qWaitForWindowExposed(opened));
    if (dialog.isValid())
        opened->resize(dialog);
    QTRY_COMPARE(opened->size(), dialog.isValid() ? dialog : QSize(1000, 640));

    const QDateTimeAxis *axis = opened->timeAxis();
    const QChart *chart = opened->chartView()->chart();
    // Labels as the axis writes them for its tick count, and those shown.
    const auto expected = [&] {
        return ChartGeometry::timeAxisLabels(axis->min(), axis->max(), axis->tickCount(),
                                             axis->format(), chart->locale());
    };
    const auto shown = [&] {
        QStringList texts;
        for (const QGraphicsItem *item : opened->chartView()->scene()->items()) {
            const auto *text = dynamic_cast<const QGraphicsTextItem *>(item);
            if (text && text->isVisible() && text->toPlainText().contains(':'))
                texts.append(text->toPlainText());
        }
        texts.sort();
        return texts;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    QTRY_COMPARE(shown(), sorted(expected()));
    QVERIFY2(axis->tickCount() >= 5, qPrintable(QString::number(axis->tickCount())));
    const QFontMetricsF metrics(axis->labelsFont());
    const double room = chart->plotArea().width() / axis->tickCount()
                        - 2 * ChartGeometry::timeLabelPadding;
    for (const QString &label : expected()) {
        QVERIFY2(!label.contains("..."), qPrintable(label));
        QVERIFY2(metrics.horizontalAdvance(label) <= room,
                 qPrintable(QString("%1 is %2 px wide, in %3 px")
                                .arg(label)
                                .arg(metrics.horizontalAdvance(label))
                                .arg(room)));
    }
    QVERIFY(opened->grab().save(screenshotPath(
        QStringLiteral("detailed_dialog_%1").arg(QTest::currentDataTag()).replace(' ', '_'))));
    opened->close();
    QTRY_VERIFY(!opened);
}

void TestLapChartWindow::plotTallEnoughOnALaptop_data()
{
    QTest::addColumn<QSize>("size");
    // The last one a laptop's screen less its task bar.
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1600x900") << QSize(1600, 900);
    QTest::newRow("1366x700") << QSize(1366, 700);
}

// The chart shares the height with the laps and the map, its plot tall
// enough to read at a laptop's size; the quantity boxes sit beside it
// without making the chart area taller.
void TestLapChartWindow::plotTallEnoughOnALaptop()
{
    QFETCH(QSize, size);
    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    m_window->showNormal();
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    QTRY_VERIFY(view()->currentLap());

    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    QVERIFY2(plot.height() >= 200, qPrintable(QString::number(plot.height())));
    const auto top = [this](const QWidget *widget) {
        return widget->mapTo(m_window.get(), QPoint(0, 0)).y();
    };
    QVERIFY(top(box("cb_speed")) >= top(view()));
    QVERIFY(top(box("cb_rearSpeedSuspension")) + box("cb_rearSpeedSuspension")->height()
            <= top(view()) + view()->height());
    // The laps table keeps room for a few laps.
    QVERIFY(m_window->findChild<QWidget *>("tw_tours")->height() >= 100);
    QVERIFY(m_window->grab().save(
        screenshotPath(QString("mainwindow_lapchart_%1x%2").arg(size.width()).arg(size.height()))));
}

// A rider who dragged the chart down to a strip in an earlier version, the
// splitter's state saved so: the chart comes back readable.
void TestLapChartWindow::handleMovedByAnEarlierVersion()
{
    QSplitter saved(Qt::Vertical);
    saved.addWidget(new QWidget);
    saved.addWidget(new QWidget);
    saved.resize(100, 700);
    saved.setSizes({650, 50});
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat)
        .setValue("splitter1Sizes", saved.saveState());

    show(writeSession("2026-05-01 at 09h05.tq1", ride(true)));
    m_window->showNormal();
    m_window->resize(1366, 768);
    QTRY_COMPARE(m_window->size(), QSize(1366, 768));
    QTRY_VERIFY(view()->currentLap());
    QVERIFY(partOf<LapChart>(*m_window)->lapsChart()->plotArea().height() >= 200);
}

QTEST_MAIN(TestLapChartWindow)
#include "tst_lapchartwindow.moc"
