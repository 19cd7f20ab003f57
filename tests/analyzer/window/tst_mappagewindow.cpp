// The map page in the main window, offscreen, with the map service stand-in:
// the page is centred on the displayed session's track and draws its
// reference lap, takes the options of the settings dialog, and when the map
// service is not set up the window says so in one line, and where to set it
// up: once set up in the settings dialog, the page shows the map.

#include "configurationwidget.h"
#include "lap.h"
#include "logcapture.h"
#include "mappagesettings.h"
#include "mapviewcontroller.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "session.h"
#include "sessionlibrary.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "webpageprobe.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QWebEngineView>

#include <cmath>

namespace {

const QString testKey = QStringLiteral("window-key-77a1");
constexpr int startTimeoutMs = 30000;

} // namespace

class TestMapPageWindow : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void followsTheDisplayedSession();
    void sessionShownBeforeThePageIsReady();
    void unreadableFileClearsThePage();
    void sessionWithoutALapClearsThePage();
    void settingsDialogSendsTheOptions();
    void mapUnavailableSaysSoInOneLine();
    void mapServiceSetUpFromSettings();

private:
    std::unique_ptr<OrvikAnalyzer> start();
    QString writeSession() const;
    static QString writeRide(const QString &name, const TrackSimulator &ride);
    QVariant js(OrvikAnalyzer &window, const QString &script) const;
    QVariantMap summary(OrvikAnalyzer &window) const;
    static void setAnalyzerKey(const QString &key, const QVariant &value);

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<LogCapture> m_log;
    TrackSimulator m_simulator{{}, {}};
};

void TestMapPageWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_log = std::make_unique<LogCapture>();
    QVERIFY(!installDefaultMap().isEmpty());
    setAnalyzerKey(QStringLiteral("v1400"), true);
    setAnalyzerKey(MapPageSettings::scriptAddressKey,
                   QString::fromLatin1(WebPageProbe::mapApiStandInAddress));
    setAnalyzerKey(MapPageSettings::apiKeyKey, testKey);
}

void TestMapPageWindow::cleanup()
{
    for (const QString &line : m_log->lines())
        QVERIFY2(!line.contains(testKey), qPrintable(line));
    m_log.reset();
    m_home.reset();
}

void TestMapPageWindow::setAnalyzerKey(const QString &key, const QVariant &value)
{
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue(key, value);
}

std::unique_ptr<OrvikAnalyzer> TestMapPageWindow::start()
{
    auto window = std::make_unique<OrvikAnalyzer>();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning() << "the window was not shown";
    return window;
}

QString TestMapPageWindow::writeSession() const
{
    const QString path = UserFolders::defaultAcquisitionFolder()
                         + QStringLiteral("/Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1");
    QDir().mkpath(QFileInfo(path).absolutePath());
    return m_simulator.sessionFile().writeTo(path) ? path : QString();
}

QString TestMapPageWindow::writeRide(const QString &name, const TrackSimulator &ride)
{
    return writeSessionFile(UserFolders::defaultAcquisitionFolder()
                                + QStringLiteral("/Vrin (00.11.22.33.44.55)/") + name,
                            ride, false);
}

QVariant TestMapPageWindow::js(OrvikAnalyzer &window, const QString &script) const
{
    return WebPageProbe::evaluate(partOf<MapViewController>(window)->getWebView()->page(), script);
}

QVariantMap TestMapPageWindow::summary(OrvikAnalyzer &window) const
{
    return js(window,
              QStringLiteral("typeof vrinStandIn === 'object' ? vrinStandIn.summary() : null"))
        .toMap();
}

void TestMapPageWindow::followsTheDisplayedSession()
{
    const QString path = writeSession();
    QVERIFY(!path.isEmpty());
    auto window = start();
    MapViewController *controller = partOf<MapViewController>(*window);
    QTRY_VERIFY_WITH_TIMEOUT(controller->getWebViewLoaded(), startTimeoutMs);
    QTRY_VERIFY(controller->isMapAvailable());
    QVERIFY(!window->findChild<QLabel *>("lb_mapUnavailable")->isVisible());
    // No session yet: the map waits at 0, 0.
    QCOMPARE(summary(*window).value("centre").toMap().value("lat").toDouble(), 0.0);

    clickSessionFile(*window, path);
    const LapPtr reference = partOf<SessionLibrary>(*window)->referenceLap();
    QVERIFY(reference);
    const QGeoCoordinate start = m_simulator.track().start;
    QTRY_VERIFY(std::fabs(summary(*window).value("centre").toMap().value("lat").toDouble()
                          - start.latitude())
                < 1e-4);
    QTRY_COMPARE(summary(*window).value("lines").toInt(),
                 int(reference->getLapPoints().size()) - 1);

    // The window as a rider sees it on a desktop screen (the offscreen one is
    // smaller than the map page's minimum width needs), once the view shows
    // the start flag's green.
    window->showNormal();
    window->resize(1600, 900);
    QTRY_COMPARE(window->width(), 1600);
    QTRY_VERIFY(js(*window, QStringLiteral("vrinStandIn.paint()")).toBool());
    QImage shot;
    QTRY_VERIFY((shot = window->grab().toImage(), WebPageProbe::shows(shot, QColor(30, 160, 60))));
    QVERIFY(shot.save(screenshotPath("mainwindow_map_page")));
}

void TestMapPageWindow::sessionShownBeforeThePageIsReady()
{
    // The last file is shown again at start, before the page has loaded:
    // the page gets the current session's map and lap once it is up.
    const QString path = writeSession();
    setAnalyzerKey(QStringLiteral("lastFileSelected"), path);
    auto window = start();
    QTRY_VERIFY_WITH_TIMEOUT(partOf<MapViewController>(*window)->getWebViewLoaded(),
                             startTimeoutMs);
    const LapPtr reference = partOf<SessionLibrary>(*window)->referenceLap();
    QVERIFY(reference);
    QTRY_COMPARE(summary(*window).value("lines").toInt(),
                 int(reference->getLapPoints().size()) - 1);
    QCOMPARE(summary(*window).value("maps").toInt(), 1);
    const QVariantMap centre = summary(*window).value("centre").toMap();
    QVERIFY(std::fabs(centre.value("lat").toDouble() - m_simulator.track().start.latitude())
            < 1e-4);
    QVERIFY(std::fabs(centre.value("lng").toDouble() - m_simulator.track().start.longitude())
            < 1e-4);
}

// A file selected that cannot be shown takes the laps, landmarks and speed
// markers of the session shown before off the page; a session shown again
// draws its lap afresh.
void TestMapPageWindow::unreadableFileClearsThePage()
{
    const QString path = writeSession();
    const QString notes = QFileInfo(path).dir().filePath("notes.tq1");
    QVERIFY(writeFileBytes(notes, "Lap times: 1:31.2, 1:29.8\n"));
    auto window = start();
    QTRY_VERIFY_WITH_TIMEOUT(partOf<MapViewController>(*window)->getWebViewLoaded(),
                             startTimeoutMs);
    clickSessionFile(*window, path);
    const LapPtr reference = partOf<SessionLibrary>(*window)->referenceLap();
    QVERIFY(reference);
    const int lines = int(reference->getLapPoints().size()) - 1;
    QTRY_COMPARE(summary(*window).value("lines").toInt(), lines);
    QVERIFY(summary(*window).value("markers").toInt() > 0);

    clickSessionFile(*window, notes);
    QTRY_COMPARE(summary(*window).value("lines").toInt(), 0);
    QCOMPARE(summary(*window).value("markers").toInt(), 0);
    QVERIFY(!window->findChild<QLabel *>("lb_mapSelected")->isVisible());

    clickSessionFile(*window, path);
    QTRY_COMPARE(summary(*window).value("lines").toInt(), lines);
}

// The page shows the laps of the session shown, or none: after a session
// with laps, one on the same track without a complete lap (the out lap and
// the in lap only), and one of a track without a map, leave no lap, no
// landmark and no speed marker of the session before on the page.
void TestMapPageWindow::sessionWithoutALapClearsThePage()
{
    const QString withLaps = writeSession();
    TrackSimulator::Ride outAndIn;
    outAndIn.laps = 0;
    const QString withoutLap = writeRide("2026-05-01 at 10h30.tq1", TrackSimulator({}, outAndIn));
    TrackSimulator::Track elsewhere;
    elsewhere.start = QGeoCoordinate(45.0, 4.5);
    const QString withoutMap = writeRide("2026-05-01 at 11h45.tq1", TrackSimulator(elsewhere, {}));
    QVERIFY(!withLaps.isEmpty() && !withoutLap.isEmpty() && !withoutMap.isEmpty());
    auto window = start();
    QTRY_VERIFY_WITH_TIMEOUT(partOf<MapViewController>(*window)->getWebViewLoaded(),
                             startTimeoutMs);
    SessionLibrary *library = partOf<SessionLibrary>(*window);

    for (const QString &empty : {withoutLap, withoutMap}) {
        clickSessionFile(*window, withLaps);
        const LapPtr reference = library->referenceLap();
        QVERIFY(reference);
        QTRY_COMPARE(summary(*window).value("lines").toInt(),
                     int(reference->getLapPoints().size()) - 1);
        QVERIFY(summary(*window).value("markers").toInt() > 0);

        clickSessionFile(*window, empty);
        QCOMPARE(library->currentSession()->getFileSessionPath(), empty);
        QVERIFY(!library->referenceLap());
        QTRY_COMPARE(summary(*window).value("lines").toInt(), 0);
        QCOMPARE(summary(*window).value("markers").toInt(), 0);
    }
    // The session without a complete lap has its laps all the same.
    clickSessionFile(*window, withoutLap);
    QCOMPARE(library->currentSession()->getLapList().size(), 2);
    QCOMPARE(library->currentSession()->getNumBestLap(), -1);
}

void TestMapPageWindow::settingsDialogSendsTheOptions()
{
    const QString path = writeSession();
    auto window = start();
    QTRY_VERIFY_WITH_TIMEOUT(partOf<MapViewController>(*window)->getWebViewLoaded(),
                             startTimeoutMs);
    clickSessionFile(*window, path);
    const LapPtr reference = partOf<SessionLibrary>(*window)->referenceLap();
    QTRY_COMPARE(summary(*window).value("lines").toInt(),
                 int(reference->getLapPoints().size()) - 1);
    const int shown = summary(*window).value("visibleMarkers").toInt();
    const int speedMarkers = int(reference->getMinSpeeds().size()
                                 + reference->getMaxSpeeds().size());
    QVERIFY(speedMarkers > 0);

    ModalDialog accept([](QWidget *dialog) {
        dialog->findChild<QCheckBox *>("cb_displayMinMax")->setChecked(false);
        QVERIFY(clickButton(dialog, "OK"));
    });
    window->openConfiguration();
    QVERIFY(accept.handled());
    QTRY_COMPARE(summary(*window).value("visibleMarkers").toInt(), shown - speedMarkers);
}

void TestMapPageWindow::mapUnavailableSaysSoInOneLine()
{
    setAnalyzerKey(MapPageSettings::apiKeyKey, QString());
    const QString path = writeSession();
    auto window = start();
    QLabel *line = window->findChild<QLabel *>("lb_mapUnavailable");
    QVERIFY(line);
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), startTimeoutMs);
    QCOMPARE(line->text(),
             "Map unavailable: the map service is not set up or cannot be reached. Set its script "
             "address (HTTPS) and key in Settings, under \"Map service\".");
    QVERIFY(!partOf<MapViewController>(*window)->isMapAvailable());

    // The rest of the window works as usual, and the page throws nothing.
    clickSessionFile(*window, path);
    QTRY_VERIFY(partOf<SessionLibrary>(*window)->referenceLap());
    QTRY_COMPARE(js(*window, QStringLiteral("firstLapData !== null")).toBool(), true);
    QCOMPARE(js(*window, QStringLiteral("map === null")).toBool(), true);
    QVERIFY(line->isVisible());
    QCOMPARE(m_log->lines().filter("Uncaught"), QStringList());
    QVERIFY(window->grab().save(screenshotPath("mainwindow_map_unavailable")));
}

// The rider follows the line: Settings, the map service's address and key,
// OK; the page loads again with them and shows the session's track.
void TestMapPageWindow::mapServiceSetUpFromSettings()
{
    setAnalyzerKey(MapPageSettings::scriptAddressKey, QString());
    setAnalyzerKey(MapPageSettings::apiKeyKey, QString());
    const QString path = writeSession();
    auto window = start();
    QLabel *line = window->findChild<QLabel *>("lb_mapUnavailable");
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), startTimeoutMs);
    clickSessionFile(*window, path);

    ModalDialog settings([](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>("le_mapScriptAddress"),
                         QString::fromLatin1(WebPageProbe::mapApiStandInAddress));
        QTest::keyClicks(dialog->findChild<QLineEdit *>("le_mapsApiKey"), testKey);
        QVERIFY(clickButton(dialog, "OK"));
    });
    window->menuBar()->actions().at(1)->trigger();
    QVERIFY(settings.handled());

    MapViewController *controller = partOf<MapViewController>(*window);
    QTRY_VERIFY_WITH_TIMEOUT(controller->isMapAvailable(), startTimeoutMs);
    QVERIFY(!line->isVisible());
    QTRY_COMPARE(summary(*window).value("maps").toInt(), 1);
    const LapPtr reference = partOf<SessionLibrary>(*window)->referenceLap();
    QTRY_COMPARE(summary(*window).value("lines").toInt(),
                 int(reference->getLapPoints().size()) - 1);
}

QTEST_MAIN(TestMapPageWindow)
#include "tst_mappagewindow.moc"
