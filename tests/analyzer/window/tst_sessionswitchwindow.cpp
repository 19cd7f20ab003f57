// Sessions switched in the main window, back and forth, at the window sizes
// riders use and with the lap chart in each of its modes. Every switch puts
// new axes and series on the chart while the old ones are hidden and deleted
// later; the chart's view must never draw an item that is gone, whatever the
// geometry. Under AddressSanitizer a drawing of a freed item ends the test.

#include "chartdrawingcache.h"
#include "customchartview.h"
#include "detailledchartviewdialog.h"
#include "lapchart.h"
#include "lapcomparisonview.h"
#include "orvikanalyzer.h"
#include "pixelsapart.h"
#include "session.h"
#include "sessionlibrary.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAbstractAxis>
#include <QChart>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin 12 (00.11.22.33.44.55)");

enum class ChartMode { OneLap, ByPosition, ByTime, DetailedDialog };

// Two rides of one track, as a logger records them: the first from the pits
// with suspension and GPS noise, the second longer, without suspension.
TrackSimulator firstRide()
{
    TrackSimulator::Ride ride;
    ride.laps = 6;
    ride.fromPits = true;
    ride.suspension = true;
    ride.gpsNoise = 1.0;
    ride.stampJitter = 5;
    ride.pace = {1.0, 1.0, 0.9, 1.05, 0.95, 1.1, 1.0};
    ride.seed = 3;
    return TrackSimulator({}, ride);
}

TrackSimulator secondRide()
{
    TrackSimulator::Ride ride;
    ride.laps = 9;
    ride.gpsNoise = 1.5;
    ride.pace = {1.0, 1.1, 0.95, 1.0, 0.9, 1.05, 1.0, 0.85, 1.0, 1.1};
    ride.seed = 7;
    return TrackSimulator({}, ride);
}

} // namespace

Q_DECLARE_METATYPE(ChartMode)

class TestSessionSwitchWindow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void cleanupTestCase();

    void switchesWithTheChartInEachMode_data();
    void switchesWithTheChartInEachMode();

private:
    // Clicks the session in the tree and waits until the window shows it,
    // its chart filled and its sector marks placed.
    void switchTo(const QString &path);
    // Puts the chart of the session on show in the mode, as the rider does.
    void enterMode(ChartMode mode);
    // Lets the chart's timed re-placements and the deletions of its old
    // items happen, then moves the pointer over it, each move repainted.
    void settle();
    void closeDialog();
    LapChart *chart() const { return partOf<LapChart>(*m_window); }
    CustomChartView *view() const { return chart()->lapsChartView(); }
    SessionLibrary *library() const { return partOf<SessionLibrary>(*m_window); }
    LapComparisonView *comparison() const { return partOf<LapComparisonView>(*m_window); }
    QCheckBox *box(const char *name) const { return m_window->findChild<QCheckBox *>(name); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<OrvikAnalyzer> m_window;
    QString m_first;
    QString m_second;
};

void TestSessionSwitchWindow::initTestCase()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(!installMap(firstRide(), QStringLiteral("Oval.map")).isEmpty());
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue("v1400", true);
    const QString folder = UserFolders::defaultAcquisitionFolder() + "/" + logger + "/";
    m_first = writeSessionFile(folder + "2026-05-01 at 09h05.tq1", firstRide(), false);
    m_second = writeSessionFile(folder + "2026-05-01 at 10h30.tq1", secondRide(), false);
    QVERIFY(!m_first.isEmpty() && !m_second.isEmpty());
    m_window = startWindow();
    switchTo(m_first);
}

void TestSessionSwitchWindow::cleanupTestCase()
{
    m_window.reset();
    m_home.reset();
}

void TestSessionSwitchWindow::switchTo(const QString &path)
{
    QVERIFY(clickTreeItem(*m_window, path));
    QTRY_VERIFY(library()->currentSession()
                && library()->currentSession()->getFileSessionPath() == path);
    settle();
}

void TestSessionSwitchWindow::settle()
{
    // A fill takes the marks away; they come back 100 ms later, once the
    // chart has its geometry.
    QTRY_VERIFY(view()->currentLap());
    for (int x : {200, 420, 640, 900, 300})
        hoverLapChart(*m_window, x);
    QCoreApplication::processEvents();
}

void TestSessionSwitchWindow::closeDialog()
{
    if (DetailledChartViewDialog *dialog = view()->detailedDialog()) {
        dialog->findChild<QPushButton *>("closeBtn")->click();
        QTRY_VERIFY(!view()->detailedDialog());
    }
}

void TestSessionSwitchWindow::enterMode(ChartMode mode)
{
    closeDialog();
    clickLapsRow(*m_window, 2);
    QTRY_VERIFY(!comparison()->compareMode());
    if (mode == ChartMode::ByPosition || mode == ChartMode::ByTime) {
        QCheckBox *kind = box(mode == ChartMode::ByTime ? "cb_compareTime"
                                                        : "cb_comparePositions2");
        clickLapsRow(*m_window, 3, true);
        QTRY_VERIFY(comparison()->compareMode());
        if (!kind->isChecked())
            kind->click();
        QVERIFY(kind->isChecked());
    }
    settle();
    if (mode == ChartMode::DetailedDialog) {
        const QPoint middle = chart()->lapsChart()->plotArea().center().toPoint();
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, middle);
        QTRY_VERIFY(view()->detailedDialog() && view()->detailedDialog()->isVisible());
    }
}

void TestSessionSwitchWindow::switchesWithTheChartInEachMode_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<ChartMode>("mode");
    QTest::addColumn<QString>("xAxisTitle");
    const QList<std::pair<const char *, ChartMode>> modes{
        {"one lap", ChartMode::OneLap},
        {"by position", ChartMode::ByPosition},
        {"by time", ChartMode::ByTime},
        {"detailed dialog", ChartMode::DetailedDialog},
    };
    for (const QSize size :
         {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080), QSize(2560, 1440)}) {
        for (const auto &[name, mode] : modes) {
            const QString axis = mode == ChartMode::ByPosition ? "Lap distance (m)"
                                 : mode == ChartMode::ByTime   ? "Lap time (min)"
                                                               : "Time (min)";
            QTest::addRow("%dx%d %s", size.width(), size.height(), name) << size << mode << axis;
        }
    }
}

// Each switch is made with the chart in the mode, there and back; the
// chart then shows the other session in that mode.
void TestSessionSwitchWindow::switchesWithTheChartInEachMode()
{
    QFETCH(QSize, size);
    QFETCH(ChartMode, mode);
    QFETCH(QString, xAxisTitle);
    m_window->showNormal();
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    settle();

    for (const QString &path : {m_second, m_first, m_second}) {
        enterMode(mode);
        switchTo(path);
    }
    enterMode(mode);
    QCOMPARE(chart()->lapsAxisX()->titleText(), xAxisTitle);
    QCOMPARE(library()->currentSession()->getFileSessionPath(), m_second);
    QCOMPARE(view()->detailedDialog() != nullptr, mode == ChartMode::DetailedDialog);
    // The drawing the chart keeps shows the session on show: drawn again
    // afresh, no pixel lies more than one step apart.
    const QImage kept = view()->grab().toImage();
    qobject_cast<ChartDrawingCache *>(chart()->lapsChart()->graphicsEffect())->drop();
    QCOMPARE(pixelsApart(kept, view()->grab().toImage()), 0);
    QVERIFY(m_window->grab().save(screenshotPath(
        QStringLiteral("session_switch_%1").arg(QTest::currentDataTag()).replace(' ', '_'))));
    if (DetailledChartViewDialog *dialog = view()->detailedDialog()) {
        QVERIFY(dialog->grab().save(
            screenshotPath(QStringLiteral("session_switch_%1_dialog").arg(size.width()))));
    }
    closeDialog();
    switchTo(m_first);
}

QTEST_MAIN(TestSessionSwitchWindow)
#include "tst_sessionswitchwindow.moc"
