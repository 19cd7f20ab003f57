// One connection attempt through its own interface, against scripted
// discovery and a simulated logger: which service gets the stream, when
// the logger counts as linked, what a peer at another address or an error
// leaves, and what the attempt's end and a stream that cannot be written
// to do.

#include "device.h"
#include "eventwait.h"
#include "linkattempt.h"
#include "logcapture.h"
#include "pairedloggerrig.h"
#include "scripteddiscovery.h"
#include "servicesearch.h"
#include "simulatedlogger.h"
#include "userfolders.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(QList<ScriptedDiscovery::Service>)

namespace {

constexpr char loggerAddress[] = "00:11:22:33:44:01";

// An attempt to "Vrin 1", reachable through scripted discovery.
class Attempt
{
public:
    explicit Attempt(const QList<ScriptedDiscovery::Service> &services = {{"Vrin", {}, {}}})
    {
        logger.setPeer(QStringLiteral("Vrin 1"), QBluetoothAddress(QString(loggerAddress)));
        discovery.addLogger(QBluetoothAddress(QString(loggerAddress)), &logger, services);
    }

    // Starts the attempt and waits for its search's end.
    bool search()
    {
        attempt.start(&target);
        auto *running = attempt.findChild<ServiceSearch *>();
        if (!running)
            return false;
        QSignalSpy done(running, &ServiceSearch::finished);
        return done.wait();
    }

    SimulatedLogger logger;
    ScriptedDiscovery discovery;
    Device target{QStringLiteral("Vrin 1"), QString::fromLatin1(loggerAddress), DEVICE_STANDARD};
    LinkAttempt attempt{discovery, UserFolders::monitorSpecificConfigPath()};
};

QString pairedList()
{
    return QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .value(QStringLiteral("PairedVrinList"))
        .toString();
}

} // namespace

class TestLinkAttempt : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void serviceMatch_data();
    void serviceMatch();
    void discoveryError();
    void peerAtAnotherAddress();
    void oxaPeerName();
    void endDuringTheSearch();
    void endClosesTheStream();
    void unwritableStreamCloses();
};

void TestLinkAttempt::init()
{
    QFile::remove(UserFolders::monitorSpecificConfigPath());
}

void TestLinkAttempt::serviceMatch_data()
{
    QTest::addColumn<QList<ScriptedDiscovery::Service>>("services");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("serviceText");

    using S = ScriptedDiscovery::Service;
    QTest::newRow("named Vrin") << QList<S>{{"Vrin", "", ""}} << true << "Vrin";
    QTest::newRow("Vrin in the description")
        << QList<S>{{"SPP", "Vrin data", ""}} << true << "SPP\n\tVrin data";
    QTest::newRow("Vrin in the provider")
        << QList<S>{{"SPP", "Serial", "Tarquell Vrin"}} << true << "SPP\n\tSerial\n\tTarquell Vrin";
    QTest::newRow("other services first")
        << QList<S>{{"Audio", "", ""}, {"Vrin", "", ""}} << true << "Vrin";
    QTest::newRow("services after the match")
        << QList<S>{{"Vrin", "", ""}, {"Audio", "Sink", ""}} << true << "Audio\n\tSink";
    QTest::newRow("nameless service skipped") << QList<S>{{"", "Vrin", ""}} << false << "";
    QTest::newRow("lower case") << QList<S>{{"vrin", "", ""}} << false << "vrin";
    QTest::newRow("no service") << QList<S>{} << false << "";
}

// The first service that names the logger gets the one stream of the
// attempt; the service text is the last named service's.
void TestLinkAttempt::serviceMatch()
{
    QFETCH(QList<ScriptedDiscovery::Service>, services);
    QFETCH(bool, linked);
    QFETCH(QString, serviceText);

    Attempt a(services);
    QSignalSpy linkedSpy(&a.attempt, &LinkAttempt::linked);
    QVERIFY(a.search());
    QVERIFY(a.attempt.isSearching());
    if (linked)
        QVERIFY(linkedSpy.wait());
    QVERIFY(deliverPostedEvents());
    QCOMPARE(linkedSpy.count(), linked ? 1 : 0);
    if (linked)
        QCOMPARE(linkedSpy.first().first().value<Device *>(), &a.target);
    QCOMPARE(a.attempt.hasStream(), linked);
    QCOMPARE(a.logger.isLinked(), linked);
    QCOMPARE(a.attempt.serviceText(), serviceText);
}

// A search that reports an error is only logged: the services it found
// still lead to the logger.
void TestLinkAttempt::discoveryError()
{
    Attempt a;
    a.discovery.failSearch(QBluetoothAddress(QString(loggerAddress)),
                           QBluetoothServiceDiscoveryAgent::InputOutputError);
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    LogCapture log;
    QVERIFY(a.search());
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::onVrinSelected) QBluetoothServiceDiscoveryAgent error "
                       "InputOutputError")));
    QVERIFY(linked.wait());
}

// The device at the address answers with another identity: it joins the
// paired list, but is not the logger asked for; the stream stays open and
// idle.
void TestLinkAttempt::peerAtAnotherAddress()
{
    Attempt a;
    a.logger.setPeer(QStringLiteral("Vrin 9"),
                     QBluetoothAddress(QStringLiteral("66:77:88:99:AA:BB")));
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    QVERIFY(a.search());
    QVERIFY(waitUntil([&] { return a.logger.isLinked(); }));
    QVERIFY(deliverPostedEvents());
    QCOMPARE(linked.count(), 0);
    QVERIFY(a.attempt.hasStream());
    QVERIFY(a.logger.requests().isEmpty());
    QCOMPARE(pairedList(), QStringLiteral("Vrin 9 (66:77:88:99:AA:BB)"));
}

// A peer name with "Oxa" makes the logger an Oxa edition before it links.
void TestLinkAttempt::oxaPeerName()
{
    Attempt a;
    a.logger.setPeer(QStringLiteral("Vrin Oxa 7"), QBluetoothAddress(QString(loggerAddress)));
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    QVERIFY(a.search());
    QVERIFY(linked.wait());
    QCOMPARE(a.target.getType(), DEVICE_OXA);
    QCOMPARE(a.target.getDeviceName(), QStringLiteral("Vrin Oxa"));
    QCOMPARE(pairedList(), QStringLiteral("Vrin Oxa 7 (%1)").arg(loggerAddress));
}

// Ended while it searches: no stream, and the search reports nothing more.
void TestLinkAttempt::endDuringTheSearch()
{
    Attempt a;
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    a.attempt.start(&a.target);
    QVERIFY(a.attempt.isSearching());
    QVERIFY(!a.attempt.end());
    QVERIFY(!a.attempt.isSearching());
    QVERIFY(deliverPostedEvents());
    QVERIFY(!a.attempt.hasStream());
    QVERIFY(!a.logger.isLinked());
    QCOMPARE(linked.count(), 0);
}

// Ended once linked: the stream closes without reporting it, and nothing is
// read or written any more.
void TestLinkAttempt::endClosesTheStream()
{
    Attempt a;
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    QSignalSpy closed(&a.attempt, &LinkAttempt::closed);
    QVERIFY(a.search());
    QVERIFY(linked.wait());
    QVERIFY(a.attempt.end());
    QVERIFY(!a.attempt.hasStream());
    QVERIFY(waitUntil([&] { return !a.logger.isLinked(); }));
    QVERIFY(!a.attempt.write(QByteArray("\x02\x01\x00\x00\x01\x03", 6)));
    QVERIFY(a.attempt.readAll().isEmpty());
    QVERIFY(deliverPostedEvents());
    QCOMPARE(closed.count(), 0);
}

// A stream that does not take a frame is reported closed once the step
// that wrote is over; so is one the logger ends.
void TestLinkAttempt::unwritableStreamCloses()
{
    Attempt a;
    QSignalSpy linked(&a.attempt, &LinkAttempt::linked);
    QSignalSpy closed(&a.attempt, &LinkAttempt::closed);
    QVERIFY(a.search());
    QVERIFY(linked.wait());
    a.logger.breakStream();
    QVERIFY(!a.attempt.write(QByteArray("\x02\x01\x00\x00\x01\x03", 6)));
    QCOMPARE(closed.count(), 0);
    QVERIFY(closed.wait());
    QCOMPARE(closed.count(), 1);

    Attempt dropped;
    QSignalSpy droppedLinked(&dropped.attempt, &LinkAttempt::linked);
    QSignalSpy droppedClosed(&dropped.attempt, &LinkAttempt::closed);
    QVERIFY(dropped.search());
    QVERIFY(droppedLinked.wait());
    dropped.logger.dropLink();
    QVERIFY(droppedClosed.wait());
}

QTEST_GUILESS_MAIN(TestLinkAttempt)
#include "tst_linkattempt.moc"
