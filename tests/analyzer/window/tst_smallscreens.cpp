// The main window and its dialogs on a laptop's screen: each opens within
// the screen's available area, with the status bar and the lap chart's time
// axis in sight. The screen is the offscreen platform's own, 1280 x 720
// pixels, or the size VRIN_TEST_SCREEN names ("1366x768").

#include "customchartview.h"
#include "detailledchartviewdialog.h"
#include "lapchart.h"
#include "modaldialog.h"
#include "offscreenscreen.h"
#include "orvikanalyzer.h"
#include "sessionlibrary.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QChart>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace {

QSize screenSize()
{
    const QStringList size = qEnvironmentVariable("VRIN_TEST_SCREEN", QStringLiteral("1280x720"))
                                 .split(QLatin1Char('x'));
    return size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize();
}

QString screenName()
{
    const QSize size = screenSize();
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The widget is shown whole: no widget it lies in cuts it, and its window
// lies on the screen's available area.
bool inSight(const QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    QRect shown = widget->rect();
    for (const QWidget *w = widget; !w->isWindow(); w = w->parentWidget()) {
        shown.translate(w->pos());
        if (!w->parentWidget()->rect().contains(shown))
            return false;
    }
    return widget->screen()->availableGeometry().contains(widget->window()->frameGeometry());
}

bool frameOnScreen(const QWidget *window)
{
    return window->screen()->availableGeometry().contains(window->frameGeometry());
}

} // namespace

class TestSmallScreens : public QObject
{
    Q_OBJECT

public:
    // Before the application: the offscreen platform reads its screens from
    // the file its name is given with.
    static void initMain()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        useOffscreenScreen(screenSize());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowFits();
    void detailedChartFits();
    void mapsDialogFits();

private:
    // The window, shown with a session on display.
    bool startWithSession();
    CustomChartView *chartView() const { return partOf<LapChart>(*m_window)->lapsChartView(); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<OrvikAnalyzer> m_window;
};

void TestSmallScreens::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), screenSize());
}

void TestSmallScreens::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestSmallScreens::cleanup()
{
    m_window.reset();
    m_home.reset();
}

bool TestSmallScreens::startWithSession()
{
    const QString path = writeSessionFile(UserFolders::defaultAcquisitionFolder()
                                              + "/Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1",
                                          pacedRide(), false);
    m_window = startWindow();
    return !path.isEmpty() && clickTreeItem(*m_window, path)
           && partOf<SessionLibrary>(*m_window)->currentSession();
}

// Maximised, as it opens, and restored to its first size, as where no
// window manager maximises it: the status bar, where failed saves are said,
// and the whole lap chart, its time axis at the bottom, are in sight.
void TestSmallScreens::mainWindowFits()
{
    QVERIFY(startWithSession());
    // Its first size, which it is restored to, fits the screen too.
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect first = m_window->normalGeometry();
    QVERIFY(m_window->screen()->availableGeometry().contains(first.marginsAdded(margins)));

    for (const bool maximised : {true, false}) {
        if (!maximised) {
            m_window->showNormal();
            QTRY_COMPARE(m_window->geometry(), first);
        }
        // The plot, and under it the room the time axis' labels and title
        // take, once the chart is laid out.
        const QChart *chart = chartView()->chart();
        QTRY_VERIFY(chart->plotArea().height() > 100
                    && chart->plotArea().bottom() + 2 * m_window->fontMetrics().height()
                           < chartView()->height());
        QVERIFY(m_window->grab().save(
            screenshotPath(QStringLiteral("mainwindow_%1_%2")
                               .arg(screenName(), maximised ? "maximised" : "restored"))));
        QVERIFY(frameOnScreen(m_window.get()));
        QVERIFY(inSight(m_window->statusBar()));
        QVERIFY(inSight(chartView()));
    }
}

void TestSmallScreens::detailedChartFits()
{
    QVERIFY(startWithSession());
    QTRY_VERIFY(chartView()->currentLap());
    const QRectF plot = chartView()->chart()->plotArea();
    QTest::mouseDClick(chartView()->viewport(), Qt::LeftButton, {}, plot.center().toPoint());
    QPointer<DetailledChartViewDialog> dialog = chartView()->detailedDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(frameOnScreen(dialog));
    QVERIFY(inSight(dialog->findChild<QWidget *>("closeBtn")));
    QVERIFY(dialog->grab().save(screenshotPath("detailed_chart_" + screenName())));
    dialog->close();
    QTRY_VERIFY(!dialog);
}

void TestSmallScreens::mapsDialogFits()
{
    QVERIFY(startWithSession());
    bool fits = false;
    const ModalDialog maps([&](QWidget *dialog) {
        fits = frameOnScreen(dialog) && inSight(dialog->findChild<QWidget *>("pb_ok"));
        QVERIFY(m_window->grab().save(screenshotPath("maps_dialog_window_" + screenName())));
        QVERIFY(dialog->grab().save(screenshotPath("maps_dialog_" + screenName())));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    m_window->menuBar()->actions().at(2)->trigger();
    QVERIFY(maps.handled());
    QVERIFY(fits);
}

QTEST_MAIN(TestSmallScreens)
#include "tst_smallscreens.moc"
