/*
 * Runs the production transport, and the manager above it, on a computer that has no Bluetooth
 * adapter. The tests climb the stack: the transport alone with a hand-built service, then a
 * manager given a device, then a manager that finds its logger in the saved paired list. The
 * settings files are the state they share, so these are removed before each test. Signal spies and
 * captured log lines show how far each attempt went and that it ended in an error.
 */
#include "bluetoothmanager.h"
#include "logcapture.h"
#include "rfcommtransport.h"
#include "userfolders.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

QBluetoothServiceInfo loggerService()
{
    QBluetoothServiceInfo service;
    service.setDevice(QBluetoothDeviceInfo(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")),
                                           QStringLiteral("Vrin 12"), 0));
    service.setServiceName(QStringLiteral("Vrin"));
    service.setServiceUuid(QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    // What discovery reports for a serial-port service on RFCOMM channel 1.
    QBluetoothServiceInfo::Sequence l2cap;
    // The attribute is a list of lists, here {{L2cap}, {Rfcomm, 1}}, and Qt looks for the channel
    // right after the Rfcomm identifier. Each inner sequence is wrapped in a QVariant because <<
    // with a bare list would append its items instead of nesting it.
    l2cap << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::L2cap));
    QBluetoothServiceInfo::Sequence rfcomm;
    rfcomm << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::Rfcomm))
           << QVariant::fromValue(quint8(1));
    QBluetoothServiceInfo::Sequence protocols;
    protocols << QVariant::fromValue(l2cap) << QVariant::fromValue(rfcomm);
    service.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, protocols);
    return service;
}

} // namespace

// The production transport and discovery on a machine without a Bluetooth
// adapter: every step fails at once and cleanly, with a diagnostic line, and
// nothing waits for an answer that cannot come.
class TestRfcommTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void failsWithoutAdapter();
    void attemptFailsCleanly();
    void automaticConnectionFailsCleanly();
};

void TestRfcommTransport::initTestCase()
{
    // A skip in initTestCase skips every test of the class, since with an adapter the expected
    // errors would not be certain.
    if (QBluetoothLocalDevice().isValid())
        QSKIP("This machine has a Bluetooth adapter");
}

// Runs before each test, so the paired list that automaticConnectionFailsCleanly writes, or one
// left by an earlier run, does not reach another test's manager.
void TestRfcommTransport::init()
{
    QFile::remove(UserFolders::monitorFolder() + QStringLiteral("/ConfigSpecificMacOS.ini"));
    QFile::remove(UserFolders::monitorFolder() + QStringLiteral("/ConfigMonitor.ini"));
}

void TestRfcommTransport::failsWithoutAdapter()
{
    RfcommTransport transport;
    QSignalSpy errors(&transport, &LinkTransport::errorOccurred);
    QSignalSpy connected(&transport, &LinkTransport::connected);

    transport.open(loggerService());
    // The error may come inside open(), before wait() starts listening; wait() alone would then
    // miss it and time out. The spies are made before open() for the same reason.
    QVERIFY(errors.count() > 0 || errors.wait(1000));
    QCOMPARE(connected.count(), 0);
    // The length is given because the bytes contain zeros: without it the array would end after
    // the first two.
    QCOMPARE(transport.write(QByteArray("\x02\xff\x00\x00\xff\x03", 6)), -1);
    QVERIFY(transport.readAll().isEmpty());
    QVERIFY(transport.peerAddress().isNull());
    transport.close();
}

void TestRfcommTransport::attemptFailsCleanly()
{
    LogCapture log;
    BluetoothManager manager;
    Device device(QStringLiteral("Vrin 12"), QStringLiteral("00:11:22:33:44:55"), DEVICE_STANDARD);
    QSignalSpy connectedVrin(&manager, &BluetoothManager::connectedVrin);

    manager.onVrinSelected(&device);
    // Without an adapter the discovery fails inside its start.
    QCOMPARE(log.linesStartingWith(QStringLiteral("(BluetoothManager::onVrinSelected)")),
             QStringList{QStringLiteral("(BluetoothManager::onVrinSelected) "
                                        "QBluetoothServiceDiscoveryAgent error InputOutputError")});
    manager.GetDeviceStatus();
    manager.comVersion();
    // Lets queued events run first, so that a late connectedVrin would be counted. The failed
    // attempt leaves the device selected but not connected.
    QTest::qWait(0);
    QCOMPARE(connectedVrin.count(), 0);
    QCOMPARE(manager.getVrinconnected(), nullptr);
    QCOMPARE(manager.getVrinelected(), &device);
}

// The whole road from the paired list to an attempt, on the system's stack.
void TestRfcommTransport::automaticConnectionFailsCleanly()
{
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the entry is on disk before the manager is created.
    QSettings(UserFolders::monitorFolder() + QStringLiteral("/ConfigSpecificMacOS.ini"),
              QSettings::IniFormat)
        .setValue(QStringLiteral("PairedVrinList"), QStringLiteral("Vrin 12 (00:11:22:33:44:55)"));
    LogCapture log;
    BluetoothManager manager;
    QSignalSpy status(&manager, &BluetoothManager::connexionStatus);
    QSignalSpy tray(&manager, &BluetoothManager::trayIconMessage);

    QElapsedTimer clock;
    clock.start();
    manager.launchDiscoveryAgent();
    // Times the call itself: a launch that blocked waiting for an answer would show here.
    QVERIFY(clock.elapsed() < 5000);

    QVERIFY(log.lines().contains(QStringLiteral(
        "(SystemLinkDiscovery::makeDiscoverable) No Bluetooth adapter on this computer")));
    QCOMPARE(manager.getVrinApairesList().size(), 1);
    QCOMPARE(tray.count(), 0);
    QCOMPARE(status.count(), 1);
    // The address is the part in brackets of the saved entry "Vrin 12 (00:11:22:33:44:55)".
    QCOMPARE(status.first(), (QVariantList{QStringLiteral("00:11:22:33:44:55"),
                                           QStringLiteral("Trying to connect")}));
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::onVrinSelected) QBluetoothServiceDiscoveryAgent error "
                       "InputOutputError")));
    QTest::qWait(0);
    QCOMPARE(manager.getVrinconnected(), nullptr);
    manager.stopConnexionTimer();
}

QTEST_GUILESS_MAIN(TestRfcommTransport)
#include "tst_rfcommtransport.moc"
