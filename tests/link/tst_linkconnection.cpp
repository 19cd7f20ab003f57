/*
 * Checks how the link manager chooses, links, serves and releases loggers, using simulated loggers
 * behind a scripted discovery instead of real Bluetooth. A test writes the paired list and the
 * selection into settings files, builds a Fleet, starts a scan with launchDiscoveryAgent and then
 * moves the connection on step by step with tryToConnectVrin. The manager's timers are set to an
 * hour so that they stay out of the way, while waits run the event loop until both ends of the
 * link agree. Results are read from the manager's signals and state, the requests the simulated
 * loggers received, the log, the settings and the folders on disk. Settings and folders are shared
 * by all tests, so init() resets them before each one.
 */
#include "bluetoothmanager.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "firmwarefilebuilder.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "pairedloggerrig.h"
#include "scripteddiscovery.h"
#include "servicesearch.h"
#include "simulatedlogger.h"
#include "testfiles.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

// Lets the table of serviceMatch carry lists of services as a column.
Q_DECLARE_METATYPE(QList<ScriptedDiscovery::Service>)

namespace {

constexpr int loggerCount = 3;

// Logger 0 has the address 00:11:22:33:44:01. The number fills a single digit, so this form holds
// for indexes 0 to 8.
QString address(int logger)
{
    return QStringLiteral("00:11:22:33:44:0%1").arg(logger + 1);
}

// The form used for settings groups and in folder names: logger 0 gives 00.11.22.33.44.01.
QString dotted(int logger)
{
    return address(logger).replace(QLatin1Char(':'), QLatin1Char('.'));
}

constexpr auto setting = &PairedLoggerRig::setting;

QString configMonitor()
{
    return PairedLoggerRig::monitorFile(QStringLiteral("ConfigMonitor.ini"));
}

QString configSpecific()
{
    return PairedLoggerRig::monitorFile(QStringLiteral("ConfigSpecificMacOS.ini"));
}

// A key that is not there gives an invalid QVariant, which peerAddressMismatch uses to show that
// nothing was stored.
QVariant settingValue(const QString &file, const QString &key)
{
    return QSettings(file, QSettings::IniFormat).value(key);
}

// The list is one string of "name (address)" entries separated by "/". A "/" inside a name has to
// be written as %2F, or it would end the entry.
void storePaired(const QString &list)
{
    setting(configSpecific(), QStringLiteral("PairedVrinList"), list);
}

// pairedEntry(0) is "Vrin 1 (00:11:22:33:44:01)", the same name and address that Fleet gives to
// its first logger.
QString pairedEntry(int logger)
{
    return QStringLiteral("Vrin %1 (%2)").arg(logger + 1).arg(address(logger));
}

QString allPaired()
{
    QStringList entries;
    for (int i = 0; i < loggerCount; ++i)
        entries.append(pairedEntry(i));
    return entries.join(QLatin1Char('/'));
}

// The "/" makes the dotted address a settings group, as in 00.11.22.33.44.02/ConnectionAttempt. A
// test may change this while a Fleet is running, and the manager's next step goes by the new
// value.
void selectForConnection(int logger, bool selected)
{
    setting(configMonitor(), dotted(logger) + QStringLiteral("/ConnectionAttempt"), selected);
}

// Every signal of the manager that tells the windows about the link, in
// the order emitted.
class SignalRecord
{
public:
    // The lambdas write into this object, so they are connected through the context member, whose
    // destruction cuts the connections. Signals sent before the record is made are not in it,
    // which is why tests create it just before the call they examine.
    explicit SignalRecord(BluetoothManager &manager)
    {
        QObject::connect(&manager, &BluetoothManager::fileDownloading, &context,
                         [this](const QString &name, int percent) {
                             events.append(
                                 QStringLiteral("fileDownloading(%1,%2)").arg(name).arg(percent));
                         });
        QObject::connect(&manager, &BluetoothManager::connexionStatus, &context,
                         [this](const QString &mac, const QString &status) {
                             events.append(
                                 QStringLiteral("connexionStatus(%1,%2)").arg(mac, status));
                         });
        // A null device is written as "null", so that a report of no logger can be told from a
        // report about a certain one.
        QObject::connect(&manager, &BluetoothManager::disconnectVrin, &context, [this](Device *d) {
            events.append(
                QStringLiteral("disconnectVrin(%1)").arg(d ? d->getMacAddress() : "null"));
        });
        QObject::connect(&manager, &BluetoothManager::connectedVrin, &context, [this](Device *d) {
            events.append(QStringLiteral("connectedVrin(%1)").arg(d ? d->getMacAddress() : "null"));
        });
        QObject::connect(&manager, &BluetoothManager::newVrinPaired, &context,
                         [this](const QList<Device *> &list) {
                             events.append(QStringLiteral("newVrinPaired(%1)").arg(list.size()));
                         });
        QObject::connect(
            &manager, &BluetoothManager::infoMessage, &context,
            [this](const QString &text) { events.append("infoMessage(" + text + ")"); });
        QObject::connect(
            &manager, &BluetoothManager::trayIconMessage, &context,
            [this](const QString &text) { events.append("trayIconMessage(" + text + ")"); });
    }

    QStringList events;

private:
    // Declared after events and therefore destroyed first: no signal can reach a lambda once the
    // list it appends to is gone.
    QObject context;
};

// Three simulated loggers, "Vrin 1" to "Vrin 3", each reachable at its own
// address through scripted discovery, and the link manager. Timers run
// only when a test shortens them: the tests drive the connection steps.
class Fleet
{
public:
    // The discovery is handed over to the manager, so the plain pointer to it is taken before the
    // move. It is good for as long as the manager keeps the discovery. The loggers stay owned by
    // the Fleet and the discovery gets plain pointers to them.
    Fleet()
    {
        auto scripted = std::make_unique<ScriptedDiscovery>();
        for (int i = 0; i < loggerCount; ++i) {
            auto logger = std::make_unique<SimulatedLogger>();
            // The identity a logger shows once linked is set apart from the address it is found
            // at. Tests change the first alone to let a logger answer under another name or
            // address.
            logger->setPeer(QStringLiteral("Vrin %1").arg(i + 1), QBluetoothAddress(address(i)));
            scripted->addLogger(QBluetoothAddress(address(i)), logger.get());
            loggers.push_back(std::move(logger));
        }
        discovery = scripted.get();
        manager = std::make_unique<BluetoothManager>(std::move(scripted));
        manager->setIntervals(intervals);
    }

    // The connexion, status and files timers get an hour, far longer than a test lasts. A test
    // that needs one of them, as postConnectSequence needs the status poll, starts from this value
    // and shortens that one alone.
    static BluetoothManager::Intervals driven()
    {
        BluetoothManager::Intervals value;
        value.connexion = hour;
        value.status = hour;
        value.files = hour;
        return value;
    }

    void setIntervals(const BluetoothManager::Intervals &value) { manager->setIntervals(value); }

    SimulatedLogger &logger(int i) { return *loggers.at(std::size_t(i)); }
    Device *paired(int i) const { return manager->getVrinApairesList().at(i); }

    // Compares addresses and not records, because the manager may be linked through another Device
    // object for the same logger. It is false while nothing is linked.
    bool isLinkedTo(int i) const
    {
        const Device *linked = manager->getVrinconnected();
        return linked && linked->getMacAddress() == address(i);
    }
    // Asks both ends, since the manager and the simulated logger learn of the link at different
    // moments of the event loop. It gives false when the wait times out.
    bool waitLinked(int i)
    {
        return QTest::qWaitFor([&] { return isLinkedTo(i) && logger(i).isLinked(); });
    }
    // Waits until the logger has answered everything sent so far.
    bool settle(int i)
    {
        // The spy is in place before the request goes out, so the answer cannot be missed. Because
        // the answer to this last request is awaited, a test may afterwards count requests or look
        // for replies that must not have arrived. The link has to be still there at the end.
        QSignalSpy pings(manager.get(), &BluetoothManager::performCalibration);
        manager->PerformCalibration(false);
        return pings.wait() && isLinkedTo(i);
    }

    static constexpr int hour = 3600 * 1000;
    // A member initialiser, so the long intervals are ready when the constructor passes them to
    // the manager.
    BluetoothManager::Intervals intervals = driven();
    std::vector<std::unique_ptr<SimulatedLogger>> loggers;
    ScriptedDiscovery *discovery = nullptr;
    // Declared last and so destroyed first, while the simulated loggers it may still be linked to
    // are alive.
    std::unique_ptr<BluetoothManager> manager;
};

} // namespace

class TestLinkConnection : public QObject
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
    void serviceMatch_data();
    void serviceMatch();
    void discoveryError();
    void peerAddressMismatch();
    void pairedListUpdatedByLinks();
    void teardown();
    void teardownDuringDiscovery();
    void nextLoggerNotJudgedByThePrevious();
    void deviceFolderFromPeerName_data();
    void deviceFolderFromPeerName();
    void renamedLoggerKeepsItsFolder();
    void localFirmwareFiles_data();
    void localFirmwareFiles();
    void mapDigest();

private:
    // The version answers of a simulated logger as scripted by default.
    static bool holdsScriptedVersions(const BluetoothManager &manager);
    // Waits until the logger is linked and its post-connect chain has run
    // to the end of the first session check.
    static bool waitServed(Fleet &fleet, int logger);

    // The download folder of every test that does not set its own. Its path stays the same for the
    // whole run and init() empties it.
    QTemporaryDir acquisition;
};

bool TestLinkConnection::holdsScriptedVersions(const BluetoothManager &manager)
{
    return manager.firmwareVersionText == QLatin1String("1.7.2.0")
           && manager.btFirmwareVersionText == QLatin1String("1.3")
           && QByteArray(manager.protocolVersion, 8) == QByteArray("2.0.0.0", 8);
}

// Being linked is not enough for the next step of the round robin, as the requests after
// connecting may still be running and a running flow holds the link. The logger counts as served
// when the chain is no longer pending, the files timer has been started and no flow is in
// progress.
bool TestLinkConnection::waitServed(Fleet &fleet, int logger)
{
    const BluetoothManager &manager = *fleet.manager;
    return QTest::qWaitFor([&] {
        return fleet.isLinkedTo(logger) && fleet.logger(logger).isLinked()
               && !manager.postConnect.isPending() && manager.filesTimer->isActive()
               && !manager.flowInProgress();
    });
}

// Nothing may be left over from the test before: neither the last linked logger, nor the
// selection, nor the firmware files, which a manager reads when it is constructed. A file that
// does not exist makes remove() return false, which is of no interest here.
void TestLinkConnection::init()
{
    QFile::remove(configMonitor());
    QFile::remove(configSpecific());
    for (const char *name : {"Uf", "Ub", "Ud", "Uo"})
        QFile::remove(UserFolders::monitorFolder() + QLatin1Char('/') + QLatin1String(name));
    // The folder is removed and made again because QTemporaryDir creates it just once. The setting
    // is written each time as well, since deviceFolderFromPeerName points it elsewhere.
    QVERIFY(QDir(acquisition.path()).removeRecursively());
    QVERIFY(QDir().mkpath(acquisition.path()));
    setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"), acquisition.path());
}

// The number at the end of a device is its type, 2 for the names with "Oxa" and 1 for the others.
// Loggers known from the system alone come after the stored ones under the name "Vrin". The
// malformed entries have an address one byte short, one with letters that are not hexadecimal, and
// none at all.
void TestLinkConnection::pairedListRebuild_data()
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

void TestLinkConnection::pairedListRebuild()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, connected);
    QFETCH(QStringList, devices);

    storePaired(stored);
    Fleet fleet;
    QList<QBluetoothAddress> system;
    for (const QString &mac : connected)
        system.append(QBluetoothAddress(mac));
    fleet.discovery->setConnectedDevices(system);
    SignalRecord record(*fleet.manager);

    // List and signals are compared straight after this call, with no event loop in between, so
    // the scan has to do all of that before it returns.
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

// The announced column says whether the second scan must emit newVrinPaired. Comparing the sizes
// of the lists would not do: in "as many, another logger", "renamed" and "moved" the size stays
// the same and the windows still have to hear of it.
void TestLinkConnection::pairedListChanges_data()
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
    // The address is the same one whichever case it is written in, and here the system reports it
    // too. The kept record goes on showing it in upper case.
    QTest::newRow("address in lower case")
        << "Vrin 7 (66:77:88:99:AA:BB)"
        << "Vrin 7 (66:77:88:99:aa:bb)" << QStringList{"66:77:88:99:AA:BB"} << false
        << QStringList{"Vrin 7 (66:77:88:99:AA:BB) 1"};
    QTest::newRow("all removed") << two << "" << QStringList() << true << QStringList();
}

// Every scan lists the loggers again; a logger keeps its record, and the
// windows hear of a new list whenever what they show of it changed.
void TestLinkConnection::pairedListChanges()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, connectedAfter);
    QFETCH(bool, announced);
    QFETCH(QStringList, devices);

    storePaired(before);
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    // Guarded pointers turn null when a record is deleted, so the test can ask about a record
    // after its end.
    QList<QPointer<Device>> held;
    for (Device *device : fleet.manager->getVrinApairesList())
        held.append(device);

    storePaired(after);
    QList<QBluetoothAddress> system;
    for (const QString &mac : connectedAfter)
        system.append(QBluetoothAddress(mac));
    fleet.discovery->setConnectedDevices(system);
    // Made after the first scan, so that it counts the announcements of the second alone.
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
    // Checked before the event loop runs: even the records of loggers no longer paired must still
    // exist here, because a window could be using one while the scan goes on.
    for (const QPointer<Device> &device : std::as_const(held)) {
        QVERIFY(device);
        const bool stillPaired = std::any_of(
            list.cbegin(), list.cend(), [&](const Device *d) { return d->isSameLogger(device); });
        QCOMPARE(list.contains(device.data()), stillPaired);
    }
    // Read both ways: a record that is neither listed nor the chosen one must go, and one that is
    // either must stay.
    QTRY_VERIFY(std::all_of(held.cbegin(), held.cend(), [&](const QPointer<Device> &device) {
        return device.isNull() == !(list.contains(device.data()) || device == chosen);
    }));
}

void TestLinkConnection::heldRecordKeepsListingSessions_data()
{
    QTest::addColumn<bool>("sameRecord");

    QTest::newRow("the record held") << true;
    // What the window hands in is judged by its address, not its identity.
    QTest::newRow("another record of its address") << false;
}

// A record taken before later scans, as the Monitor's window keeps it,
// still links its logger, which then lists and downloads its sessions.
void TestLinkConnection::heldRecordKeepsListingSessions()
{
    QFETCH(bool, sameRecord);

    storePaired(pairedEntry(0));
    // Takes the second logger out of automatic connection, so that the manager stays on the first
    // until the second is chosen by hand.
    selectForConnection(1, false);
    Fleet fleet;
    // One recorded ride in the root folder of the second logger gives the session check something
    // to download, which ends as one .tq1 file.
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
    // Taken after the scan that first lists the second logger. The next scan swaps the two
    // entries, so the record has to turn up at index 0 as the same object.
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
    // The window is marked open before the choice is made, as on the status tab, and the choice
    // then leads to a link without a further step by hand.
    manager.setMonitorWindowOpen(true);
    manager.setVrinSelected(chosen);
    QVERIFY(fleet.waitLinked(1));
    // The windows get back the very record that was handed in, even if it is not the one in the
    // paired list.
    QCOMPARE(linked.last().first().value<Device *>(), chosen);

    // "Vrin ready" with -1 is the progress message that ends the download, so the files on disk
    // can be counted from then on.
    QVERIFY(QTest::qWaitFor([&] {
        return progress.contains(QVariantList{QStringLiteral("Vrin ready"), -1});
    }));
    QVERIFY(fleet.logger(1).requestCount(SimulatedFileSystem::OpenDirectory) >= 2);
    const QDir folder(acquisition.filePath(QStringLiteral("Vrin 2 (%1)").arg(dotted(1))));
    QCOMPARE(folder.entryList({QStringLiteral("*.tq1")}, QDir::Files).size(), 1);
}

// A logger removed from the paired list is offered no more, and its record
// is freed; a holder that kept it sees it gone rather than dangling.
void TestLinkConnection::unpairedLoggerReleased()
{
    storePaired(allPaired());
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    // With no last logger stored the round robin begins at the end of the list, here index 2. The
    // logger removed below is therefore not the linked one.
    QVERIFY(fleet.waitLinked(2));
    const QPointer<Device> removed = fleet.paired(1);
    const QPointer<Device> kept = fleet.paired(0);

    storePaired(pairedEntry(0) + QLatin1Char('/') + pairedEntry(2));
    QSignalSpy paired(&manager, &BluetoothManager::newVrinPaired);
    manager.launchDiscoveryAgent();
    QCOMPARE(paired.count(), 1);
    QCOMPARE(paired.first().first().value<QList<Device *>>(),
             (QList<Device *>{kept.data(), fleet.paired(1)}));
    // No logger has been deselected, so the selected list must have shrunk together with the
    // paired one.
    QCOMPARE(manager.getVrinSelectedList(), manager.getVrinApairesList());
    QTRY_VERIFY(removed.isNull());
    QVERIFY(kept);

    // The turns go round the two loggers left.
    const auto served = [&] {
        return QTest::qWaitFor([&] {
            return (fleet.isLinkedTo(0) || fleet.isLinkedTo(2)) && !manager.postConnect.isPending()
                   && manager.filesTimer->isActive() && !manager.flowInProgress();
        });
    };
    // Searches made before the removal may have gone to any logger, so just the ones after this
    // count are examined. Four steps over two loggers are two full rounds.
    const qsizetype before = fleet.discovery->searches().size();
    for (int step = 0; step < 4; ++step) {
        QVERIFY(served());
        manager.tryToConnectVrin();
    }
    QVERIFY(served());
    const QList<QBluetoothAddress> searches = fleet.discovery->searches().mid(before);
    QVERIFY(searches.contains(QBluetoothAddress(address(0))));
    QVERIFY(!searches.contains(QBluetoothAddress(address(1))));
    // A fresh record with the removed address is refused as well, so an old choice cannot bring
    // the logger back.
    Device sameAddress(QStringLiteral("Vrin 2"), address(1), DEVICE_STANDARD);
    QVERIFY(!manager.forceVrinConnexion(&sameAddress));
}

// The logger chosen on the status tab keeps its record while it stays
// chosen, even once unpaired, and gets it back when paired again; dropped
// from the choice, the record goes.
void TestLinkConnection::chosenRecordKeptUntilDropped()
{
    storePaired(allPaired());
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    manager.setMonitorWindowOpen(true);
    const QPointer<Device> chosen = fleet.paired(1);
    manager.setVrinSelected(chosen);
    QVERIFY(fleet.waitLinked(1));

    storePaired(pairedEntry(0));
    manager.launchDiscoveryAgent();
    // Runs the event loop once, so that a deletion already waiting would take place before the
    // record is looked at.
    QTest::qWait(0);
    QVERIFY(chosen);
    QCOMPARE(manager.getVrinelected(), chosen.data());
    QCOMPARE(manager.getVrinApairesList().size(), 1);
    // While the tab stays open the choice is still served.
    QVERIFY(fleet.waitLinked(1));

    storePaired(pairedEntry(1) + QLatin1Char('/') + pairedEntry(0));
    manager.launchDiscoveryAgent();
    // The same object must come back into the list. A new one would leave the status tab with a
    // record that no longer belongs to the listed logger.
    QCOMPARE(fleet.paired(0), chosen.data());

    storePaired(pairedEntry(0));
    manager.launchDiscoveryAgent();
    // Unpairing and dropping the choice are both needed: the record was let live after the first
    // alone, and goes when the second is added.
    manager.setVrinSelected(nullptr);
    QTRY_VERIFY(chosen.isNull());
    QCOMPARE(manager.getVrinelected(), nullptr);
    QCOMPARE(manager.getVrinconnected(), nullptr);
}

void TestLinkConnection::selectedLoggers()
{
    storePaired(allPaired());
    selectForConnection(1, false);
    selectForConnection(2, true);
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();

    // A missing key counts as selected; the paired order is kept.
    const QList<Device *> selected = fleet.manager->getVrinSelectedList();
    QCOMPARE(selected, (QList<Device *>{fleet.paired(0), fleet.paired(2)}));
    // Changed without a new scan, which shows that the selection is read again from the settings
    // at each call.
    selectForConnection(0, false);
    QCOMPARE(fleet.manager->getVrinSelectedList(), QList<Device *>{fleet.paired(2)});
}

// The order holds indexes into the paired list. With address(1) stored the scan links index 1
// itself, then 2, and the next step wraps round to 0. With nothing stored the first attempt goes
// to index 2, and an address not in the list leads to index 0.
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
    Fleet fleet;
    QSignalSpy status(fleet.manager.get(), &BluetoothManager::connexionStatus);

    // The scan makes the first step; each later step moves to the next.
    fleet.manager->launchDiscoveryAgent();
    for (qsizetype step = 0; step < order.size(); ++step) {
        if (step > 0)
            fleet.manager->tryToConnectVrin();
        const int expected = order.at(step);
        // Waiting until the logger is fully served matters here, as the manager would refuse the
        // next step while a flow is still running.
        QVERIFY2(waitServed(fleet, expected), qPrintable(QStringLiteral("step %1").arg(step)));
        QCOMPARE(status.last(), (QVariantList{address(expected), QStringLiteral("Connected")}));
        QVERIFY(
            status.contains(QVariantList{address(expected), QStringLiteral("Trying to connect")}));
        QCOMPARE(settingValue(configMonitor(), QStringLiteral("lastVrinConnected")).toString(),
                 address(expected));
        // Cleared so that the next step has to bring its own "Trying to connect" and "Connected"
        // and cannot be passed by those of an earlier round.
        status.clear();
    }
}

// One row for each flag that must hold the link on its own. The texts are also the names the
// manager writes to the log.
void TestLinkConnection::busyFlowKeepsTheLink_data()
{
    QTest::addColumn<QString>("flag");
    for (const char *flag :
         {"_VrinDownloading", "_updateMapFileInProgress", "_updateVrinFirmInProgress",
          "_updateBluetoothFirmInProgress", "_checkDisplayFirmInProgress",
          "_updateDisplayFirmInProgress", "_checkMapFileInProgress", "fileDownloadInProgress"})
        QTest::newRow(flag) << QString::fromLatin1(flag);
}

void TestLinkConnection::busyFlowKeepsTheLink()
{
    QFETCH(QString, flag);

    storePaired(allPaired());
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    // The order matters: the expected log lines are built from this list and compared one by one
    // with the lines the manager writes.
    const QList<std::pair<QString, bool *>> flags{
        {QStringLiteral("_VrinDownloading"), &manager._VrinDownloading},
        {QStringLiteral("_updateMapFileInProgress"), &manager._updateMapFileInProgress},
        {QStringLiteral("_updateVrinFirmInProgress"), &manager._updateVrinFirmInProgress},
        {QStringLiteral("_updateBluetoothFirmInProgress"), &manager._updateBluetoothFirmInProgress},
        {QStringLiteral("_checkDisplayFirmInProgress"), &manager._checkDisplayFirmInProgress},
        {QStringLiteral("_updateDisplayFirmInProgress"), &manager._updateDisplayFirmInProgress},
        {QStringLiteral("_checkMapFileInProgress"), &manager._checkMapFileInProgress},
        {QStringLiteral("fileDownloadInProgress"), &manager.fileDownloadInProgress},
    };
    manager.launchDiscoveryAgent();
    QVERIFY(waitServed(fleet, 2));

    QStringList expectedLines;
    // Sets the flag of this row and clears the others. For "_VrinDownloading" the first expected
    // line is "_VrinDownloading = 1" and the rest end in 0.
    for (const auto &[name, member] : flags) {
        *member = name == flag;
        expectedLines.append(QStringLiteral("%1 = %2").arg(name).arg(name == flag ? 1 : 0));
    }
    expectedLines.append(QStringLiteral("[BluetoothManager] One or many condition are not fill "));

    const qsizetype searches = fleet.discovery->searches().size();
    {
        LogCapture log;
        manager.tryToConnectVrin();
        QStringList lines = log.lines();
        // The lines that trace entering and leaving the step are taken out, so that the comparison
        // covers the conditions alone.
        lines.removeIf(
            [](const QString &line) { return line.contains(QLatin1String("tryToConnectVrin")); });
        QCOMPARE(lines, expectedLines);
    }
    // No new search was begun, and settle() then shows that the old link still answers.
    QCOMPARE(fleet.discovery->searches().size(), searches);
    QVERIFY(fleet.settle(2));

    // Once the flow has ended the turn moves on.
    for (const auto &[name, member] : flags)
        *member = false;
    manager.tryToConnectVrin();
    QVERIFY(fleet.waitLinked(0));
}

void TestLinkConnection::oneSelectedLogger()
{
    storePaired(allPaired());
    selectForConnection(0, false);
    selectForConnection(2, false);
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(1));

    {
        LogCapture log;
        fleet.manager->tryToConnectVrin();
        // The log tells which way the step ended: through the exit taken when the one selected
        // logger is linked already. The count of searches after it confirms that nothing was tried
        // again.
        QVERIFY(log.lines().last().endsWith(QLatin1String("tryToConnectVrin => OUT 4 ")));
    }
    QCOMPARE(fleet.discovery->searches().size(), 1);

    // Dropped, it is linked again at the next step.
    QSignalSpy dropped(fleet.manager.get(), &BluetoothManager::disconnectVrin);
    fleet.logger(1).dropLink();
    // The manager must have noticed the loss before the next step, or it would take the logger for
    // linked and do nothing.
    QVERIFY(dropped.wait());
    fleet.manager->tryToConnectVrin();
    QVERIFY(fleet.waitLinked(1));
    QCOMPARE(fleet.discovery->searches().size(), 2);
}

void TestLinkConnection::nothingSelected()
{
    storePaired(allPaired());
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(2));

    // Deselected while logger 2 is linked, so the next step has an existing link to end and not
    // just nothing to begin.
    for (int i = 0; i < loggerCount; ++i)
        selectForConnection(i, false);
    SignalRecord record(*fleet.manager);
    fleet.manager->tryToConnectVrin();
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
    // Leaves the loggers 0 and 1 selected, so the first link goes to 1, the last of those, and
    // logger 2 is free to be chosen by hand.
    selectForConnection(2, false);
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(1));

    // The status tab open with nothing chosen: nothing is attempted, the
    // link in place stays.
    fleet.manager->setMonitorWindowOpen(true);
    const qsizetype searches = fleet.discovery->searches().size();
    fleet.manager->tryToConnectVrin();
    QCOMPARE(fleet.discovery->searches().size(), searches);
    QVERIFY(fleet.isLinkedTo(1));

    // The logger chosen there is linked at once, even one not selected for
    // automatic connection, and kept at every step.
    fleet.manager->setVrinSelected(fleet.paired(2));
    QCOMPARE(fleet.manager->getVrinelected(), fleet.paired(2));
    QVERIFY(fleet.waitLinked(2));
    for (int step = 0; step < 3; ++step)
        fleet.manager->tryToConnectVrin();
    QCOMPARE(fleet.discovery->searches().size(), searches + 1);
    QVERIFY(fleet.settle(2));

    // Chosen none while the tab is open: the link ends and nothing follows.
    fleet.manager->setVrinSelected(nullptr);
    // The link is gone as soon as the call returns, without waiting for the event loop.
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
    fleet.manager->tryToConnectVrin();
    QCOMPARE(fleet.discovery->searches().size(), searches + 1);

    // Closed again, automatic connection takes over.
    fleet.manager->setMonitorWindowOpen(false);
    fleet.manager->tryToConnectVrin();
    QVERIFY(QTest::qWaitFor([&] { return fleet.manager->getVrinconnected(); }));
}

void TestLinkConnection::calibrationHoldsAttempts()
{
    storePaired(allPaired());
    Fleet fleet;
    // Set before the scan, because the scan makes the first attempt itself. The scan and the step
    // after it must both leave the list of searches empty.
    fleet.manager->setCalibrationInProgress(true);
    fleet.manager->launchDiscoveryAgent();
    fleet.manager->tryToConnectVrin();
    QVERIFY(fleet.discovery->searches().isEmpty());

    fleet.manager->setCalibrationInProgress(false);
    fleet.manager->tryToConnectVrin();
    QCOMPARE(fleet.discovery->searches().size(), 1);
}

// A forced connection needs automatic connection to be running and a selected logger. The test
// first goes through the refusals: no device at all, a logger that is not selected, and the same
// one with the timer stopped.
void TestLinkConnection::forceConnexion()
{
    storePaired(allPaired());
    selectForConnection(0, false);
    Fleet fleet;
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
    // Forcing one logger does not end automatic connection; the timer goes on for the turns that
    // follow.
    QVERIFY(fleet.manager->connexionTimer->isActive());

    // A logger not selected: refused, and the next step starts at the first
    // selected logger.
    QVERIFY(!fleet.manager->forceVrinConnexion(fleet.paired(0)));
    QVERIFY(fleet.isLinkedTo(1));
    // The refusal has set the turn back to the start. This step therefore comes to logger 1, the
    // first one selected, which is linked already and stays. The next step moves on to logger 2.
    fleet.manager->tryToConnectVrin();
    QVERIFY(fleet.settle(1));
    fleet.manager->tryToConnectVrin();
    QVERIFY(fleet.waitLinked(2));
}

void TestLinkConnection::postConnectSequence()
{
    storePaired(pairedEntry(0));
    Fleet fleet;
    BluetoothManager::Intervals intervals = Fleet::driven();
    // Twenty milliseconds between polls, so that the five status requests awaited below come
    // quickly. The other timers keep their hour.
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
    // The first six requests must come in exactly this order. What follows depends on when replies
    // arrive, so it is checked by content and not by position.
    const QList<quint8> sequence{0x01, 0x80, 0xF0, 0x92, 0xFF, 0xFF};
    QCOMPARE(commands.mid(0, sequence.size()), sequence);
    QCOMPARE(logger.requests().first().payload, QByteArray("2.0.0.0", 8));
    // Then the product name, asked once the protocol version came back, the
    // poll and the chain's file-system requests: the display check first (no
    // map synchronisation, no local firmware), then the session check,
    // opening "0:/".
    QList<quint8> rest = commands.mid(sequence.size());
    // Asked for in answer to a reply, so its place among the polls can vary. It is taken out and
    // must have been there exactly once.
    QCOMPARE(rest.removeAll(quint8(0x10)), 1);
    // Covers every command from OpenDirectory to GetFileInfo by number, so it relies on the
    // file-system commands lying next to each other in that order.
    const auto isFileSystem = [](quint8 command) {
        return command >= SimulatedFileSystem::OpenDirectory
               && command <= SimulatedFileSystem::GetFileInfo;
    };
    rest.removeIf(isFileSystem);
    QCOMPARE(rest, QList<quint8>(rest.size(), quint8(0xFF)));
    // The cycle goes on to list "0:/DAQ" at once: wait for the first listing only.
    QTRY_VERIFY(logger.requestCount(SimulatedFileSystem::OpenDirectory) >= 1);
    // The requests are read again because the directory may have been opened after the first copy
    // was taken.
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
    Fleet fleet;
    LogCapture log;
    // The version replies are held back until the link has ended.
    fleet.logger(0).faults().hold();
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    // Shows that the requests did reach the logger, so the chain is waiting for replies and not
    // for a link.
    QVERIFY(QTest::qWaitFor(
        [&] { return fleet.logger(0).requestCount(SimulatedLogger::GetOrientation) == 1; }));

    QVERIFY(fleet.manager->postConnect.isPending());
    fleet.manager->stopConnexionTimer();
    QVERIFY(!fleet.manager->postConnect.isPending());
    // Lets the late replies go after the link has ended. Together with the posted events this is
    // the moment at which a chain still alive would start the session check.
    fleet.logger(0).releaseOutput();
    QVERIFY(deliverPostedEvents());
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(QLatin1String("checkForFilesOnVrin")), qPrintable(line));
}

// The text column is what the manager keeps of a service: its name, description and provider, with
// the empty ones left out and the others joined by a line break and a tab. In "services after the
// match" the text is that of the later service although the link goes to the first.
void TestLinkConnection::serviceMatch_data()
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

void TestLinkConnection::serviceMatch()
{
    QFETCH(QList<ScriptedDiscovery::Service>, services);
    QFETCH(bool, linked);
    QFETCH(QString, serviceText);

    Fleet fleet;
    // Registers the first logger once more at the same address, now with the services of this row.
    fleet.discovery->addLogger(QBluetoothAddress(address(0)), &fleet.logger(0), services);
    Device device(QStringLiteral("Vrin 1"), address(0), DEVICE_STANDARD);

    // Goes straight to the attempt without a scan, so nothing but this search decides whether a
    // link is made.
    fleet.manager->onVrinSelected(&device);
    ServiceSearch *search = fleet.manager->discoveryAgent;
    QVERIFY(search);
    QSignalSpy searchDone(search, &ServiceSearch::finished);
    // Waited for in the rows without a match too: that no link exists says something only once the
    // search has finished.
    QVERIFY(searchDone.wait());
    if (linked)
        QVERIFY(fleet.waitLinked(0));
    QCOMPARE(fleet.manager->getVrinconnected(), linked ? &device : nullptr);
    QCOMPARE(fleet.manager->socket != nullptr, linked);
    QCOMPARE(fleet.manager->serviceInfoText, serviceText);
    if (linked) {
        // One stream for the attempt however many services match.
        QVERIFY(fleet.settle(0));
        QCOMPARE(fleet.logger(0).requestCount(SimulatedLogger::ComVersion), 1);
    }
}

void TestLinkConnection::discoveryError()
{
    Fleet fleet;
    fleet.discovery->failSearch(QBluetoothAddress(address(0)),
                                QBluetoothServiceDiscoveryAgent::InputOutputError);
    Device device(QStringLiteral("Vrin 1"), address(0), DEVICE_STANDARD);
    LogCapture log;

    fleet.manager->onVrinSelected(&device);
    // The spy can be made after the attempt has begun, because the search reports its end later,
    // from the event loop.
    QSignalSpy searchDone(fleet.manager->discoveryAgent, &ServiceSearch::finished);
    QVERIFY(searchDone.wait());
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::onVrinSelected) QBluetoothServiceDiscoveryAgent error "
                       "InputOutputError")));
    // The services found still lead to the logger.
    QVERIFY(fleet.waitLinked(0));
}

void TestLinkConnection::peerAddressMismatch()
{
    storePaired(pairedEntry(0));
    Fleet fleet;
    // The device at the first address answers with another identity.
    fleet.logger(0).setPeer(QStringLiteral("Vrin 9"),
                            QBluetoothAddress(QStringLiteral("66:77:88:99:AA:BB")));
    QSignalSpy connectedVrin(fleet.manager.get(), &BluetoothManager::connectedVrin);
    QSignalSpy status(fleet.manager.get(), &BluetoothManager::connexionStatus);

    fleet.manager->launchDiscoveryAgent();
    // Only the logger's side is asked here. waitLinked would wait in vain, as the manager must not
    // count this peer as linked.
    QVERIFY(QTest::qWaitFor([&] { return fleet.logger(0).isLinked(); }));
    QVERIFY(deliverPostedEvents());

    // The stream stays open and idle: nothing sent, nothing linked, nothing
    // stored of this logger but its entry in the paired list.
    QCOMPARE(fleet.manager->getVrinconnected(), nullptr);
    QVERIFY(fleet.manager->socket);
    QVERIFY(fleet.logger(0).requests().isEmpty());
    // The scan itself reports a null device once. A second signal would mean that the wrong peer
    // had been announced to the windows.
    QCOMPARE(connectedVrin.count(), 1); // the scan's
    QCOMPARE(connectedVrin.first().first().value<Device *>(), nullptr);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(1).toString(), QStringLiteral("Trying to connect"));
    QVERIFY(!settingValue(configMonitor(), QStringLiteral("lastVrinConnected")).isValid());
    QCOMPARE(QDir(acquisition.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    // The identity that answered is added to the end of the stored list, and the entry that led to
    // it stays as it was.
    QCOMPARE(settingValue(configSpecific(), QStringLiteral("PairedVrinList")).toString(),
             pairedEntry(0) + QStringLiteral("/Vrin 9 (66:77:88:99:AA:BB)"));

    // The next step replaces the attempt.
    fleet.manager->tryToConnectVrin();
    QVERIFY(QTest::qWaitFor([&] { return fleet.discovery->searches().size() == 2; }));
}

void TestLinkConnection::pairedListUpdatedByLinks()
{
    Fleet fleet;
    fleet.logger(0).setPeer(QStringLiteral("Vrin A/B"), QBluetoothAddress(address(0)));
    // Nothing is stored in this test, so the first scan knows the logger only by the address the
    // system reports.
    fleet.discovery->setConnectedDevices({QBluetoothAddress(address(0))});

    // Known only to the system at first, under the default name.
    fleet.manager->launchDiscoveryAgent();
    QCOMPARE(fleet.paired(0)->getDeviceName(), QStringLiteral("Vrin"));
    QVERIFY(fleet.waitLinked(0));
    // The "/" of the name is stored as %2F because a plain one separates the entries: "Vrin A/B"
    // would otherwise be read back as two pieces.
    QCOMPARE(settingValue(configSpecific(), QStringLiteral("PairedVrinList")).toString(),
             QStringLiteral("Vrin A%2FB (%1)").arg(address(0)));

    // Its own name, "/" and all, from the next scan on.
    fleet.manager->launchDiscoveryAgent();
    // The logger is now both stored and reported by the system, and must still be listed once.
    QCOMPARE(fleet.manager->getVrinApairesList().size(), 1);
    QCOMPARE(fleet.paired(0)->getDeviceName(), QStringLiteral("Vrin A/B"));
    QVERIFY(fleet.waitLinked(0));
}

void TestLinkConnection::teardown()
{
    storePaired(pairedEntry(0));
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    QVERIFY(fleet.settle(0));
    QVERIFY(holdsScriptedVersions(manager));
    // Puts the manager by hand into the middle of every flow at once. A flag that the teardown
    // forgot to clear would hold back the link to the next logger.
    for (bool *flag :
         {&manager._VrinDownloading, &manager.fileDownloadInProgress, &manager.daqListed,
          &manager.deleteAllRequested, &manager.deleteSessionListed, &manager.deleteDaqListed,
          &manager._checkMapFileInProgress, &manager._updateMapFileInProgress,
          &manager._updateVrinFirmInProgress, &manager._updateBluetoothFirmInProgress,
          &manager._checkDisplayFirmInProgress, &manager._updateDisplayFirmInProgress})
        *flag = true;
    manager.deviceRecording = true;
    const std::uint8_t chunk[] = {1, 2, 3, 4};
    // Four of a hundred expected bytes: a download broken off half way, whose bytes must not run
    // into the next one.
    manager.download.setExpectedSize(100);
    QVERIFY(manager.download.accept(0, chunk, sizeof chunk));
    manager.sessionFilePath = QStringLiteral("/nowhere/session.tq1");
    manager.filesTimer->start(Fleet::hour);
    QVERIFY(manager.statusTimer->isActive());
    SignalRecord record(manager);

    manager.stopConnexionTimer();

    QCOMPARE(record.events,
             (QStringList{QStringLiteral("fileDownloading(,-1)"),
                          QStringLiteral("connexionStatus(%1,Disconnected)").arg(address(0)),
                          QStringLiteral("disconnectVrin(null)")}));
    QCOMPARE(manager.getVrinconnected(), nullptr);
    // Ending the link does not forget the chosen logger; its record stays the target for when
    // connecting begins again.
    QCOMPARE(manager.getVrinelected(), fleet.paired(0));
    QVERIFY(!manager.socket);
    QVERIFY(!manager.discoveryAgent);
    QVERIFY(!manager.linkHandled);
    QVERIFY(!manager.statusTimer->isActive());
    QVERIFY(!manager.filesTimer->isActive());
    QVERIFY(!manager.connexionTimer->isActive());
    QVERIFY(!manager.flowInProgress());
    QVERIFY(!manager.daqListed && !manager.deleteAllRequested && !manager.deleteSessionListed
            && !manager.deleteDaqListed);
    QVERIFY(manager.firmwareVersionText.isEmpty());
    QVERIFY(manager.btFirmwareVersionText.isEmpty());
    QCOMPARE(QByteArray(manager.protocolVersion, 8), QByteArray(8, '\0'));
    QVERIFY(!manager.deviceRecording);
    QVERIFY(manager.download.bytes().empty());
    QVERIFY(manager.sessionFilePath.isEmpty());
    // The logger hears of the end through the event loop, later than the manager, whose own state
    // was already checked above.
    QVERIFY(QTest::qWaitFor([&] { return !fleet.logger(0).isLinked(); }));

    // A second teardown has nothing left to report but the progress reset.
    record.events.clear();
    manager.stopConnexionTimer();
    QCOMPARE(record.events, QStringList{QStringLiteral("fileDownloading(,-1)")});
}

void TestLinkConnection::teardownDuringDiscovery()
{
    Fleet fleet;
    Device device(QStringLiteral("Vrin 1"), address(0), DEVICE_STANDARD);
    fleet.manager->onVrinSelected(&device);
    // No event loop has run since the attempt began, so the search is still under way when it is
    // ended below.
    QVERIFY(fleet.manager->discoveryAgent);
    SignalRecord record(*fleet.manager);

    fleet.manager->stopConnexionTimer();
    // There was no link yet, so neither "Disconnected" nor disconnectVrin may be sent.
    QCOMPARE(record.events, QStringList{QStringLiteral("fileDownloading(,-1)")});
    QVERIFY(!fleet.manager->discoveryAgent);
    // The ended discovery reports nothing more.
    QVERIFY(deliverPostedEvents());
    QVERIFY(!fleet.manager->socket);
    QVERIFY(!fleet.logger(0).isLinked());
}

void TestLinkConnection::nextLoggerNotJudgedByThePrevious()
{
    storePaired(pairedEntry(0) + QLatin1Char('/') + pairedEntry(1));
    // Makes the first logger the starting point, so that the next step goes to the second one,
    // whose replies are about to be lost.
    setting(configMonitor(), QStringLiteral("lastVrinConnected"), address(0));
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    manager.launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    QVERIFY(fleet.settle(0));
    QVERIFY(holdsScriptedVersions(manager));

    // The next logger's answers to the version requests are lost: nothing of
    // the first logger's answers stands in for them.
    for (quint8 command : {SimulatedLogger::ComVersion, SimulatedLogger::GetFirmwareVersion,
                           SimulatedLogger::GetBluetoothFirmwareVersion})
        fleet.logger(1).faults().injectReplyFault(LinkFaults::ReplyFault::Drop, 1, command);
    manager.tryToConnectVrin();
    QVERIFY(fleet.waitLinked(1));
    QVERIFY(fleet.settle(1));
    // The request did go out, so the empty texts below come from the lost reply and not from a
    // question that was never asked.
    QCOMPARE(fleet.logger(1).requestCount(SimulatedLogger::GetFirmwareVersion), 1);
    QVERIFY(manager.firmwareVersionText.isEmpty());
    QVERIFY(manager.btFirmwareVersionText.isEmpty());
    QCOMPARE(QByteArray(manager.protocolVersion, 8), QByteArray(8, '\0'));
}

// Stored names are unescaped first; then "/", "\" and a leading dot each become "_" and blanks at
// the ends are cut. "..%2F..%2Fescape" becomes "../../escape" and from that "_._.._escape". A name
// of dots alone leaves nothing to use and gives "Vrin".
void TestLinkConnection::deviceFolderFromPeerName_data()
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

void TestLinkConnection::deviceFolderFromPeerName()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);

    QTemporaryDir base;
    // Two levels below the temporary folder, and not created beforehand. A name that climbed with
    // "../.." would put its folder straight into base, where the listing below would show it.
    const QString acquisitionFolder = base.filePath(QStringLiteral("sub/RemoteDevice"));
    setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"), acquisitionFolder);
    storePaired(stored + QStringLiteral(" (%1)").arg(address(0)));
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));

    // Hidden entries are listed as well, so a folder whose name began with a dot would not go
    // unnoticed.
    QCOMPARE(
        QDir(acquisitionFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{folder + QStringLiteral(" (%1)").arg(dotted(0))});
    QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("sub")});
    QCOMPARE(QDir(base.filePath(QStringLiteral("sub")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("RemoteDevice")});
}

// The folder on disk is called "Vrin" but the paired entry says "Vrin 1", so it can be found again
// only by the dotted address in brackets. A match by full name would create a second folder and
// part the logger from what it downloaded before.
void TestLinkConnection::renamedLoggerKeepsItsFolder()
{
    // First linked under the name the system reported.
    const QString first = QStringLiteral("Vrin (%1)").arg(dotted(0));
    QVERIFY(QDir(acquisition.path()).mkdir(first));
    QFile registry(acquisition.filePath(first + QStringLiteral("/Download")));
    QVERIFY(registry.open(QIODevice::WriteOnly));
    registry.close();

    storePaired(pairedEntry(0));
    Fleet fleet;
    fleet.manager->launchDiscoveryAgent();
    QVERIFY(fleet.waitLinked(0));
    QCOMPARE(QDir(acquisition.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{first});
}

// The name of each row is also the name of the file and the letters in the log messages. The body
// is three raw bytes and the five letters of "image", eight in all.
void TestLinkConnection::localFirmwareFiles_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<QByteArray>("image");

    const QByteArray body("\x01\x02\x03image", 8);
    // Texts of other lengths than the usual ones: each field is found by
    // its length byte.
    QTest::newRow("Uf") << "VrinFirmware" << QByteArray("Vrin Firmware") << QByteArray("1.8.0.0")
                        << body;
    QTest::newRow("Ub") << "BTFirmware" << QByteArray("BT") << QByteArray("1.8.0.0.1") << body;
    // The display image goes with its version and a NUL in front.
    QTest::newRow("Ud") << "DisplayFirmware" << QByteArray("Display Firmware")
                        << QByteArray("1.10.0.12") << QByteArray("1.10.0.12") + '\0' + body;
    QTest::newRow("Uo") << "VrinOxaFirmware" << QByteArray() << QByteArray("2.1.0.0") << body;
}

void TestLinkConnection::localFirmwareFiles()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, image);

    const QString letters = QString::fromLatin1(QTest::currentDataTag());
    const QString path = UserFolders::monitorFolder() + QLatin1Char('/') + letters;
    const QByteArray body("\x01\x02\x03image", 8);
    // Has to be written before the Fleet is built, since the constructor of the manager is what
    // first reads it.
    QVERIFY(FirmwareFileBuilder(name, version, body).writeTo(path));

    // Read at construction.
    Fleet fleet;
    BluetoothManager &manager = *fleet.manager;
    QCOMPARE(manager.firmwareVersions.value(key), QString::fromLatin1(version));
    // init() removed the other firmware files, so a second entry would mean that one file had been
    // filed under two keys.
    QCOMPARE(manager.firmwareVersions.size(), 1);

    const auto read = [&] {
        if (letters == QLatin1String("Uf"))
            return manager.readUfFirmFile();
        if (letters == QLatin1String("Ub"))
            return manager.readUbFirmFile();
        if (letters == QLatin1String("Ud"))
            return manager.readUdFirmFile();
        return manager.readUoFirmFile();
    };
    QVERIFY(read());
    QCOMPARE(manager.firmwareImage, image);

    // A file that is not whole: refused, the version known stays, no image.
    const QByteArray whole = FirmwareFileBuilder(name, "9.9.9.9", body).bytes();
    // Each case breaks one rule of the header. For the name "BT" the first file has five bytes:
    // two lengths, the name and one character of the version. The second ends inside the name. The
    // third claims a version of 200 bytes, more than the whole file, and the last stops where the
    // image should begin.
    const QList<std::pair<QByteArray, QString>> refused{
        {whole.left(name.size() + 3),
         QStringLiteral("version field beyond the header (%1 bytes)").arg(name.size() + 3)},
        {whole.left(name.size()),
         QStringLiteral("name field beyond the header (%1 bytes)").arg(name.size())},
        {FirmwareFileBuilder(name, "9.9.9.9", body).versionLengthByte(200).bytes(),
         QStringLiteral("version field beyond the header (%1 bytes)").arg(whole.size())},
        {FirmwareFileBuilder(name, "9.9.9.9", {}).bytes(),
         QStringLiteral("no image after the header")},
    };
    for (const auto &[bytes, reason] : refused) {
        QVERIFY(writeFileBytes(path, bytes));
        LogCapture log;
        // A refused file still gives true, as the file is there; false is kept for a file that
        // does not exist. A caller therefore has to look at firmwareImage to know whether there is
        // something to send.
        QVERIFY(read());
        QCOMPARE(log.lines(),
                 QStringList{
                     QStringLiteral("(BluetoothManager::read%1FirmFile) %1 Firm file refused: %2")
                         .arg(letters, reason)});
        QCOMPARE(manager.firmwareVersions.value(key), QString::fromLatin1(version));
        QVERIFY(manager.firmwareImage.isEmpty());
    }

    // Gone: said so, version kept.
    QVERIFY(QFile::remove(path));
    LogCapture log;
    QVERIFY(!read());
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().endsWith(
        QStringLiteral("(BluetoothManager::read%1FirmFile) No %1 Firm file...").arg(letters)));
    QCOMPARE(manager.firmwareVersions.value(key), QString::fromLatin1(version));
}

void TestLinkConnection::mapDigest()
{
    Fleet fleet;
    QTemporaryDir folder;
    // Sixty-four hexadecimal digits, so 32 bytes. getHashCode has to return exactly these from the
    // front of the file and leave out the records behind them.
    const QByteArray digest = QByteArray::fromHex(
        "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    QFile file(folder.filePath(QStringLiteral("Map.tgm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(digest + QByteArray("records"));
    file.close();

    QCOMPARE(fleet.manager->getHashCode(file.fileName()), digest);
    // A file that is not there and a path that is a folder both give an empty digest.
    QVERIFY(fleet.manager->getHashCode(folder.filePath(QStringLiteral("none.tgm"))).isEmpty());
    QVERIFY(fleet.manager->getHashCode(folder.path()).isEmpty());
    // A file cut inside its digest has none.
    QVERIFY(writeFileBytes(file.fileName(), digest.left(31)));
    QVERIFY(fleet.manager->getHashCode(file.fileName()).isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkConnection)
#include "tst_linkconnection.moc"
