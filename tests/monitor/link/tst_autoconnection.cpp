// Automatic connection through its own interface: which logger each step
// tries, when a step waits or does nothing, and what it reports, with the
// link played by the test (an attempt links its logger at once).

#include "autoconnection.h"
#include "device.h"
#include "logcapture.h"
#include "pairedloggerrig.h"
#include "userfolders.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

QString address(int logger)
{
    return QStringLiteral("00:11:22:33:44:0%1").arg(logger + 1);
}

// Three paired loggers, all selected unless a test says otherwise, and the
// link as the steps see it.
class Fleet
{
public:
    Fleet()
    {
        for (int i = 0; i < 3; ++i) {
            devices.push_back(std::make_unique<Device>(QStringLiteral("Vrin %1").arg(i + 1),
                                                       address(i), DEVICE_STANDARD));
            selected.append(devices.back().get());
        }
    }

    AutoConnection::Link link()
    {
        return {[this] { return selected; },
                [this] { return linked; },
                [this] { return chosen; },
                [this] { return busy; },
                [this] {
                    return QList<AutoConnection::FlowFlag>{{"_VrinDownloading", busy},
                                                           {"fileDownloadInProgress", false}};
                },
                [this](Device *device) {
                    attempts.append(device);
                    linked = device;
                },
                [this] {
                    ++ends;
                    linked = nullptr;
                }};
    }
    int attempted(int i) const { return int(attempts.count(devices.at(std::size_t(i)).get())); }
    QList<int> order() const
    {
        QList<int> indexes;
        for (const Device *device : attempts)
            indexes.append(device->getMacAddress().right(1).toInt() - 1);
        return indexes;
    }

    std::vector<std::unique_ptr<Device>> devices;
    QList<Device *> selected;
    Device *linked = nullptr;
    Device *chosen = nullptr;
    bool busy = false;
    QList<Device *> attempts;
    int ends = 0;
    AutoConnection connection{link(), UserFolders::monitorConfigPath()};
};

} // namespace

class TestAutoConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundRobin_data();
    void roundRobin();
    void busyLoggerKeepsItsTurn();
    void oneSelectedLogger();
    void nothingSelected();
    void statusTabChoice();
    void calibrationHoldsSteps();
    void forceConnexion();
    void stopAndStart();
};

void TestAutoConnection::init()
{
    QFile::remove(UserFolders::monitorConfigPath());
}

void TestAutoConnection::roundRobin_data()
{
    QTest::addColumn<QString>("lastLinked");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("after the logger linked last") << address(1) << QList<int>{1, 2, 0, 1, 2};
    QTest::newRow("nothing stored: the last logger") << "" << QList<int>{2, 0, 1, 2};
    QTest::newRow("unknown logger: the first") << "66:77:88:99:AA:BB" << QList<int>{0, 1, 2, 0};
}

// With several idle loggers the turn moves at each step, from the one
// linked last; the start makes the first step.
void TestAutoConnection::roundRobin()
{
    QFETCH(QString, lastLinked);
    QFETCH(QList<int>, order);

    if (!lastLinked.isEmpty())
        PairedLoggerRig::setting(UserFolders::monitorConfigPath(),
                                 QStringLiteral("lastVrinConnected"), lastLinked);
    Fleet fleet;
    QSignalSpy status(&fleet.connection, &AutoConnection::connexionStatus);
    fleet.connection.startConnexionTimer();
    for (qsizetype step = 1; step < order.size(); ++step)
        fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), order);
    QCOMPARE(status.count(), order.size());
    QCOMPARE(status.last(),
             (QVariantList{address(order.last()), QStringLiteral("Trying to connect")}));
    QVERIFY(fleet.connection.isRunning());
}

// A logger served keeps its link while a flow runs: each step says why,
// with the flags of the flows, and tries no other logger.
void TestAutoConnection::busyLoggerKeepsItsTurn()
{
    Fleet fleet;
    fleet.connection.startConnexionTimer();
    QCOMPARE(fleet.order(), QList<int>{2});
    fleet.busy = true;
    {
        LogCapture log;
        fleet.connection.tryToConnectVrin();
        QStringList lines = log.lines();
        QVERIFY(lines.takeFirst().endsWith(QLatin1String("tryToConnectVrin  => IN ")));
        QVERIFY(lines.takeLast().endsWith(QLatin1String("tryToConnectVrin => OUT 5 ")));
        QCOMPARE(lines, (QStringList{"_VrinDownloading = 1", "fileDownloadInProgress = 0",
                                     "[BluetoothManager] One or many condition are not fill "}));
    }
    QCOMPARE(fleet.order(), QList<int>{2});

    fleet.busy = false;
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), (QList<int>{2, 0}));
}

// One logger selected: linked whenever it is not, left alone while it is.
void TestAutoConnection::oneSelectedLogger()
{
    Fleet fleet;
    fleet.selected = {fleet.devices.at(1).get()};
    fleet.connection.startConnexionTimer();
    QCOMPARE(fleet.order(), QList<int>{1});
    {
        LogCapture log;
        fleet.connection.tryToConnectVrin();
        QVERIFY(log.lines().last().endsWith(QLatin1String("tryToConnectVrin => OUT 4 ")));
    }
    QCOMPARE(fleet.order(), QList<int>{1});

    fleet.linked = nullptr;
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), (QList<int>{1, 1}));
}

// None selected, the status tab closed: two empty texts and the link ends,
// at every step.
void TestAutoConnection::nothingSelected()
{
    Fleet fleet;
    fleet.selected.clear();
    fleet.linked = fleet.devices.at(0).get();
    QSignalSpy status(&fleet.connection, &AutoConnection::connexionStatus);
    fleet.connection.startConnexionTimer();
    fleet.connection.tryToConnectVrin();
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.first(), (QVariantList{QString(), QString()}));
    QCOMPARE(fleet.ends, 2);
    QVERIFY(fleet.attempts.isEmpty());
}

// The status tab open: only the logger chosen there is tried, selected or
// not, and left alone while linked; none chosen, nothing is tried.
void TestAutoConnection::statusTabChoice()
{
    Fleet fleet;
    fleet.selected = {fleet.devices.at(0).get()};
    fleet.connection.setMonitorWindowOpen(true);
    QVERIFY(fleet.connection.isMonitorWindowOpen());
    fleet.connection.startConnexionTimer();
    QVERIFY(fleet.attempts.isEmpty());

    fleet.chosen = fleet.devices.at(2).get();
    fleet.connection.tryToConnectVrin();
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), QList<int>{2});

    fleet.connection.setMonitorWindowOpen(false);
    fleet.linked = nullptr;
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), (QList<int>{2, 0}));
}

// While the window's questions or calibration run, no step acts.
void TestAutoConnection::calibrationHoldsSteps()
{
    Fleet fleet;
    fleet.connection.setCalibrationInProgress(true);
    QVERIFY(fleet.connection.getCalibrationInProgress());
    fleet.connection.startConnexionTimer();
    fleet.connection.tryToConnectVrin();
    QVERIFY(fleet.attempts.isEmpty());
    QCOMPARE(fleet.ends, 0);

    fleet.connection.setCalibrationInProgress(false);
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.attempts.size(), 1);
}

// A selected logger is linked next, at once, the link in place ended; one
// not selected is refused and the next step starts from the first logger.
void TestAutoConnection::forceConnexion()
{
    Fleet fleet;
    fleet.selected.removeAt(0);
    QVERIFY(!fleet.connection.forceVrinConnexion(fleet.devices.at(1).get()));
    fleet.connection.startConnexionTimer();
    QCOMPARE(fleet.order(), QList<int>{2});

    Device sameAddress(QStringLiteral("Another name"), address(1), DEVICE_STANDARD);
    QVERIFY(fleet.connection.forceVrinConnexion(&sameAddress));
    QCOMPARE(fleet.order(), (QList<int>{2, 1}));
    QCOMPARE(fleet.ends, 1);
    QVERIFY(fleet.connection.isRunning());

    QVERIFY(!fleet.connection.forceVrinConnexion(fleet.devices.at(0).get()));
    QVERIFY(!fleet.connection.forceVrinConnexion(nullptr));
    // The first selected logger is the one linked: left alone.
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), (QList<int>{2, 1}));
    fleet.connection.tryToConnectVrin();
    QCOMPARE(fleet.order(), (QList<int>{2, 1, 2}));
}

// Stopped, the steps stop; started again, the turn goes on from the logger
// linked last, a step at each interval.
void TestAutoConnection::stopAndStart()
{
    Fleet fleet;
    fleet.connection.setInterval(10);
    fleet.connection.startConnexionTimer();
    fleet.connection.stopConnexionTimer();
    QVERIFY(!fleet.connection.isRunning());
    const qsizetype attempts = fleet.attempts.size();

    PairedLoggerRig::setting(UserFolders::monitorConfigPath(), QStringLiteral("lastVrinConnected"),
                             address(0));
    fleet.linked = nullptr;
    fleet.connection.startConnexionTimer();
    QCOMPARE(fleet.order().last(), 0);
    QTRY_VERIFY(fleet.attempts.size() > attempts + 1);
}

QTEST_GUILESS_MAIN(TestAutoConnection)
#include "tst_autoconnection.moc"
