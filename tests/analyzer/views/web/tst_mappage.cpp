// The map page for real: map.html and script.js in the web engine,
// offscreen, with the map service stand-in in place of the online script.
// Each case starts a page of its own: the channel handshake, the lap drawn
// as lines and markers, comparisons, cursors, options, the colour rule, and
// what the page does without its map script or with hostile input.

#include "jsconnector.h"
#include "lap.h"
#include "logcapture.h"
#include "mappagechannel.h"
#include "mappagemessages.h"
#include "mappagesettings.h"
#include "mappagetestsupport.h"
#include "mapviewcontroller.h"
#include "simulatedride.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "webpageprobe.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <cmath>

namespace {

// Sent as the map script's key. cleanup() searches the log for it, so it has to be a text that no
// log line contains by chance.
const QString testKey = QStringLiteral("test-key-5f2e9");
// Starting the web engine's processes can take far longer than the five seconds a QTRY macro waits
// by default.
constexpr int startTimeoutMs = 30000;

// The colour rule, written again from its description.
QString expectedColour(double a, double accelMax, double decelMax)
{
    // Rounds halves upward, as JavaScript's Math.round() does; std::round() would move negative
    // halves away from zero instead.
    const auto round = [](double x) { return int(std::floor(x + 0.5)); };
    int red = 0;
    int green = 0;
    if (a > 0) {
        // With a = 0.5 and accelMax = 1 the ratio is 0.5: red is 50 (hex 32), green is round(77.5)
        // + 100 = 178 (hex b2), which gives #32b200.
        const double ratio = a / accelMax;
        red = round(100 - 100 * ratio);
        green = round(155 * ratio) + 100;
    } else {
        // Zero comes here too and gives #646400. The sign of the extreme is dropped, so -1.5 and
        // 1.5 colour alike, and an extreme of 0 gives the ratio 0 instead of a division by zero.
        const double ratio = decelMax == 0 ? 0 : std::fabs(a) / std::fabs(decelMax);
        red = round(155 * ratio) + 100;
        green = round(100 - 100 * ratio);
    }
    const auto hex = [](int value) {
        // Pads to two digits, because a single one would shift the digits after it: 0 has to
        // become 00.
        return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
    };
    return QLatin1Char('#') + hex(red) + hex(green) + QStringLiteral("00");
}

QVariantMap position(const PointAcquisition &point)
{
    // Y is the latitude and X the longitude.
    return {{QStringLiteral("lat"), point.getDataCoordY()},
            {QStringLiteral("lng"), point.getDataCoordX()}};
}

bool samePosition(const QVariant &actual, const QVariantMap &expected)
{
    // The numbers travel to the page as text and come back as doubles, so they are compared within
    // 1e-9 degree, about a tenth of a millimetre of latitude. A missing member reads as 0.
    const QVariantMap map = actual.toMap();
    return std::fabs(map.value(QStringLiteral("lat")).toDouble()
                     - expected.value(QStringLiteral("lat")).toDouble())
               < 1e-9
           && std::fabs(map.value(QStringLiteral("lng")).toDouble()
                        - expected.value(QStringLiteral("lng")).toDouble())
                  < 1e-9;
}

QVariantList filtered(const QVariantList &markers, const QString &image)
{
    // Keeps the order of the markers, so an index in the result can be matched with the same index
    // in a lap's list of points.
    QVariantList list;
    for (const QVariant &marker : markers) {
        if (marker.toMap().value(QStringLiteral("image")).toString() == image)
            list << marker;
    }
    return list;
}

// A lap copy whose first points have no GPS fix, as an out lap's may.
std::unique_ptr<Lap> withoutFixAtStart(const Lap *lap, int count)
{
    // The caller's lap stays as it is: the points are changed in a list of their own and set on
    // the copy. count must not exceed the number of points.
    auto copy = std::make_unique<Lap>(lap);
    QList<PointAcquisition> points = lap->getLapPoints();
    for (int i = 0; i < count; ++i) {
        points[i].setDataCoordX(TrackSimulator::noFixCoordinate);
        points[i].setDataCoordY(TrackSimulator::noFixCoordinate);
    }
    copy->setLapPoints(points);
    return copy;
}

} // namespace

// Runs the page in a real web view. init() prepares the settings and what the host sends,
// startPage() opens the page, and the tests then send laps, cursors and options through the
// controller and ask the page by script what it has drawn. Messages take effect later than the
// call that sends them, so a test first waits for one visible effect, with waitForLines() or a
// QTRY macro, and then checks the rest.
class TestMapPage : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application, which is when Qt requires this
    // attribute to be set; Qt WebEngine draws with shared contexts.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handshakeCreatesTheMap();
    void lapDrawnInAccelerationColours();
    void comparison_data();
    void comparison();
    void cursorsFollowTheLaps();
    void optionsSwitched();
    void colourRule();
    void withoutMapScript_data();
    void withoutMapScript();
    void mapCreatedByCenterMapWithTheLapsReceivedBefore();
    void messagesAreParsedNeverRun();
    void pointsWithoutFixNotDrawn();
    void pageStaysOnItsOwnResources();
    void channelObjectSeenByThePage();
    void secondCreateMapViewOnlyChangesTheWindow();
    void screenshots();

private:
    // Shows a page with the given map script settings; the window's side of
    // the handshake sends the current session, the options and the lap.
    void startPage(bool mapExpected = true);
    // Evaluates a script in the page and returns its value.
    QVariant js(const QString &script);
    // This and the next two ask the page anew at each call, so they can be used inside QTRY
    // macros.
    QVariantMap summary();
    QVariantList lines();
    QVariantList markers();
    JSConnector *page() const;
    // Waits until the page has drawn that many lines.
    void waitForLines(int count);
    // Saves the view as a screenshot once the stand-in has painted the map
    // and the view shows a pixel of the given colour.
    void saveScreenshot(const QColor &colour, const QString &name);

    std::unique_ptr<TemporaryHome> m_home;
    // Made once in initTestCase() and shared by the tests; a test that needs a changed lap works
    // on a copy.
    std::unique_ptr<SimulatedRide> m_laps;
    // Captures from init() on, before the page exists, so the lines of the page's start are in it.
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<MapViewController> m_controller;
    // Counts the reports of whether there is a map; startPage() expects exactly one.
    std::unique_ptr<QSignalSpy> m_availability;
    // Handed to the controller by address, so it has to outlive the page.
    ReadyHost m_host;
    // Path of the INI file that init() fills; tests change it and then call sendConfToJS() to pass
    // the new options on.
    QString m_ini;
};

void TestMapPage::initTestCase()
{
    m_laps = std::make_unique<SimulatedRide>(SimulatedRide::smallTrack(),
                                             SimulatedRide::smallRide(), SimulatedRide::Shown);
    // Laps 2 and 3 are the complete ones.
    QVERIFY(m_laps->isValid() && m_laps->lap(3));
    // QImage::save() does not create folders, so the folder has to exist before screenshots()
    // runs.
    QVERIFY(QDir().mkpath(QStringLiteral(VRIN_SCREENSHOT_DIR)));
}

void TestMapPage::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_log = std::make_unique<LogCapture>();
    // Asked for again in each test, after the home is in place, since each test has a home of its
    // own.
    m_ini = UserFolders::analyzerConfigPath();
    // The common starting point: a map script that loads, a key, and the three drawing options on.
    // Tests for other cases overwrite single values.
    writeIniValues(m_ini, {{QString(MapPageSettings::scriptAddressKey),
                            QString::fromLatin1(WebPageProbe::mapApiStandInAddress)},
                           {QString(MapPageSettings::apiKeyKey), testKey},
                           {QStringLiteral("showLocalMinMax"), true},
                           {QStringLiteral("showPartielsPoints"), true},
                           {QStringLiteral("useGradientCompare"), true}});
    // A new host sets readyCount back to 0 and drops an onReady that an earlier test has replaced.
    m_host = ReadyHost();
    // The lambda reads m_controller only when the page reports that it is ready, and startPage()
    // has made the controller by then. startPage() sends nothing itself, so the first lap on the
    // map comes from here.
    m_host.onReady = [this] {
        m_controller->initOnlineMap({m_laps->session()}, 0);
        m_controller->sendConfToJS(m_ini);
        m_controller->drawLapOnMap(m_laps->lap(2).get());
    };
}

void TestMapPage::cleanup()
{
    // The spy goes before the controller it listens to, and the controller before the window that
    // shows its view.
    m_availability.reset();
    m_controller.reset();
    m_window.reset();
    // Whatever the case did, the key never reached the log.
    if (m_log) {
        // Read only after the controller is gone, so lines logged while the page closes are
        // searched too.
        for (const QString &line : m_log->lines())
            QVERIFY2(!line.contains(testKey), qPrintable(line));
    }
    m_log.reset();
    m_home.reset();
}

void TestMapPage::startPage(bool mapExpected)
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(800, 600);
    // The window owns the layout, so it is not deleted here.
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_controller = std::make_unique<MapViewController>();
    // Made before the view, so that the first report cannot be missed.
    m_availability = std::make_unique<QSignalSpy>(m_controller.get(),
                                                  &MapViewController::mapAvailabilityChanged);
    m_controller->createMapView(&m_host, layout, false);
    QVERIFY(m_controller->getWebView());
    QCOMPARE(layout->count(), 1);
    m_window->show();
    // The ready report comes first and makes onReady send the session. The answer on the map
    // follows as a signal of its own, and it also comes when there is no map, with false.
    QTRY_COMPARE_WITH_TIMEOUT(m_host.readyCount, 1, startTimeoutMs);
    QTRY_COMPARE(m_availability->size(), 1);
    QCOMPARE(m_availability->at(0).at(0).toBool(), mapExpected);
}

QVariant TestMapPage::js(const QString &script)
{
    // The web engine answers scripts through a callback; evaluate() hands the answer back as a
    // value, so tests can use it in place.
    return WebPageProbe::evaluate(m_controller->getWebView()->page(), script);
}

QVariantMap TestMapPage::summary()
{
    return js(QStringLiteral("vrinStandIn.summary()")).toMap();
}

QVariantList TestMapPage::lines()
{
    return js(QStringLiteral("vrinStandIn.lines()")).toList();
}

QVariantList TestMapPage::markers()
{
    return js(QStringLiteral("vrinStandIn.markers()")).toList();
}

JSConnector *TestMapPage::page() const
{
    return qobject_cast<JSConnector *>(m_controller->getWebView()->page());
}

void TestMapPage::waitForLines(int count)
{
    // A lap of k points drawn in acceleration colours gives k - 1 lines, which is the count most
    // callers pass. Reaching it also shows that the page has handled the lap message.
    QTRY_COMPARE(summary().value(QStringLiteral("lines")).toInt(), count);
}

void TestMapPage::handshakeCreatesTheMap()
{
    startPage();
    QVERIFY(m_controller->getWebViewLoaded());
    QVERIFY(m_controller->isMapAvailable());
    QCOMPARE(m_controller->getWebView()->minimumWidth(), 500);

    const QVariantMap state = summary();
    // The session sent by onReady has to make one map, not one for each message after it.
    QCOMPARE(state.value(QStringLiteral("maps")).toInt(), 1);
    QCOMPARE(state.value(QStringLiteral("zoom")).toInt(), 16);
    QCOMPARE(state.value(QStringLiteral("mapTypeId")).toString(), QStringLiteral("satellite"));
    QCOMPARE(state.value(QStringLiteral("streetViewControl")).toBool(), false);
    // The map script got the key and was asked to call back.
    QCOMPARE(state.value(QStringLiteral("key")).toString(), testKey);
    QCOMPARE(state.value(QStringLiteral("callback")).toString(),
             QStringLiteral("vrinMapScriptLoaded"));
    // Centred on the start landmark, to the five decimals of the text.
    const QGeoCoordinate start = m_laps->map()->getStartLandmark();
    const QVariantMap centre = state.value(QStringLiteral("centre")).toMap();
    // Five decimals leave a rounding error of up to 5e-6 degree; 6e-6 adds a little room for the
    // double arithmetic.
    QVERIFY(std::fabs(centre.value(QStringLiteral("lat")).toDouble() - start.latitude()) < 6e-6);
    QVERIFY(std::fabs(centre.value(QStringLiteral("lng")).toDouble() - start.longitude()) < 6e-6);

    // The page's own log lines quote the map script's address without its key.
    js(QStringLiteral(
        "console.log('script ' + document.querySelector('script[src*=standin]').src)"));
    // Console output reaches the log later than the script's answer, hence the wait. Three
    // asterisks have to take the key's place, with the rest of the address unchanged.
    QTRY_VERIFY(!m_log->linesStartingWith(QStringLiteral("Javascript Console"))
                     .filter(QStringLiteral(
                         "script qrc:/standin/mapapi.js?key=***&callback=vrinMapScriptLoaded"))
                     .isEmpty());
}

void TestMapPage::lapDrawnInAccelerationColours()
{
    startPage();
    const Lap *lap = m_laps->lap(2).get();
    const QList<PointAcquisition> points = lap->getLapPoints();
    const int k = int(points.size());
    // Stops at the lap's own last point: one line fewer than points.
    waitForLines(k - 1);

    // The extremes are read from the lap's JSON form, so the expected colours divide by the same
    // numbers as the script.
    const QJsonObject object = lap->toJSObject();
    const double accelMax = object.value(QStringLiteral("accelMax")).toDouble();
    const double decelMax = object.value(QStringLiteral("decelMax")).toDouble();
    const QVariantList drawn = lines();
    QCOMPARE(drawn.size(), k - 1);
    QSet<QString> colours;
    // Line i runs from point i to point i + 1 and has the colour of point i, so the last point
    // adds a position but no colour.
    for (int i = 0; i < k - 1; ++i) {
        const QVariantMap line = drawn.at(i).toMap();
        const QVariantList path = line.value(QStringLiteral("path")).toList();
        QCOMPARE(path.size(), 2);
        QVERIFY(samePosition(path.at(0), position(points.at(i))));
        QVERIFY(samePosition(path.at(1), position(points.at(i + 1))));
        const QString colour = expectedColour(points.at(i).getDataAccelXPHComputed(), accelMax,
                                              decelMax);
        QCOMPARE(line.value(QStringLiteral("strokeColor")).toString(), colour);
        QCOMPARE(line.value(QStringLiteral("strokeWeight")).toInt(), 5);
        QCOMPARE(line.value(QStringLiteral("strokeOpacity")).toDouble(), 1.0);
        QCOMPARE(line.value(QStringLiteral("geodesic")).toBool(), true);
        colours << colour;
    }
    // The ride accelerates, brakes and holds its speed: the colours span the rule.
    QVERIFY(colours.contains(QStringLiteral("#00ff00")));
    // Pure red needs a deceleration equal to the extreme: red is 155 + 100 = 255 and green is 100
    // - 100 = 0.
    QVERIFY(colours.contains(QStringLiteral("#ff0000")));

    const QVariantList all = markers();
    const QVariantList minima = filtered(all, QStringLiteral("min_speed_marker.png"));
    const QVariantList maxima = filtered(all, QStringLiteral("max_speed_marker.png"));
    QCOMPARE(minima.size(), lap->getMinSpeeds().size());
    QCOMPARE(maxima.size(), lap->getMaxSpeeds().size());
    // Without this, a lap with no extremes would pass the loop below with nothing checked.
    QVERIFY(!minima.isEmpty() && !maxima.isEmpty());
    for (int i = 0; i < minima.size(); ++i) {
        const QVariantMap marker = minima.at(i).toMap();
        // Marker i belongs to extreme i: the page has to keep the lap's order.
        const PointAcquisition &point = lap->getMinSpeeds().at(i);
        QVERIFY(samePosition(marker.value(QStringLiteral("position")), position(point)));
        QCOMPARE(marker.value(QStringLiteral("label")).toString(),
                 QString::number(point.getDataSpeedRounded()));
        QCOMPARE(marker.value(QStringLiteral("labelColor")).toString(), QStringLiteral("white"));
        QCOMPARE(marker.value(QStringLiteral("anchor")).toList(), (QVariantList{16, 32}));
        QCOMPARE(marker.value(QStringLiteral("labelOrigin")).toList(), (QVariantList{16, 11}));
        QVERIFY(marker.value(QStringLiteral("visible")).toBool());
    }

    // The map's landmarks in key order: "Time1", "Time2", then "start".
    const QVariantList flags = filtered(all, QStringLiteral("landmark.png"))
                               + filtered(all, QStringLiteral("landmarkGreen.png"));
    // The list is joined by image, so the two plain flags have the indexes 0 and 1 and the green
    // start flag comes third, wherever the page listed it.
    QCOMPARE(flags.size(), 3);
    QCOMPARE(flags.at(0).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("P1"));
    QCOMPARE(flags.at(1).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("P2"));
    const QVariantMap start = flags.at(2).toMap();
    QCOMPARE(start.value(QStringLiteral("image")).toString(), QStringLiteral("landmarkGreen.png"));
    QCOMPARE(start.value(QStringLiteral("label")).toString(), QStringLiteral("Start"));
    QCOMPARE(start.value(QStringLiteral("anchor")).toList(), (QVariantList{16, 48}));
    QCOMPARE(start.value(QStringLiteral("labelOrigin")).toList(), (QVariantList{25, 18}));
    const QGeoCoordinate landmark = m_laps->map()->getStartLandmark();
    // Compared within 1e-9 degree, unlike the map's centre in handshakeCreatesTheMap(), which was
    // sent as a text of five decimals.
    QVERIFY(samePosition(start.value(QStringLiteral("position")),
                         {{QStringLiteral("lat"), landmark.latitude()},
                          {QStringLiteral("lng"), landmark.longitude()}}));
}

void TestMapPage::comparison_data()
{
    // A QVariant and not a bool, so that a row can leave the option out: an invalid value makes
    // comparison() remove the key from the file.
    QTest::addColumn<QVariant>("gradient");
    QTest::addColumn<bool>("coloured");

    QTest::newRow("acceleration colours") << QVariant(true) << true;
    QTest::newRow("plain lines") << QVariant(false) << false;
    // Like the start options: plain red and green lines.
    QTest::newRow("option missing") << QVariant() << false;
}

void TestMapPage::comparison()
{
    QFETCH(QVariant, gradient);
    QFETCH(bool, coloured);

    startPage();
    const Lap *lap = m_laps->lap(2).get();
    // The lap sent at the start has to be drawn first, so that the line counts below can only come
    // from the comparison.
    waitForLines(int(lap->getLapPoints().size()) - 1);

    if (gradient.isValid())
        writeIniValues(m_ini, {{QStringLiteral("useGradientCompare"), gradient}});
    else
        QSettings(m_ini, QSettings::IniFormat).remove(QStringLiteral("useGradientCompare"));
    m_controller->sendConfToJS(m_ini);
    // Comparison copies; the compared one holds its deceleration extreme as
    // a magnitude, as a copy may, and is coloured all the same.
    const Lap reference(m_laps->lap(3).get());
    Lap compared(lap);
    compared.setDecelMax(lap->getDecelMax());
    // The reference lap is passed first and the compared lap second; the page draws them the other
    // way round.
    m_controller->drawTwoLapsOnMap(&reference, &compared);

    const int kRef = int(reference.getLapPoints().size());
    const int kCmp = int(compared.getLapPoints().size());
    // In colours the compared lap is closed and has kCmp lines, while the reference lap stays open
    // with kRef - 1. Laps of 300 and 310 points would give 300 + 309 = 609 lines. Without colours
    // each lap is one line through all its points, which makes 2.
    waitForLines(coloured ? kCmp + kRef - 1 : 2);
    const QVariantList drawn = lines();
    if (coloured) {
        // The compared lap first, closed back to its first point, then the
        // reference lap on top.
        const QJsonObject object = compared.toJSObject();
        // Makes sure the unusual sign is really there: the page gets a positive extreme and still
        // has to colour the deceleration.
        QVERIFY(object.value(QStringLiteral("decelMax")).toDouble() > 0);
        const QList<PointAcquisition> points = compared.getLapPoints();
        for (int i = 0; i < kCmp; ++i) {
            const QVariantMap line = drawn.at(i).toMap();
            QCOMPARE(line.value(QStringLiteral("strokeWeight")).toInt(), 3);
            QCOMPARE(line.value(QStringLiteral("strokeColor")).toString(),
                     expectedColour(points.at(i).getDataAccelXPHComputed(),
                                    object.value(QStringLiteral("accelMax")).toDouble(),
                                    object.value(QStringLiteral("decelMax")).toDouble()));
        }
        // Index kCmp - 1 is the compared lap's last line, which leads back to its start. Index
        // kCmp is the reference lap's first line, told apart by its weight of 5 against 3.
        const QVariantList closing
            = drawn.at(kCmp - 1).toMap().value(QStringLiteral("path")).toList();
        QVERIFY(samePosition(closing.at(1), position(points.first())));
        QCOMPARE(drawn.at(kCmp).toMap().value(QStringLiteral("strokeWeight")).toInt(), 5);
    } else {
        // Here too the compared lap comes first, in red, with the thinner green reference lap
        // above it. The path sizes equal the point counts, so neither line is closed.
        const QVariantMap red = drawn.at(0).toMap();
        const QVariantMap green = drawn.at(1).toMap();
        QCOMPARE(red.value(QStringLiteral("strokeColor")).toString(), QStringLiteral("#FF0000"));
        QCOMPARE(red.value(QStringLiteral("strokeWeight")).toInt(), 5);
        QCOMPARE(red.value(QStringLiteral("strokeOpacity")).toDouble(), 0.7);
        QCOMPARE(red.value(QStringLiteral("path")).toList().size(), kCmp);
        QCOMPARE(green.value(QStringLiteral("strokeColor")).toString(), QStringLiteral("#00FF00"));
        QCOMPARE(green.value(QStringLiteral("strokeWeight")).toInt(), 4);
        QCOMPARE(green.value(QStringLiteral("path")).toList().size(), kRef);
    }
    // Speed markers hidden in a comparison, whatever the options; flags shown.
    const QVariantList all = markers();
    for (const QVariant &marker : all) {
        const QVariantMap m = marker.toMap();
        // Both speed marker images have "speed" in their names and the landmark images do not; no
        // cursor has been sent in this test, so there are no other markers.
        const bool speed
            = m.value(QStringLiteral("image")).toString().contains(QStringLiteral("speed"));
        QCOMPARE(m.value(QStringLiteral("visible")).toBool(), !speed);
    }
}

void TestMapPage::cursorsFollowTheLaps()
{
    startPage();
    const Lap *lap = m_laps->lap(2).get();
    const QList<PointAcquisition> points = lap->getLapPoints();
    waitForLines(int(points.size()) - 1);

    // Asks for the markers at each call; a list read once could never satisfy the QTRY macros
    // below.
    const auto cursors = [this](const QString &image) { return filtered(markers(), image); };
    m_controller->drawCursor(PointJsObject::text(points.at(10)));
    // The first cursor message makes the target and the rabbit together. Which of them is visible
    // depends on whether one lap or two are shown.
    QTRY_COMPARE(cursors(QStringLiteral("cursor_target.png")).size(), 1);
    QVariantMap target = cursors(QStringLiteral("cursor_target.png")).at(0).toMap();
    QVariantMap rabbit = cursors(QStringLiteral("cursor_rabbit.png")).at(0).toMap();
    QVERIFY(samePosition(target.value(QStringLiteral("position")), position(points.at(10))));
    QVERIFY(samePosition(rabbit.value(QStringLiteral("position")), position(points.at(10))));
    QCOMPARE(target.value(QStringLiteral("anchor")).toList(), (QVariantList{12, 12}));
    QCOMPARE(rabbit.value(QStringLiteral("anchor")).toList(), (QVariantList{16, 16}));
    QVERIFY(target.value(QStringLiteral("visible")).toBool());
    QVERIFY(!rabbit.value(QStringLiteral("visible")).toBool());
    // The map is moved so that the cursor's point is in its centre.
    QVERIFY(samePosition(summary().value(QStringLiteral("centre")), position(points.at(10))));

    // A comparison: the rabbit races the turtle.
    m_controller->drawTwoLapsOnMap(m_laps->lap(3).get(), lap);
    // The comparison itself swaps which of the two markers is visible; no new cursor message is
    // needed for that.
    QTRY_VERIFY(cursors(QStringLiteral("cursor_rabbit.png"))
                    .at(0)
                    .toMap()
                    .value(QStringLiteral("visible"))
                    .toBool());
    QVERIFY(!cursors(QStringLiteral("cursor_target.png"))
                 .at(0)
                 .toMap()
                 .value(QStringLiteral("visible"))
                 .toBool());
    m_controller->drawCursor(PointJsObject::text(points.at(20)));
    m_controller->drawSecondCursor(PointJsObject::text(points.at(15)));
    QTRY_COMPARE(cursors(QStringLiteral("cursor_turtle.png")).size(), 1);
    // Messages arrive in the order they were sent, so once the turtle is there, the cursor at
    // point 20 has been handled and has moved the map.
    const QVariantMap centreBefore = summary().value(QStringLiteral("centre")).toMap();
    m_controller->drawSecondCursor(PointJsObject::text(points.at(16)));
    // moves counts the position changes after a marker was made: none for point 15, one for point
    // 16. The turtle is thus moved and not made anew, and there is still only one.
    QTRY_COMPARE(cursors(QStringLiteral("cursor_turtle.png"))
                     .at(0)
                     .toMap()
                     .value(QStringLiteral("moves"))
                     .toInt(),
                 1);
    QCOMPARE(cursors(QStringLiteral("cursor_turtle.png")).size(), 1);
    // The turtle does not move the map; the reference cursor does.
    QVERIFY(samePosition(centreBefore, position(points.at(20))));
    QCOMPARE(summary().value(QStringLiteral("centre")).toMap(), centreBefore);
    rabbit = cursors(QStringLiteral("cursor_rabbit.png")).at(0).toMap();
    QVERIFY(samePosition(rabbit.value(QStringLiteral("position")), position(points.at(20))));

    // Back to one lap: the turtle goes, the target shows; the next compared
    // point makes a new turtle.
    m_controller->drawLapOnMap(lap);
    // The turtle is taken off the map, not just hidden, so no marker with its image is left.
    QTRY_COMPARE(cursors(QStringLiteral("cursor_turtle.png")).size(), 0);
    QVERIFY(cursors(QStringLiteral("cursor_target.png"))
                .at(0)
                .toMap()
                .value(QStringLiteral("visible"))
                .toBool());
    m_controller->drawSecondCursor(PointJsObject::text(points.at(30)));
    QTRY_COMPARE(cursors(QStringLiteral("cursor_turtle.png")).size(), 1);
    // No moves means a new marker; the old turtle had already moved once.
    QCOMPARE(cursors(QStringLiteral("cursor_turtle.png"))
                 .at(0)
                 .toMap()
                 .value(QStringLiteral("moves"))
                 .toInt(),
             0);
}

void TestMapPage::optionsSwitched()
{
    startPage();
    const Lap *lap = m_laps->lap(2).get();
    waitForLines(int(lap->getLapPoints().size()) - 1);

    // Counts the visible markers by image. An image without visible markers is not in the map and
    // value() gives 0 for it, so hidden and absent markers look the same here.
    const auto visibleKinds = [this] {
        QMap<QString, int> counts;
        for (const QVariant &marker : markers()) {
            const QVariantMap m = marker.toMap();
            if (m.value(QStringLiteral("visible")).toBool())
                counts[m.value(QStringLiteral("image")).toString()] += 1;
        }
        return counts;
    };
    const int minima = int(lap->getMinSpeeds().size());
    const int maxima = int(lap->getMaxSpeeds().size());
    QCOMPARE(visibleKinds().value(QStringLiteral("min_speed_marker.png")), minima);

    // Only the given key changes in the file; the other options keep what init() or an earlier
    // step wrote.
    writeIniValues(m_ini, {{QStringLiteral("showLocalMinMax"), false}});
    m_controller->sendConfToJS(m_ini);
    QTRY_COMPARE(visibleKinds().value(QStringLiteral("min_speed_marker.png")), 0);
    QCOMPARE(visibleKinds().value(QStringLiteral("max_speed_marker.png")), 0);
    // The flags follow an option of their own and must not vanish with the speed markers.
    QCOMPARE(visibleKinds().value(QStringLiteral("landmark.png")), 2);

    writeIniValues(m_ini, {{QStringLiteral("showPartielsPoints"), false}});
    m_controller->sendConfToJS(m_ini);
    QTRY_COMPARE(visibleKinds().value(QStringLiteral("landmark.png")), 0);
    // The start flag is switched together with the two partial flags.
    QCOMPARE(visibleKinds().value(QStringLiteral("landmarkGreen.png")), 0);

    writeIniValues(m_ini, {{QStringLiteral("showLocalMinMax"), true},
                           {QStringLiteral("showPartielsPoints"), true}});
    m_controller->sendConfToJS(m_ini);
    // Waiting for one marker is enough: a single options message carries both switches, so the
    // counts below belong to the same update.
    QTRY_COMPARE(visibleKinds().value(QStringLiteral("landmarkGreen.png")), 1);
    QCOMPARE(visibleKinds().value(QStringLiteral("min_speed_marker.png")), minima);
    QCOMPARE(visibleKinds().value(QStringLiteral("max_speed_marker.png")), maxima);
    // Redrawn, not added to.
    QCOMPARE(summary().value(QStringLiteral("lines")).toInt(), int(lap->getLapPoints().size()) - 1);
}

void TestMapPage::colourRule()
{
    struct Case
    {
        // Printed with the colour the page gave when a case fails.
        const char *name;
        const char *arguments; // a, accelMax, decelMax
        const char *colour;
    };
    // "Half deceleration" has the ratio 0.5: red is round(77.5) + 100 = 178 (hex b2), green is 50
    // (hex 32). "Halves round upward" has the ratio 0.005: red is round(99.5) = 100 (hex 64),
    // green is round(0.775) + 100 = 101 (hex 65). Beyond the extreme the ratio is held at 1, and a
    // null acceleration counts as 0.
    const Case cases[] = {
        {"strongest acceleration", "1.2, 1.2, -1.5", "#00ff00"},
        {"strongest deceleration", "-1.5, 1.2, -1.5", "#ff0000"},
        {"no acceleration", "0, 1.2, -1.5", "#646400"},
        {"half acceleration", "0.5, 1, -1", "#32b200"},
        {"half deceleration", "-0.5, 1, -1", "#b23200"},
        // A comparison copy may hold its deceleration extreme as a magnitude.
        {"half deceleration of a copy", "-0.5, 1, 1", "#b23200"},
        {"no deceleration extreme", "-0.3, 1, 0", "#646400"},
        {"halves round upward", "0.005, 1, -1", "#646500"},
        {"unknown acceleration", "null, 1, -1", "#646400"},
        {"beyond the extreme", "2, 1, -1", "#00ff00"},
    };
    startPage();
    for (const Case &c : cases) {
        // Calls the page's own function with literal arguments and compares with fixed colours, so
        // this check does not depend on expectedColour(), which the drawing tests use.
        const QString colour = js(QStringLiteral("accelerationColour(%1)")
                                      .arg(QLatin1String(c.arguments)))
                                   .toString();
        QVERIFY2(colour == QLatin1String(c.colour),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), colour)));
    }
}

void TestMapPage::withoutMapScript_data()
{
    // Each row takes away one thing the page needs to load its map script: the key, the address,
    // or the file behind the address.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");

    QTest::newRow("no key") << QString::fromLatin1(WebPageProbe::mapApiStandInAddress) << QString();
    QTest::newRow("no address") << QString() << testKey;
    // As offline at a track: the script does not load.
    QTest::newRow("unreachable") << QStringLiteral("qrc:/standin/missing.js") << testKey;
}

void TestMapPage::withoutMapScript()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    // The page uses the address when it starts, so the file has to be changed before startPage().
    writeIniValues(m_ini, {{QString(MapPageSettings::scriptAddressKey), address},
                           {QString(MapPageSettings::apiKeyKey), key}});
    startPage(false);
    QVERIFY(!m_controller->isMapAvailable());
    QCOMPARE(js(QStringLiteral("map === null")).toBool(), true);

    // Hovering, comparing and switching options throw nothing; the laps are
    // kept for a map to come.
    const QList<PointAcquisition> points = m_laps->lap(2)->getLapPoints();
    // The comparison leaves two laps in the page, and the single lap sent further down has to
    // clear the second one again, which the check on secondLapData looks at.
    m_controller->drawTwoLapsOnMap(m_laps->lap(3).get(), m_laps->lap(2).get());
    m_controller->drawCursor(PointJsObject::text(points.at(5)));
    m_controller->drawSecondCursor(PointJsObject::text(points.at(6)));
    m_controller->sendConfToJS(m_ini);
    m_controller->drawLapOnMap(m_laps->lap(2).get());
    m_controller->centerMap(m_laps->session());
    QTRY_COMPARE(js(QStringLiteral("firstLapData !== null && secondLapData === null")).toBool(),
                 true);
    // Without a map the cursor messages are dropped and make no markers.
    QCOMPARE(js(QStringLiteral("firstCursorTarget === null && secondCursor === null")).toBool(),
             true);
    // Two script calls answer false because there is no map: the one for the session sent at the
    // start and the one from centerMap() above.
    QTRY_COMPARE(m_log->lines().filter(QStringLiteral("gave false")).size(), 2);
    // The engine's console starts a line with this word when a script throws an exception that
    // nothing catches.
    QCOMPARE(m_log->lines().filter(QStringLiteral("Uncaught")), QStringList());
    // Still only the report that startPage() waited for; the messages sent since then add none.
    QCOMPARE(m_availability->size(), 1);
}

void TestMapPage::mapCreatedByCenterMapWithTheLapsReceivedBefore()
{
    // The window sends nothing: the page waits without a map.
    m_host.onReady = {};
    // startPage() also waits for a report on the map, which follows the session. No session is
    // sent here, so the steps are done by hand and only the ready report is awaited.
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_controller = std::make_unique<MapViewController>();
    m_controller->createMapView(&m_host, layout, false);
    m_window->show();
    QTRY_COMPARE_WITH_TIMEOUT(m_host.readyCount, 1, startTimeoutMs);

    // An unreadable coordinate text (a map without start landmark, before
    // the program sent 0, 0) leaves the page without a map.
    QCOMPARE(js(QStringLiteral("initMap(\"\")")).toBool(), false);
    QCOMPARE(js(QStringLiteral("map === null")).toBool(), true);

    // Script calls and channel messages travel apart: a lap may come before
    // the map exists. It is drawn once centerMap creates the map.
    emit page()->channelObject()->drawOneLap(LapJsObject::text(*m_laps->lap(2)));
    // The lap travels on the channel and not with the script calls, so the test waits until the
    // page has stored it.
    QTRY_COMPARE(js(QStringLiteral("firstLapData !== null")).toBool(), true);
    QCOMPARE(js(QStringLiteral("centerMap(\"47.25000°, 2.07000°\")")).toBool(), true);
    waitForLines(int(m_laps->lap(2)->getLapPoints().size()) - 1);
    QCOMPARE(summary().value(QStringLiteral("maps")).toInt(), 1);
    // Coordinates of 0, 0 are readable, so the call succeeds. It moves the map that is there, and
    // the number of maps stays at 1.
    QCOMPARE(js(QStringLiteral("centerMap(\"0.00000°, 0.00000°\")")).toBool(), true);
    QCOMPARE(summary().value(QStringLiteral("maps")).toInt(), 1);
}

void TestMapPage::messagesAreParsedNeverRun()
{
    startPage();
    const int drawn = int(m_laps->lap(2)->getLapPoints().size()) - 1;
    waitForLines(drawn);

    MapPageChannel *channel = page()->channelObject();
    // Sent on the channel directly, because the controller would turn laps and options into proper
    // JSON. The first three messages would set window.pwned if they were run as script; the last
    // two are valid JSON but not objects.
    emit channel->drawOneLap(QStringLiteral("window.pwned = 1"));
    emit channel->drawTwoLaps(QStringLiteral("{}"), QStringLiteral("(window.pwned = 2)"));
    emit channel->drawCursor(QStringLiteral("alert(window.pwned = 3)"));
    emit channel->drawSecondCursor(QStringLiteral("[1, 2]"));
    emit channel->setOptions(QStringLiteral("\"true\""));
    const QString rejected = QStringLiteral("the message is not a JSON object, ignored");
    // Five messages give five lines: drawTwoLaps counts once, since its first text is a valid
    // empty object and only the second is refused. Waiting for all five also gives the checks
    // below their meaning, because every message has been handled by then.
    QTRY_COMPARE(m_log->lines().filter(rejected).size(), 5);
    QCOMPARE(js(QStringLiteral("typeof window.pwned")).toString(), QStringLiteral("undefined"));
    // Nothing changed: the lap, its options and no cursor.
    QCOMPARE(summary().value(QStringLiteral("lines")).toInt(), drawn);
    QCOMPARE(js(QStringLiteral("options.minMax")).toString(), QStringLiteral("true"));
    QCOMPARE(js(QStringLiteral("secondLapData === null && firstCursorTarget === null")).toBool(),
             true);

    // Well-formed JSON of the wrong shape draws nothing and throws nothing.
    emit channel->drawOneLap(QStringLiteral(R"({"lapPoints":5,"landmarks":[null,{"lat":"x"}]})"));
    // lapPoints is a number here and not a list, so the page takes it as a lap without lines,
    // which replaces the one shown before.
    QTRY_COMPARE(summary().value(QStringLiteral("lines")).toInt(), 0);
    QCOMPARE(m_log->lines().filter(QStringLiteral("Uncaught")), QStringList());
}

void TestMapPage::pointsWithoutFixNotDrawn()
{
    startPage();
    const auto lap = withoutFixAtStart(m_laps->lap(2).get(), 3);
    const QList<PointAcquisition> points = lap->getLapPoints();
    m_controller->drawLapOnMap(lap.get());
    // The three lines that reach a point without a fix are left out.
    waitForLines(int(points.size()) - 1 - 3);
    // No latitude lies beyond 90 degrees, so both ends of each line that is left have to be
    // possible places.
    for (const QVariant &line : lines()) {
        for (const QVariant &at : line.toMap().value(QStringLiteral("path")).toList())
            QVERIFY(std::fabs(at.toMap().value(QStringLiteral("lat")).toDouble()) <= 90.0);
    }
    // The cursor at a point without a fix has to be ignored, and the one at point 10 then makes
    // the marker. The 0 moves show it: a marker made for point 0 would have been moved once by the
    // second message.
    m_controller->drawCursor(PointJsObject::text(points.at(0)));
    m_controller->drawCursor(PointJsObject::text(points.at(10)));
    QTRY_COMPARE(filtered(markers(), QStringLiteral("cursor_target.png")).size(), 1);
    QCOMPARE(filtered(markers(), QStringLiteral("cursor_target.png"))
                 .at(0)
                 .toMap()
                 .value(QStringLiteral("moves"))
                 .toInt(),
             0);
}

void TestMapPage::pageStaysOnItsOwnResources()
{
    startPage();
    // window.open() gives null when no window is opened, and that has to hold even for the page's
    // own address.
    QCOMPARE(js(QStringLiteral("window.open('qrc:/Resources/map.html') === null")).toBool(), true);

    // The 1 at the end is the script's value, so that a plain number is returned and not the
    // result of the assignment.
    js(QStringLiteral(
        "var picture = new Image(); picture.src = 'http://127.0.0.1:9/x.png?key=1'; 1"));
    // The picture is requested after the script has returned, so the test waits for the line the
    // request filter logs.
    QTRY_COMPARE(
        m_log->lines()
            .filter(QStringLiteral(
                "(MapPageRequestFilter) Blocked a request of the map page to http://127.0.0.1:9"))
            .size(),
        1);

    js(QStringLiteral("location.href = 'https://example.invalid/?key=2'; 1"));
    // Leaving the page is also tried only after the script has ended; the log line tells that the
    // attempt was made and refused.
    QTRY_COMPARE(m_log->lines()
                     .filter(QStringLiteral(
                         "(JSConnector) The map page may not go to https://example.invalid"))
                     .size(),
                 1);
    QCOMPARE(page()->url(), JSConnector::pageUrl);
    // Still the same page, still answering.
    QCOMPARE(js(QStringLiteral("map !== null")).toBool(), true);
    // A page loaded again would have opened its channel again and been counted a second time.
    QCOMPARE(m_host.readyCount, 1);
}

void TestMapPage::channelObjectSeenByThePage()
{
    startPage();
    // Turns null if the object is deleted, which is what the script's call of deleteLater() tries
    // to do.
    QPointer<MapPageChannel> channel = page()->channelObject();
    // A second client on the page's transport, as the map script could open:
    // it sees the protocol and QObject's own members, and cannot delete the
    // object.
    js(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                      "  var o = c.objects.jsConnector;"
                      "  window.seen = Object.keys(o).filter(function (k) {"
                      "    return k.indexOf('(') < 0 && k.indexOf('_') !== 0; }).sort().join(',');"
                      "  o.deleteLater(); }); 1"));
    // The channel calls the function back later than the script returns, so window.seen is not
    // there at once.
    QTRY_VERIFY(js(QStringLiteral("typeof window.seen === 'string'")).toBool());
    // The script leaves out names with a parenthesis or a leading underscore and sorts the rest,
    // so the text does not depend on their order. A new member of the channel object appears here
    // and has to be added to this list.
    QCOMPARE(
        js(QStringLiteral("window.seen")).toString(),
        QStringLiteral("connected,deleteLater,destroyed,drawCursor,drawOneLap,drawSecondCursor,"
                       "drawTwoLaps,objectNameChanged,propertyUpdate,receiveData,"
                       "sendTextToJS,setOptions,signalEmitted,unwrapProperties,unwrapQObject"));
    // Qt WebChannel logs this when it refuses the deletion. Only after this line does the check of
    // the pointer prove something.
    QTRY_VERIFY(
        !m_log->lines().filter(QStringLiteral("Not deleting non-wrapped object")).isEmpty());
    QVERIFY(channel);
}

void TestMapPage::secondCreateMapViewOnlyChangesTheWindow()
{
    startPage();
    QWebEngineView *view = m_controller->getWebView();
    ReadyHost second;
    QWidget other;
    auto *layout = new QVBoxLayout(&other);
    m_controller->createMapView(&second, layout, false);
    QCOMPARE(m_controller->getWebView(), view);
    // The view stays in the first window's layout, and the second one receives nothing.
    QCOMPARE(layout->count(), 0);
    // Plays the page's ready report by hand. It is a direct call, so the counts can be read at
    // once: the second host gets the report and the first one no longer does.
    page()->channelObject()->connected();
    QCOMPARE(second.readyCount, 1);
    QCOMPARE(m_host.readyCount, 1);
}

void TestMapPage::saveScreenshot(const QColor &colour, const QString &name)
{
    QImage shot;
    QTRY_VERIFY(js(QStringLiteral("vrinStandIn.paint()")).toBool());
    // What the view shows can lag behind the page, so each attempt takes a new grab and looks for
    // the colour in it. The comma expression stores the grab first, so the picture saved is the
    // last one tested.
    QTRY_VERIFY(
        (shot = m_controller->getWebView()->grab().toImage(), WebPageProbe::shows(shot, colour)));
    QVERIFY(shot.save(QStringLiteral(VRIN_SCREENSHOT_DIR "/") + name));
}

void TestMapPage::screenshots()
{
    startPage();
    const Lap *lap = m_laps->lap(2).get();
    const QList<PointAcquisition> points = lap->getLapPoints();
    waitForLines(int(points.size()) - 1);
    m_controller->drawCursor(PointJsObject::text(points.at(40)));
    QTRY_COMPARE(filtered(markers(), QStringLiteral("cursor_target.png")).size(), 1);
    // The cursor has moved the map to point 40; this brings the start landmark back to the centre
    // for the picture.
    m_controller->centerMap(m_laps->session());
    QTRY_VERIFY(
        samePosition(summary().value(QStringLiteral("centre")),
                     {{QStringLiteral("lat"), m_laps->map()->getStartLandmark().latitude()},
                      {QStringLiteral("lng"), m_laps->map()->getStartLandmark().longitude()}}));
    // The strongest acceleration's pure green.
    saveScreenshot(QColor(0, 255, 0), QStringLiteral("map_page.png"));
    // A failed check in saveScreenshot() returns only from that helper, so the failure is looked
    // up here before the second picture is begun.
    if (QTest::currentTestFailed())
        return;

    m_controller->drawTwoLapsOnMap(m_laps->lap(3).get(), lap);
    // The first cursor stands on the reference lap, lap 3, and the second on the compared lap, lap
    // 2.
    m_controller->drawCursor(PointJsObject::text(m_laps->lap(3)->getLapPoints().at(90)));
    m_controller->drawSecondCursor(PointJsObject::text(points.at(70)));
    // The turtle's message is the last one sent, so once its marker exists, the comparison and the
    // first cursor have been handled as well.
    QTRY_COMPARE(filtered(markers(), QStringLiteral("cursor_turtle.png")).size(), 1);
    // The turtle's own colour.
    saveScreenshot(QColor(200, 110, 20), QStringLiteral("map_page_compare.png"));
}

QTEST_MAIN(TestMapPage)
#include "tst_mappage.moc"
