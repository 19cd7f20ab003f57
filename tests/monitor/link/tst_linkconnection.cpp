// The link to one logger at a time through the link manager, against
// simulated loggers: the connection steps with several loggers, one or
// none, the status tab's choice, the calibration's hold and a forced
// connection; the link's start (post-connect commands, the chain that
// follows) and its end; the local files read for it.

#include "bluetoothmanager.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "firmwarefilebuilder.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "loggerfleet.h"
#include "pairedloggerrig.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Fleet;

namespace {

constexpr auto setting = &PairedLoggerRig::setting;

} // namespace

class TestLinkConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundRobin_data();
    void roundRobin();
    void busyFlowKeepsTheLink_data();
    void busyFlowKeepsTheLink();
    void oneSelectedLogger();
    void nothingSelected();
    void statusTabChoice();
    void calibrationHoldsAttempts();
    void forceConnexion();
    void postConnectSequence();
    void postConnectChainOnlyWhileLinked();
    void peerAddressMismatch();
    void teardown();
    void teardownDuringDiscovery();
    void nextLoggerNotJudgedByThePrevious();
    void firmwareFilesReadAtStart();
    void mapDigest();

private:
    QTemporaryDir acquisition;
};

void TestLinkConnection::init()
{
    QVERIFY(freshSettings(acquisition.path()));
}

void TestLinkConnection::roundRobin_data()
{
    QTest::addColumn<QString>("lastLinked");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("after the logger linked last") << address(1) << QList<int>{1, 2, 0, 1, 2};
    QTest::newRow("nothing stored: the last logger") << "" << QList<int>{2, 0, 1, 2};
    QTest::newRow("unknown logger: the first") << "66:77:88:99:AA:BB" << QList<int>{0, 1, 2, 0};
}

void TestLinkConnection::roundRobin()
{
    QFETCH(QString, lastLinked);
    QFETCH(QList<int>, order);

    storePaired(allPaired());
    if (!lastLinked.isEmpty())
        setting(configMonitor(), QStringLiteral("lastVrinConnected"), lastLinked);
    LoggerFleet fleet;
    QSignalSpy status(fleet.manager.get(), &BluetoothManager::connexionStatus);

    // The scan makes the first step; each later step moves to the next.
    fleet.manager->launchDiscoveryAgent();
    for (qsizetype step = 0; step < order.size(); ++step) {
        if (step > 0)
            fleet.step();
        const int expected = order.at(step);
        QVERIFY2(fleet.waitServed(expected), qPrintable(QStringLiteral("step %1").arg(step)));
        QCOMPARE(status.last(), (QVariantList{address(expected), QStringLiteral("Connected")}));
        QVERIFY(
            status.contains(QVariantList{address(expected), QStringLiteral("Trying to connect")}));
        QCOMPARE(settingValue(configMonitor(), QStringLiteral("lastVrinConnected")).toString(),
                 address(expected));
        status.clear();
    }
}

void TestLinkConnection::busyFlowKeepsTheLink_data()
{
    QTest::addColumn<bool>("mapUpload"); // else a session download
    QTest::addColumn<QStringList>("setFlags");

    QTest::newRow("a session download")
        << false << QStringList{"_VrinDownloading", "fileDownloadInProgress"};
    QTest::newRow("a map upload") << true << QStringList{"_updateMapFileInProgress"};
}

// With several loggers selected, a logger served keeps its link while one
// of its flows runs: the step says why, with the flags of the flows, and
// tries no other logger; once the flow has ended the turn moves on.
void TestLinkConnection::busyFlowKeepsTheLink()
{
    QFETCH(bool, mapUpload);
    QFETCH(QStringList, setFlags);

    storePaired(allPaired());
    LoggerFleet fleet;
    SimulatedLogger &logger = fleet.logger(2);
    logger.fileSystem().setChunkSize(64);
    if (mapUpload) {
        setting(configMonitor(), dotted(2) + QStringLiteral("/MapSynchroEnabled"),
                QStringLiteral("true"));
        QVERIFY(writeFileBytes(PairedLoggerRig::monitorFile(QStringLiteral("Map.tgm")),
                               tgmFileBytes(8, 'm')));
    } else {
        logger.fileSystem().addFile(QString::fromLatin1(SimulatedFileSystem::root),
                                    {"0001.KPW",
                                     KpwFileBuilder::ride(60).bytes(),
                                     FatDateTime::pack(2024, 5, 17, 10, 1, 0),
                                     {}});
    }
    // Held once the flow is under way, until the step has been made.
    const quint8 held = mapUpload ? SimulatedFileSystem::WriteFile : SimulatedFileSystem::ReadFile;
    QObject::connect(&logger, &SimulatedLogger::requestReceived, fleet.manager.get(),
                     [&](quint8 command) {
                         if (command == held && logger.requestCount(held) == 2)
                             logger.faults().hold();
                     });
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(waitUntil([&] { return logger.requestCount(held) == 2; }));
    QVERIFY(deliverPostedEvents());

    QStringList expectedLines;
    for (const char *flag :
         {"_VrinDownloading", "_updateMapFileInProgress", "_updateVrinFirmInProgress",
          "_updateBluetoothFirmInProgress", "_checkDisplayFirmInProgress",
          "_updateDisplayFirmInProgress", "_checkMapFileInProgress", "fileDownloadInProgress"})
        expectedLines.append(
            QStringLiteral("%1 = %2").arg(flag).arg(setFlags.contains(flag) ? 1 : 0));
    expectedLines.append(QStringLiteral("[BluetoothManager] One or many condition are not fill "));
    const qsizetype searches = fleet.discovery->searches().size();
    {
        LogCapture log;
        fleet.step();
        QStringList lines = log.lines();
        lines.removeIf(
            [](const QString &line) { return line.contains(QLatin1String("tryToConnectVrin")); });
        QCOMPARE(lines, expectedLines);
    }
    QCOMPARE(fleet.discovery->searches().size(), searches);
    QVERIFY(fleet.isLinkedTo(2));

    logger.releaseOutput();
    QVERIFY(fleet.waitServed(2));
    fleet.step();
    QVERIFY(fleet.waitLinked(0));
}

void TestLinkConnection::oneSelectedLogger()
{
    storePaired(allPaired());
    selectForConnection(0, false);
    selectForConnection(2, false);
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(1));

    {
        LogCapture log;
        fleet.step();
        QVERIFY(log.lines().last().endsWith(QLatin1String("tryToConnectVrin => OUT 4 ")));
    }
    QCOMPARE(fleet.discovery->searches().size(), 1);

    // Dropped, it is linked again at the next step.
    QSignalSpy dropped(fleet.manager.get(), &BluetoothManager::disconnectVrin);
    fleet.logger(1).dropLink();
    QVERIFY(dropped.wait());
    fleet.step();
    QVERIFY(fleet.waitLinked(1));
    QCOMPARE(fleet.discovery->searches().size(), 2);
}

void TestLinkConnection::nothingSelected()
{
    storePaired(allPaired());
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(2));

    for (int i = 0; i < loggerCount; ++i)
        selectForConnection(i, false);
    LinkSignalRecord record(*fleet.manager);
    fleet.step();
    QCOMPARE(
        record.events,
        (QStringList{QStringLiteral("connexionStatus(,)"), QStringLiteral("fileDownloading(,-1)"),
                     QStringLiteral("connexionStatus(%1,Disconnected)").arg(address(2)),
                     QStringLiteral("disconnectVrin(null)")}));
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
}

void TestLinkConnection::statusTabChoice()
{
    storePaired(allPaired());
    selectForConnection(2, false);
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(1));

    // The status tab open with nothing chosen: nothing is attempted, the
    // link in place stays.
    fleet.manager->setMonitorWindowOpen(true);
    const qsizetype searches = fleet.discovery->searches().size();
    fleet.step();
    QCOMPARE(fleet.discovery->searches().size(), searches);
    QVERIFY(fleet.isLinkedTo(1));

    // The logger chosen there is linked at once, even one not selected for
    // automatic connection, and kept at every step.
    fleet.manager->setVrinSelected(fleet.paired(2));
    QCOMPARE(fleet.manager->getVrinelected(), fleet.paired(2));
    QVERIFY(fleet.waitLinked(2));
    for (int step = 0; step < 3; ++step)
        fleet.step();
    QCOMPARE(fleet.discovery->searches().size(), searches + 1);
    QVERIFY(fleet.settle(2));

    // Chosen none while the tab is open: the link ends and nothing follows.
    fleet.manager->setVrinSelected(nullptr);
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
    fleet.step();
    QCOMPARE(fleet.discovery->searches().size(), searches + 1);

    // Closed again, automatic connection takes over.
    fleet.manager->setMonitorWindowOpen(false);
    fleet.step();
    QVERIFY(QTest::qWaitFor([&] { return fleet.manager->getVrinconnected(); }));
}

void TestLinkConnection::calibrationHoldsAttempts()
{
    storePaired(allPaired());
    LoggerFleet fleet;
    fleet.manager->setCalibrationInProgress(true);
    fleet.manager->launchDiscoveryAgent();
    fleet.step();
    QVERIFY(fleet.discovery->searches().isEmpty());

    fleet.manager->setCalibrationInProgress(false);
    fleet.step();
    QCOMPARE(fleet.discovery->searches().size(), 1);
}

void TestLinkConnection::forceConnexion()
{
    storePaired(allPaired());
    selectForConnection(0, false);
    LoggerFleet fleet;
    // Automatic connection never ran.
    QVERIFY(!fleet.manager->forceVrinConnexion(nullptr));
    fleet.manager->stopConnexionTimer();
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(!fleet.manager->forceVrinConnexion(fleet.paired(0)));
    fleet.manager->stopConnexionTimer();
    QVERIFY(!fleet.manager->forceVrinConnexion(fleet.paired(0)));

    fleet.manager->startConnexionTimer();
    QVERIFY(fleet.waitLinked(2));
    QVERIFY(fleet.manager->forceVrinConnexion(fleet.paired(1)));
    QVERIFY(fleet.waitLinked(1));

    // A logger not selected: refused, and the next step starts at the first
    // selected logger.
    QVERIFY(!fleet.manager->forceVrinConnexion(fleet.paired(0)));
    QVERIFY(fleet.isLinkedTo(1));
    fleet.step();
    QVERIFY(fleet.waitServed(1));
    fleet.step();
    QVERIFY(fleet.waitLinked(2));
}

void TestLinkConnection::postConnectSequence()
{
    storePaired(pairedEntry(0));
    LoggerFleet fleet;
    BluetoothManager::Intervals intervals = driven();
    intervals.status = 20;
    fleet.setIntervals(intervals);
    SimulatedLogger &logger = fleet.logger(0);
    QSignalSpy connectedVrin(fleet.manager.get(), &BluetoothManager::connectedVrin);
    LogCapture log;

    fleet.manager->launchDiscoveryAgent();
    QVERIFY(QTest::qWaitFor(
        [&] { return logger.requestCount(SimulatedLogger::GetDeviceStatus) >= 5; }));

    QList<quint8> commands;
    for (const SimulatedLogger::Request &request : logger.requests())
        commands.append(request.command);
    const QList<quint8> sequence{0x01, 0x80, 0xF0, 0x92, 0xFF, 0xFF};
    QCOMPARE(commands.mid(0, sequence.size()), sequence);
    QCOMPARE(logger.requests().first().payload, QByteArray("2.0.0.0", 8));
    // Then the product name, asked once the protocol version came back, the
    // poll and the chain's file-system requests: the display check first (no
    // map synchronisation, no local firmware), then the session check,
    // opening "0:/".
    QList<quint8> rest = commands.mid(sequence.size());
    QCOMPARE(rest.removeAll(quint8(0x10)), 1);
    const auto isFileSystem = [](quint8 command) {
        return command >= SimulatedFileSystem::OpenDirectory
               && command <= SimulatedFileSystem::GetFileInfo;
    };
    rest.removeIf(isFileSystem);
    QCOMPARE(rest, QList<quint8>(rest.size(), quint8(0xFF)));
    // The cycle goes on to list "0:/DAQ" at once: wait for the first listing only.
    QTRY_VERIFY(logger.requestCount(SimulatedFileSystem::OpenDirectory) >= 1);
    QList<quint8> fileSystem;
    for (const SimulatedLogger::Request &request : logger.requests()) {
        if (isFileSystem(request.command))
            fileSystem.append(request.command);
    }
    QCOMPARE(fileSystem.mid(0, 2),
             (QList<quint8>{SimulatedFileSystem::GetFileInfo, SimulatedFileSystem::OpenDirectory}));

    QCOMPARE(connectedVrin.last().first().value<Device *>(), fleet.paired(0));
    QVERIFY(QDir(acquisition.filePath(QStringLiteral("Vrin 1 (%1)").arg(dotted(0)))).exists());
    QVERIFY(log.lines().contains(
        QStringLiteral("( BluetoothManager::connected) : conected to Vrin 1 (%1)")
            .arg(address(0))));

    // The post-connect chain runs once, and reaches the session check.
    const auto checks = [&log] {
        const QStringList lines = log.lines();
        return std::count_if(lines.cbegin(), lines.cend(), [](const QString &line) {
            return line.endsWith(QLatin1String("[BluetoothManager] checkForFilesOnVrin => IN "));
        });
    };
    QTRY_COMPARE(checks(), 1);
    QVERIFY(fleet.settle(0));
    QCOMPARE(checks(), 1);
}

void TestLinkConnection::postConnectChainOnlyWhileLinked()
{
    storePaired(pairedEntry(0));
    LoggerFleet fleet;
    LogCapture log;
    // The version replies are held back until the link has ended.
    fleet.logger(0).faults().hold();
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    QVERIFY(QTest::qWaitFor(
        [&] { return fleet.logger(0).requestCount(SimulatedLogger::GetOrientation) == 1; }));

    fleet.manager->stopConnexionTimer();
    fleet.logger(0).releaseOutput();
    QVERIFY(deliverPostedEvents());
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("checkForFilesOnVrin")), qPrintable(line));
}

void TestLinkConnection::peerAddressMismatch()
{
    storePaired(pairedEntry(0));
    LoggerFleet fleet;
    // The device at the first address answers with another identity.
    fleet.logger(0).setPeer(QStringLiteral("Vrin 9"),
                            QBluetoothAddress(QStringLiteral("66:77:88:99:AA:BB")));
    QSignalSpy connectedVrin(fleet.manager.get(), &BluetoothManager::connectedVrin);
    QSignalSpy status(fleet.manager.get(), &BluetoothManager::connexionStatus);

    fleet.manager->launchDiscoveryAgent();
    QVERIFY(QTest::qWaitFor([&] { return fleet.logger(0).isLinked(); }));
    QVERIFY(deliverPostedEvents());

    // The stream stays open and idle: nothing sent, nothing linked, nothing
    // stored of this logger but its entry in the paired list.
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
    QVERIFY(fleet.logger(0).isLinked());
    QVERIFY(fleet.logger(0).requests().isEmpty());
    QCOMPARE(connectedVrin.count(), 1); // the scan's
    QCOMPARE(connectedVrin.first().first().value<Device *>(), nullptr);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(1).toString(), QStringLiteral("Trying to connect"));
    QVERIFY(!settingValue(configMonitor(), QStringLiteral("lastVrinConnected")).isValid());
    QCOMPARE(QDir(acquisition.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(settingValue(configSpecific(), QStringLiteral("PairedVrinList")).toString(),
             pairedEntry(0) + QStringLiteral("/Vrin 9 (66:77:88:99:AA:BB)"));

    // The next step replaces the attempt.
    fleet.step();
    QVERIFY(QTest::qWaitFor([&] { return fleet.discovery->searches().size() == 2; }));
}

// The link ends in the middle of a download, with a deletion asked for
// meanwhile: the windows hear of it once, and nothing of that link is
// carried over: the next one runs its checks and a whole cycle, fetches
// the file cut off whole and deletes nothing.
void TestLinkConnection::teardown()
{
    storePaired(pairedEntry(0));
    LoggerFleet fleet;
    BluetoothManager &manager = *fleet.manager;
    SimulatedLogger &logger = fleet.logger(0);
    logger.fileSystem().setChunkSize(64);
    const QByteArray bytes = KpwFileBuilder::ride(60).bytes();
    logger.fileSystem().addFile(QString::fromLatin1(SimulatedFileSystem::root),
                                {"0001.KPW", bytes, FatDateTime::pack(2024, 5, 17, 10, 1, 0), {}});
    const QMetaObject::Connection holder = QObject::connect(
        &logger, &SimulatedLogger::requestReceived, &manager, [&](quint8 command) {
            if (command == SimulatedFileSystem::ReadFile
                && logger.requestCount(SimulatedFileSystem::ReadFile) == 3)
                logger.faults().hold();
        });
    manager.launchDiscoveryAgent();
    QVERIFY(waitUntil([&] { return logger.requestCount(SimulatedFileSystem::ReadFile) == 3; }));
    manager.deleteFilesOnVrin();
    LinkSignalRecord record(manager);

    manager.stopConnexionTimer();

    QCOMPARE(record.events,
             (QStringList{QStringLiteral("fileDownloading(,-1)"),
                          QStringLiteral("connexionStatus(%1,Disconnected)").arg(address(0)),
                          QStringLiteral("disconnectVrin(null)")}));
    QCOMPARE(manager.getVrinconnected(), nullptr);
    QCOMPARE(manager.getVrinelected(), fleet.paired(0));
    QVERIFY(waitUntil([&] { return !logger.isLinked(); }));
    QObject::disconnect(holder);
    logger.faults().release();

    // A second teardown has nothing left to report but the progress reset.
    record.events.clear();
    manager.stopConnexionTimer();
    QCOMPARE(record.events, QStringList{QStringLiteral("fileDownloading(,-1)")});

    logger.clearRequests();
    manager.startConnexionTimer();
    QVERIFY(fleet.waitServed(0));
    QCOMPARE(logger.requestCount(SimulatedFileSystem::DeleteFile), 0);
    QVERIFY(logger.requests().first().command == SimulatedLogger::ComVersion);
    const QDir folder(acquisition.filePath(QStringLiteral("Vrin 1 (%1)").arg(dotted(0))));
    const QStringList sessions = folder.entryList({QStringLiteral("*.tq1")}, QDir::Files);
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(logger.fileSystem().fileNames(QString::fromLatin1(SimulatedFileSystem::root)),
             QStringList{"0001.KPW"});
}

// Ended while it only searches: only the progress reset, and the search
// reports nothing more.
void TestLinkConnection::teardownDuringDiscovery()
{
    LoggerFleet fleet;
    Device device(QStringLiteral("Vrin 1"), address(0), DEVICE_STANDARD);
    fleet.manager->onVrinSelected(&device);
    LinkSignalRecord record(*fleet.manager);

    fleet.manager->stopConnexionTimer();
    QCOMPARE(record.events, QStringList{QStringLiteral("fileDownloading(,-1)")});
    QVERIFY(deliverPostedEvents());
    QVERIFY(!fleet.logger(0).isLinked());
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
    QCOMPARE(fleet.discovery->searches().size(), 1);
}

// The next logger's answers to the version requests are lost: nothing of
// the first logger's answers stands in for them, so its checks never start
// and the link ends when their time is up.
void TestLinkConnection::nextLoggerNotJudgedByThePrevious()
{
    storePaired(pairedEntry(0) + QLatin1Char('/') + pairedEntry(1));
    setting(configMonitor(), QStringLiteral("lastVrinConnected"), address(0));
    LoggerFleet fleet;
    BluetoothManager &manager = *fleet.manager;
    QSignalSpy firmware(&manager, &BluetoothManager::firmwareVersionReceived);
    QSignalSpy bluetooth(&manager, &BluetoothManager::bluetoothFirmwareVersionReceived);
    manager.launchDiscoveryAgent();
    QVERIFY(fleet.waitServed(0));
    QCOMPARE(firmware.count(), 1);
    QCOMPARE(firmware.first().first().toString(), QStringLiteral("1.7.2.0"));
    QCOMPARE(bluetooth.first().first().toString(), QStringLiteral("1.3 / Vrin"));
    QCOMPARE(fleet.logger(0).requestCount(SimulatedLogger::GetProductName), 1);

    for (quint8 command : {SimulatedLogger::ComVersion, SimulatedLogger::GetFirmwareVersion,
                           SimulatedLogger::GetBluetoothFirmwareVersion})
        fleet.logger(1).faults().injectReplyFault(LinkFaults::ReplyFault::Drop, 1, command);
    BluetoothManager::Intervals intervals = driven();
    intervals.reply = 300;
    fleet.setIntervals(intervals);
    QSignalSpy lost(&manager, &BluetoothManager::disconnectVrin);
    LogCapture log;
    fleet.step();
    QVERIFY(fleet.waitLinked(1));
    QVERIFY(lost.wait());
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::checkInitialStatus) No reply to the commands 1, 128, "
                       "240 within 300 ms: the link is ended")));
    QCOMPARE(fleet.logger(1).requestCount(SimulatedLogger::GetProductName), 0);
    for (const SimulatedLogger::Request &request : fleet.logger(1).requests())
        QVERIFY(request.command < SimulatedFileSystem::OpenDirectory
                || request.command > SimulatedFileSystem::GetFileInfo);
    QCOMPARE(firmware.count(), 1);
}

// The four local firmware files are read when the link is made, each said
// missing when it is; each is read again on demand.
void TestLinkConnection::firmwareFilesReadAtStart()
{
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", "image")
                .writeTo(PairedLoggerRig::monitorFile(QStringLiteral("Uf"))));
    LogCapture log;
    LoggerFleet fleet;
    QStringList missing;
    for (const QString &line : log.lines()) {
        if (line.contains(QLatin1String("Firm file")))
            missing.append(line.mid(line.indexOf(QLatin1Char('('))));
    }
    QCOMPARE(missing, (QStringList{"(BluetoothManager::readUbFirmFile) No Ub Firm file...",
                                   "(BluetoothManager::readUdFirmFile) No Ud Firm file...",
                                   "(BluetoothManager::readUoFirmFile) No Uo Firm file..."}));
    QVERIFY(fleet.manager->readUfFirmFile());
    QVERIFY(!fleet.manager->readUbFirmFile());
    QVERIFY(!fleet.manager->readUdFirmFile());
    QVERIFY(!fleet.manager->readUoFirmFile());
}

void TestLinkConnection::mapDigest()
{
    LoggerFleet fleet;
    QTemporaryDir folder;
    const QByteArray digest = QByteArray::fromHex(
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    QFile file(folder.filePath(QStringLiteral("Map.tgm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(digest + QByteArray("records"));
    file.close();

    QCOMPARE(fleet.manager->getHashCode(file.fileName()), digest);
    QVERIFY(fleet.manager->getHashCode(folder.filePath(QStringLiteral("none.tgm"))).isEmpty());
    QVERIFY(fleet.manager->getHashCode(folder.path()).isEmpty());
    // A file cut inside its digest has none.
    QVERIFY(writeFileBytes(file.fileName(), digest.left(31)));
    QVERIFY(fleet.manager->getHashCode(file.fileName()).isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkConnection)
#include "tst_linkconnection.moc"
