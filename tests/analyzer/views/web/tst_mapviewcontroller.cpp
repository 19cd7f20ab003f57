// The program's side of the map page, against a page that records what it
// is sent instead of running it: script calls and channel messages, their
// texts and their order, and what is refused.

#include "jsconnector.h"
#include "lap.h"
#include "logcapture.h"
#include "mappagechannel.h"
#include "mappagemessages.h"
#include "mappagerequestfilter.h"
#include "mappagesettings.h"
#include "mappagetestsupport.h"
#include "mapviewcontroller.h"
#include "simulatedride.h"
#include "temporaryhome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

using Landmarks = QList<std::pair<QString, QGeoCoordinate>>;

// One line without blanks. Qt writes the keys in sorted order, so two equal objects give equal
// texts and the tests can compare whole strings.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// Calls the controller directly, without a session library or a feed. The fixture attaches a fresh
// recording page and creates the map view, but does not report the page ready. A test that needs a
// ready page either calls connected on the channel object, which runs the host's callback, or
// calls initOnlineMap, which sends initMap and opens the way for the other messages. Most checks
// on later messages clear the recorded ones first, so that the indexes start at 0 again.
class TestMapViewController : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coordinateText_data();
    void coordinateText();
    void initMapTextForTheCurrentSession_data();
    void initMapTextForTheCurrentSession();
    void handshakeSendsTheStateInOrder();
    void handshakeWithoutLap();
    void nothingBeforeThePageIsReady();
    void optionsFromTheSettings_data();
    void optionsFromTheSettings();
    void oneLap();
    void twoLapsReferenceFirst();
    void twoLapsNeedBoth();
    void cursors();
    void centerMapAfterReady();
    void mapAvailabilityFromTheScriptResults();
    void pointText();

    void mapScriptAddress_data();
    void mapScriptAddress();
    void pageScriptCarriesTheSettingsAsData();
    void emptySettingsWrittenOnce();
    void consoleLinesNeverHoldTheKey();
    void navigationOnlyToThePage_data();
    void navigationOnlyToThePage();
    void requestFilter_data();
    void requestFilter();
    void pageSettings();
    void channelObjectPublishesTheProtocolOnly();
    void receiveDataEchoesAndLogs();

private:
    std::unique_ptr<TemporaryHome> m_home;
    // Built once and shared by the tests, so a test must leave the ride and its laps unchanged.
    // Raw lap pointers taken from it stay valid for a whole test, since cleanup does not touch it.
    std::unique_ptr<SimulatedRide> m_laps;
    std::unique_ptr<RecordingPage> m_page;
    std::unique_ptr<MapViewController> m_controller;
    ReadyHost m_host;
};

// Runs once, before the first data function. That order matters because
// initMapTextForTheCurrentSession_data reads the ride's session, and a data function runs before
// init, when its test has no page or controller yet.
void TestMapViewController::initTestCase()
{
    m_laps = std::make_unique<SimulatedRide>(SimulatedRide::smallTrack(),
                                             SimulatedRide::smallRide(), SimulatedRide::Shown);
    // Laps 2 and 3 are the complete ones.
    QVERIFY(m_laps->isValid() && m_laps->lap(3));
}

// Runs for every row of a data-driven test, so each row starts with its own home directory, an
// empty message list and a controller that is not ready.
void TestMapViewController::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_page = std::make_unique<RecordingPage>();
    m_controller = std::make_unique<MapViewController>();
    m_controller->attachPage(m_page.get());
    // Drops the count and the callback of the previous test. Some callbacks capture that test's
    // locals by reference and must not be called once it has returned.
    m_host = ReadyHost();
    m_controller->createMapView(&m_host, nullptr, false);
}

void TestMapViewController::cleanup()
{
    m_controller.reset();
    m_page.reset();
    m_home.reset();
}

void TestMapViewController::coordinateText_data()
{
    QTest::addColumn<Landmarks>("landmarks");
    QTest::addColumn<bool>("withSession");
    QTest::addColumn<QString>("text");

    const QString origin = QStringLiteral("0.00000°, 0.00000°");
    QTest::newRow("no session") << Landmarks{} << false << origin;
    QTest::newRow("session without map") << Landmarks{} << true << origin;
    QTest::newRow("start landmark") << Landmarks{{QStringLiteral("Start"), {47.25, 2.07}}} << true
                                    << QStringLiteral("47.25000°, 2.07000°");
    // Rounded to five decimals, not cut: -33.456789 gives -33.45679 and -70.123456 gives
    // -70.12346. South and west are told by the sign alone.
    QTest::newRow("south and west")
        << Landmarks{{QStringLiteral("Start"), {-33.456789, -70.123456}}} << true
        << QStringLiteral("-33.45679°, -70.12346°");
    QTest::newRow("altitude dropped") << Landmarks{{QStringLiteral("Start"), {45.0, 6.5, 1200.0}}}
                                      << true << QStringLiteral("45.00000°, 6.50000°");
    // Without a start landmark the text would be empty, which the page
    // cannot read: it never created its map.
    QTest::newRow("map without start landmark")
        << Landmarks{{QStringLiteral("Time1"), {47.0, 2.0}}} << true << origin;
}

void TestMapViewController::coordinateText()
{
    // The alias is needed here: QFETCH is a macro, and the comma inside the pair type would split
    // its arguments.
    QFETCH(Landmarks, landmarks);
    QFETCH(bool, withSession);
    QFETCH(QString, text);

    auto map = std::make_shared<Map>();
    for (const auto &[name, position] : landmarks)
        map->addRepereMark(name, position);
    Session session(QStringLiteral("2026-05-01 at 09h05.tq1"));
    // A row with no landmarks leaves the session without a map at all, which is a different case
    // from a map that has landmarks but no start.
    if (!landmarks.isEmpty())
        session.setMapInfos(map);
    QCOMPARE(MapViewController::coordinateText(withSession ? &session : nullptr), text);
}

void TestMapViewController::initMapTextForTheCurrentSession_data()
{
    QTest::addColumn<int>("sessionCount");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("script");

    const QString origin = QStringLiteral("initMap(\"0.00000°, 0.00000°\");");
    const QString start = QStringLiteral("initMap(\"%1\");")
                              .arg(MapViewController::coordinateText(m_laps->session()));
    QTest::newRow("no loaded session") << 0 << 0 << origin;
    // The list holds the session without a map at index 0 and the ride's session at index 1.
    // Choosing the wrong one would give the zero coordinates, which the two rows after this one
    // expect for an index outside 0 to 1.
    QTest::newRow("current session") << 2 << 1 << start;
    QTest::newRow("index past the end") << 2 << 2 << origin;
    QTest::newRow("negative index") << 2 << -1 << origin;
}

void TestMapViewController::initMapTextForTheCurrentSession()
{
    QFETCH(int, sessionCount);
    QFETCH(int, index);
    QFETCH(QString, script);

    Session withoutMap(QStringLiteral("2026-05-02 at 10h00.tq1"));
    const QList<Session *> sessions = QList<Session *>{&withoutMap, m_laps->session()}.first(
        sessionCount);
    // Creating the map view does not make the page count as loaded; initOnlineMap does, and the
    // other messages depend on it.
    QVERIFY(!m_controller->getWebViewLoaded());
    m_controller->initOnlineMap(sessions, index);
    QVERIFY(m_controller->getWebViewLoaded());
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("script")});
    QCOMPARE(m_page->messages.at(0).args.at(0), script);
    QVERIFY(script.startsWith(QStringLiteral("initMap(\"")));
}

void TestMapViewController::handshakeSendsTheStateInOrder()
{
    const QString ini = writeIniValues(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
                                       {{QStringLiteral("showLocalMinMax"), true},
                                        {QStringLiteral("showPartielsPoints"), false},
                                        {QStringLiteral("useGradientCompare"), true}});
    const QList<Session *> sessions{m_laps->session()};
    // The order of these three calls is the order of the messages, since the controller sends each
    // at once. The locals captured by reference outlive both reports below.
    m_host.onReady = [&] {
        m_controller->initOnlineMap(sessions, 0);
        m_controller->sendConfToJS(ini);
        m_controller->drawLapOnMap(m_laps->lap(2).get());
    };

    // The page reports its channel up once per load.
    m_page->channelObject()->connected();
    QCOMPARE(m_host.readyCount, 1);
    QCOMPARE(m_page->names(), (QStringList{QStringLiteral("script"), QStringLiteral("setOptions"),
                                           QStringLiteral("drawOneLap")}));
    QCOMPARE(m_page->messages.at(0).args.at(0),
             QStringLiteral("initMap(\"%1\");")
                 .arg(MapViewController::coordinateText(m_laps->session())));
    QCOMPARE(m_page->messages.at(1).args.at(0),
             QStringLiteral(R"({"compareGradient":"true","landmarks":"false","minMax":"true"})"));
    QCOMPARE(m_page->messages.at(2).args.at(0), LapJsObject::text(*m_laps->lap(2)));

    m_page->messages.clear();
    // A second report means the page was loaded again and has lost what it knew, so the whole
    // state goes out a second time: three messages, not none.
    m_page->channelObject()->connected();
    QCOMPARE(m_host.readyCount, 2);
    QCOMPARE(m_page->messages.size(), 3);
}

void TestMapViewController::handshakeWithoutLap()
{
    // An answer with nothing to show: no sessions, no settings file and no lap. The map and the
    // options are still sent, with zero coordinates and empty texts, while a null lap sends
    // nothing.
    m_host.onReady = [&] {
        m_controller->initOnlineMap({}, 0);
        m_controller->sendConfToJS(m_home->path() + QStringLiteral("/missing.ini"));
        m_controller->drawLapOnMap(nullptr);
    };
    m_page->channelObject()->connected();
    QCOMPARE(m_page->names(),
             (QStringList{QStringLiteral("script"), QStringLiteral("setOptions")}));
    QCOMPARE(m_page->messages.at(0).args.at(0), QStringLiteral("initMap(\"0.00000°, 0.00000°\");"));
    QCOMPARE(m_page->messages.at(1).args.at(0),
             QStringLiteral(R"({"compareGradient":"","landmarks":"","minMax":""})"));
}

// None of these calls may reach the page or mark it loaded; initOnlineMap is what opens the way.
// The arguments are real laps and a real point, so nothing is refused for being null.
void TestMapViewController::nothingBeforeThePageIsReady()
{
    const Lap *lap = m_laps->lap(2).get();
    const QString point = PointJsObject::text(lap->getLapPoints().first());
    m_controller->drawLapOnMap(lap);
    m_controller->drawTwoLapsOnMap(lap, m_laps->lap(3).get());
    m_controller->drawCursor(point);
    m_controller->drawSecondCursor(point);
    m_controller->sendConfToJS(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"));
    m_controller->centerMap(m_laps->session());
    QCOMPARE(m_page->names(), QStringList{});
    QVERIFY(!m_controller->getWebViewLoaded());

    // Nor without a page at all.
    MapViewController withoutPage;
    // With no page attached even initOnlineMap must leave the loaded state false.
    withoutPage.initOnlineMap({m_laps->session()}, 0);
    withoutPage.drawLapOnMap(lap);
    withoutPage.centerMap(m_laps->session());
    QVERIFY(!withoutPage.getWebViewLoaded());
    QVERIFY(!withoutPage.getWebView());
}

void TestMapViewController::optionsFromTheSettings_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("text");

    QTest::newRow("defaults")
        << QVariantMap{{QStringLiteral("showLocalMinMax"), true},
                       {QStringLiteral("showPartielsPoints"), true},
                       {QStringLiteral("useGradientCompare"), true}}
        << QStringLiteral(R"({"compareGradient":"true","landmarks":"true","minMax":"true"})");
    QTest::newRow("all off")
        << QVariantMap{{QStringLiteral("showLocalMinMax"), false},
                       {QStringLiteral("showPartielsPoints"), false},
                       {QStringLiteral("useGradientCompare"), false}}
        << QStringLiteral(R"({"compareGradient":"false","landmarks":"false","minMax":"false"})");
    // The unrelated key gives the file some content; the three missing keys lead to empty texts,
    // not "false".
    QTest::newRow("keys missing") << QVariantMap{{QStringLiteral("showLapType"), true}}
                                  << QStringLiteral(
                                         R"({"compareGradient":"","landmarks":"","minMax":""})");
    // The values are passed on as they are stored and not read as booleans: yes stays yes. The
    // quote in a"b is escaped in the JSON, and the third key is left out, so compareGradient is
    // empty.
    QTest::newRow("texts as stored")
        << QVariantMap{{QStringLiteral("showLocalMinMax"), QStringLiteral("yes")},
                       {QStringLiteral("showPartielsPoints"), QStringLiteral("a\"b")}}
        << QStringLiteral(R"({"compareGradient":"","landmarks":"a\"b","minMax":"yes"})");
}

void TestMapViewController::optionsFromTheSettings()
{
    QFETCH(QVariantMap, values);
    QFETCH(QString, text);

    const QString ini = writeIniValues(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
                                       values);
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    m_controller->sendConfToJS(ini);
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("setOptions")});
    QCOMPARE(m_page->messages.at(0).args.at(0), text);
}

void TestMapViewController::oneLap()
{
    const Lap *lap = m_laps->lap(2).get();
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    // The page is ready by now, so it is the null lap itself that is refused here.
    m_controller->drawLapOnMap(nullptr);
    QCOMPARE(m_page->messages.size(), 0);
    m_controller->drawLapOnMap(lap);
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawOneLap")});

    const QString text = m_page->messages.at(0).args.at(0);
    QCOMPARE(text, compact(lap->toJSObject()));
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(!text.contains(QLatin1Char(' ')));
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonArray points = object.value(QStringLiteral("lapPoints")).toArray();
    // The first point is repeated at the end to close the loop, so a lap of 100 points gives 101
    // entries.
    QCOMPARE(points.size(), lap->getLapPoints().size() + 1);
    QCOMPARE(points.last(), points.first());
    // Start and the two sector landmarks of the session's map.
    QCOMPARE(object.value(QStringLiteral("landmarks")).toArray().size(), 3);
    QVERIFY(object.value(QStringLiteral("decelMax")).toDouble() < 0.0);
}

void TestMapViewController::twoLapsReferenceFirst()
{
    // The reference is lap 3 and the compared lap is lap 2, so the check fails if the two are sent
    // in lap order.
    const Lap *reference = m_laps->lap(3).get();
    const Lap *compared = m_laps->lap(2).get();
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    m_controller->drawTwoLapsOnMap(reference, compared);
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawTwoLaps")});
    QCOMPARE(m_page->messages.at(0).args,
             (QStringList{LapJsObject::text(*reference), LapJsObject::text(*compared)}));

    // A comparison copy: its own points, the extremes it holds.
    const Lap copy(compared);
    m_page->messages.clear();
    m_controller->drawTwoLapsOnMap(reference, &copy);
    QCOMPARE(m_page->messages.at(0).args.at(1), LapJsObject::text(copy));
}

// A comparison with one side missing sends nothing at all; it does not fall back to drawing the
// lap that is there.
void TestMapViewController::twoLapsNeedBoth()
{
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    m_controller->drawTwoLapsOnMap(m_laps->lap(2).get(), nullptr);
    m_controller->drawTwoLapsOnMap(nullptr, m_laps->lap(2).get());
    m_controller->drawTwoLapsOnMap(nullptr, nullptr);
    QCOMPARE(m_page->messages.size(), 0);
}

void TestMapViewController::cursors()
{
    const QList<PointAcquisition> points = m_laps->lap(2)->getLapPoints();
    // Two different points, so a mix-up of the two cursors would show. The lap needs at least 21
    // points for index 20 to exist.
    const QString first = PointJsObject::text(points.at(10));
    const QString second = PointJsObject::text(points.at(20));
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    m_controller->drawCursor(first);
    m_controller->drawSecondCursor(second);
    QCOMPARE(m_page->names(),
             (QStringList{QStringLiteral("drawCursor"), QStringLiteral("drawSecondCursor")}));
    QCOMPARE(m_page->messages.at(0).args.at(0), first);
    QCOMPARE(m_page->messages.at(1).args.at(0), second);
}

void TestMapViewController::centerMapAfterReady()
{
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    m_controller->centerMap(m_laps->session());
    m_controller->centerMap(nullptr);
    QCOMPARE(m_page->names(), (QStringList{QStringLiteral("script"), QStringLiteral("script")}));
    QCOMPARE(m_page->messages.at(0).args.at(0),
             QStringLiteral("centerMap(\"%1\");")
                 .arg(MapViewController::coordinateText(m_laps->session())));
    QCOMPARE(m_page->messages.at(1).args.at(0),
             QStringLiteral("centerMap(\"0.00000°, 0.00000°\");"));
}

void TestMapViewController::mapAvailabilityFromTheScriptResults()
{
    // The result of initMap or centerMap tells whether the page has a map. The signal may come
    // after the call has returned, hence the waiting comparisons; the counts add up over the whole
    // test.
    QSignalSpy availability(m_controller.get(), &MapViewController::mapAvailabilityChanged);
    QVERIFY(!m_controller->isMapAvailable());

    // No map script: the page's initMap answers false, and the window is
    // told even though nothing was shown before.
    m_page->scriptResult = false;
    // The state was already false, so a signal sent only on a change would leave the window
    // without an answer. The first result is therefore announced in any case.
    m_controller->initOnlineMap({}, 0);
    QTRY_COMPARE(availability.size(), 1);
    QCOMPARE(availability.at(0).at(0).toBool(), false);

    m_page->scriptResult = true;
    m_controller->centerMap(nullptr);
    QTRY_COMPARE(availability.size(), 2);
    QCOMPARE(availability.at(1).at(0).toBool(), true);
    QVERIFY(m_controller->isMapAvailable());

    // The same answer again changes nothing; a page that gives no result
    // (it could not run the call) has no map.
    m_controller->centerMap(nullptr);
    m_page->scriptResult = QVariant();
    m_controller->centerMap(nullptr);
    QTRY_COMPARE(availability.size(), 3);
    QCOMPARE(availability.at(2).at(0).toBool(), false);

    // A page that did not load has no map either.
    m_page->scriptResult = true;
    // Brings the state back to true first, so that the failed load is a real change and must be
    // announced.
    m_controller->centerMap(nullptr);
    QTRY_COMPARE(availability.size(), 4);
    emit m_page->loadFinished(false);
    QCOMPARE(availability.size(), 5);
    QCOMPARE(availability.at(4).at(0).toBool(), false);
}

void TestMapViewController::pointText()
{
    PointAcquisition point;
    point.setAcquisitionNumber(42);
    point.setDataTimeStamp(12345);
    point.setDataTimeSec(12.345);
    point.setDataCoordX(2.5);
    point.setDataCoordY(-47.25);
    // Speed is the one field that is rounded to a whole number: 101.5 arrives as 102, while the
    // angle keeps its half.
    point.setDataSpeed(101.5);
    point.setDataAngle(-33.5);
    point.setDataAccelXPH(0.25);
    point.setDataAccelXPHComputed(-0.75);
    point.setDataAccelYPH(0.125);
    QCOMPARE(
        PointJsObject::text(point),
        QStringLiteral(R"({"acquisitionNumber":42,"dataAccelXPH":0.25,)"
                       R"("dataAccelXPHComputed":-0.75,"dataAccelYPH":0.125,"dataAngle":-33.5,)"
                       R"("dataCoordX":2.5,"dataCoordY":-47.25,"dataSpeed":102,)"
                       R"("dataTimeSec":12.345,"dataTimeStamp":12345})"));
}

void TestMapViewController::mapScriptAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("url");

    QTest::newRow("https") << QStringLiteral("https://maps.example/api/js") << QStringLiteral("k1")
                           << QStringLiteral("https://maps.example/api/js?key=k1");
    // The address may bring its own query; the key is added after it with an ampersand.
    QTest::newRow("own query kept")
        << QStringLiteral("https://maps.example/api/js?v=weekly") << QStringLiteral("k1")
        << QStringLiteral("https://maps.example/api/js?v=weekly&key=k1");
    // The stored key wins over one written into the address, and the old one must go: the URL
    // carries a single key item.
    QTest::newRow("key in the address replaced")
        << QStringLiteral("https://maps.example/api/js?key=old") << QStringLiteral("k1")
        << QStringLiteral("https://maps.example/api/js?key=k1");
    QTest::newRow("resource") << QStringLiteral("qrc:/standin/mapapi.js") << QStringLiteral("k1")
                              << QStringLiteral("qrc:/standin/mapapi.js?key=k1");
    QTest::newRow("blanks trimmed")
        << QStringLiteral("  https://maps.example/api/js ") << QStringLiteral(" k1 ")
        << QStringLiteral("https://maps.example/api/js?key=k1");
    // From here on no URL is expected. Either setting alone is not enough, and the address has to
    // be a qrc resource or https with a host: plain http, file and javascript give an empty text.
    QTest::newRow("no key") << QStringLiteral("https://maps.example/api/js") << QString()
                            << QString();
    QTest::newRow("no address") << QString() << QStringLiteral("k1") << QString();
    QTest::newRow("plain http") << QStringLiteral("http://maps.example/api/js")
                                << QStringLiteral("k1") << QString();
    QTest::newRow("local file") << QStringLiteral("file:///tmp/api.js") << QStringLiteral("k1")
                                << QString();
    QTest::newRow("https without host")
        << QStringLiteral("https:///api.js") << QStringLiteral("k1") << QString();
    QTest::newRow("not an address")
        << QStringLiteral("javascript:alert(1)") << QStringLiteral("k1") << QString();
}

void TestMapViewController::mapScriptAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, key);
    QFETCH(QString, url);

    const QString ini = writeIniValues(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
                                       {{QString(MapPageSettings::scriptAddressKey), address},
                                        {QString(MapPageSettings::apiKeyKey), key}});
    // An empty URL turns into an empty text, which is how the rows write a refused address.
    // FullyEncoded keeps the escapes visible in the comparison.
    QCOMPARE(MapPageSettings::read(ini).mapScriptUrl().toString(QUrl::FullyEncoded), url);
}

void TestMapViewController::pageScriptCarriesTheSettingsAsData()
{
    // A key with the characters a query or a script would take for syntax.
    const QString key = QStringLiteral("a+b&c d\"');x=1%");
    const QString ini = writeIniValues(
        m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
        {{QString(MapPageSettings::scriptAddressKey),
          QStringLiteral("https://maps.example/api/js")},
         {QString(MapPageSettings::apiKeyKey), key},
         {QString(MapPageSettings::cursorTargetKey),
          QStringLiteral("https://icons.example/target.png")},
         {QString(MapPageSettings::cursorRabbitKey),
          QStringLiteral("http://icons.example/rabbit.png")},
         {QString(MapPageSettings::cursorTurtleKey), QStringLiteral("\"});alert(1);({\"")}});
    const MapPageSettings settings = MapPageSettings::read(ini);

    const QUrl url = settings.mapScriptUrl();
    // Unescaped, the ampersand would end the query item, and the percent sign could be taken for
    // the start of an escape. Decoding the item has to give back the very same key.
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded), key);

    const QString script = settings.pageScript();
    // The settings stand in the script as a JSON literal. A property made by defineProperty is
    // read-only by default, and freeze does the same for the values in it, so page scripts can
    // read but not change them.
    const QString prefix = QStringLiteral("Object.defineProperty(window, 'vrinPageSettings', "
                                          "{value: Object.freeze(");
    const QString suffix = QStringLiteral(")});");
    QVERIFY(script.startsWith(prefix));
    QVERIFY(script.endsWith(suffix));
    const QByteArray json = script.mid(prefix.size(), script.size() - prefix.size() - suffix.size())
                                .toUtf8();
    QJsonParseError error;
    const QJsonObject values = QJsonDocument::fromJson(json, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(values.value(QStringLiteral("mapScript")).toString(),
             url.toString(QUrl::FullyEncoded));
    QCOMPARE(values.value(QStringLiteral("cursorTarget")).toString(),
             QStringLiteral("https://icons.example/target.png"));
    // Plain HTTP, or no address at all: the page uses its own images.
    QCOMPARE(values.value(QStringLiteral("cursorRabbit")).toString(), QString());
    QCOMPARE(values.value(QStringLiteral("cursorTurtle")).toString(), QString());
}

void TestMapViewController::emptySettingsWrittenOnce()
{
    const QString ini = m_home->path() + QStringLiteral("/ConfigAnalyzer.ini");
    writeIniValues(ini, {{QString(MapPageSettings::cursorTargetKey),
                          QStringLiteral("https://a.example/t.png")}});
    // One key is there beforehand, so the test sees both sides: a missing key is written empty and
    // a present one keeps its value. The second call must leave the result of the first as it is.
    MapPageSettings::writeDefaultsIfMissing(ini);
    MapPageSettings::writeDefaultsIfMissing(ini);
    const QSettings settings(ini, QSettings::IniFormat);
    for (QLatin1StringView key :
         {MapPageSettings::scriptAddressKey, MapPageSettings::apiKeyKey,
          MapPageSettings::cursorRabbitKey, MapPageSettings::cursorTurtleKey}) {
        // Presence is checked apart because value gives an empty text for a missing key too, so
        // the comparison below would pass even if nothing had been written.
        QVERIFY2(settings.contains(key), key.data());
        QCOMPARE(settings.value(key).toString(), QString());
    }
    QCOMPARE(settings.value(MapPageSettings::cursorTargetKey).toString(),
             QStringLiteral("https://a.example/t.png"));
}

void TestMapViewController::consoleLinesNeverHoldTheKey()
{
    const QString key = QStringLiteral("Secret Key+1");
    const QString ini = writeIniValues(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
                                       {{QString(MapPageSettings::scriptAddressKey),
                                         QStringLiteral("https://maps.example/api/js")},
                                        {QString(MapPageSettings::apiKeyKey), key}});
    RecordingPage page(MapPageSettings::read(ini));
    const QString source = MapPageSettings::read(ini).mapScriptUrl().toString(QUrl::FullyEncoded);
    // Confirms that the URL holds the key in another form than the settings do: the blank as %20
    // and the plus as %2B. Both forms go into the console message below, the encoded one within
    // the URL and the plain one by itself.
    QVERIFY(source.contains(QStringLiteral("Secret%20Key%2B1")));

    LogCapture log;
    page.javaScriptConsoleMessage(QWebEnginePage::ErrorMessageLevel,
                                  QStringLiteral("Failed to load %1; key %2").arg(source, key), 7,
                                  source);
    QCOMPARE(log.lines().size(), 1);
    const QString line = log.lines().constFirst();
    QVERIFY2(!line.contains(QStringLiteral("Secret")), qPrintable(line));
    QVERIFY2(line.contains(QStringLiteral("Javascript Console: Line: 7, Source: "
                                          "https://maps.example/api/js?key=***, Failed to load")),
             qPrintable(line));
}

void TestMapViewController::navigationOnlyToThePage_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("the page") << JSConnector::pageUrl << true << true;
    QTest::newRow("the page, fragment")
        << QUrl(QStringLiteral("qrc:/Resources/map.html#x")) << true << true;
    // Being a qrc address is not enough: the main frame may show the one page and nothing else.
    QTest::newRow("another resource")
        << QUrl(QStringLiteral("qrc:/Resources/script.js")) << true << false;
    // The query matters for the log check: the refusal is logged, but key= must not appear in the
    // line.
    QTest::newRow("a web site") << QUrl(QStringLiteral("https://example.org/?key=1")) << true
                                << false;
    QTest::newRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd")) << true << false;
    // The limit is on the main frame; a frame within the page may load another address.
    QTest::newRow("a frame of the map service")
        << QUrl(QStringLiteral("https://maps.example/frame")) << false << true;
}

void TestMapViewController::navigationOnlyToThePage()
{
    QFETCH(QUrl, url);
    QFETCH(bool, mainFrame);
    QFETCH(bool, accepted);

    LogCapture log;
    QCOMPARE(
        m_page->acceptNavigationRequest(url, QWebEnginePage::NavigationTypeLinkClicked, mainFrame),
        accepted);
    if (!accepted) {
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(
            QStringLiteral("(JSConnector) The map page may not go to")));
        QVERIFY(!log.lines().constFirst().contains(QStringLiteral("key=")));
    }
}

void TestMapViewController::requestFilter_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("the page") << QStringLiteral("qrc:/Resources/map.html") << true;
    QTest::newRow("the channel script")
        << QStringLiteral("qrc:///qtwebchannel/qwebchannel.js") << true;
    QTest::newRow("map service") << QStringLiteral("https://maps.example/api/js?key=1") << true;
    QTest::newRow("inline image") << QStringLiteral("data:image/png;base64,AAAA") << true;
    QTest::newRow("blob") << QStringLiteral("blob:qrc:/1234") << true;
    // Of the network schemes tried here only https passes: http, ftp and ws are refused, and file
    // is refused although it is local.
    QTest::newRow("plain http") << QStringLiteral("http://maps.example/api/js") << false;
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("ftp") << QStringLiteral("ftp://files.example/a") << false;
    QTest::newRow("web socket") << QStringLiteral("ws://127.0.0.1:1/") << false;
}

void TestMapViewController::requestFilter()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(MapPageRequestFilter::isAllowed(QUrl(url)), allowed);
}

void TestMapViewController::pageSettings()
{
    QWebEngineSettings *settings = m_page->settings();
    QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    // The page is a local resource but loads the map script over https, which this attribute
    // permits. Access to local files stays off.
    QVERIFY(settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));

    const QList<QWebEngineScript> scripts = m_page->scripts().find(
        QStringLiteral("vrinPageSettings"));
    QCOMPARE(scripts.size(), 1);
    // At document creation the settings exist before the page's own scripts run and ask for them.
    QCOMPARE(scripts.at(0).injectionPoint(), QWebEngineScript::DocumentCreation);
    // Page scripts run in the main world; a property set on window in another world would not be
    // visible to them. The cast gives both sides of the comparison one type.
    QCOMPARE(scripts.at(0).worldId(), quint32(QWebEngineScript::MainWorld));
    QCOMPARE(scripts.at(0).sourceCode(), MapPageSettings().pageScript());
}

void TestMapViewController::channelObjectPublishesTheProtocolOnly()
{
    // What the web channel hands to the page: every public method and
    // signal, every property. Beyond QObject's own, only the protocol.
    const QMetaObject *meta = m_page->channelObject()->metaObject();
    QStringList members;
    // Starting at methodOffset skips what is inherited from QObject, such as destroyed and
    // deleteLater, and leaves the class's own methods.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() == QMetaMethod::Public || method.methodType() == QMetaMethod::Signal)
            members << QString::fromLatin1(method.methodSignature());
    }
    // Sorted so that the order of declaration does not matter. A new public slot or signal makes
    // the comparison fail until it is added to the list here.
    members.sort();
    QCOMPARE(
        members,
        (QStringList{
            QStringLiteral("connected()"), QStringLiteral("drawCursor(QString)"),
            QStringLiteral("drawOneLap(QString)"), QStringLiteral("drawSecondCursor(QString)"),
            QStringLiteral("drawTwoLaps(QString,QString)"), QStringLiteral("receiveData(QString)"),
            QStringLiteral("sendTextToJS(QString)"), QStringLiteral("setOptions(QString)")}));
    // Equal numbers mean that the class adds no property of its own.
    QCOMPARE(meta->propertyCount(), meta->propertyOffset());
    // The class must derive from QObject directly: members of a class in between would lie below
    // methodOffset and escape the loop above.
    QCOMPARE(meta->superClass(), &QObject::staticMetaObject);
}

void TestMapViewController::receiveDataEchoesAndLogs()
{
    m_controller->initOnlineMap({}, 0);
    m_page->messages.clear();
    LogCapture log;
    // Text from the page goes back to it as sendTextToJS and is also logged. The sendData call
    // after it leads to the same message from the program's side.
    m_page->channelObject()->receiveData(QStringLiteral("hello"));
    m_page->sendData(QStringLiteral("again"));
    QCOMPARE(m_page->names(),
             (QStringList{QStringLiteral("sendTextToJS"), QStringLiteral("sendTextToJS")}));
    QCOMPARE(m_page->messages.at(0).args.at(0), QStringLiteral("hello"));
    QCOMPARE(m_page->messages.at(1).args.at(0), QStringLiteral("again"));
    QVERIFY(log.lines()
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("(MapPageChannel::receiveData) hello")));
}

// Creates the application and runs the test slots. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMapViewController)
#include "tst_mapviewcontroller.moc"
