// The loggers the link knows: the paired list rebuilt at each scan from the
// settings and the devices the system reports, a logger's record kept
// across scans and freed once unpaired, the loggers selected for automatic
// connection, the entries each link adds, and each logger's folder; end to
// end through the link manager against simulated loggers.

#include "bluetoothmanager.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "kpwfilebuilder.h"
#include "loggerfleet.h"
#include "pairedloggerrig.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Fleet;

namespace {

constexpr auto setting = &PairedLoggerRig::setting;

} // namespace

class TestPairedLoggers : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void pairedListRebuild_data();
    void pairedListRebuild();
    void pairedListChanges_data();
    void pairedListChanges();
    void heldRecordKeepsListingSessions_data();
    void heldRecordKeepsListingSessions();
    void unpairedLoggerReleased();
    void chosenRecordKeptUntilDropped();
    void selectedLoggers();
    void pairedListUpdatedByLinks();
    void deviceFolderFromPeerName_data();
    void deviceFolderFromPeerName();
    void renamedLoggerKeepsItsFolder();

private:
    QTemporaryDir acquisition;
};

void TestPairedLoggers::init()
{
    QVERIFY(freshSettings(acquisition.path()));
}

void TestPairedLoggers::pairedListRebuild_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("connected"); // as the system reports them
    QTest::addColumn<QStringList>("devices");   // name (address) type

    QTest::newRow("two stored loggers")
        << "Vrin 12 (00:11:22:33:44:55)/Vrin Oxa 7 (66:77:88:99:AA:BB)" << QStringList()
        << QStringList{"Vrin 12 (00:11:22:33:44:55) 1", "Vrin Oxa 7 (66:77:88:99:AA:BB) 2"};
    QTest::newRow("a connected logger not stored")
        << "Vrin 12 (00:11:22:33:44:55)" << QStringList{"66:77:88:99:AA:BB"}
        << QStringList{"Vrin 12 (00:11:22:33:44:55) 1", "Vrin (66:77:88:99:AA:BB) 1"};
    QTest::newRow("a connected logger already stored")
        << "Vrin 12 (00:11:22:33:44:55)" << QStringList{"00:11:22:33:44:55"}
        << QStringList{"Vrin 12 (00:11:22:33:44:55) 1"};
    QTest::newRow("malformed entries skipped")
        << "Vrin 1 (00:11:22:33:44)/Vrin 2 (zz:11:22:33:44:55)/Vrin 3/Vrin 4 (00:11:22:33:44:55)"
        << QStringList() << QStringList{"Vrin 4 (00:11:22:33:44:55) 1"};
    QTest::newRow("escaped name") << "Vrin A%2FB (00:11:22:33:44:55)" << QStringList()
                                  << QStringList{"Vrin A/B (00:11:22:33:44:55) 1"};
    QTest::newRow("nothing") << "" << QStringList() << QStringList();
}

void TestPairedLoggers::pairedListRebuild()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, connected);
    QFETCH(QStringList, devices);

    storePaired(stored);
    LoggerFleet fleet;
    QList<QBluetoothAddress> system;
    for (const QString &mac : connected)
        system.append(QBluetoothAddress(mac));
    fleet.discovery->setConnectedDevices(system);
    LinkSignalRecord record(*fleet.manager);

    fleet.manager->launchDiscoveryAgent();

    QStringList built;
    for (const Device *device : fleet.manager->getVrinApairesList())
        built.append(device->geNameAndAddress() + QLatin1Char(' ')
                     + QString::number(device->getType()));
    QCOMPARE(built, devices);
    QCOMPARE(fleet.discovery->discoverableRequests(), 1);

    // The windows hear of the scan before the first attempt, then of a new
    // list, then of an empty one.
    QStringList expected{QStringLiteral("fileDownloading(,-1)"),
                         QStringLiteral("infoMessage(Vrin bluetooth scan complete.)"),
                         QStringLiteral("connectedVrin(null)")};
    if (devices.isEmpty()) {
        expected << QStringLiteral("connexionStatus(,)") << QStringLiteral("fileDownloading(,-1)")
                 << QStringLiteral("trayIconMessage(No Vrin paired on this machine, please pair "
                                   "one via bluetooth parameters of your machine.)");
    } else {
        // Nothing linked before: the round robin starts at the last logger.
        const Device *first = fleet.manager->getVrinApairesList().last();
        expected
            << QStringLiteral("fileDownloading(,-1)")
            << QStringLiteral("connexionStatus(%1,Trying to connect)").arg(first->getMacAddress())
            << QStringLiteral("newVrinPaired(%1)").arg(devices.size());
    }
    QCOMPARE(record.events, expected);
}

void TestPairedLoggers::pairedListChanges_data()
{
    QTest::addColumn<QString>("before"); // stored at the first scan
    QTest::addColumn<QString>("after");  // stored at the second
    QTest::addColumn<QStringList>("connectedAfter");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QStringList>("devices"); // name (address) type, after

    const QString two = pairedEntry(0) + QLatin1Char('/') + pairedEntry(1);
    QTest::newRow("nothing changed")
        << allPaired() << allPaired() << QStringList() << false
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1", "Vrin 2 (00:11:22:33:44:02) 1",
                       "Vrin 3 (00:11:22:33:44:03) 1"};
    QTest::newRow("a logger added")
        << pairedEntry(0) << two << QStringList() << true
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1", "Vrin 2 (00:11:22:33:44:02) 1"};
    QTest::newRow("a logger removed")
        << allPaired() << pairedEntry(0) + "/" + pairedEntry(2) << QStringList() << true
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1", "Vrin 3 (00:11:22:33:44:03) 1"};
    QTest::newRow("as many, another logger")
        << two << pairedEntry(0) + "/" + pairedEntry(2) << QStringList() << true
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1", "Vrin 3 (00:11:22:33:44:03) 1"};
    QTest::newRow("renamed") << two << "Vrin One (00:11:22:33:44:01)/" + pairedEntry(1)
                             << QStringList() << true
                             << QStringList{"Vrin One (00:11:22:33:44:01) 1",
                                            "Vrin 2 (00:11:22:33:44:02) 1"};
    QTest::newRow("now an Oxa") << pairedEntry(0) << "Vrin Oxa 1 (00:11:22:33:44:01)"
                                << QStringList() << true
                                << QStringList{"Vrin Oxa 1 (00:11:22:33:44:01) 2"};
    QTest::newRow("moved") << two << pairedEntry(1) + "/" + pairedEntry(0) << QStringList() << true
                           << QStringList{"Vrin 2 (00:11:22:33:44:02) 1",
                                          "Vrin 1 (00:11:22:33:44:01) 1"};
    QTest::newRow("reported by the system")
        << pairedEntry(0) << pairedEntry(0) << QStringList{address(1)} << true
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1", "Vrin (00:11:22:33:44:02) 1"};
    QTest::newRow("reported by the system, listed")
        << pairedEntry(0) << pairedEntry(0) << QStringList{address(0)} << false
        << QStringList{"Vrin 1 (00:11:22:33:44:01) 1"};
    // One record per address: the first listing names it.
    QTest::newRow("listed twice") << pairedEntry(0)
                                  << pairedEntry(0) + "/Vrin 9 (00:11:22:33:44:01)" << QStringList()
                                  << false << QStringList{"Vrin 1 (00:11:22:33:44:01) 1"};
    QTest::newRow("address in lower case")
        << "Vrin 7 (66:77:88:99:AA:BB)"
        << "Vrin 7 (66:77:88:99:aa:bb)" << QStringList{"66:77:88:99:AA:BB"} << false
        << QStringList{"Vrin 7 (66:77:88:99:AA:BB) 1"};
    QTest::newRow("all removed") << two << "" << QStringList() << true << QStringList();
}

// Every scan lists the loggers again; a logger keeps its record, and the
// windows hear of a new list whenever what they show of it changed.
void TestPairedLoggers::pairedListChanges()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, connectedAfter);
    QFETCH(bool, announced);
    QFETCH(QStringList, devices);

    storePaired(before);
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QList<QPointer<Device>> held;
    for (Device *device : fleet.manager->getVrinApairesList())
        held.append(device);

    storePaired(after);
    QList<QBluetoothAddress> system;
    for (const QString &mac : connectedAfter)
        system.append(QBluetoothAddress(mac));
    fleet.discovery->setConnectedDevices(system);
    QSignalSpy paired(fleet.manager.get(), &BluetoothManager::newVrinPaired);
    fleet.manager->launchDiscoveryAgent();

    const QList<Device *> list = fleet.manager->getVrinApairesList();
    QStringList built;
    for (const Device *device : list)
        built.append(device->geNameAndAddress() + QLatin1Char(' ')
                     + QString::number(device->getType()));
    QCOMPARE(built, devices);
    QCOMPARE(paired.count(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(paired.first().first().value<QList<Device *>>(), list);

    // A logger still paired kept its record; the records of the others are
    // freed from the event loop, but for the target of the last attempt,
    // which the manager still holds.
    const Device *chosen = fleet.manager->getVrinelected();
    for (const QPointer<Device> &device : std::as_const(held)) {
        QVERIFY(device);
        const bool stillPaired = std::any_of(
            list.cbegin(), list.cend(), [&](const Device *d) { return d->isSameLogger(device); });
        QCOMPARE(list.contains(device.data()), stillPaired);
    }
    QTRY_VERIFY(std::all_of(held.cbegin(), held.cend(), [&](const QPointer<Device> &device) {
        return device.isNull() == !(list.contains(device.data()) || device == chosen);
    }));
}

void TestPairedLoggers::heldRecordKeepsListingSessions_data()
{
    QTest::addColumn<bool>("sameRecord");

    QTest::newRow("the record held") << true;
    // What the window hands in is judged by its address, not its identity.
    QTest::newRow("another record of its address") << false;
}

// A record taken before later scans, as the Monitor's window keeps it,
// still links its logger, which then lists and downloads its sessions.
void TestPairedLoggers::heldRecordKeepsListingSessions()
{
    QFETCH(bool, sameRecord);

    storePaired(pairedEntry(0));
    selectForConnection(1, false);
    LoggerFleet fleet;
    fleet.logger(1).fileSystem().addFile(
        QString::fromLatin1(SimulatedFileSystem::root),
        {"0001.KPW",
         KpwFileBuilder::ride(30).bytes(),
         FatDateTime::pack(QDateTime(QDate(2024, 5, 17), QTime(10, 1), Qt::UTC)),
         {}});
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));

    // Paired later; then a scan that changes the list and one that does not.
    storePaired(pairedEntry(0) + QLatin1Char('/') + pairedEntry(1));
    manager.launchDiscoveryAgent();
    const QPointer<Device> held = fleet.paired(1);
    storePaired(pairedEntry(1) + QLatin1Char('/') + pairedEntry(0));
    manager.launchDiscoveryAgent();
    manager.launchDiscoveryAgent();
    QVERIFY(held);
    QCOMPARE(fleet.paired(0), held.data());

    // Chosen on the status tab, and ticked for synchronisation there.
    Device other(QStringLiteral("Vrin 2"), address(1), DEVICE_STANDARD);
    Device *chosen = sameRecord ? held.data() : &other;
    selectForConnection(1, true);
    QSignalSpy linked(&manager, &BluetoothManager::connectedVrin);
    QSignalSpy progress(&manager, &BluetoothManager::fileDownloading);
    manager.setMonitorWindowOpen(true);
    manager.setVrinSelected(chosen);
    QVERIFY(fleet.waitLinked(1));
    QCOMPARE(linked.last().first().value<Device *>(), chosen);

    QVERIFY(QTest::qWaitFor([&] {
        return progress.contains(QVariantList{QStringLiteral("Vrin ready"), -1});
    }));
    QVERIFY(fleet.logger(1).requestCount(SimulatedFileSystem::OpenDirectory) >= 2);
    const QDir folder(acquisition.filePath(QStringLiteral("Vrin 2 (%1)").arg(dotted(1))));
    QCOMPARE(folder.entryList({QStringLiteral("*.tq1")}, QDir::Files).size(), 1);
}

// A logger removed from the paired list is offered no more, and its record
// is freed; a holder that kept it sees it gone rather than dangling.
void TestPairedLoggers::unpairedLoggerReleased()
{
    storePaired(allPaired());
    LoggerFleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(2));
    const QPointer<Device> removed = fleet.paired(1);
    const QPointer<Device> kept = fleet.paired(0);

    storePaired(pairedEntry(0) + QLatin1Char('/') + pairedEntry(2));
    QSignalSpy paired(&manager, &BluetoothManager::newVrinPaired);
    manager.launchDiscoveryAgent();
    QCOMPARE(paired.count(), 1);
    QCOMPARE(paired.first().first().value<QList<Device *>>(),
             (QList<Device *>{kept.data(), fleet.paired(1)}));
    QCOMPARE(manager.getVrinSelectedList(), manager.getVrinApairesList());
    QTRY_VERIFY(removed.isNull());
    QVERIFY(kept);

    // The turns go round the two loggers left.
    const auto served = [&] {
        return waitUntil([&] { return fleet.isServed(0) || fleet.isServed(2); });
    };
    const qsizetype before = fleet.discovery->searches().size();
    for (int step = 0; step < 4; ++step) {
        QVERIFY(served());
        fleet.step();
    }
    QVERIFY(served());
    const QList<QBluetoothAddress> searches = fleet.discovery->searches().mid(before);
    QVERIFY(searches.contains(QBluetoothAddress(address(0))));
    QVERIFY(!searches.contains(QBluetoothAddress(address(1))));
    Device sameAddress(QStringLiteral("Vrin 2"), address(1), DEVICE_STANDARD);
    QVERIFY(!manager.forceVrinConnexion(&sameAddress));
}

// The logger chosen on the status tab keeps its record while it stays
// chosen, even once unpaired, and gets it back when paired again; dropped
// from the choice, the record goes.
void TestPairedLoggers::chosenRecordKeptUntilDropped()
{
    storePaired(allPaired());
    LoggerFleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    manager.setMonitorWindowOpen(true);
    const QPointer<Device> chosen = fleet.paired(1);
    manager.setVrinSelected(chosen);
    QVERIFY(fleet.waitLinked(1));

    storePaired(pairedEntry(0));
    manager.launchDiscoveryAgent();
    QTest::qWait(0);
    QVERIFY(chosen);
    QCOMPARE(manager.getVrinelected(), chosen.data());
    QCOMPARE(manager.getVrinApairesList().size(), 1);
    // While the tab stays open the choice is still served.
    QVERIFY(fleet.waitLinked(1));

    storePaired(pairedEntry(1) + QLatin1Char('/') + pairedEntry(0));
    manager.launchDiscoveryAgent();
    QCOMPARE(fleet.paired(0), chosen.data());

    storePaired(pairedEntry(0));
    manager.launchDiscoveryAgent();
    manager.setVrinSelected(nullptr);
    QTRY_VERIFY(chosen.isNull());
    QCOMPARE(manager.getVrinelected(), nullptr);
    QCOMPARE(manager.getVrinconnected(), nullptr);
}

void TestPairedLoggers::selectedLoggers()
{
    storePaired(allPaired());
    selectForConnection(1, false);
    selectForConnection(2, true);
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();

    // A missing key counts as selected; the paired order is kept.
    const QList<Device *> selected = fleet.manager->getVrinSelectedList();
    QCOMPARE(selected, (QList<Device *>{fleet.paired(0), fleet.paired(2)}));
    selectForConnection(0, false);
    QCOMPARE(fleet.manager->getVrinSelectedList(), QList<Device *>{fleet.paired(2)});
}

void TestPairedLoggers::pairedListUpdatedByLinks()
{
    LoggerFleet fleet;
    fleet.logger(0).setPeer(QStringLiteral("Vrin A/B"), QBluetoothAddress(address(0)));
    fleet.discovery->setConnectedDevices({QBluetoothAddress(address(0))});

    // Known only to the system at first, under the default name.
    fleet.manager->launchDiscoveryAgent();
    QCOMPARE(fleet.paired(0)->getDeviceName(), QStringLiteral("Vrin"));
    QVERIFY(fleet.waitLinked(0));
    QCOMPARE(settingValue(configSpecific(), QStringLiteral("PairedVrinList")).toString(),
             QStringLiteral("Vrin A%2FB (%1)").arg(address(0)));

    // Its own name, "/" and all, from the next scan on.
    fleet.manager->launchDiscoveryAgent();
    QCOMPARE(fleet.manager->getVrinApairesList().size(), 1);
    QCOMPARE(fleet.paired(0)->getDeviceName(), QStringLiteral("Vrin A/B"));
    QVERIFY(fleet.waitLinked(0));
}

void TestPairedLoggers::deviceFolderFromPeerName_data()
{
    QTest::addColumn<QString>("stored"); // the name as the paired list keeps it
    QTest::addColumn<QString>("folder");

    QTest::newRow("plain") << "Vrin 1"
                           << "Vrin 1";
    QTest::newRow("climbing") << "..%2F..%2Fescape"
                              << "_._.._escape";
    QTest::newRow("dot dot") << ".."
                             << "Vrin";
    QTest::newRow("absolute") << "%2Ftmp%2Fx"
                              << "_tmp_x";
    QTest::newRow("backslashes") << "..\\..\\x"
                                 << "_._.._x";
    QTest::newRow("blanks") << "  Vrin 1  "
                            << "Vrin 1";
}

void TestPairedLoggers::deviceFolderFromPeerName()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);

    QTemporaryDir base;
    const QString acquisitionFolder = base.filePath(QStringLiteral("sub/RemoteDevice"));
    setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"), acquisitionFolder);
    storePaired(stored + QStringLiteral(" (%1)").arg(address(0)));
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));

    QCOMPARE(
        QDir(acquisitionFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{folder + QStringLiteral(" (%1)").arg(dotted(0))});
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("sub")});
    QCOMPARE(QDir(base.filePath(QStringLiteral("sub")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("RemoteDevice")});
}

void TestPairedLoggers::renamedLoggerKeepsItsFolder()
{
    // First linked under the name the system reported.
    const QString first = QStringLiteral("Vrin (%1)").arg(dotted(0));
    QVERIFY(QDir(acquisition.path()).mkdir(first));
    QFile registry(acquisition.filePath(first + QStringLiteral("/Download")));
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.close();

    storePaired(pairedEntry(0));
    LoggerFleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    QCOMPARE(QDir(acquisition.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{first});
}

QTEST_GUILESS_MAIN(TestPairedLoggers)
#include "tst_pairedloggers.moc"
