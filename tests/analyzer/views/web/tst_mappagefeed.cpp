// The map page following the session library, against a recording page:
// what the page is sent when it reports ready (in order: its map, the
// options, the laps), and what each change of the library sends.

#include "lap.h"
#include "mappagechannel.h"
#include "mappagefeed.h"
#include "mappagemessages.h"
#include "mappagetestsupport.h"
#include "mapviewcontroller.h"
#include "session.h"
#include "sessionlibrary.h"
#include "simulatedride.h"
#include "temporaryhome.h"

#include <QTest>

// Puts a MapPageFeed between a SessionLibrary and a MapViewController and reads the calls that
// arrive at the recording page. The ready report goes from the page's channel object through the
// controller to the host, whose callback asks the feed for its whole state. Lap draws that follow
// a library change wait for the event loop, so the tests call settle before they look for them;
// centring and options are sent inside the call.
class TestMapPageFeed : public QObject
{
    Q_OBJECT

public:
    // Qt Test calls initMain before it creates the application object. Qt WebEngine needs the
    // shared contexts attribute, and it has to be set before the application exists, so init would
    // be too late.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void readySendsMapOptionsAndLapInOrder();
    void readyWithoutSession();
    void readyInAComparison();
    void nothingBeforeReady();
    void burstOfChangesDrawsOnce();
    void mapAppliedCentresTheMap();
    void comparisonStartsAndEnds();
    void noSessionDisplayedClearsThePage();
    void optionsAgain();

private:
    // The page reports its channel up; the window answers as its
    // mapViewReady does.
    void pageReady();
    void settle();
    LapPtr lapAt(int index) const { return m_laps->session()->getLapList().at(index); }

    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<SimulatedRide> m_laps;
    std::unique_ptr<SessionLibrary> m_library;
    std::unique_ptr<RecordingPage> m_page;
    std::unique_ptr<MapViewController> m_controller;
    std::unique_ptr<MapPageFeed> m_feed;
    // Held by value because the controller is given its address; init replaces the contents and
    // leaves the address as it is.
    ReadyHost m_host;
    QString m_ini;
};

void TestMapPageFeed::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_ini = writeIniValues(m_home->path() + QStringLiteral("/ConfigAnalyzer.ini"),
                           {{QStringLiteral("showLocalMinMax"), true},
                            {QStringLiteral("showPartielsPoints"), true},
                            {QStringLiteral("useGradientCompare"), false}});
    m_laps = std::make_unique<SimulatedRide>(SimulatedRide::smallTrack(),
                                             SimulatedRide::smallRide(), SimulatedRide::Shown);
    // Laps 2 and 3 are the complete ones.
    QVERIFY(m_laps->isValid() && m_laps->lap(3));
    m_library = std::make_unique<SessionLibrary>();
    m_page = std::make_unique<RecordingPage>();
    m_controller = std::make_unique<MapViewController>();
    m_controller->attachPage(m_page.get());
    m_feed = std::make_unique<MapPageFeed>(m_library.get(), m_controller.get(), m_ini);
    m_host = ReadyHost();
    // The lambda looks m_feed up when it runs, so it reaches the feed of the current test.
    m_host.onReady = [this] { m_feed->sendState(); };
    m_controller->createMapView(&m_host, nullptr, false);
}

// Takes everything down in the reverse order of init, so that an object goes before those it was
// handed pointers to. A session added during the test belongs to the library and goes with it.
void TestMapPageFeed::cleanup()
{
    m_feed.reset();
    m_controller.reset();
    m_page.reset();
    m_library.reset();
    m_laps.reset();
    m_home.reset();
}

// Makes directly the call that the page's script would make over the web channel. The state is
// sent before it returns, so the tests can read the messages without settle.
void TestMapPageFeed::pageReady()
{
    m_page->channelObject()->connected();
}

// Delivers the posted events first and then whatever else is pending, so a draw the feed has put
// off reaches the page before the next check.
void TestMapPageFeed::settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TestMapPageFeed::readySendsMapOptionsAndLapInOrder()
{
    // This session has no map and is first in the library. If the feed took the first session
    // instead of the current one, the initMap text would carry the zero coordinates.
    Session *other = m_library->add(
        std::make_unique<Session>(QStringLiteral("/a/2026-04-30 at 08h00.tq1")));
    Session *session = m_library->add(m_laps->takeSession());
    m_library->setCurrentSession(session);
    m_library->setReferenceLap(lapAt(1));
    QVERIFY(other && session);
    settle();
    // Not ready yet: the reference lap went nowhere.
    QCOMPARE(m_page->messages.size(), 0);

    pageReady();
    QCOMPARE(m_host.readyCount, 1);
    QCOMPARE(m_page->names(), (QStringList{QStringLiteral("script"), QStringLiteral("setOptions"),
                                           QStringLiteral("drawOneLap")}));
    QCOMPARE(m_page->messages.at(0).args.at(0),
             QStringLiteral("initMap(\"%1\");").arg(MapViewController::coordinateText(session)));
    // The options travel as JSON with the values as texts, "true" and not true. Qt writes object
    // keys in sorted order, so the whole text can be compared.
    QCOMPARE(m_page->messages.at(1).args.at(0),
             QStringLiteral(R"({"compareGradient":"false","landmarks":"true","minMax":"true"})"));
    QCOMPARE(m_page->messages.at(2).args.at(0), LapJsObject::text(*lapAt(1)));
    // A draw still waiting from before the ready report would show up here as a fourth message.
    settle();
    QCOMPARE(m_page->messages.size(), 3);
}

void TestMapPageFeed::readyWithoutSession()
{
    pageReady();
    QCOMPARE(m_page->names(),
             (QStringList{QStringLiteral("script"), QStringLiteral("setOptions")}));
    QCOMPARE(m_page->messages.at(0).args.at(0), QStringLiteral("initMap(\"0.00000°, 0.00000°\");"));
}

void TestMapPageFeed::readyInAComparison()
{
    m_library->add(m_laps->takeSession());
    // The reference comes later in the list than the compared lap, so the arguments match only if
    // they go by role and not by list order.
    m_library->setReferenceLap(lapAt(2));
    m_library->setComparedLap(lapAt(1));
    pageReady();
    QCOMPARE(m_page->names().last(), QStringLiteral("drawTwoLaps"));
    QCOMPARE(m_page->messages.last().args,
             (QStringList{LapJsObject::text(*lapAt(2)), LapJsObject::text(*lapAt(1))}));
}

void TestMapPageFeed::nothingBeforeReady()
{
    Session *session = m_library->add(m_laps->takeSession());
    m_library->announceMapApplied(session);
    m_library->setReferenceLap(lapAt(1));
    m_library->setComparedLap(lapAt(2));
    m_library->announceSessionDisplayed(session);
    m_feed->sendOptions();
    settle();
    QCOMPARE(m_page->messages.size(), 0);
}

void TestMapPageFeed::burstOfChangesDrawsOnce()
{
    Session *session = m_library->add(m_laps->takeSession());
    pageReady();
    m_page->messages.clear();

    // The load road: the best lap becomes the reference, then the session
    // is announced displayed; the page gets the lap once.
    m_library->setReferenceLap(lapAt(1));
    m_library->announceSessionDisplayed(session);
    // Still nothing: the draw for both changes happens once, when the events run.
    QCOMPARE(m_page->messages.size(), 0);
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawOneLap")});
    QCOMPARE(m_page->messages.at(0).args.at(0), LapJsObject::text(*lapAt(1)));

    // Displayed again with the same reference lap: drawn again.
    m_page->messages.clear();
    m_library->announceSessionDisplayed(session);
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawOneLap")});

    // No reference lap (a session without a map or a complete lap): the
    // lap drawn before leaves the page.
    m_page->messages.clear();
    m_library->setReferenceLap(nullptr);
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("script")});
    QCOMPARE(m_page->messages.at(0).args.at(0), QStringLiteral("clearLaps();"));
}

void TestMapPageFeed::mapAppliedCentresTheMap()
{
    Session *session = m_library->add(m_laps->takeSession());
    Session *withoutMap = m_library->add(
        std::make_unique<Session>(QStringLiteral("/a/2026-04-30 at 08h00.tq1")));
    pageReady();
    m_page->messages.clear();
    m_library->announceMapApplied(session);
    // A session without a map still moves the page, to the zero coordinates, instead of sending
    // nothing.
    m_library->announceMapApplied(withoutMap);
    // No settle before this check: a centring is sent at once, so two announcements give two
    // scripts.
    QCOMPARE(m_page->names(), (QStringList{QStringLiteral("script"), QStringLiteral("script")}));
    QCOMPARE(m_page->messages.at(0).args.at(0),
             QStringLiteral("centerMap(\"%1\");").arg(MapViewController::coordinateText(session)));
    QCOMPARE(m_page->messages.at(1).args.at(0),
             QStringLiteral("centerMap(\"0.00000°, 0.00000°\");"));
}

void TestMapPageFeed::comparisonStartsAndEnds()
{
    m_library->add(m_laps->takeSession());
    m_library->setReferenceLap(lapAt(1));
    pageReady();
    m_page->messages.clear();

    m_library->setReferenceLap(lapAt(2));
    // Only the state at the time the events run counts, so the page gets the pair and no single
    // lap before it.
    m_library->setComparedLap(lapAt(1));
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawTwoLaps")});
    QCOMPARE(m_page->messages.at(0).args,
             (QStringList{LapJsObject::text(*lapAt(2)), LapJsObject::text(*lapAt(1))}));

    m_page->messages.clear();
    m_library->setComparedLap(nullptr);
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawOneLap")});
    QCOMPARE(m_page->messages.at(0).args.at(0), LapJsObject::text(*lapAt(2)));
}

// A file that cannot be shown: the page lets go of every lap, once; a
// session displayed again draws its lap.
void TestMapPageFeed::noSessionDisplayedClearsThePage()
{
    Session *session = m_library->add(m_laps->takeSession());
    m_library->setCurrentSession(session);
    m_library->setReferenceLap(lapAt(1));
    pageReady();
    m_page->messages.clear();

    m_library->clearCurrentSession();
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("script")});
    QCOMPARE(m_page->messages.at(0).args.at(0), QStringLiteral("clearLaps();"));

    m_page->messages.clear();
    m_library->setCurrentSession(session);
    m_library->setReferenceLap(lapAt(2));
    m_library->announceSessionDisplayed(session);
    settle();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("drawOneLap")});
}

void TestMapPageFeed::optionsAgain()
{
    pageReady();
    m_page->messages.clear();
    // Only the named key changes in the existing file: landmarks and compareGradient keep the
    // values init wrote, while minMax turns from true to false. The new text can only come from
    // reading the file again.
    writeIniValues(m_ini, {{QStringLiteral("showLocalMinMax"), false}});
    m_feed->sendOptions();
    QCOMPARE(m_page->names(), QStringList{QStringLiteral("setOptions")});
    QCOMPARE(m_page->messages.at(0).args.at(0),
             QStringLiteral(R"({"compareGradient":"false","landmarks":"true","minMax":"false"})"));
}

QTEST_MAIN(TestMapPageFeed)
#include "tst_mappagefeed.moc"
