/*
 * Runs the real RfcommTransport on a machine without a Bluetooth adapter, first alone and then
 * inside a BluetoothManager, and checks that the failure is reported and no link comes up. Both
 * tests open a service record built by hand, so no discovery has to run first. The QSKIP in
 * initTestCase() leaves out the whole class when there is an adapter, as the expected errors
 * depend on its absence.
 */
#include "bluetoothmanager.h"
#include "logcapture.h"
#include "rfcommtransport.h"

#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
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
    l2cap << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::L2cap));
    QBluetoothServiceInfo::Sequence rfcomm;
    // The channel comes second, after the protocol's UUID, in a nested sequence of the protocol's
    // own.
    rfcomm << QVariant::fromValue(QBluetoothUuid(QBluetoothUuid::ProtocolUuid::Rfcomm))
           << QVariant::fromValue(quint8(1));
    QBluetoothServiceInfo::Sequence protocols;
    protocols << QVariant::fromValue(l2cap) << QVariant::fromValue(rfcomm);
    service.setAttribute(QBluetoothServiceInfo::ProtocolDescriptorList, protocols);
    return service;
}

} // namespace

// The production transport on a machine without a Bluetooth adapter: every
// step fails at once and cleanly.
class TestRfcommTransport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failsWithoutAdapter();
    void managerStaysUnlinked();
};

void TestRfcommTransport::initTestCase()
{
    if (QBluetoothLocalDevice().isValid())
        QSKIP("This machine has a Bluetooth adapter");
}

void TestRfcommTransport::failsWithoutAdapter()
{
    RfcommTransport transport;
    QSignalSpy errors(&transport, &LinkTransport::errorOccurred);
    QSignalSpy connected(&transport, &LinkTransport::connected);

    transport.open(loggerService());
    // The error may come inside open(), before wait() starts listening, so the count is looked at
    // first; wait() alone would then run its 1000 ms and fail.
    QVERIFY(errors.count() > 0 || errors.wait(1000));
    QCOMPARE(connected.count(), 0);
    // The length 6 is given because the frame holds two zero bytes, at which a plain C string
    // would end.
    QCOMPARE(transport.write(QByteArray("\x02\xff\x00\x00\xff\x03", 6)), -1);
    QVERIFY(transport.readAll().isEmpty());
    QVERIFY(transport.peerAddress().isNull());
    transport.close();
}

void TestRfcommTransport::managerStaysUnlinked()
{
    LogCapture log;
    BluetoothManager manager;
    Device device(QStringLiteral("Vrin 12"), QStringLiteral("00:11:22:33:44:55"), DEVICE_STANDARD);
    QSignalSpy connectedVrin(&manager, &BluetoothManager::connectedVrin);

    manager.openLink(&device, loggerService());
    // Without an adapter the socket fails inside the open call.
    QCOMPARE(log.linesStartingWith(QStringLiteral("(BluetoothManager::addService)")),
             QStringList{QStringLiteral("(BluetoothManager::addService) QBluetoothSocket error UnknownSocketError")});
    manager.GetDeviceStatus();
    manager.comVersion();
    // Runs the queued events once, so that a signal posted by the two calls is counted too.
    QTest::qWait(0);
    QCOMPARE(connectedVrin.count(), 0);
    QCOMPARE(manager.getVrinconnected(), nullptr);
}

QTEST_GUILESS_MAIN(TestRfcommTransport)
#include "tst_rfcommtransport.moc"
