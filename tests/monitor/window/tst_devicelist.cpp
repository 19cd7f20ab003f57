// The device table offscreen, against simulated loggers paired through
// scripted discovery and the real link: what a rebuild stores, the custom
// names typed in, the check boxes, the context menu and its two actions, and
// the tab changes that switch the link's window-open mode.

#include "bluetoothmanager.h"
#include "darkstyle.h"
#include "devicelistpanel.h"
#include "eventwait.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "orvikmonitor.h"
#include "qtraymonitorwindow.h"
#include "statuspanel.h"
#include "temporaryhome.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QBluetoothAddress>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

const QString macA = QString::fromLatin1(MonitorTestKit::loggerMac);
const QString macB = QStringLiteral("66:77:88:99:AA:BB");
const QString macC = QStringLiteral("00:1A:7D:DA:71:13");

QTableWidget *table(const QtrayMonitorWindow &window)
{
    return named<QTableWidget>(window.deviceListPanel(), "tw_devices");
}

QTabWidget *tabs(const QtrayMonitorWindow &window)
{
    return window.findChild<QTabWidget *>(QStringLiteral("tw_Monitor"));
}

QString group(QString mac)
{
    return mac.replace(u':', u'.');
}

QVariant monitorSetting(const QString &key)
{
    return QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat).value(key);
}

bool hasMonitorSetting(const QString &key)
{
    return QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat).contains(key);
}

void setMonitorSetting(const QString &key, const QVariant &value)
{
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat).setValue(key, value);
}

QString pairedList()
{
    return QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .value(QStringLiteral("PairedVrinList"))
        .toString();
}

void setPairedList(const QString &stored)
{
    QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("PairedVrinList"), stored);
}

bool linked(const QtrayMonitorWindow &window, const QString &mac = macA)
{
    const Device *device = window.getBluetoothManager()->getVrinconnected();
    return device && device->hasMacAddress(mac);
}

// The texts of the context menu of the row, as the user opens it with the
// mouse on the row's device column; the action of the text given is
// triggered (the menu is closed when none is).
QStringList menuAt(const QtrayMonitorWindow &window, int row, const QString &choose = {})
{
    QTableWidget *devices = table(window);
    const QPoint point
        = row < 0
              ? QPoint(5, devices->viewport()->height() - 5)
              : devices->visualItemRect(devices->item(row, DeviceListPanel::DeviceColumn)).center();
    QStringList texts;
    QAction *chosen = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        for (QAction *action : menu->actions()) {
            texts << action->text();
            if (action->text() == choose)
                chosen = action;
        }
        menu->close();
    });
    poll.start(10);
    devices->setCurrentCell(qMax(row, 0), DeviceListPanel::DeviceColumn);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                            devices->viewport()->mapToGlobal(point));
    QApplication::sendEvent(devices->viewport(), &event);
    if (chosen)
        chosen->trigger();
    return texts;
}

} // namespace

// The rig's logger ("Vrin 12", linked by automatic connection) and a second
// one ("Vrin 3") paired beside it, out of automatic connection; the
// questions of both are answered already.
struct TwoLoggers
{
    TwoLoggers()
    {
        second.setPeer(QStringLiteral("Vrin 3"), QBluetoothAddress(macB));
        rig.discoveryScript().addLogger(QBluetoothAddress(macB), &second);
        setPairedList(QStringLiteral("Vrin 12 (%1)/Vrin 3 (%2)").arg(macA, macB));
        setMonitorSetting(group(macB) + QStringLiteral("/ConnectionAttempt"), false);
        setMonitorSetting(group(macB) + QStringLiteral("/MapSynchroEnabled"), false);
        setMonitorSetting(QStringLiteral("CalibratedVrinList"),
                          QStringLiteral("/%1/%2").arg(macA, macB));
    }

    MonitorRig rig{true};
    SimulatedLogger second;
};

class TestDeviceList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MonitorTestKit::useOwnTemporaryFolder(); }
    void rebuildWritesDefaultsAndNoNames();
    void nameEdit_data();
    void nameEdit();
    void customNameStaysAValue();
    void menuRules();
    void clickOutsideOpensNoMenu();
    void forcedConnection();
    void refusedForcedConnectionUnticks();
    void deleteForgetsTheLogger();
    void tabsSwitchWindowOpenMode();
    void tickingTheChosenLoggerDropsIt();
};

// A rebuild writes each logger's tick default (true) and keeps a stored
// one, shows the stored names and writes none.
void TestDeviceList::rebuildWritesDefaultsAndNoNames()
{
    MonitorRig rig(true);
    setPairedList(QStringLiteral("Vrin 3 (%1)/Vrin 12 (%2)").arg(macB, macA));
    setMonitorSetting(group(macB) + "/ConnectionAttempt", false);
    setMonitorSetting(group(macA) + "/CustomVrinName", QStringLiteral("Race bike"));
    QtrayMonitorWindow window(rig.platform());
    const DeviceListPanel *panel = window.deviceListPanel();
    QTableWidget *devices = table(window);

    QCOMPARE(devices->rowCount(), 2);
    QCOMPARE(devices->item(0, DeviceListPanel::DeviceColumn)->text(), "Vrin 12 (" + macA + ")");
    QCOMPARE(devices->item(1, DeviceListPanel::DeviceColumn)->text(), "Vrin 3 (" + macB + ")");
    QCOMPARE(devices->item(0, DeviceListPanel::NameColumn)->text(), QStringLiteral("Race bike"));
    QCOMPARE(devices->item(1, DeviceListPanel::NameColumn)->text(), QString());
    for (int row = 0; row < 2; ++row)
        QCOMPARE(devices->item(row, DeviceListPanel::StateColumn)->text(),
                 QStringLiteral("Disconnected"));
    QCOMPARE(monitorSetting(group(macA) + "/ConnectionAttempt").toString(), QStringLiteral("true"));
    QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(),
             QStringLiteral("false"));
    QVERIFY(panel->checkBox(macA)->isChecked());
    QVERIFY(!panel->checkBox(macB)->isChecked());
    QVERIFY(!hasMonitorSetting(group(macB) + "/CustomVrinName"));
    for (Device *device : window.getBluetoothManager()->getVrinApairesList())
        QCOMPARE(device->getCheckBox(), panel->checkBox(device->getMacAddress()));

    // Rebuilt with a third logger: its default, still no name written.
    setPairedList(QStringLiteral("Vrin 3 (%1)/Vrin 12 (%2)/Vrin 5 (%3)").arg(macB, macA, macC));
    QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"), Qt::LeftButton);
    QCOMPARE(devices->rowCount(), 3);
    QCOMPARE(monitorSetting(group(macC) + "/ConnectionAttempt").toString(), QStringLiteral("true"));
    QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(),
             QStringLiteral("false"));
    QVERIFY(!hasMonitorSetting(group(macB) + "/CustomVrinName"));
    QVERIFY(!hasMonitorSetting(group(macC) + "/CustomVrinName"));
    QCOMPARE(monitorSetting(group(macA) + "/CustomVrinName").toString(),
             QStringLiteral("Race bike"));
}

void TestDeviceList::nameEdit_data()
{
    QTest::addColumn<QString>("deviceName");
    QTest::newRow("plain name") << "Vrin 12";
    QTest::newRow("parenthesis in the device name") << "Vrin (left) 12";
}

// Typing a name in the row's name cell stores it in the logger's group,
// whatever the device name holds, at every edit, also after rebuilds.
void TestDeviceList::nameEdit()
{
    QFETCH(QString, deviceName);
    MonitorRig rig(true);
    setPairedList(deviceName + " (" + macA + ")");
    rig.logger.setPeer(deviceName, QBluetoothAddress(macA));
    QtrayMonitorWindow window(rig.platform());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableWidget *devices = table(window);
    QCOMPARE(devices->item(0, DeviceListPanel::DeviceColumn)->text(),
             deviceName + " (" + macA + ")");

    const auto typeName = [&](const QString &name) {
        QTableWidgetItem *item = devices->item(0, DeviceListPanel::NameColumn);
        devices->editItem(item);
        auto *editor = devices->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the editor's text from its event loop.
        QVERIFY(waitUntil([&] { return item->text() == name; }));
    };
    const auto nameKeys = [] {
        QStringList keys = QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
                               .allKeys();
        keys.removeIf(
            [](const QString &key) { return !key.endsWith(QLatin1String("/CustomVrinName")); });
        return keys;
    };

    typeName(QStringLiteral("Track bike"));
    QCOMPARE(monitorSetting(group(macA) + "/CustomVrinName").toString(),
             QStringLiteral("Track bike"));
    QCOMPARE(nameKeys(), QStringList{group(macA) + "/CustomVrinName"});

    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"),
                          Qt::LeftButton);
    QCOMPARE(devices->item(0, DeviceListPanel::NameColumn)->text(), QStringLiteral("Track bike"));
    typeName(QStringLiteral("Road bike"));
    QCOMPARE(monitorSetting(group(macA) + "/CustomVrinName").toString(),
             QStringLiteral("Road bike"));
    // An emptied name is stored empty.
    typeName(QString());
    QCOMPARE(monitorSetting(group(macA) + "/CustomVrinName").toString(), QString());
    QCOMPARE(nameKeys(), QStringList{group(macA) + "/CustomVrinName"});
}

// A name is the user's text: stored as a value of the logger's own group,
// never a key, a list entry or a path, and shown as typed.
void TestDeviceList::customNameStaysAValue()
{
    MonitorRig rig(true);
    const QString name = QStringLiteral("../../x/(%1) a%2Fb, \"q\" = [g]\n").arg(macB);
    QtrayMonitorWindow window(rig.platform());
    QVERIFY(waitUntil([&] { return linked(window); }));
    const QString stored = pairedList();
    table(window)->item(0, DeviceListPanel::NameColumn)->setText(name);

    QCOMPARE(monitorSetting(group(macA) + "/CustomVrinName").toString(), name);
    QCOMPARE(pairedList(), stored);
    QDirIterator all(rig.home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        all.next();
        const QString entry = all.fileName();
        QVERIFY2(entry != QLatin1String("x") && !entry.contains(QLatin1String("[g]")),
                 qPrintable(all.filePath()));
    }
    QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"), Qt::LeftButton);
    QCOMPARE(table(window)->item(0, DeviceListPanel::NameColumn)->text(), name);
    tabs(window)->setCurrentIndex(1);
    QCOMPARE(named<QComboBox>(window.statusPanel(), "cb_VrinList")->itemText(1),
             "Vrin 12 (" + macA + ") - " + name);
}

// The linked logger offers no connection; a logger the system reports but
// the paired list does not hold offers nothing to delete; any other row
// offers both.
void TestDeviceList::menuRules()
{
    TwoLoggers loggers;
    loggers.rig.discoveryScript().setConnectedDevices({QBluetoothAddress(macC)});
    setMonitorSetting(group(macC) + "/ConnectionAttempt", false);
    QtrayMonitorWindow window(loggers.rig.platform());
    QVERIFY(waitUntil([&] { return linked(window); }));
    const DeviceListPanel *panel = window.deviceListPanel();
    QCOMPARE(panel->rowCount(), 3);
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
    MonitorTestKit::saveScreenshot(&window, QStringLiteral("device-list"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    QCOMPARE(menuAt(window, panel->rowOf(macA)), QStringList{"Delete this Vrin"});
    QCOMPARE(menuAt(window, panel->rowOf(macB)),
             (QStringList{"Connect to this Vrin", "Delete this Vrin"}));
    QCOMPARE(menuAt(window, panel->rowOf(macC)), QStringList{"Connect to this Vrin"});
    // Nothing linked: every paired row offers both.
    loggers.rig.logger.dropLink();
    QVERIFY(waitUntil([&] { return !linked(window); }));
    QCOMPARE(menuAt(window, panel->rowOf(macA)),
             (QStringList{"Connect to this Vrin", "Delete this Vrin"}));
}

void TestDeviceList::clickOutsideOpensNoMenu()
{
    MonitorRig rig(true);
    QtrayMonitorWindow window(rig.platform());
    QCOMPARE(table(window)->rowCount(), 1);
    QVERIFY(menuAt(window, -1).isEmpty());
}

// Forcing a logger out of automatic connection ticks it, stores the tick and
// links it in place of the one linked.
void TestDeviceList::forcedConnection()
{
    TwoLoggers loggers;
    QtrayMonitorWindow window(loggers.rig.platform());
    QVERIFY(waitUntil([&] { return linked(window); }));
    QCheckBox *box = window.deviceListPanel()->checkBox(macB);
    QVERIFY(!box->isChecked());

    menuAt(window, window.deviceListPanel()->rowOf(macB), QStringLiteral("Connect to this Vrin"));
    QVERIFY(box->isChecked());
    QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(), QStringLiteral("true"));
    QVERIFY(waitUntil([&] { return linked(window, macB) && loggers.second.isLinked(); }));
    QVERIFY(!loggers.rig.logger.isLinked());
    QCOMPARE(table(window)
                 ->item(window.deviceListPanel()->rowOf(macB), DeviceListPanel::StateColumn)
                 ->text(),
             QStringLiteral("Connected"));
}

// The link refuses a logger that is not ticked where it reads the ticks:
// here the tick is written into another home than the one the link reads.
// The box is unticked again and the logger stays out.
void TestDeviceList::refusedForcedConnectionUnticks()
{
    TwoLoggers loggers;
    QtrayMonitorWindow window(loggers.rig.platform());
    QVERIFY(waitUntil([&] { return linked(window); }));
    QCheckBox *box = window.deviceListPanel()->checkBox(macB);
    QList<bool> ticks;
    QObject::connect(box, &QCheckBox::toggled, box, [&](bool ticked) { ticks << ticked; });
    QSignalSpy states(window.getBluetoothManager(), &BluetoothManager::connexionStatus);
    {
        TemporaryHome elsewhere;
        menuAt(window, window.deviceListPanel()->rowOf(macB),
               QStringLiteral("Connect to this Vrin"));
        QCOMPARE(ticks, (QList<bool>{true, false}));
        QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(),
                 QStringLiteral("false"));
    }
    QVERIFY(!box->isChecked());
    QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(),
             QStringLiteral("false"));
    QVERIFY(linked(window, macA));
    // The link never tried it.
    QVERIFY(!states.contains({macB, QStringLiteral("Trying to connect")}));
    QVERIFY(!loggers.second.isLinked());
}

// Deleting a logger forgets every entry stored for its address (an earlier
// name included) and the empty entries, then scans again.
void TestDeviceList::deleteForgetsTheLogger()
{
    TwoLoggers loggers;
    setPairedList(QStringLiteral("/Vrin 9 (%1)//Vrin 12 (%2)/Vrin 3 (%1)/").arg(macB, macA));
    QtrayMonitorWindow window(loggers.rig.platform());
    const DeviceListPanel *panel = window.deviceListPanel();
    QCOMPARE(panel->rowCount(), 2);
    QCOMPARE(menuAt(window, panel->rowOf(macB), QStringLiteral("Delete this Vrin")),
             (QStringList{"Connect to this Vrin", "Delete this Vrin"}));
    QCOMPARE(pairedList(), "Vrin 12 (" + macA + ")");
    QCOMPARE(panel->rowCount(), 1);
    QCOMPARE(panel->rowOf(macB), -1);
    QCOMPARE(window.getSystemState(), SCANNING);
    QVERIFY(!window.getTrayIconMenu()->actions().at(5)->isEnabled());
    QVERIFY(window.getBluetoothManager()->getVrinApairesList().size() == 1);
}

// Tab 1 serves the logger chosen there, ticked or not, also from tabs 2
// and 3; back on tab 0 a linked logger that is not ticked is dropped and
// automatic connection serves the ticked ones again.
void TestDeviceList::tabsSwitchWindowOpenMode()
{
    TwoLoggers loggers;
    QtrayMonitorWindow window(loggers.rig.platform());
    BluetoothManager *link = window.getBluetoothManager();
    QVERIFY(waitUntil([&] { return linked(window); }));
    QSignalSpy drops(link, &BluetoothManager::disconnectVrin);

    // Tab 1 and back with the ticked logger linked: it stays.
    tabs(window)->setCurrentIndex(1);
    tabs(window)->setCurrentIndex(0);
    QVERIFY(drops.isEmpty());
    QVERIFY(linked(window));

    tabs(window)->setCurrentIndex(1);
    QComboBox *combo = named<QComboBox>(window.statusPanel(), "cb_VrinList");
    QCOMPARE(combo->currentIndex(), 1);
    combo->setCurrentIndex(2);
    QVERIFY(waitUntil([&] { return linked(window, macB); }));

    // Tab 2 keeps the mode: the link lost comes back to the chosen logger.
    tabs(window)->setCurrentIndex(2);
    BluetoothManager::Intervals fast;
    fast.connexion = 50;
    link->setIntervals(fast);
    link->startConnexionTimer();
    QSignalSpy links(link, &BluetoothManager::connectedVrin);
    loggers.second.dropLink();
    QVERIFY(waitUntil([&] { return links.size() == 1; }));
    QVERIFY(linked(window, macB));
    QVERIFY(!loggers.rig.logger.isLinked());

    // Tab 0: the chosen logger is not ticked, so it goes, and the ticked one
    // links.
    tabs(window)->setCurrentIndex(0);
    QVERIFY(!window.getStatusController()->chosenVrin());
    QVERIFY(waitUntil([&] { return linked(window, macA); }));
    QVERIFY(!loggers.second.isLinked());
}

void TestDeviceList::tickingTheChosenLoggerDropsIt()
{
    TwoLoggers loggers;
    QtrayMonitorWindow window(loggers.rig.platform());
    BluetoothManager *link = window.getBluetoothManager();
    QVERIFY(waitUntil([&] { return linked(window); }));
    tabs(window)->setCurrentIndex(1);
    named<QComboBox>(window.statusPanel(), "cb_VrinList")->setCurrentIndex(2);
    QVERIFY(waitUntil([&] { return linked(window, macB); }));
    QCOMPARE(link->getVrinelected()->getMacAddress(), macB);

    QSignalSpy states(link, &BluetoothManager::connexionStatus);
    window.deviceListPanel()->checkBox(macB)->click();
    QCOMPARE(monitorSetting(group(macB) + "/ConnectionAttempt").toString(), QStringLiteral("true"));
    QVERIFY(!link->getVrinelected());
    QVERIFY(!link->getVrinconnected());
    // The status tab is still the window's: with no logger chosen none is
    // tried.
    QVERIFY(std::none_of(states.cbegin(), states.cend(), [](const QList<QVariant> &state) {
        return state.at(1).toString() == QLatin1String("Trying to connect");
    }));
    QVERIFY(!loggers.rig.logger.isLinked() && !loggers.second.isLinked());
}

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
