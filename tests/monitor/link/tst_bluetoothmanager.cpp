/*
 * Exercises BluetoothManager end to end against a SimulatedLogger, with scripted discovery and an
 * in-process pipe between them, so that framing, escaping and reply decoding run as they do on a
 * link. LoggerLink ties the three together: openLinked() selects the device, lets the exchange
 * that follows the connection run out and clears the recorded requests. A test then calls a sender
 * or makes the logger send frames, and compares the manager's signals, the logger's requests and
 * the captured log lines. Before a test claims that something did not happen, it has to let the
 * traffic finish, which is what settle() is for.
 */
#include "bluetoothmanager.h"
#include "logcapture.h"
#include "scripteddiscovery.h"
#include "simulatedlogger.h"
#include "wireframebuilder.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

using Sender = std::function<void(BluetoothManager &)>;
using Shape = std::function<void(SimulatedLogger &)>;
// Makes the three types usable as columns of the data tables, whose addColumn() and QFETCH work
// through Qt's metatype system.
Q_DECLARE_METATYPE(Sender)
Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(LinkFaults::ReplyFault)

namespace {

// Start of the lines logged for trouble in the received byte stream, such as a checksum error.
// Tests filter on it, so that the link's ordinary lines do not disturb the comparison.
constexpr char codecLinePrefix[] = "(BluetoothManager::readSocket) CTqCom.Proc - ";

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Gives the raw bits of a float, for exact comparison: QCOMPARE on two floats is fuzzy and would
// let a small change in a coordinate pass. The copy by memcpy reads the bits without breaking the
// aliasing rules.
quint32 bitsOf(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The status poll never ticks during these tests, so that every request and
// reply they count is their own.
BluetoothManager::Intervals withoutPoll()
{
    BluetoothManager::Intervals intervals;
    // 3600 * 1000 = 3600000, an hour in milliseconds, far longer than a test runs. The other
    // intervals keep their defaults.
    intervals.status = 3600 * 1000;
    return intervals;
}

// A discovery that reaches the logger at the device's address.
std::unique_ptr<LinkDiscovery> discoveryOf(SimulatedLogger &logger, const Device &device)
{
    auto discovery = std::make_unique<ScriptedDiscovery>();
    // The logger is entered under the device's address, whatever address it gives as a peer. That
    // is how linking() can reach a logger whose own address does not match the device.
    discovery->addLogger(QBluetoothAddress(device.getMacAddress()), &logger);
    return discovery;
}

// A link manager wired to a simulated logger through scripted discovery
// and the in-process pipe.
class LoggerLink
{
public:
    // The manager's initialiser already uses logger and device, so both must be declared before it
    // in the class.
    LoggerLink()
        : manager(discoveryOf(logger, device))
    {
        manager.setIntervals(withoutPoll());
    }

    // Starts a connection attempt and waits until the transport is up.
    bool open()
    {
        manager.onVrinSelected(&device);
        // Looks at the logger's side only. The transport can be up while the manager has refused
        // the peer, so a caller that needs an accepted device must check getVrinconnected() too,
        // as openLinked() does.
        return QTest::qWaitFor([this] { return logger.isLinked(); });
    }

    // Links the logger and lets the post-connect exchange end, so that what
    // a test then sees is its own.
    bool openLinked()
    {
        // The order counts: settle() sends requests over the link, so it is tried only once the
        // manager holds the device as connected. On failure the recorded requests are left as they
        // are.
        if (!open() || manager.getVrinconnected() != &device || !settle())
            return false;
        logger.clearRequests();
        return true;
    }

    // Makes the logger answer the protocol-version request as scripted.
    bool negotiate()
    {
        manager.comVersion();
        // Waiting for the version reply alone would not do: the reply can make the manager ask for
        // the product name, and settle() also waits for that second exchange.
        return settle();
    }

    // Returns once every reply to what was sent before, and to what those
    // replies made the manager send, has been handled: calibration round
    // trips, each sent after the last came back, until two in a row go
    // with no other request (a request sent during one reaches the logger
    // before the next one's ping).
    bool settle()
    {
        // Bounds the loop, so that a manager that never stops sending makes settle() return false
        // instead of hanging the test.
        constexpr int maxRounds = 10;
        QSignalSpy pings(&manager, &BluetoothManager::performCalibration);
        int quietRounds = 0;
        for (int round = 1; round <= maxRounds && quietRounds < 2; ++round) {
            const qsizetype before = logger.requests().size();
            manager.PerformCalibration(false);
            // The spy is new in each call, so its count equals the round number once this round's
            // ping is answered. A lost answer ends the wait by timeout and settle() fails.
            if (!QTest::qWaitFor([&] { return pings.count() == round; }))
                return false;
            // The ping itself adds one request, so before + 1 means that nothing else reached the
            // logger in this round. With two or more new requests the count of quiet rounds goes
            // back to 0. The pings stay in the logger's record, which is why tests that call
            // settle() count requests by command and not by the size of the list.
            quietRounds = logger.requests().size() == before + 1 ? quietRounds + 1 : 0;
        }
        return quietRounds == 2;
    }

    // The order of these members matters. They are built from top to bottom, and manager is built
    // from logger and device; they are destroyed from bottom to top, so manager goes while the
    // objects it refers to still exist.
    SimulatedLogger logger;
    Device device{QStringLiteral("Vrin 12"), QStringLiteral("00:11:22:33:44:55"), DEVICE_STANDARD};
    BluetoothManager manager;
};

} // namespace

// Each test builds its own logger, device and manager, so no link state passes from one to the
// next. The logging filter rules are shared by the whole process, and traceAlone(), which changes
// them, has to put them back.
class TestBluetoothManager : public QObject
{
    Q_OBJECT

private slots:
    void linking_data();
    void linking();
    void unreachableLogger();
    void linkEndedByLogger();
    void unsentFrameEndsTheLink();
    void framesAfterTheLinkEnded();
    void framesWhileAReplyBoxIsOpen();
    void newLinkEndsTheOldOne();
    void versionNegotiation_data();
    void versionNegotiation();
    void statusReplies_data();
    void statusReplies();
    void liveMotion_data();
    void liveMotion();
    void firmwareVersions_data();
    void firmwareVersions();
    void orientation();
    void unaskedFrames();
    void senders_data();
    void senders();
    void replyFaults_data();
    void replyFaults();
    void deliveryShapes_data();
    void deliveryShapes();
    void randomisedRoundTrip_data();
    void randomisedRoundTrip();
    void logCategories();
    void traceAlone();
};

void TestBluetoothManager::linking_data()
{
    QTest::addColumn<QString>("peerName");
    QTest::addColumn<QString>("peerAddress");
    QTest::addColumn<QString>("deviceAddress");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    QTest::newRow("matching peer")
        << "Vrin 12"
        << "00:11:22:33:44:55"
        << "00:11:22:33:44:55" << true << int(DEVICE_STANDARD) << "Vrin 12";
    QTest::newRow("address in other case")
        << "Vrin 12"
        << "00:1A:7D:DA:71:13"
        << "00:1a:7d:da:71:13" << true << int(DEVICE_STANDARD) << "Vrin 12";
    // The device takes the fixed name Vrin Oxa, not the peer's full Vrin Oxa 7, and its type
    // changes from standard to Oxa.
    QTest::newRow("peer named Oxa") << "Vrin Oxa 7"
                                    << "00:11:22:33:44:55"
                                    << "00:11:22:33:44:55" << true << int(DEVICE_OXA) << "Vrin Oxa";
    // Discovery finds a logger at the device's address, but the peer then gives another one. The
    // transport comes up, yet the manager must neither take the device as connected nor send a
    // signal.
    QTest::newRow("peer with another address")
        << "Vrin 12"
        << "66:77:88:99:AA:BB"
        << "00:11:22:33:44:55" << false << int(DEVICE_STANDARD) << "Vrin 12";
    // The peer's name is looked at before its address.
    QTest::newRow("Oxa peer with another address")
        << "Vrin Oxa 7"
        << "66:77:88:99:AA:BB"
        << "00:11:22:33:44:55" << false << int(DEVICE_OXA) << "Vrin Oxa";
}

void TestBluetoothManager::linking()
{
    QFETCH(QString, peerName);
    QFETCH(QString, peerAddress);
    QFETCH(QString, deviceAddress);
    QFETCH(bool, linked);
    QFETCH(int, type);
    QFETCH(QString, name);

    // Built by hand and not through LoggerLink, whose device has a fixed address; the spies must
    // also be in place before the device is selected.
    SimulatedLogger logger;
    logger.setPeer(peerName, QBluetoothAddress(peerAddress));
    Device device(QStringLiteral("Vrin 12"), deviceAddress, DEVICE_STANDARD);
    BluetoothManager manager(discoveryOf(logger, device));
    QSignalSpy status(&manager, &BluetoothManager::connexionStatus);
    QSignalSpy connectedVrin(&manager, &BluetoothManager::connectedVrin);

    manager.onVrinSelected(&device);
    // No settle() follows, so the manager has to have sent its signals by the time this wait
    // returns.
    QVERIFY(QTest::qWaitFor([&] { return logger.isLinked(); }));

    QCOMPARE(manager.getVrinelected(), &device);
    QCOMPARE(manager.getVrinconnected(), linked ? &device : nullptr);
    QCOMPARE(int(device.getType()), type);
    QCOMPARE(device.getDeviceName(), name);
    if (linked) {
        QCOMPARE(status.count(), 1);
        // The signal carries the address as the device spells it: in the second row that is
        // 00:1a:7d:da:71:13, although the peer has capitals.
        QCOMPARE(status.first(), (QVariantList{deviceAddress, QStringLiteral("Connected")}));
        QCOMPARE(connectedVrin.count(), 1);
        QCOMPARE(connectedVrin.first().first().value<Device *>(), &device);
    } else {
        QCOMPARE(status.count(), 0);
        QCOMPARE(connectedVrin.count(), 0);
    }
}

void TestBluetoothManager::unreachableLogger()
{
    // Created before the link, so that it also catches what is logged while the manager is built
    // and, later, destroyed.
    LogCapture log;
    LoggerLink link;
    link.logger.setReachable(false);
    link.manager.onVrinSelected(&link.device);

    const QString line = QStringLiteral(
        "(BluetoothManager::addService) QBluetoothSocket error HostNotFoundError");
    // The log line marks the end of the attempt. LoggerLink::open() is of no use here, since it
    // waits for a link that never comes.
    QVERIFY(QTest::qWaitFor([&] { return log.lines().contains(line); }));
    QVERIFY(!link.logger.isLinked());
    QCOMPARE(link.manager.getVrinconnected(), nullptr);
    link.manager.GetDeviceStatus();
    QCOMPARE(link.logger.requests().size(), 0);
}

void TestBluetoothManager::linkEndedByLogger()
{
    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy status(&link.manager, &BluetoothManager::connexionStatus);
    QSignalSpy disconnectVrin(&link.manager, &BluetoothManager::disconnectVrin);

    link.logger.dropLink();
    QVERIFY(disconnectVrin.wait());
    // The signal passes a null device, so a receiver cannot learn from it which logger has gone;
    // the address comes with connexionStatus.
    QCOMPARE(disconnectVrin.first().first().value<Device *>(), nullptr);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first(),
             (QVariantList{QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Disconnected")}));
    QCOMPARE(link.manager.getVrinconnected(), nullptr);

    // Nothing is sent over an ended link.
    const qsizetype before = link.logger.requests().size();
    link.manager.GetDeviceStatus();
    // Lets queued events run, so that a request sent in spite of the ended link would reach the
    // logger before the counts are compared.
    QTest::qWait(0);
    QCOMPARE(link.logger.requests().size(), before);
}

// A frame the stream does not take ends the link once the step that sent
// it is over, however many frames that step sent; the next link works.
void TestBluetoothManager::unsentFrameEndsTheLink()
{
    LogCapture log;
    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy disconnectVrin(&link.manager, &BluetoothManager::disconnectVrin);

    link.logger.breakStream();
    link.manager.GetDeviceStatus();
    link.manager.GetOrientation();
    // The two failed writes have already happened, but the device still counts as connected: the
    // link is ended later, from the event loop. Code that sends several frames in a row can thus
    // go on using the device until its step is over.
    QCOMPARE(link.manager.getVrinconnected(), &link.device);
    QVERIFY(disconnectVrin.wait());
    QCOMPARE(disconnectVrin.count(), 1);
    QCOMPARE(link.manager.getVrinconnected(), nullptr);
    // Each unsent frame logs its own command code, 0xff for the status and 0x92 for the
    // orientation, while the two together cause a single disconnection.
    QCOMPARE(
        log.linesStartingWith(QStringLiteral("(BluetoothManager::write) Command 0x")),
        (QStringList{
            QStringLiteral(
                "(BluetoothManager::write) Command 0xff could not be sent: the link is ended"),
            QStringLiteral(
                "(BluetoothManager::write) Command 0x92 could not be sent: the link is ended")}));
    QVERIFY(link.logger.requests().isEmpty());

    // The same manager and logger are linked again, which shows that the failed writes leave
    // nothing behind that would end the new link; the disconnection count stays at 1.
    QVERIFY(link.openLinked());
    link.manager.GetDeviceStatus();
    QVERIFY(link.settle());
    QCOMPARE(link.logger.requestCount(SimulatedLogger::GetDeviceStatus), 1);
    QCOMPARE(disconnectVrin.count(), 1);
}

// A handler that ends the link (here a window's slot) ends it for the
// frames that came in the same read too: nothing the ended link's logger
// sent after that frame reaches the windows or the next link.
void TestBluetoothManager::framesAfterTheLinkEnded()
{
    LoggerLink link;
    QVERIFY(link.openLinked());
    // The slot runs inside the stopRecord signal, when the manager has handled the first of the
    // three frames and still has the other two to deal with.
    QObject::connect(&link.manager, &BluetoothManager::stopRecord, &link.manager,
                     [&link] { link.manager.stopConnexionTimer(); });
    QSignalSpy stopped(&link.manager, &BluetoothManager::stopRecord);
    QSignalSpy status(&link.manager, &BluetoothManager::deviceStatusReceived);
    QSignalSpy firmware(&link.manager, &BluetoothManager::firmwareVersionReceived);

    // Holding the output and releasing it once puts the three frames in the same read. Sent apart,
    // the last two could arrive after the link had gone and would not test the frames already
    // read.
    link.logger.faults().hold();
    link.logger.sendFrames({{SimulatedLogger::StopRecord, {}},
                            {SimulatedLogger::GetDeviceStatus, hex("000000000901")},
                            {SimulatedLogger::GetFirmwareVersion, QByteArray("1.9.0.0")}});
    link.logger.releaseOutput();
    // wait() returns after the handler that emitted the signal has finished, so a status or
    // firmware signal from the same read would be counted by then.
    QVERIFY(stopped.wait());
    QCOMPARE(link.manager.getVrinconnected(), nullptr);
    QCOMPARE(status.count(), 0);
    QCOMPARE(firmware.count(), 0);
}

// The window answers the calibration reply with a modal box, whose event
// loop runs inside the reply's signal. The logger's next bytes reach the
// link meanwhile, and a frame whose start came in the same read as the
// calibration reply still arrives whole.
void TestBluetoothManager::framesWhileAReplyBoxIsOpen()
{
    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy status(&link.manager, &BluetoothManager::deviceStatusReceived);
    // Stays at -1 until the box has closed. After that, 0 means the box closed by its timer with
    // no status seen, and 1 that the status came while it was open.
    qsizetype statusWhileOpen = -1;
    // Connected after openLinked() on purpose: the calibration round trips of settle() would open
    // the box as well. For the same reason the rest of this test does not call settle().
    QObject::connect(&link.manager, &BluetoothManager::performCalibration, &link.manager, [&] {
        QEventLoop box;
        QObject::connect(&link.manager, &BluetoothManager::deviceStatusReceived, &box,
                         &QEventLoop::quit);
        // A guard shorter than the 10000 ms allowed below, so that a status that never comes ends
        // the box and shows as a wrong count instead of a blocked event loop.
        QTimer::singleShot(5000, &box, &QEventLoop::quit);
        // A box posts events of its own as it shows; they also bring in
        // the test pipe's deliveries posted before it opened.
        QMetaObject::invokeMethod(
            &box, [] {}, Qt::QueuedConnection);
        box.exec();
        statusWhileOpen = status.count();
    });

    // The first read ends inside the status frame: 02 FF 06 00 | 00 00 ...
    const QByteArray calibrationFrame = WireFrameBuilder::frame(
        SimulatedLogger::PerformCalibration);
    // The split falls after the start byte, the command and the two length bytes of the second
    // frame. The receiver therefore holds a frame begun but not finished when the calibration
    // signal opens the box, and must carry on with it from inside the nested event loop.
    link.logger.faults().setSplitPoints({int(calibrationFrame.size()) + 4});
    link.logger.faults().hold();
    link.logger.sendFrames({{SimulatedLogger::PerformCalibration, {}},
                            {SimulatedLogger::GetDeviceStatus, hex("050000001701")}});
    link.logger.releaseOutput();
    QTRY_VERIFY_WITH_TIMEOUT(statusWhileOpen >= 0, 10000);
    QCOMPARE(statusWhileOpen, 1);
    // 05 00 00 00 is the error word, low byte first, so 0x05; 17 hex is GPS level 23; the last
    // byte 01 is the recording state.
    const auto received = status.first().first().value<HCOMDEVICESTATUS>();
    QCOMPARE(received.errorFlags, 0x05u);
    QCOMPARE(int(received.gpsLevel), 23);
    QCOMPARE(int(received.recording), 1);
}

void TestBluetoothManager::newLinkEndsTheOldOne()
{
    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy status(&link.manager, &BluetoothManager::connexionStatus);
    QSignalSpy disconnectVrin(&link.manager, &BluetoothManager::disconnectVrin);

    // Selects the device again while it is linked. The old link has to be reported as ended before
    // the new one is reported as connected, otherwise a window that follows these signals would
    // finish on Disconnected.
    QVERIFY(link.openLinked());
    QCOMPARE(disconnectVrin.count(), 1);
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.at(0).at(1).toString(), QStringLiteral("Disconnected"));
    QCOMPARE(status.at(1).at(1).toString(), QStringLiteral("Connected"));
    QVERIFY(link.settle());
}

void TestBluetoothManager::versionNegotiation_data()
{
    QTest::addColumn<QByteArray>("versionReply");
    QTest::addColumn<QByteArray>("productName");
    QTest::addColumn<bool>("nameAsked");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("redrawn"); // the Oxa signals

    // The length 8 takes in the closing NUL: seven characters and one zero byte. The version is
    // compared in that form, as the rows with 7 bytes and with an X in last place show.
    const QByteArray v2("2.0.0.0", 8);
    QTest::newRow("2.0.0.0, Vrin Oxa")
        << v2 << QByteArray("Vrin Oxa") << true << int(DEVICE_OXA) << "Vrin Oxa" << true;
    QTest::newRow("2.0.0.0, Vrin Oxa and NUL")
        << v2 << QByteArray("Vrin Oxa\0\0\0", 11) << true << int(DEVICE_OXA) << "Vrin Oxa" << true;
    // In this row and the next two the name is asked for but is not exactly Vrin Oxa: wrong case,
    // extra text, or padding with spaces. The device then keeps its own name and the type it
    // started with, and nothing is redrawn.
    QTest::newRow("2.0.0.0, lower case")
        << v2 << QByteArray("vrin oxa") << true << int(DEVICE_OXA) << "Vrin 12" << false;
    QTest::newRow("2.0.0.0, longer name")
        << v2 << QByteArray("Vrin Oxa 2") << true << int(DEVICE_OXA) << "Vrin 12" << false;
    QTest::newRow("2.0.0.0, name beyond 30 bytes")
        << v2 << QByteArray("Vrin Oxa").leftJustified(40, ' ') << true << int(DEVICE_OXA)
        << "Vrin 12" << false;
    QTest::newRow("1.5.0.0") << QByteArray("1.5.0.0", 8) << QByteArray("Vrin Oxa") << false
                             << int(DEVICE_STANDARD) << "Vrin 12" << false;
    QTest::newRow("2.0.0.0 and one byte more")
        << QByteArray("2.0.0.0X") << QByteArray("Vrin Oxa") << false << int(DEVICE_STANDARD)
        << "Vrin 12" << false;
    // A reply that is not 8 bytes changes nothing.
    QTest::newRow("2.0.0.0 without NUL") << QByteArray("2.0.0.0") << QByteArray("Vrin Oxa") << false
                                         << int(DEVICE_OXA) << "Vrin 12" << false;
}

// The device starts as an Oxa edition, so that both ways of the type show.
void TestBluetoothManager::versionNegotiation()
{
    QFETCH(QByteArray, versionReply);
    QFETCH(QByteArray, productName);
    QFETCH(bool, nameAsked);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, redrawn);

    LoggerLink link;
    link.device.setType(DEVICE_OXA);
    link.logger.setReplyPayload(SimulatedLogger::ComVersion, versionReply);
    link.logger.setProductName(productName);
    QVERIFY(link.openLinked());
    // The spies are made after openLinked(), because linking emits connexionStatus and
    // connectedVrin too, and those must not be counted as redraws.
    QSignalSpy paired(&link.manager, &BluetoothManager::newVrinPaired);
    QSignalSpy status(&link.manager, &BluetoothManager::connexionStatus);
    QSignalSpy connectedVrin(&link.manager, &BluetoothManager::connectedVrin);

    QVERIFY(link.negotiate());

    // openLinked() emptied the record, so the first entry is the request made by negotiate(). It
    // carries the program's own version, closed by a NUL.
    QCOMPARE(link.logger.requests().first().command, quint8(SimulatedLogger::ComVersion));
    QCOMPARE(link.logger.requests().first().payload, QByteArray("2.0.0.0", 8));
    // settle() has let the follow-up exchange end, so a count of 0 means that the name was not
    // asked for, not that the request is still on its way.
    QCOMPARE(link.logger.requestCount(SimulatedLogger::GetProductName), nameAsked ? 1 : 0);
    QCOMPARE(int(link.device.getType()), type);
    QCOMPARE(link.device.getDeviceName(), name);
    QCOMPARE(paired.count(), redrawn ? 1 : 0);
    QCOMPARE(status.count(), redrawn ? 1 : 0);
    QCOMPARE(connectedVrin.count(), redrawn ? 1 : 0);
    if (redrawn) {
        QCOMPARE(status.first(),
                 (QVariantList{link.device.getMacAddress(), QStringLiteral("Connected")}));
        QCOMPARE(connectedVrin.first().first().value<Device *>(), &link.device);
    }
}

void TestBluetoothManager::statusReplies_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<uint>("errorFlags");
    QTest::addColumn<int>("gpsLevel");
    QTest::addColumn<int>("recording");

    // Six bytes: an error word of four bytes with the low byte first, the GPS level, the recording
    // state. 05 00 00 00 | 17 | 01 gives 0x05, 23 and 1.
    QTest::newRow("6 bytes") << hex("050000001701") << true << 0x05u << 23 << 1;
    QTest::newRow("6 bytes, every error, not recording")
        << hex("ff0000800000") << true << 0x800000ffu << 0 << 0;
    // The bytes 02, 03 and 04 have to be escaped on the wire and must come back unchanged. The
    // recording byte 2 also shows that the value is passed on as it is, not reduced to 0 or 1.
    QTest::newRow("6 bytes to escape") << hex("020304040302") << true << 0x04040302u << 3 << 2;
    // A payload of another length than 6 produces no signal. The remaining columns are fillers
    // that the test does not read in these rows.
    QTest::newRow("5 bytes") << hex("0500000017") << false << 0u << 0 << 0;
    QTest::newRow("7 bytes") << hex("05000000170100") << false << 0u << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0u << 0 << 0;
}

void TestBluetoothManager::statusReplies()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, emitted);
    QFETCH(uint, errorFlags);
    QFETCH(int, gpsLevel);
    QFETCH(int, recording);

    LoggerLink link;
    link.logger.setReplyPayload(SimulatedLogger::GetDeviceStatus, payload);
    QVERIFY(link.openLinked());
    QSignalSpy spy(&link.manager, &BluetoothManager::deviceStatusReceived);

    link.manager.GetDeviceStatus();
    QVERIFY(link.settle());
    // Shows that the request did reach the logger, so that a missing signal is due to the reply
    // being dropped.
    QCOMPARE(link.logger.requestCount(SimulatedLogger::GetDeviceStatus), 1);
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted) {
        const auto status = spy.first().first().value<HCOMDEVICESTATUS>();
        QCOMPARE(status.errorFlags, errorFlags);
        QCOMPARE(int(status.gpsLevel), gpsLevel);
        QCOMPARE(int(status.recording), recording);
    }
}

void TestBluetoothManager::liveMotion_data()
{
    QTest::addColumn<QByteArray>("protocol"); // empty: the logger never answered
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<uint>("timeStamp");
    QTest::addColumn<float>("coordX");
    QTest::addColumn<float>("coordY");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("accelX");
    QTest::addColumn<float>("accelY");

    // 1000 ms, 2.5°, 48.25°, speed 0x0102.
    const QByteArray head = hex("e8030000"
                                "00002040"
                                "00004142"
                                "0201");
    // After the 14 common bytes come three signed bytes: angle, then the two accelerations. 7f is
    // 127, and 127 * 0.70866144 = 90; 81 is -127, and -127 * 0.015748031 = -2.
    QTest::newRow("17 bytes") << QByteArray("2.0.0.0") << head + hex("7f8100") << 1000u << 2.5f
                              << 48.25f << 258.0f << 90.0f << -2.0f << 0.0f;
    QTest::newRow("17 bytes, left lean")
        << QByteArray("1.0.0.0") << head + hex("c0407f") << 1000u << 2.5f << 48.25f << 258.0f
        << -64 * 0.70866144f << 64 * 0.015748031f << 2.0f;
    // The older layout has two signed bytes after the common part, acceleration first and angle
    // second, in plain units. e9 is -23, read as hundredths: -0.23; d3 is -45 degrees. There is no
    // second acceleration, which stays 0.
    QTest::newRow("16 bytes") << QByteArray("0.9.0.0") << head + hex("e9d3") << 1000u << 2.5f
                              << 48.25f << 258.0f << -45.0f << float(-23 / 100.0) << 0.0f;
    QTest::newRow("16 bytes, protocol never answered")
        << QByteArray() << head + hex("1e2d") << 1000u << 2.5f << 48.25f << 258.0f << 45.0f << 0.3f
        << 0.0f;
    // When the length does not fit the negotiated protocol, here and in the next two rows, the
    // signal is still sent, but with a record of zeros. A receiver cannot take the signal alone as
    // proof of a measurement.
    QTest::newRow("16 bytes from a current logger")
        << QByteArray("2.0.0.0") << head + hex("e9d3") << 0u << 0.0f << 0.0f << 0.0f << 0.0f << 0.0f
        << 0.0f;
    QTest::newRow("17 bytes from an older logger")
        << QByteArray("0.9.0.0") << head + hex("7f8100") << 0u << 0.0f << 0.0f << 0.0f << 0.0f
        << 0.0f << 0.0f;
    QTest::newRow("empty") << QByteArray("2.0.0.0") << QByteArray() << 0u << 0.0f << 0.0f << 0.0f
                           << 0.0f << 0.0f << 0.0f;
}

void TestBluetoothManager::liveMotion()
{
    QFETCH(QByteArray, protocol);
    QFETCH(QByteArray, payload);
    QFETCH(uint, timeStamp);
    QFETCH(float, coordX);
    QFETCH(float, coordY);
    QFETCH(float, speed);
    QFETCH(float, angle);
    QFETCH(float, accelX);
    QFETCH(float, accelY);

    LoggerLink link;
    link.logger.setProtocolVersion(protocol);
    QVERIFY(link.openLinked());
    // For the row without a protocol the version is not asked for, and the manager then reads
    // records in the older 16-byte layout.
    if (!protocol.isEmpty())
        QVERIFY(link.negotiate());
    QSignalSpy spy(&link.manager, &BluetoothManager::motionMeasurementReceived);

    link.logger.sendFrames({{SimulatedLogger::MotionMeasurement, payload}});
    QVERIFY(spy.wait());
    const auto record = spy.first().first().value<CMotionMeasurement>();
    QCOMPARE(record.timeStamp, timeStamp);
    QCOMPARE(record.coordX, coordX);
    QCOMPARE(record.coordY, coordY);
    QCOMPARE(record.speed, speed);
    QCOMPARE(record.angle, angle);
    QCOMPARE(record.accelXPH, accelX);
    QCOMPARE(record.accelYPH, accelY);
}

void TestBluetoothManager::firmwareVersions_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QByteArray("1.7.2.0") << true << "1.7.2.0";
    // 7 characters, the NUL and 4 bytes of junk make 12. The text stops at the NUL and the rest is
    // ignored.
    QTest::newRow("ends at the NUL") << QByteArray("1.7.2.0\0junk", 12) << true << "1.7.2.0";
    // 15 bytes is the longest reply accepted. The limit applies to the reply's length, not to the
    // text in it: the row of 16 bytes with a NUL after 7 characters is dropped as well.
    QTest::newRow("15 bytes without NUL")
        << QByteArray("1.23.456.7890.1") << true << "1.23.456.7890.1";
    QTest::newRow("16 bytes") << QByteArray("1.23.456.7890.12") << false << "";
    QTest::newRow("16 bytes with a NUL")
        << QByteArray("1.2.3.4\0\0\0\0\0\0\0\0\0", 16) << false << "";
    // Unlike an empty status reply, an empty version reply does emit its signal, with an empty
    // text.
    QTest::newRow("empty") << QByteArray() << true << "";
}

void TestBluetoothManager::firmwareVersions()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, emitted);
    QFETCH(QString, text);

    LoggerLink link;
    link.logger.setFirmwareVersion(reply);
    link.logger.setBluetoothFirmwareVersion(reply);
    QVERIFY(link.openLinked());
    QSignalSpy firmware(&link.manager, &BluetoothManager::firmwareVersionReceived);
    QSignalSpy bluetooth(&link.manager, &BluetoothManager::bluetoothFirmwareVersionReceived);

    link.manager.GetFirmwareVersion();
    link.manager.GetBluetoothFirmwareVersion();
    QVERIFY(link.settle());

    QCOMPARE(firmware.count(), emitted ? 1 : 0);
    QCOMPARE(bluetooth.count(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(firmware.first().first().toString(), text);
        // With the name of the service the link was opened on.
        QCOMPARE(bluetooth.first().first().toString(), text + QStringLiteral(" / Vrin"));
    }
}

void TestBluetoothManager::orientation()
{
    LoggerLink link;
    link.logger.setOrientation(ORIENTATION_90);
    QVERIFY(link.openLinked());
    QSignalSpy spy(&link.manager, &BluetoothManager::orientationChanged);

    link.manager.GetOrientation();
    QVERIFY(spy.wait());
    QCOMPARE(spy.last().first().value<HKTORIENTATION>(), ORIENTATION_90);

    link.manager.SetOrientation(ORIENTATION_180);
    // wait() needs a signal emitted after it starts, so the new orientation has to be announced
    // from the event loop once the logger has answered, and not just inside the call.
    QVERIFY(spy.wait());
    QCOMPARE(link.logger.requests().last().payload, hex("02"));
    QCOMPARE(link.logger.orientation(), quint8(ORIENTATION_180));
    QCOMPARE(spy.last().first().value<HKTORIENTATION>(), ORIENTATION_180);

    // A value beyond the named ones is kept as it is, and shown again to a
    // calibration dialog that opens.
    link.logger.setReplyPayload(SimulatedLogger::GetOrientation, hex("07ff"));
    link.manager.GetOrientation();
    QVERIFY(spy.wait());
    // Only the first byte of the reply 07 ff counts; the second is ignored.
    QCOMPARE(int(spy.last().first().value<HKTORIENTATION>()), 7);
    link.manager.setCalibrationInProgress(true);
    QVERIFY(link.manager.getCalibrationInProgress());
    // One signal each for the first read, the change and the second read, and a fourth sent by
    // setCalibrationInProgress(true) from the stored value, without a new request.
    QCOMPARE(spy.count(), 4);
    QCOMPARE(int(spy.last().first().value<HKTORIENTATION>()), 7);

    // An empty reply changes nothing.
    link.logger.setReplyPayload(SimulatedLogger::GetOrientation, QByteArray());
    link.manager.GetOrientation();
    QVERIFY(link.settle());
    QCOMPARE(spy.count(), 4);
    link.manager.setCalibrationInProgress(false);
    QCOMPARE(int(spy.last().first().value<HKTORIENTATION>()), 7);
}

void TestBluetoothManager::unaskedFrames()
{
    LogCapture log;
    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy started(&link.manager, &BluetoothManager::startRecord);
    QSignalSpy stopped(&link.manager, &BluetoothManager::stopRecord);

    link.logger.sendStartRecord();
    QVERIFY(started.wait());
    link.logger.sendStopRecord();
    QVERIFY(stopped.wait());
    // The payload is not looked at.
    link.logger.sendFrames({{SimulatedLogger::StopRecord, hex("0102030405")}});
    QVERIFY(stopped.wait());

    // Codes outside the command set, and replies nobody waits for, are
    // dropped without a word.
    link.logger.sendFrames({{0x42, hex("01")}, {0xC2, {}}, {0x81, {}}, {0x05, hex("0203")}});
    // Its code 0x81 is the same as that of an unasked reply sent just above. The request still
    // goes out once, and settle() then proves that the stray frames did not stop the link.
    link.manager.ResetDevice();
    QVERIFY(link.settle());
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 2);
    QCOMPARE(link.logger.requestCount(SimulatedLogger::ResetDevice), 1);
    // The stray frames are well formed, so the receiver has nothing to complain of: an unknown
    // command is not a framing error.
    QCOMPARE(log.linesStartingWith(codecLinePrefix), QStringList());
}

void TestBluetoothManager::senders_data()
{
    QTest::addColumn<Sender>("send");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");

    // Builds the fixed path field of 128 bytes. Cutting at 127 leaves room for at least one NUL:
    // the 15 characters of 0:/DAQ/0009.TKD are followed by 113 zero bytes.
    auto pathField = [](const QByteArray &path) {
        QByteArray field = path.left(127);
        return field.leftJustified(128, '\0');
    };

    QTest::newRow("comVersion") << Sender([](BluetoothManager &m) { m.comVersion(); }) << 0x01
                                << QByteArray("2.0.0.0", 8);
    QTest::newRow("GetProductName")
        << Sender([](BluetoothManager &m) { m.GetProductName(); }) << 0x10 << QByteArray();
    QTest::newRow("GetFirmwareVersion")
        << Sender([](BluetoothManager &m) { m.GetFirmwareVersion(); }) << 0x80 << QByteArray();
    QTest::newRow("ResetDevice") << Sender([](BluetoothManager &m) { m.ResetDevice(); }) << 0x81
                                 << QByteArray();
    QTest::newRow("StartRecord") << Sender([](BluetoothManager &m) { m.StartRecord(); }) << 0x88
                                 << QByteArray();
    QTest::newRow("StopRecord") << Sender([](BluetoothManager &m) { m.StopRecord(); }) << 0x89
                                << QByteArray();
    QTest::newRow("PerformCalibration")
        << Sender([](BluetoothManager &m) { m.PerformCalibration(true); }) << 0x90 << QByteArray();
    QTest::newRow("SetOrientation")
        << Sender([](BluetoothManager &m) { m.SetOrientation(ORIENTATION_270); }) << 0x91
        << hex("03");
    QTest::newRow("GetOrientation")
        << Sender([](BluetoothManager &m) { m.GetOrientation(); }) << 0x92 << QByteArray();
    QTest::newRow("closeDirectory")
        << Sender([](BluetoothManager &m) { m.closeDirectory(); }) << 0xC2 << QByteArray();
    // The byte before the path joins the two mode arguments: 01 for opening an existing file to
    // read, 0A in the next row for creating one to write.
    QTest::newRow("CreateFile for reading") << Sender([](BluetoothManager &m) {
        m.CreateFile("0:/DAQ/0009.TKD", LinkCommand::OpenExisting, LinkCommand::Read);
    }) << 0xC4 << QByteArray(1, '\x01') + pathField("0:/DAQ/0009.TKD");
    QTest::newRow("CreateFile for writing") << Sender([](BluetoothManager &m) {
        m.CreateFile("0:/Map.tmp", LinkCommand::CreateAlways, LinkCommand::Write);
    }) << 0xC4 << QByteArray(1, '\x0a') + pathField("0:/Map.tmp");
    // 3 + 200 = 203 characters, of which the field keeps the first 127. The lambda holds its own
    // copy of the array, so the pointer from constData() is valid when the sender runs.
    const QByteArray longPath = "0:/" + QByteArray(200, 'a');
    QTest::newRow("CreateFile with a long path") << Sender([longPath](BluetoothManager &m) {
        m.CreateFile(longPath.constData(), LinkCommand::OpenExisting, LinkCommand::Read);
    }) << 0xC4 << QByteArray(1, '\x01') + pathField(longPath);
    // The number travels with its low byte first: 0x01020304 becomes 04 03 02 01.
    QTest::newRow("ReadFile") << Sender([](BluetoothManager &m) { m.ReadFile(0x01020304); }) << 0xC5
                              << hex("04030201");
    // With nothing being uploaded, the sender closes the file at once.
    QTest::newRow("WriteFile with nothing to upload")
        << Sender([](BluetoothManager &m) { m.WriteFile(QStringLiteral("Map file")); }) << 0xC7
        << QByteArray();
    QTest::newRow("CloseFile") << Sender([](BluetoothManager &m) { m.CloseFile(); }) << 0xC7
                               << QByteArray();
    // Unlike CreateFile, this command sends the path without padding, with only its NUL: 10 + 1 =
    // 11 bytes.
    QTest::newRow("DeleteFile") << Sender([](BluetoothManager &m) { m.DeleteFile("0:/Map.tgm"); })
                                << 0xC8 << QByteArray("0:/Map.tgm", 11);
    // Two paths in one payload, old name first, each closed by its own NUL: 11 + 11 = 22 bytes.
    QTest::newRow("MoveFile") << Sender([](BluetoothManager &m) {
        m.MoveFile("0:/Map.tmp", "0:/Map.tgm");
    }) << 0xC9
                              << QByteArray("0:/Map.tmp\0"
                                            "0:/Map.tgm\0",
                                            22);
    QTest::newRow("GetFileInfo") << Sender([](BluetoothManager &m) { m.GetFileInfo("0:/Ud.dat"); })
                                 << 0xCA << QByteArray("0:/Ud.dat", 10);
    QTest::newRow("GetBluetoothFirmwareVersion")
        << Sender([](BluetoothManager &m) { m.GetBluetoothFirmwareVersion(); }) << 0xF0
        << QByteArray();
    QTest::newRow("GetDeviceStatus")
        << Sender([](BluetoothManager &m) { m.GetDeviceStatus(); }) << 0xFF << QByteArray();
}

void TestBluetoothManager::senders()
{
    QFETCH(Sender, send);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);

    LoggerLink link;
    QVERIFY(link.openLinked());
    QSignalSpy requests(&link.logger, &SimulatedLogger::requestReceived);
    send(link.manager);
    QVERIFY(requests.wait());
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.first().at(0).value<quint8>(), quint8(command));
    // Compared as spaced hex, so that a failure prints readable bytes, zero bytes included.
    QCOMPARE(requests.first().at(1).toByteArray().toHex(' '), payload.toHex(' '));
    QCOMPARE(link.logger.rejectedFrames(), 0);
}

void TestBluetoothManager::replyFaults_data()
{
    QTest::addColumn<LinkFaults::ReplyFault>("fault");
    QTest::addColumn<int>("replies");
    QTest::addColumn<QStringList>("log");

    // Three requests are made and the fault hits the second reply. A dropped or corrupted one
    // leaves 3 - 1 = 2 signals; a duplicated one gives 3 + 1 = 4, as the manager does not filter
    // repeats.
    QTest::newRow("dropped") << LinkFaults::ReplyFault::Drop << 2 << QStringList();
    QTest::newRow("duplicated") << LinkFaults::ReplyFault::Duplicate << 4 << QStringList();
    QTest::newRow("bad checksum")
        << LinkFaults::ReplyFault::CorruptChecksum << 2
        << QStringList{QStringLiteral("(BluetoothManager::readSocket) CTqCom.Proc - Cs error\r\n")};
}

void TestBluetoothManager::replyFaults()
{
    QFETCH(LinkFaults::ReplyFault, fault);
    QFETCH(int, replies);
    QFETCH(QStringList, log);

    LogCapture capture;
    LoggerLink link;
    QVERIFY(link.openLinked());
    // The fault is tied to status replies, so the calibration replies that settle() depends on
    // pass untouched.
    link.logger.faults().injectReplyFault(fault, 2, SimulatedLogger::GetDeviceStatus);
    QSignalSpy spy(&link.manager, &BluetoothManager::deviceStatusReceived);

    for (int i = 0; i < 3; ++i)
        link.manager.GetDeviceStatus();
    QVERIFY(link.settle());
    QCOMPARE(spy.count(), replies);
    QCOMPARE(capture.linesStartingWith(codecLinePrefix), log);
}

void TestBluetoothManager::deliveryShapes_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<QStringList>("log");

    QList<int> everyByte;
    for (int i = 1; i < 64; ++i)
        everyByte.append(i);
    QTest::newRow("split at every byte")
        << Shape([everyByte](SimulatedLogger &l) { l.faults().setSplitPoints(everyByte); })
        << QStringList();
    // The status frame: 02 FF 06 00, then 04 FB 04 FD 04 FC 04 FB ...
    QTest::newRow("split after the start byte and after escape bytes")
        << Shape([](SimulatedLogger &l) {
               // The offsets fall after the start byte (1) and after each of the first four escape
               // bytes 04 (5, 7, 9, 11). The receiver must remember between two reads that the
               // next byte is an escaped one: 04 | FB still has to give 04.
               l.faults().setSplitPoints({1, 5, 7, 9, 11});
           })
        << QStringList();
    QTest::newRow("replies held and merged into one write")
        << Shape([](SimulatedLogger &l) { l.faults().hold(); }) << QStringList();
    // Noise with end and escape bytes but no start byte 02 is skipped without a log line.
    QTest::newRow("noise between frames")
        << Shape([](SimulatedLogger &l) { l.faults().setNoise(hex("0304fbaa0003")); })
        << QStringList();
    // Here the noise looks like the start of a frame. The 02 of the real frame then cuts the false
    // one short, which logs one line, and the real frame is still received: three replies, three
    // lines.
    QTest::newRow("noise with a start byte")
        << Shape([](SimulatedLogger &l) { l.faults().setNoise(hex("02ff06")); })
        << QStringList(
               3, QStringLiteral("(BluetoothManager::readSocket) CTqCom.Proc - Data losted\r\n"));
}

// Three replies that need escapes (status, orientation, firmware text) come
// through whatever the delivery does to them.
void TestBluetoothManager::deliveryShapes()
{
    QFETCH(Shape, shape);
    QFETCH(QStringList, log);

    LogCapture capture;
    LoggerLink link;
    // The error word goes out as 04 02 03 04, so each of its bytes needs an escape.
    link.logger.setStatus(0x04030204, 3, true);
    link.logger.setOrientation(0x04);
    link.logger.setFirmwareVersion(QByteArray("\x02\x03\x04.1.2", 7));
    QVERIFY(link.openLinked());
    QSignalSpy status(&link.manager, &BluetoothManager::deviceStatusReceived);
    QSignalSpy orientation(&link.manager, &BluetoothManager::orientationChanged);
    QSignalSpy firmware(&link.manager, &BluetoothManager::firmwareVersionReceived);
    // The shape is set after openLinked(), so that the connection runs undisturbed and the
    // expected log lines stem from the three replies alone.
    shape(link.logger);

    link.manager.GetDeviceStatus();
    link.manager.GetOrientation();
    link.manager.GetFirmwareVersion();
    // All three requests must have arrived before the output is released, or the row that holds it
    // would not get the replies merged. settle() does not fit here: its calibration replies would
    // pass through the same noise and could add log lines.
    QVERIFY(QTest::qWaitFor([&] { return link.logger.requests().size() == 3; }));
    link.logger.releaseOutput();
    // The firmware text was asked for last and replies come in order, so the other two are in when
    // it arrives.
    QVERIFY(QTest::qWaitFor([&] { return firmware.count() == 1; }));

    QCOMPARE(status.count(), 1);
    const auto received = status.first().first().value<HCOMDEVICESTATUS>();
    QCOMPARE(received.errorFlags, 0x04030204u);
    QCOMPARE(int(received.gpsLevel), 3);
    QCOMPARE(int(received.recording), 1);
    QCOMPARE(orientation.count(), 1);
    QCOMPARE(int(orientation.first().first().value<HKTORIENTATION>()), 4);
    QCOMPARE(firmware.first().first().toString(), QString::fromLatin1("\x02\x03\x04.1.2"));
    QCOMPARE(capture.linesStartingWith(codecLinePrefix), log);
}

void TestBluetoothManager::randomisedRoundTrip_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each run repeatable. The seed is part of the row's name and drives both the
    // logger's faults and the values the test draws.
    for (quint32 seed : {1u, 77u, 20240517u, 4000000007u})
        QTest::addRow("seed %u", seed) << seed;
}

// Random requests one way, random live records and replies the other way,
// every byte value that needs escaping frequent, and the logger's output
// split, merged and salted with noise at random. Everything arrives once, in
// order, and intact.
void TestBluetoothManager::randomisedRoundTrip()
{
    QFETCH(quint32, seed);

    LogCapture capture;
    LoggerLink link;
    QVERIFY(link.openLinked());
    // Needed for the records below: without an answered version the manager expects the older
    // 16-byte layout and would turn the 17-byte records into zeros. It also runs before the faults
    // are switched on.
    QVERIFY(link.negotiate());
    link.logger.faults().setSeed(seed);
    link.logger.faults().setRandomSplits(8);
    link.logger.faults().setRandomMerges(50);
    link.logger.faults().setRandomNoise(6);
    QSignalSpy motions(&link.manager, &BluetoothManager::motionMeasurementReceived);
    QSignalSpy orientations(&link.manager, &BluetoothManager::orientationChanged);

    QRandomGenerator random(seed);
    // A third of the bytes are 0x02, 0x03 or 0x04.
    auto byte = [&random] {
        // The upper bound is left out of the range, so bounded(2, 5) gives 2, 3 or 4.
        return random.bounded(3) == 0 ? quint8(random.bounded(2, 5)) : quint8(random.bounded(256));
    };
    auto word = [&] {
        return quint32(byte()) | quint32(byte()) << 8 | quint32(byte()) << 16
               | quint32(byte()) << 24;
    };

    QList<SimulatedLogger::LiveMotion> sentMotions;
    QList<quint8> sentOrientations;
    for (int round = 0; round < 200; ++round) {
        if (random.bounded(2) == 0) {
            QList<SimulatedLogger::LiveMotion> burst;
            // One to five records in a burst.
            const int count = int(random.bounded(1, 6));
            for (int i = 0; i < count; ++i) {
                SimulatedLogger::LiveMotion motion;
                // Numbers the records across bursts: a first burst of three gets 0, 1 and 2, and
                // the next starts at 3. A lost, repeated or swapped record thus shows in its time
                // stamp.
                motion.timeStamp = quint32(sentMotions.size() + burst.size());
                const quint32 x = word();
                const quint32 y = word();
                // Fills the coordinates with arbitrary bits, which need not form an ordinary
                // number and may be a NaN; hence the comparison through bitsOf() further down.
                std::memcpy(&motion.coordX, &x, sizeof x);
                std::memcpy(&motion.coordY, &y, sizeof y);
                motion.speed = quint16(byte() | byte() << 8);
                motion.angle = qint8(byte());
                motion.accelX = qint8(byte());
                motion.accelY = qint8(byte());
                burst.append(motion);
            }
            link.logger.sendMotions(burst);
            sentMotions.append(burst);
        } else {
            const quint8 value = byte();
            link.manager.SetOrientation(HKTORIENTATION(value));
            sentOrientations.append(value);
        }
        // Events run after about one round in four. In between, requests and bursts pile up, so
        // that several are under way at once in both directions.
        if (random.bounded(4) == 0)
            QTest::qWait(0);
    }

    QVERIFY(QTest::qWaitFor([&] {
        // Uses >= and not ==, so that a surplus signal cannot make the wait run out; the exact
        // counts are compared after settle(), when late duplicates would have arrived as well.
        return motions.count() >= sentMotions.size()
               && orientations.count() >= sentOrientations.size();
    }));
    QVERIFY(link.settle());
    QCOMPARE(motions.count(), sentMotions.size());
    QCOMPARE(orientations.count(), sentOrientations.size());

    for (qsizetype i = 0; i < sentMotions.size(); ++i) {
        const auto &sent = sentMotions.at(i);
        const auto got = motions.at(i).first().value<CMotionMeasurement>();
        QCOMPARE(got.timeStamp, sent.timeStamp);
        QCOMPARE(bitsOf(got.coordX), bitsOf(sent.coordX));
        QCOMPARE(bitsOf(got.coordY), bitsOf(sent.coordY));
        QCOMPARE(got.speed, float(sent.speed));
        // The same scales as in liveMotion_data(): a byte of 127 stands for an angle of 90 and,
        // below, an acceleration of 2.
        QCOMPARE(got.angle, float(sent.angle) * 0.70866144f);
        QCOMPARE(got.accelXPH, float(sent.accelX) * 0.015748031f);
        QCOMPARE(got.accelYPH, float(sent.accelY) * 0.015748031f);
    }
    QList<quint8> requested;
    for (const auto &request : link.logger.requests()) {
        // The record also holds the calibration pings sent by settle(), so the orientation
        // requests have to be picked out.
        if (request.command == SimulatedLogger::SetOrientation)
            requested.append(quint8(request.payload.at(0)));
    }
    QCOMPARE(requested, sentOrientations);
    for (qsizetype i = 0; i < sentOrientations.size(); ++i)
        QCOMPARE(quint8(orientations.at(i).first().value<HKTORIENTATION>()),
                 sentOrientations.at(i));
    QCOMPARE(link.logger.rejectedFrames(), 0);
    QCOMPARE(capture.linesStartingWith(codecLinePrefix), QStringList());
}

// Each line in its category, its text unchanged: the frame receiver's in
// the default one, the timed traces of the link's flows in vrin.link.trace,
// the rest of what the link says in vrin.link.
void TestBluetoothManager::logCategories()
{
    LogCapture log;
    LoggerLink link;
    QVERIFY(link.openLinked());
    // Damages the first status reply, just to make the frame receiver log a line whose category
    // can be checked.
    link.logger.faults().injectReplyFault(LinkFaults::ReplyFault::CorruptChecksum, 1,
                                          SimulatedLogger::GetDeviceStatus);
    link.manager.GetDeviceStatus();
    link.manager.GetFileInfo("0:/Ud.dat");
    QVERIFY(link.settle());

    const QStringList lines = log.lines();
    const QStringList categories = log.categories();
    // Line i and category i belong together; the lookup below relies on the two lists having the
    // same length.
    QCOMPARE(categories.size(), lines.size());
    const auto categoryOf = [&](const QString &text) {
        const qsizetype at = lines.indexOf(text);
        // A text that was not logged gives this placeholder, so the failed comparison names the
        // cause instead of reading outside the list.
        return at < 0 ? QStringLiteral("(no such line)") : categories.at(at);
    };
    QCOMPARE(
        categoryOf(QStringLiteral("(BluetoothManager::readSocket) CTqCom.Proc - Cs error\r\n")),
        QStringLiteral("default"));
    QCOMPARE(categoryOf(QStringLiteral("( BluetoothManager::connected) : conected to Vrin 12 "
                                       "(00:11:22:33:44:55)")),
             QStringLiteral("vrin.link"));
    QCOMPARE(categoryOf(QStringLiteral("(BluetoothManager::GetFileInfo) File info asked for "
                                       "0:/Ud.dat")),
             QStringLiteral("vrin.link"));
    int traces = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QLatin1String("[BluetoothManager] connected <<<< "))) {
            // A trace line begins with the time down to the millisecond and a bracket, as in
            // 12:34:56,789[. As that part changes with each run, the line is found by its content
            // and not by its full text.
            QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d,\\d{3}\\["))
                        .match(lines.at(i))
                        .hasMatch());
            QCOMPARE(categories.at(i), QStringLiteral("vrin.link.trace"));
            ++traces;
        }
    }
    QCOMPARE(traces, 1);
}

// A user keeps the link's trace alone in the log: the other lines of the
// link, and those of the rest of the program, are left out.
void TestBluetoothManager::traceAlone()
{
    // Later rules win over earlier ones: the first turns off info messages in every category, the
    // second turns them on again for the trace.
    QLoggingCategory::setFilterRules(QStringLiteral("*.info=false\nvrin.link.trace.info=true"));
    LogCapture log;
    LoggerLink link;
    QVERIFY(link.openLinked());
    qInfo() << "a line of the rest of the program";
    // Restored before the checks that follow, since a failed check returns from the function at
    // once and would leave the rules set for later code.
    QLoggingCategory::setFilterRules(QString());

    // Without this, the loop would pass on an empty log.
    QVERIFY(!log.lines().isEmpty());
    for (const QString &category : log.categories())
        QCOMPARE(category, QStringLiteral("vrin.link.trace"));
}

// An event loop without a GUI is enough, as even the modal box in these tests is a bare
// QEventLoop.
QTEST_GUILESS_MAIN(TestBluetoothManager)
#include "tst_bluetoothmanager.moc"
