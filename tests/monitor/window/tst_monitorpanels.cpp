// The four tabs of the Monitor's window, each on its own: the device table
// keyed by MAC address, the transfer progress, and the forms' widgets.

#include "aboutpanel.h"
#include "devicelistpanel.h"
#include "monitortestkit.h"
#include "settingspanel.h"
#include "statuspanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace {

// Deliberately not in display order: the table sorts them as "Track 1", "Vrin (x)", "Vrin 12",
// since a parenthesis sorts before a digit. So entry 0 lands in row 2 and entry 2 in row 0. The
// second name has parentheses of its own, next to those around the address.
const QList<DeviceRow> threeLoggers{
    {QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Vrin 12 (00:11:22:33:44:55)"),
     QStringLiteral("Blue"), true},
    {QStringLiteral("AA:BB:CC:DD:EE:01"), QStringLiteral("Vrin (x) (AA:BB:CC:DD:EE:01)"), QString(),
     false},
    {QStringLiteral("10:20:30:40:50:60"), QStringLiteral("Track 1 (10:20:30:40:50:60)"), QString(),
     true},
};

// QIcon has no comparison operator, so icons are compared as images rendered at one fixed size.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(24, 24).toImage();
}

// A missing item gives false. Two icons that both fail to load would compare equal as null images,
// so a caller first has to make sure that its pictures load.
bool showsPicture(const QTableWidgetItem *item, const QString &path)
{
    return item && iconImage(item->icon()) == iconImage(QIcon(path));
}

} // namespace

// Each test builds its own panel and shares only the constant list of loggers, so no state passes
// from one test to the next and their order does not matter. The widgets are reached by object
// name, which makes those names part of what the forms must keep.
class TestMonitorPanels : public QObject
{
    Q_OBJECT

private slots:
    void deviceRowsByAddress();
    void rebuildForgetsEarlierRows();
    void connectionStates();
    void linkedPictures();
    void transferProgress();
    void refreshButton();
    void statusForm();
    void settingsForm();
    void aboutForm();
};

void TestMonitorPanels::deviceRowsByAddress()
{
    DeviceListPanel panel;
    panel.showDevices(threeLoggers);
    QCOMPARE(panel.objectName(), QStringLiteral("OrvikListWidget"));

    QTableWidget *table = named<QTableWidget>(&panel, "tw_devices");
    QCOMPARE(panel.rowCount(), 3);
    // Sorted by name and address, each row keeping its logger's cells.
    QCOMPARE(table->item(0, DeviceListPanel::DeviceColumn)->text(),
             QStringLiteral("Track 1 (10:20:30:40:50:60)"));
    QCOMPARE(table->item(1, DeviceListPanel::DeviceColumn)->text(),
             QStringLiteral("Vrin (x) (AA:BB:CC:DD:EE:01)"));
    QCOMPARE(table->item(2, DeviceListPanel::DeviceColumn)->text(),
             QStringLiteral("Vrin 12 (00:11:22:33:44:55)"));
    // The lookup gives the row after sorting, not the position in the list passed in: this logger
    // was first there and is now in row 2.
    QCOMPARE(panel.rowOf(QStringLiteral("00:11:22:33:44:55")), 2);
    // The case of the address does not matter, but it has to be complete: the shortened one below
    // gives -1, as does an empty one.
    QCOMPARE(panel.rowOf(QStringLiteral("aa:bb:cc:dd:ee:01")), 1);
    QCOMPARE(panel.rowOf(QStringLiteral("00:11:22:33:44")), -1);
    QCOMPARE(panel.rowOf(QString()), -1);
    QCOMPARE(panel.macAddressAt(0), QStringLiteral("10:20:30:40:50:60"));
    QCOMPARE(panel.customName(QStringLiteral("00:11:22:33:44:55")), QStringLiteral("Blue"));
    QCOMPARE(table->item(2, DeviceListPanel::NameColumn)->text(), QStringLiteral("Blue"));

    // The ticks come from the last field of each entry and have to follow their logger through the
    // sorting, as the custom name does.
    QVERIFY(panel.checkBox(QStringLiteral("00:11:22:33:44:55"))->isChecked());
    QVERIFY(!panel.checkBox(QStringLiteral("AA:BB:CC:DD:EE:01"))->isChecked());
    // An address without a row gives a null pointer, so callers have to check before using the
    // box.
    QCOMPARE(panel.checkBox(QStringLiteral("01:02:03:04:05:06")), nullptr);

    // Only the custom name can be edited.
    QVERIFY(!(table->item(0, DeviceListPanel::DeviceColumn)->flags() & Qt::ItemIsEditable));
    // Flags are tested with a bitwise and, as an item carries several of them at once.
    QVERIFY(table->item(0, DeviceListPanel::NameColumn)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(table->item(0, DeviceListPanel::StateColumn)->flags() & Qt::ItemIsEditable));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table->item(row, DeviceListPanel::StateColumn)->text(),
                 QStringLiteral("Disconnected"));
    QCOMPARE(table->horizontalHeaderItem(0)->text(),
             QStringLiteral(" Synchronization with this device "));
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral(" Connection state "));
}

void TestMonitorPanels::rebuildForgetsEarlierRows()
{
    DeviceListPanel panel;
    panel.showDevices(threeLoggers);
    // The logger kept was in row 1 and is now in row 0, so an index left over from the first list
    // would show up here.
    panel.showDevices({threeLoggers.at(1)});
    QCOMPARE(panel.rowCount(), 1);
    QCOMPARE(panel.rowOf(QStringLiteral("00:11:22:33:44:55")), -1);
    QCOMPARE(panel.rowOf(QStringLiteral("AA:BB:CC:DD:EE:01")), 0);
    // An empty list is valid input and clears the table; after it, asking for a custom name gives
    // an empty string.
    panel.showDevices({});
    QCOMPARE(panel.rowCount(), 0);
    QCOMPARE(panel.customName(QStringLiteral("AA:BB:CC:DD:EE:01")), QString());
}

void TestMonitorPanels::connectionStates()
{
    DeviceListPanel panel;
    panel.showDevices(threeLoggers);
    QTableWidget *table = named<QTableWidget>(&panel, "tw_devices");
    // Reads the state column afresh on each call, from the top row down, so one comparison covers
    // the changed row and those that must stay as they were.
    const auto states = [&] {
        QStringList texts;
        for (int row = 0; row < panel.rowCount(); ++row)
            texts << table->item(row, DeviceListPanel::StateColumn)->text();
        return texts;
    };
    panel.showConnectionState(QStringLiteral("00:11:22:33:44:55"),
                              QStringLiteral("Trying to connect"));
    QCOMPARE(states(), (QStringList{"Disconnected", "Disconnected", "Trying to connect"}));
    // Only one logger shows a state at a time: naming the one in row 0 puts row 2 back to
    // "Disconnected".
    panel.showConnectionState(QStringLiteral("10:20:30:40:50:60"), QStringLiteral("Connected"));
    QCOMPARE(states(), (QStringList{"Connected", "Disconnected", "Disconnected"}));
    // An empty address matches no row, which leaves every row at "Disconnected".
    panel.showConnectionState(QString(), QString());
    QCOMPARE(states(), (QStringList{"Disconnected", "Disconnected", "Disconnected"}));
}

void TestMonitorPanels::linkedPictures()
{
    DeviceListPanel panel;
    panel.showDevices(threeLoggers);
    QTableWidget *table = named<QTableWidget>(&panel, "tw_devices");
    const QString plain = QStringLiteral(":/Resources/database.png");
    const QString green = QStringLiteral(":/Resources/databaseGreen.png");
    // Guards the comparisons below: if the pictures did not load or were the same, showsPicture
    // would accept either path for any row.
    QVERIFY(!iconImage(QIcon(plain)).isNull());
    QVERIFY(iconImage(QIcon(plain)) != iconImage(QIcon(green)));

    // Marks add up, unlike the connection state: the second call leaves the first logger's picture
    // green. Only markAllUnlinked takes them back.
    panel.markLinked(QStringLiteral("00:11:22:33:44:55"));
    panel.markLinked(QStringLiteral("10:20:30:40:50:60"));
    QVERIFY(showsPicture(table->item(0, DeviceListPanel::DeviceColumn), green));
    QVERIFY(showsPicture(table->item(1, DeviceListPanel::DeviceColumn), plain));
    QVERIFY(showsPicture(table->item(2, DeviceListPanel::DeviceColumn), green));
    // An address without a row changes nothing.
    panel.markLinked(QStringLiteral("01:02:03:04:05:06"));
    panel.markAllUnlinked();
    for (int row = 0; row < 3; ++row)
        QVERIFY(showsPicture(table->item(row, DeviceListPanel::DeviceColumn), plain));
}

void TestMonitorPanels::transferProgress()
{
    DeviceListPanel panel;
    // A child widget counts as visible only while its parents are shown, so without this the area
    // would be reported hidden throughout.
    panel.show();
    QWidget *area = named<QWidget>(&panel, "statusBarWidget");
    QLabel *label = named<QLabel>(&panel, "lb_Filedownloading");
    QProgressBar *bar = named<QProgressBar>(&panel, "pb_StatusBar");
    QVERIFY(!area->isVisible());

    // Progress 0 already belongs to a running transfer and shows the area; a negative value is
    // what ends it.
    panel.showTransfer(QStringLiteral("0001.KPW download in progress..."), 0);
    QVERIFY(area->isVisible());
    QCOMPARE(bar->value(), 0);
    QCOMPARE(label->text(), QStringLiteral("0001.KPW download in progress..."));
    // The following steps keep the transfer's label.
    panel.showTransfer(QString(), 51);
    QCOMPARE(bar->value(), 51);
    QCOMPARE(label->text(), QStringLiteral("0001.KPW download in progress..."));
    // With -1 the text passed is not put in this label: the area is hidden, and label and bar are
    // cleared, so the next transfer does not start with old values.
    panel.showTransfer(QStringLiteral("Vrin ready"), -1);
    QVERIFY(!area->isVisible());
    QCOMPARE(label->text(), QString());
    QCOMPARE(bar->value(), 0);
}

void TestMonitorPanels::refreshButton()
{
    DeviceListPanel panel;
    // The spy has to exist before the click, as it records only signals emitted after its
    // creation.
    QSignalSpy refresh(&panel, &DeviceListPanel::refreshRequested);
    QTest::mouseClick(named<QPushButton>(&panel, "pb_refresh"), Qt::LeftButton);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(named<QPushButton>(&panel, "pb_refresh")->text(), QStringLiteral("Refesh Vrin list"));
    panel.showInformation(QStringLiteral("Vrin bluetooth scan complete."));
    QCOMPARE(named<QLabel>(&panel, "lb_messageInfo")->text(),
             QStringLiteral("Vrin bluetooth scan complete."));
}

// The status controller finds its widgets by these names, in their
// start-up state.
void TestMonitorPanels::statusForm()
{
    StatusPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("StatusWidget"));
    // The lookups below need only a plain widget, and const makes clear that this test reads the
    // form without changing it.
    const QWidget *form = &panel;
    QCOMPARE(named<QTabWidget>(form, "configTabWidget")->count(), 2);
    QCOMPARE(named<QTabWidget>(form, "configTabWidget")->tabText(0),
             QStringLiteral("     General     "));
    QCOMPARE(named<QTabWidget>(form, "configTabWidget")->tabText(1), QString());
    QCOMPARE(named<QComboBox>(form, "cb_VrinList")->maximumWidth(), 500);
    QVERIFY(!named<QPushButton>(form, "pb_deleteSessions")->isEnabled());
    QVERIFY(!named<QCheckBox>(form, "cb_synchronizeMaps")->isEnabled());
    QVERIFY(named<QLineEdit>(form, "le_bluetoothAdress")->isReadOnly());
    QCOMPARE(named<QProgressBar>(form, "progb_accel")->maximum(), 1000);
    QCOMPARE(named<QProgressBar>(form, "progb_decel")->value(), 10);
    // Inverted appearance makes this bar fill from the opposite end. The left angle's bar gets the
    // same effect from its right-to-left layout.
    QVERIFY(named<QProgressBar>(form, "progb_decel")->invertedAppearance());
    QCOMPARE(named<QProgressBar>(form, "progb_leftAngle")->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(named<QProgressBar>(form, "progb_rightAngle")->maximum(), 90);
    const QList<QLabel *> indicators{
        named<QLabel>(form, "lb_record"), named<QLabel>(form, "lb_1"), named<QLabel>(form, "lb_2"),
        named<QLabel>(form, "lb_3"),      named<QLabel>(form, "lb_4"), named<QLabel>(form, "lb_5"),
        named<QLabel>(form, "lb_6"),      named<QLabel>(form, "lb_7"), named<QLabel>(form, "lb_8"),
        named<QLabel>(form, "lb_level")};
    // The object name is passed as the message, since a failure inside the loop would not
    // otherwise tell which label has no picture.
    for (const QLabel *indicator : indicators)
        QVERIFY2(!indicator->pixmap().isNull(), qPrintable(indicator->objectName()));
    QCOMPARE(named<QLabel>(form, "lb_4")->toolTip(), QStringLiteral("Bluetooth status"));
}

void TestMonitorPanels::settingsForm()
{
    SettingsPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("ConfigurationWidget"));
    QSignalSpy acquisition(&panel, &SettingsPanel::acquisitionFolderChangeRequested);
    QSignalSpy maps(&panel, &SettingsPanel::mapsFolderChangeRequested);
    QTest::mouseClick(named<QPushButton>(&panel, "pb_load"), Qt::LeftButton);
    QCOMPARE(acquisition.count(), 1);
    // Checked between the two clicks, so that a button wired to both signals, or to the wrong one,
    // is noticed.
    QCOMPARE(maps.count(), 0);
    QTest::mouseClick(named<QPushButton>(&panel, "pb_loadmapfile"), Qt::LeftButton);
    QCOMPARE(maps.count(), 1);

    panel.showAcquisitionFolder(QStringLiteral("/data/Vrin"));
    panel.showMapsFolder(QStringLiteral("/data/Maps"));
    QCOMPARE(named<QLineEdit>(&panel, "le_filepath")->text(), QStringLiteral("/data/Vrin"));
    QCOMPARE(named<QLineEdit>(&panel, "le_mappath")->text(), QStringLiteral("/data/Maps"));
    // Both fields keep the user from typing, but in different ways: this one is disabled, the maps
    // one is read-only. Setting the text from code works in either case, as the lines above show.
    QVERIFY(!named<QLineEdit>(&panel, "le_filepath")->isEnabled());
    QVERIFY(named<QLineEdit>(&panel, "le_mappath")->isReadOnly());
    QCOMPARE(named<QComboBox>(&panel, "cb_languages")->maximumWidth(), 200);
}

void TestMonitorPanels::aboutForm()
{
    AboutPanel panel;
    // The text is compared in full, so a new version number in the form has to be entered here
    // too.
    QCOMPARE(named<QLabel>(&panel, "label_3")->text(), QStringLiteral("Version 1.7.0.0"));
    QVERIFY(
        named<QLabel>(&panel, "webSite")->text().startsWith(QStringLiteral("<a href=\"https://")));
    QVERIFY(named<QLabel>(&panel, "mail")->text().contains(QStringLiteral("mailto:")));
    // With this property the label opens the link itself; without it, a click would only emit
    // linkActivated.
    QVERIFY(named<QLabel>(&panel, "webSite")->openExternalLinks());
    QVERIFY(!named<QLabel>(&panel, "logo_Tarquell")->pixmap().isNull());
}

// Creates the application object that widgets need before any panel is built, then runs the
// private slots. The moc file is included below because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestMonitorPanels)
#include "tst_monitorpanels.moc"
