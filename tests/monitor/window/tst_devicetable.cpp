// The device table's flow through its own interface, on its panel and a
// link manager with three paired loggers: the ticks stored for every
// logger listed, a tick or a name stored under the logger's address, a
// logger forgotten, and the name the tray shows for the linked logger.

#include "bluetoothmanager.h"
#include "devicelistpanel.h"
#include "devicetable.h"
#include "loggerfleet.h"
#include "monitortestkit.h"
#include "userfolders.h"

#include <QCheckBox>
#include <QSettings>
#include <QTableWidget>
#include <QTest>

namespace {

QVariant monitorSetting(const QString &key)
{
    return QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat).value(key);
}

// The flow, its panel and three paired loggers, the third not selected.
class Table
{
public:
    Table()
    {
        Fleet::storePaired(Fleet::allPaired());
        Fleet::selectForConnection(2, false);
        fleet.manager->launchDiscoveryAgent();
        table.showLoggers(fleet.manager->getVrinApairesList());
    }
    // Makes the row of this logger the current one.
    void pick(int logger)
    {
        named<QTableWidget>(&panel, "tw_devices")
            ->setCurrentCell(panel.rowOf(Fleet::address(logger)), DeviceListPanel::DeviceColumn);
    }

    LoggerFleet fleet;
    QWidget window;
    DeviceListPanel panel{&window};
    DeviceTable table{&panel, fleet.manager.get(), &window};
};

} // namespace

class TestDeviceTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ticksStoredAndLent();
    void tickAndNameByAddress();
    void forgetCurrent();
    void linkedName();
};

void TestDeviceTable::init()
{
    QFile::remove(UserFolders::monitorConfigPath());
    QFile::remove(UserFolders::monitorSpecificConfigPath());
}

// Every logger listed has its tick stored afterwards, and its record the
// check box of its row.
void TestDeviceTable::ticksStoredAndLent()
{
    Table t;
    for (int i = 0; i < Fleet::loggerCount; ++i) {
        const QString key = Fleet::dotted(i) + QStringLiteral("/ConnectionAttempt");
        QCOMPARE(monitorSetting(key).toBool(), i != 2);
        const Device *device = t.fleet.paired(i);
        QCOMPARE(device->getCheckBox(), t.panel.checkBox(device->getMacAddress()));
        QCOMPARE(device->getCheckBox()->isChecked(), i != 2);
    }
}

// A tick or a name goes under the address of the row's logger; a tick of
// the linked logger drops its link.
void TestDeviceTable::tickAndNameByAddress()
{
    Table t;
    QVERIFY(t.fleet.waitLinked(1));
    const QCheckBox *box = t.panel.checkBox(Fleet::address(1));
    t.table.storeTick(box, false);
    QCOMPARE(monitorSetting(Fleet::dotted(1) + QStringLiteral("/ConnectionAttempt")).toBool(),
             false);
    QCOMPARE(t.fleet.manager->getVrinconnected(), nullptr);
    t.table.storeTick(nullptr, true);

    const int row = t.panel.rowOf(Fleet::address(0));
    QTableWidgetItem *name = named<QTableWidget>(&t.panel, "tw_devices")
                                 ->item(row, DeviceListPanel::NameColumn);
    name->setText(QStringLiteral("Track bike"));
    t.table.storeName(name);
    QCOMPARE(monitorSetting(Fleet::dotted(0) + QStringLiteral("/CustomVrinName")).toString(),
             QStringLiteral("Track bike"));
    // Another column stores nothing.
    t.table.storeName(
        named<QTableWidget>(&t.panel, "tw_devices")->item(row, DeviceListPanel::StateColumn));
    QCOMPARE(monitorSetting(Fleet::dotted(0) + QStringLiteral("/CustomVrinName")).toString(),
             QStringLiteral("Track bike"));
}

// The current row's logger leaves the paired list; without a current row
// nothing does.
void TestDeviceTable::forgetCurrent()
{
    Table t;
    QVERIFY(!t.table.forgetCurrent());
    t.pick(1);
    QVERIFY(t.table.forgetCurrent());
    QCOMPARE(
        Fleet::settingValue(Fleet::configSpecific(), QStringLiteral("PairedVrinList")).toString(),
        Fleet::pairedEntry(0) + QLatin1Char('/') + Fleet::pairedEntry(2));
}

// The linked logger's name in the table, else its address; nothing while
// no logger is linked.
void TestDeviceTable::linkedName()
{
    Table t;
    t.fleet.manager->stopConnexionTimer();
    QCOMPARE(t.table.linkedName(), QString());
    t.fleet.manager->startConnexionTimer();
    QVERIFY(t.fleet.waitLinked(1));
    QCOMPARE(t.table.linkedName(), Fleet::address(1));
    const int row = t.panel.rowOf(Fleet::address(1));
    named<QTableWidget>(&t.panel, "tw_devices")
        ->item(row, DeviceListPanel::NameColumn)
        ->setText(QStringLiteral("Track bike"));
    QCOMPARE(t.table.linkedName(), QStringLiteral("Track bike"));
}

QTEST_MAIN(TestDeviceTable)
#include "tst_devicetable.moc"
