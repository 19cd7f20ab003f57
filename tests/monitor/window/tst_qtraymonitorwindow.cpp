// The Monitor's window offscreen, with the tray stand-in and scripted
// discovery: first start, the maps warning and maps copied in afterwards,
// the system states, what the window and the tray say without an adapter
// or a paired logger, transfer reports, the tray's clicks and menu, pause
// and resume, balloons, the folder choices and the screenshots of its four
// tabs.

#include "bluetoothmanager.h"
#include "darkstyle.h"
#include "devicelistpanel.h"
#include "eventwait.h"
#include "logcapture.h"
#include "mapfilebuilder.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "qtraymonitorwindow.h"
#include "scripteddiscovery.h"
#include "settingspanel.h"
#include "tgmbuilder.h"
#include "trayanimation.h"
#include "userfolders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(SYSTEMSTATE)

namespace {

// The box's text is compared whole, so the doubled colon and the spaces belong to it; %1 takes the
// maps folder.
const QString noMapsText = QStringLiteral("The map directory is currently empty. Please ensure to "
                                          "install the maps in the following directory:  :\n %1");
// With both notices due, this one comes first: a line break joins them in the window and the
// tooltip, a space in the log.
const QString noAdapterText = QStringLiteral(
    "No Bluetooth adapter found on this computer: VrinMonitor cannot reach a Vrin. Connect or "
    "turn on a Bluetooth adapter, then refresh the Vrin list.");
const QString noLoggerText = QStringLiteral(
    "No Vrin paired on this machine, please pair one via bluetooth parameters of your machine.");

// A logger paired with this computer but out of reach: the Monitor has
// nothing to tell about its set-up, and nothing links.
void pairLoggerOutOfReach()
{
    // The temporary QSettings writes the entry out when it is destroyed at the end of the
    // statement. The window takes it up at its start or at the next scan, so call this before one
    // of the two. One entry of the form "name (address)" gives one row in the device list.
    QSettings(UserFolders::monitorSpecificConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("PairedVrinList"), QStringLiteral("Vrin 7 (66:77:88:99:AA:BB)"));
}

// Positions count the separator: 0 is Show, 1 to 4 are the tabs, 5 is Pause, 6 the separator and 7
// Quit. at() needs a valid index, so an entry added to the menu shifts the numbers used here and
// in the tests; menu() pins the order.
QAction *trayAction(const QtrayMonitorWindow &window, int index)
{
    return window.getTrayIconMenu()->actions().at(index);
}
// Found by its place, since both its text and its object name change between Show and Hide.
QAction *showAction(const QtrayMonitorWindow &window)
{
    return trayAction(window, 0);
}
// Found by its place for the same reason: its name and text switch between Pause and Resume.
QAction *pauseAction(const QtrayMonitorWindow &window)
{
    return trayAction(window, 5);
}

// Depends on the object name given to the tab widget; findChild returns null when no child bears
// it.
QTabWidget *tabs(const QtrayMonitorWindow &window)
{
    return window.findChild<QTabWidget *>(QStringLiteral("tw_Monitor"));
}

// The line above the tests' reach in several ways: the states, the set-up notice and the manager's
// infoMessage signal all write to it, and the last one wins.
QString information(const QtrayMonitorWindow &window)
{
    return window.deviceListPanel()->information();
}

// Answers the next directory dialog with folder (cancels it for an empty
// folder) and records its caption.
struct FolderAnswer
{
    // Create it before the click that opens the dialog. The handler keeps a pointer to this
    // object, so the object must stay where it is and live until the dialog has been answered.
    explicit FolderAnswer(const QString &folder)
        : dialog([this, folder](QWidget *widget) {
            auto *files = qobject_cast<QFileDialog *>(widget);
            // A failed check here leaves only the handler, not the test that opened the dialog;
            // the failure is still recorded.
            QVERIFY(files);
            caption = files->windowTitle();
            if (folder.isEmpty()) {
                files->reject();
                return;
            }
            // Only the directory: a folder also selected by name could be resolved
            // against the parent once the dialog's model has loaded it.
            files->setDirectory(folder);
            // QFileDialog declares accept() protected, so it is called by name through the
            // meta-object system.
            QMetaObject::invokeMethod(files, "accept");
        })
    {
    }
    // Declared before dialog so that it is built before the handler can write to it and destroyed
    // after the handler is gone.
    QString caption;
    ModalDialog dialog;
};

} // namespace

// Qt Test runs the private slots in the order declared, and a test with a matching _data slot once
// for each of its rows. No test takes over a rig or a window from another, but the application's
// style is shared, so the tests that change it put Fusion back.
class TestQtrayMonitorWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartWritesFolderKeys_data();
    void firstStartWritesFolderKeys();
    void emptyMapsWarning_data();
    void emptyMapsWarning();
    void mapsCopiedInAfterAnEmptyStart();
    void startsHiddenOnceTheTrayInfoWasShown();
    void menu();
    void stateTable_data();
    void stateTable();
    void stateAppliedTwiceChangesNothing();
    void withoutAdapter();
    void setupNoticeFollowsTheScans();
    void synchronizingAnimates();
    void animationFrames();
    void transferReports_data();
    void transferReports();
    void pauseAndResume();
    void refresh();
    void trayClicks();
    void listActionsShowTheirTab();
    void escapeHidesTheWindow();
    void balloons();
    void readUFiles();
    void hiddenDeviceFoldersComeIntoViewAtStart();
    void acquisitionFolderChoice();
    void mapsFolderChoiceRebuildsMapParameters();
    void screenshots();
};

void TestQtrayMonitorWindow::initTestCase()
{
    // Qt Test calls this once before the first test, so the temporary folder is in place before
    // any rig is built.
    MonitorTestKit::useOwnTemporaryFolder();
}

// The two rows are the two ways a first start can end: with a map present Map.tgm is built,
// without one the warning box appears.
void TestQtrayMonitorWindow::firstStartWritesFolderKeys_data()
{
    QTest::addColumn<bool>("documentsMap");
    QTest::newRow("Documents holds Map") << true;
    QTest::newRow("no Map in Documents") << false;
}

void TestQtrayMonitorWindow::firstStartWritesFolderKeys()
{
    QFETCH(bool, documentsMap);
    MonitorRig rig(false, documentsMap);
    QString boxText;
    // Set up before the window exists, since the box is answered from inside the event loop.
    // boxText is captured by reference and is filled only in the row without maps.
    ModalDialog noMaps([&](QWidget *box) {
        boxText = static_cast<QMessageBox *>(box)->text();
        box->close();
    });
    QtrayMonitorWindow window(rig.platform());

    // Opened after the window was constructed, so it shows what the start itself stored.
    const QSettings config(UserFolders::configIniPath(), QSettings::IniFormat);
    QCOMPARE(config.value("acquisitionFolder").toString(), UserFolders::defaultAcquisitionFolder());
    QVERIFY(QDir(UserFolders::defaultAcquisitionFolder()).exists());
    // The maps folder is made when missing, so that it is watched from the
    // start.
    QCOMPARE(config.value("mapFiles").toString(), UserFolders::defaultMapsFolder());
    QVERIFY(QDir(UserFolders::defaultMapsFolder()).exists());
    // Starting writes the two folder keys but must not settle a language on its own.
    QVERIFY(!config.contains("language"));
    const QWidget *settings = window.settingsPanel();
    QCOMPARE(named<QLineEdit>(settings, "le_filepath")->text(),
             UserFolders::defaultAcquisitionFolder());
    QCOMPARE(named<QLineEdit>(settings, "le_mappath")->text(), UserFolders::defaultMapsFolder());

    // The first start shows the window, and the tray scanning.
    QVERIFY(window.isVisible());
    QVERIFY(rig.tray->isVisible());
    // The tray holds the very menu the window hands out, so triggering an action through
    // getTrayIconMenu() in the other tests is the same as choosing it in the tray.
    QCOMPARE(rig.tray->menu, window.getTrayIconMenu());
    QCOMPARE(window.getSystemState(), SCANNING);
    QCOMPARE(rig.tray->picture(), QStringLiteral(":/Resources/logoGray.ico"));
    // Nothing is paired on this machine: the tray and the window say how to
    // pair a logger, and so does a balloon.
    QCOMPARE(rig.tray->toolTip(),
             QStringLiteral("VrinMonitor is scanning for Vrin bluetooth devices\n") + noLoggerText);
    QCOMPARE(information(window), noLoggerText);
    QVERIFY(!pauseAction(window)->isEnabled());
    // Exactly one, in both rows: an empty maps folder is told by the message box and adds no
    // balloon.
    QCOMPARE(rig.tray->balloons.size(), 1);
    QCOMPARE(rig.tray->balloons.first().title, QStringLiteral("Warning"));
    QVERIFY(rig.tray->balloons.first().message.startsWith(
        QStringLiteral("No Vrin paired on this machine")));

    // Map.tgm must be there as soon as the constructor has returned, so nothing is waited for; the
    // box opens only once the event loop runs.
    if (documentsMap) {
        QVERIFY(QFile::exists(UserFolders::monitorFolder() + QStringLiteral("/Map.tgm")));
    } else {
        QVERIFY(waitUntil([&] { return noMaps.handled(); }));
        QCOMPARE(boxText, noMapsText.arg(UserFolders::defaultMapsFolder()));
    }
}

void TestQtrayMonitorWindow::emptyMapsWarning_data()
{
    QTest::addColumn<QString>("file"); // below the maps folder; empty: no folder
    QTest::addColumn<bool>("warned");
    QTest::newRow("no maps folder") << QString() << true;
    // The suffix is matched with its case: Oval.MAP does not count as a map, so the folder is
    // taken for empty.
    QTest::newRow("suffix in capitals") << "Oval.MAP" << true;
    QTest::newRow("not a map") << "notes.txt" << true;
    // Sub-folders are searched too, so one map below France is enough to keep the warning away.
    QTest::newRow("map in a sub-folder") << "France/Oval.map" << false;
    QTest::newRow("map") << "Oval.map" << false;
}

void TestQtrayMonitorWindow::emptyMapsWarning()
{
    QFETCH(QString, file);
    QFETCH(bool, warned);
    MonitorRig rig(false, false);
    const QString folder = rig.home.path() + QStringLiteral("/Maps");
    // Stored before the window is built, so that the start reads this folder instead of falling
    // back to the default one.
    QSettings(UserFolders::configIniPath(), QSettings::IniFormat).setValue("mapFiles", folder);
    // Each file gets the bytes of a valid map, even notes.txt, so only its name and place can make
    // the difference between the rows.
    if (!file.isEmpty())
        QVERIFY(TemporaryHome::write(
            folder + '/' + file,
            MapFileBuilder::circularTrack(QGeoCoordinate(45, 4), 300, 40).bytes()));

    QString title;
    QString text;
    ModalDialog box([&](QWidget *widget) {
        title = widget->windowTitle();
        text = static_cast<QMessageBox *>(widget)->text();
        QVERIFY(clickButton(widget, QStringLiteral("OK")));
    });
    QtrayMonitorWindow window(rig.platform());
    // The verdict is known before the event loop has run; the box follows later. The wait for it
    // lasts up to 10 seconds where it is expected, and 300 ms where it must stay away, which is
    // what each row without a warning costs.
    QCOMPARE(window.isMapDirectoryEmpty(), warned);
    // The warning comes once the event loop runs.
    QCOMPARE(waitUntil([&] { return box.handled(); }, warned ? 10000 : 300), warned);
    if (warned) {
        QCOMPARE(title, QStringLiteral("Warning"));
        QCOMPARE(text, noMapsText.arg(folder));
    }
    // A folder read from the file is shown and kept; a missing one is made
    // (its parent exists), so that maps copied in are seen.
    QCOMPARE(named<QLineEdit>(window.settingsPanel(), "le_mappath")->text(), folder);
    QCOMPARE(
        QSettings(UserFolders::configIniPath(), QSettings::IniFormat).value("mapFiles").toString(),
        folder);
    QVERIFY(QDir(folder).exists());
}

// A first start in an empty home: the warning names the maps folder, which
// exists from then on and is watched, so the maps the rider copies there,
// one by one or a folder of them, reach Map.tgm without a restart.
void TestQtrayMonitorWindow::mapsCopiedInAfterAnEmptyStart()
{
    MonitorRig rig(false, false);
    // Checks the premise: with the folder there beforehand, the test would not show that the start
    // makes the whole path.
    QVERIFY(!QDir(UserFolders::documentsFolder()).exists());
    ModalDialog warning([](QWidget *box) { QVERIFY(clickButton(box, QStringLiteral("OK"))); });
    QtrayMonitorWindow window(rig.platform());
    // The box must be answered before the maps are copied, as the rider would do it, and Map.tgm
    // must still be missing at that point.
    QVERIFY(waitUntil([&] { return warning.handled(); }));
    const QString folder = UserFolders::defaultMapsFolder();
    QVERIFY(QDir(folder).exists());
    const QString tgm = UserFolders::monitorFolder() + QStringLiteral("/Map.tgm");
    QVERIFY(!QFile::exists(tgm));

    QVERIFY(TemporaryHome::write(
        folder + QStringLiteral("/Oval.map"),
        MapFileBuilder::circularTrack(QGeoCoordinate(45, 4), 300, 40).bytes()));
    // Changes in a watched folder are reported through the event loop, which QTRY_VERIFY keeps
    // running until the file appears or its time is up.
    QTRY_VERIFY(QFile::exists(tgm));
    // storedDigest reads the digest kept in Map.tgm, build works it out anew from the folder;
    // equal digests mean that the file matches the maps present now.
    QCOMPARE(TgmBuilder::storedDigest(tgm), TgmBuilder::build(folder).digest);
    QCOMPARE(TgmBuilder::build(folder).mapCount, 1);

    QVERIFY(TemporaryHome::write(
        folder + QStringLiteral("/France/Big.map"),
        MapFileBuilder::circularTrack(QGeoCoordinate(46, 5), 500, 50).bytes()));
    // Waits on the digest rather than on the file, because Map.tgm is already there from the first
    // map and a check of its existence would pass at once.
    QTRY_COMPARE(TgmBuilder::storedDigest(tgm), TgmBuilder::build(folder).digest);
    QCOMPARE(TgmBuilder::build(folder).mapCount, 2);
    // The same window that started with an empty folder now answers differently, so the answer is
    // not kept from the start.
    QVERIFY(!window.isMapDirectoryEmpty());
}

void TestQtrayMonitorWindow::startsHiddenOnceTheTrayInfoWasShown()
{
    MonitorRig rig;
    // This key alone decides between the two starts: without it the window shows itself, as in
    // firstStartWritesFolderKeys, and with it only the tray icon appears.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue("InfoMessageTrayIconShown", true);
    QtrayMonitorWindow window(rig.platform());
    QVERIFY(!window.isVisible());
    QVERIFY(rig.tray->isVisible());
}

void TestQtrayMonitorWindow::menu()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    QStringList texts;
    QStringList names;
    for (const QAction *action : window.getTrayIconMenu()->actions()) {
        texts << action->text();
        names << action->objectName();
    }
    // The order matters as much as the texts, since the helpers above and listActionsShowTheirTab
    // reach the actions by position. The empty text belongs to the separator.
    QCOMPARE(texts,
             (QStringList{"&Show", "Vrin &List", "Vrin S&tatus and configuration", "&Settings",
                          "&About Vrin Monitor", "&Pause Vrin communications", "", "&Quit"}));
    QCOMPARE(names.first(), QStringLiteral("Show"));
    QCOMPARE(names.at(5), QStringLiteral("Pause"));
    QVERIFY(trayAction(window, 6)->isSeparator());
}

// An expected value of "before" means that the state leaves that item alone, because stateTable
// plants this word everywhere first. An empty info means that the line is cleared. Scanning, for
// example, keeps the pause action's name and text but sets the gray picture, the tooltip and the
// information line.
void TestQtrayMonitorWindow::stateTable_data()
{
    // SYSTEMSTATE can be a column type, and be fetched again, because of the meta-type declaration
    // at the top.
    QTest::addColumn<SYSTEMSTATE>("state");
    QTest::addColumn<QString>("pauseName");
    QTest::addColumn<QString>("pauseText");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("toolTip");
    const QString before = QStringLiteral("before");
    const QString gray = QStringLiteral(":/Resources/logoGray.ico");
    QTest::newRow("paused") << PAUSED << "Resume"
                            << "&Resume Vrin communications"
                            << "VrinMonitor Bluetooth communications are paused." << gray
                            << "VrinMonitor Bluetooth communications are paused";
    QTest::newRow("scanning") << SCANNING << "before"
                              << "before"
                              << "Please wait during Vrin bluetooth scan..." << gray
                              << "VrinMonitor is scanning for Vrin bluetooth devices";
    QTest::newRow("running") << RUNNING << "Pause"
                             << "&Pause Vrin communications"
                             << ""
                             << ":/Resources/logo.ico"
                             << "VrinMonitor is running";
    // No logger is linked: the name is empty rather than read from nothing.
    QTest::newRow("connected") << CONNECTED << "before"
                               << "before"
                               << ""
                               << ":/Resources/logoGreen.ico"
                               << "VrinMonitor is connected to Vrin : ";
    // The picture is still "before" right after the change, as the first frame of the animation
    // comes one interval later; synchronizingAnimates follows the frames.
    QTest::newRow("synchronizing") << SYNCHRONIZING << "before"
                                   << "before"
                                   << ""
                                   << "before"
                                   << "VrinMonitor is synchronizing with Vrin : ";
    QTest::newRow("error") << IN_ERROR << "before"
                           << "before"
                           << ""
                           << ":/Resources/logoRed.ico"
                           << "VrinMonitor has an error";
}

// From a state that sets other values, each state's look.
void TestQtrayMonitorWindow::stateTable()
{
    QFETCH(SYSTEMSTATE, state);
    MonitorRig rig;
    // With nothing paired, the pairing notice would fill the empty information lines and lengthen
    // the tooltips, and the rows would not match.
    pairLoggerOutOfReach();
    QtrayMonitorWindow window(rig.platform());
    // Entering the current state again does nothing, so the window must first be in another one:
    // IN_ERROR for five rows, PAUSED for the error row.
    window.setSystemState(state == IN_ERROR ? PAUSED : IN_ERROR);
    QAction *pause = pauseAction(window);
    // The markers are planted after the preparing state, which would otherwise overwrite them.
    pause->setObjectName(QStringLiteral("before"));
    pause->setText(QStringLiteral("before"));
    rig.tray->setPicture(QStringLiteral("before"));
    window.deviceListPanel()->showInformation(QStringLiteral("before"));

    window.setSystemState(state);
    QCOMPARE(window.getSystemState(), state);
    // QTEST compares with the current row's column of the given name, so these names must match
    // those in stateTable_data.
    QTEST(pause->objectName(), "pauseName");
    QTEST(pause->text(), "pauseText");
    QTEST(information(window), "info");
    QTEST(rig.tray->picture(), "picture");
    QTEST(rig.tray->toolTip(), "toolTip");
}

void TestQtrayMonitorWindow::stateAppliedTwiceChangesNothing()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    window.setSystemState(RUNNING);
    // The markers stand in for the look of RUNNING. If the second call applied the state again, it
    // would write its own picture, tooltip and line over them.
    rig.tray->setPicture(QStringLiteral("other"));
    rig.tray->setToolTip(QStringLiteral("other"));
    window.deviceListPanel()->showInformation(QStringLiteral("other"));
    window.setSystemState(RUNNING);
    QCOMPARE(rig.tray->picture(), QStringLiteral("other"));
    QCOMPARE(rig.tray->toolTip(), QStringLiteral("other"));
    QCOMPARE(information(window), QStringLiteral("other"));
}

// A computer without a Bluetooth adapter: the window's information line
// and the tray's tooltip say so, and how to pair a logger, in every state
// that has nothing of its own to say, instead of going blank.
void TestQtrayMonitorWindow::withoutAdapter()
{
    // The style is for the screenshot at the end. QApplication takes ownership of it, so it is not
    // deleted here.
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
    MonitorRig rig;
    // Must come before the window, whose constructor starts the first scan and works out the
    // notice from it.
    rig.discoveryScript().setAdapterPresent(false);
    // Capturing starts before the window is built, because the line looked for below is logged
    // during its construction.
    LogCapture log;
    QtrayMonitorWindow window(rig.platform());
    // Both notices apply, as this rig has no paired logger either.
    const QString notice = noAdapterText + '\n' + noLoggerText;
    QCOMPARE(window.getSystemState(), SCANNING);
    QCOMPARE(information(window), notice);
    QCOMPARE(rig.tray->toolTip(),
             QStringLiteral("VrinMonitor is scanning for Vrin bluetooth devices\n") + notice);
    QVERIFY(log.lines().contains(QStringLiteral("(QtrayMonitorWindow::updateSetupNotice) ")
                                 + noAdapterText + ' ' + noLoggerText));

    // The next connection attempt ends as every one does here.
    emit window.getBluetoothManager()->fileDownloading(QString(), -1);
    // As in the teardown row of transferReports, -1 with an empty name leads to RUNNING. That
    // state has an empty line of its own, so the notice takes its place.
    QCOMPARE(window.getSystemState(), RUNNING);
    QCOMPARE(information(window), notice);
    QCOMPARE(rig.tray->toolTip(), QStringLiteral("VrinMonitor is running\n") + notice);
    // A pause is still said in the line.
    window.setSystemState(PAUSED);
    QCOMPARE(information(window),
             QStringLiteral("VrinMonitor Bluetooth communications are paused."));
    // Leaves the pause again so that the screenshot shows the notice and not the pause's line.
    window.setSystemState(RUNNING);

    tabs(window)->setCurrentIndex(0);
    // A fixed size keeps the pictures comparable from one run to the next.
    window.resize(841, 586);
    MonitorTestKit::saveScreenshot(&window, QStringLiteral("monitor-window-no-adapter"));
    // The style belongs to the whole application and would otherwise stay for the tests that
    // follow.
    QApplication::setStyle(QStringLiteral("Fusion"));
}

// The notice follows each scan: an adapter plugged in and a logger paired
// meanwhile take it away, and the states say their own lines again.
void TestQtrayMonitorWindow::setupNoticeFollowsTheScans()
{
    MonitorRig rig;
    ScriptedDiscovery &bluetooth = rig.discoveryScript();
    bluetooth.setAdapterPresent(false);
    QtrayMonitorWindow window(rig.platform());
    QCOMPARE(information(window), noAdapterText + '\n' + noLoggerText);

    // Plugging the adapter in changes nothing by itself; the scan started by the click sees it,
    // and the notice is up to date when the click returns. Only the half about pairing is left.
    bluetooth.setAdapterPresent(true);
    QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"), Qt::LeftButton);
    QCOMPARE(information(window), noLoggerText);
    QCOMPARE(rig.tray->toolTip(),
             QStringLiteral("VrinMonitor is scanning for Vrin bluetooth devices\n") + noLoggerText);

    pairLoggerOutOfReach();
    QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"), Qt::LeftButton);
    // A paired logger has its row even while it is out of reach.
    QCOMPARE(window.deviceListPanel()->rowCount(), 1);
    QCOMPARE(information(window), QStringLiteral("Please wait during Vrin bluetooth scan..."));
    QCOMPARE(rig.tray->toolTip(),
             QStringLiteral("VrinMonitor is scanning for Vrin bluetooth devices"));
    // Ends the attempt in RUNNING. With no notice left to show, the line is now really blank and
    // the tooltip a single line.
    emit window.getBluetoothManager()->fileDownloading(QString(), -1);
    QCOMPARE(information(window), QString());
    QCOMPARE(rig.tray->toolTip(), QStringLiteral("VrinMonitor is running"));
}

// The picture stays for one frame's time, then the frames follow; entering
// the state again does not start them over.
void TestQtrayMonitorWindow::synchronizingAnimates()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    window.setSystemState(CONNECTED);
    // Counts the pictures set so far instead of looking at the current one, so that each new frame
    // is noticed. It is taken after CONNECTED has set its own picture.
    const qsizetype before = rig.tray->pictures.size();
    window.setSystemState(SYNCHRONIZING);
    QCOMPARE(rig.tray->pictures.size(), before);
    QVERIFY(waitUntil([&] { return rig.tray->pictures.size() == before + 1; }));
    QCOMPARE(rig.tray->picture(), QStringLiteral(":/Resources/Icon 1 32x32.png"));
    // Were the animation started over, the next frame would be Icon 1 again; Icon 2 shows that it
    // simply went on.
    window.setSystemState(SYNCHRONIZING);
    QVERIFY(waitUntil([&] { return rig.tray->pictures.size() == before + 2; }));
    QCOMPARE(rig.tray->picture(), QStringLiteral(":/Resources/Icon 2 32x32.png"));
    // Leaving the state stops them.
    window.setSystemState(CONNECTED);
    // Taken after the change, since CONNECTED sets a picture too. A timer still running would add
    // a frame within the two intervals waited below.
    const qsizetype after = rig.tray->pictures.size();
    QVERIFY(!waitUntil([&] { return rig.tray->pictures.size() > after; },
                       2 * TrayAnimation::frameInterval));
}

void TestQtrayMonitorWindow::animationFrames()
{
    TrayAnimation animation;
    QStringList frames;
    // Seven calls for six pictures: indexes 0 to 5 give Icon 1 to Icon 6, and index 6 is Icon 1
    // again.
    for (int i = 0; i < 7; ++i)
        frames << animation.nextFrame();
    QCOMPARE(frames.first(), QStringLiteral(":/Resources/Icon 1 32x32.png"));
    QCOMPARE(frames.at(5), QStringLiteral(":/Resources/Icon 6 32x32.png"));
    QCOMPARE(frames.at(6), frames.first());
    // QIcon accepts a path that does not exist and then gives a null pixmap, so this finds a frame
    // missing from the resources.
    for (const QString &frame : frames)
        QVERIFY2(!QIcon(frame).pixmap(32).isNull(), qPrintable(frame));
    // After seven calls this one returns Icon 2 and leaves Icon 3 next. Getting Icon 1 after
    // start() therefore shows that start() goes back to the beginning.
    animation.nextFrame();
    animation.start();
    QCOMPARE(animation.nextFrame(), frames.first());
    QVERIFY(animation.isRunning());
    animation.stop();
    QVERIFY(!animation.isRunning());
}

// The percentage picks the state: 1 to 99 is SYNCHRONIZING, while -1, 0 and 100 give CONNECTED
// with a name and RUNNING without. -1 also hides the status bar and clears its value and label,
// even when a name such as "Vrin ready" comes with it. From 0 up, an empty name leaves the label
// as it was, hence "earlier".
void TestQtrayMonitorWindow::transferReports_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("percent");
    QTest::addColumn<SYSTEMSTATE>("state");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("label");
    const QString ready = QStringLiteral("Vrin ready");
    const QString step = QStringLiteral("0001.KPW download in progress...");
    QTest::newRow("-1, end of a cycle") << ready << -1 << CONNECTED << false << 0 << "";
    QTest::newRow("-1, teardown") << "" << -1 << RUNNING << false << 0 << "";
    QTest::newRow("0") << step << 0 << CONNECTED << true << 0 << step;
    QTest::newRow("0 without a name") << "" << 0 << RUNNING << true << 0 << "earlier";
    QTest::newRow("1") << step << 1 << SYNCHRONIZING << true << 1 << step;
    QTest::newRow("99 without a name") << "" << 99 << SYNCHRONIZING << true << 99 << "earlier";
    QTest::newRow("100") << QStringLiteral("Map file updated ") << 100 << CONNECTED << true << 100
                         << "Map file updated ";
    QTest::newRow("100 without a name") << "" << 100 << RUNNING << true << 100 << "earlier";
}

void TestQtrayMonitorWindow::transferReports()
{
    QFETCH(QString, name);
    QFETCH(int, percent);
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    window.setSystemState(IN_ERROR);
    BluetoothManager *link = window.getBluetoothManager();
    // Leaves 50 in the bar and "earlier" in the label, so that a reset and a label left alone can
    // be told apart afterwards.
    emit link->fileDownloading(QStringLiteral("earlier"), 50);

    emit link->fileDownloading(name, percent);
    const QWidget *list = window.deviceListPanel();
    QTEST(window.getSystemState(), "state");
    // isVisible() is true only when the parents are visible too. This relies on the window showing
    // itself at a first start, so the tray info key must not be set in this test.
    QTEST(named<QWidget>(list, "statusBarWidget")->isVisible(), "shown");
    QTEST(named<QProgressBar>(list, "pb_StatusBar")->value(), "bar");
    QTEST(named<QLabel>(list, "lb_Filedownloading")->text(), "label");
}

// Pause ends the link and stops automatic connection; resume links again.
void TestQtrayMonitorWindow::pauseAndResume()
{
    // This rig's logger can be reached, so the window links to it without any click.
    MonitorRig rig(true);
    QtrayMonitorWindow window(rig.platform());
    // Both ends are waited for: the window's state and the logger's own view of the link.
    QVERIFY(
        waitUntil([&] { return window.getSystemState() == CONNECTED && rig.logger.isLinked(); }));
    QAction *pause = pauseAction(window);
    QVERIFY(pause->isEnabled());
    QCOMPARE(pause->objectName(), QStringLiteral("Pause"));

    // The window is paused when trigger() returns, but the logger learns of the lost link only
    // through the event loop, so its side is waited for below.
    pause->trigger();
    QCOMPARE(window.getSystemState(), PAUSED);
    QCOMPARE(pause->objectName(), QStringLiteral("Resume"));
    QCOMPARE(pause->text(), QStringLiteral("&Resume Vrin communications"));
    QVERIFY(!window.getBluetoothManager()->getVrinconnected());
    QVERIFY(waitUntil([&] { return !rig.logger.isLinked(); }));
    const QTableWidget *table = named<QTableWidget>(window.deviceListPanel(), "tw_devices");
    QCOMPARE(table->item(0, DeviceListPanel::StateColumn)->text(), QStringLiteral("Disconnected"));
    // Paused, nothing links.
    QVERIFY(!waitUntil([&] { return rig.logger.isLinked(); }, 500));

    // The same action now resumes. Its name and text change back at once; the link returns later,
    // without the logger being chosen again.
    pause->trigger();
    QCOMPARE(pause->objectName(), QStringLiteral("Pause"));
    QCOMPARE(pause->text(), QStringLiteral("&Pause Vrin communications"));
    QVERIFY(
        waitUntil([&] { return window.getSystemState() == CONNECTED && rig.logger.isLinked(); }));
}

// The refresh scans again: the state passes through running, ends in
// scanning, and the pause action waits for the next link.
void TestQtrayMonitorWindow::refresh()
{
    MonitorRig rig;
    pairLoggerOutOfReach();
    QtrayMonitorWindow window(rig.platform());
    emit window.getBluetoothManager()->disconnectVrin(nullptr);
    pauseAction(window)->trigger();
    QCOMPARE(window.getSystemState(), PAUSED);

    // Notes the window's state at every connectedVrin emitted from here on. The refresh passes
    // through RUNNING and is already in SCANNING when the click returns, so only this list can
    // show the step between.
    QList<SYSTEMSTATE> states;
    QObject::connect(window.getBluetoothManager(), &BluetoothManager::connectedVrin, &window,
                     [&] { states << window.getSystemState(); });
    QTest::mouseClick(named<QPushButton>(window.deviceListPanel(), "pb_refresh"), Qt::LeftButton);
    QCOMPARE(states, QList<SYSTEMSTATE>{RUNNING});
    QCOMPARE(window.getSystemState(), SCANNING);
    QCOMPARE(pauseAction(window)->objectName(), QStringLiteral("Pause"));
    // Refreshing also takes the pause back: the action reads Pause again, and stays disabled while
    // there is no link to pause.
    QVERIFY(!pauseAction(window)->isEnabled());
    QCOMPARE(information(window), QStringLiteral("Please wait during Vrin bluetooth scan..."));
}

void TestQtrayMonitorWindow::trayClicks()
{
    MonitorRig rig;
    // Starts the window hidden; a first start would show it, and the clicks would have nothing to
    // prove.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue("InfoMessageTrayIconShown", true);
    QtrayMonitorWindow window(rig.platform());
    QVERIFY(!window.isVisible());

    // Neither of these two shows the window: Context is the request for the tray's menu, and the
    // middle button has no action.
    rig.tray->activate(QSystemTrayIcon::Context);
    rig.tray->activate(QSystemTrayIcon::MiddleClick);
    QVERIFY(!window.isVisible());
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Show"));

    rig.tray->activate(QSystemTrayIcon::Trigger);
    QVERIFY(window.isVisible());
    QCOMPARE(showAction(window)->objectName(), QStringLiteral("Hide"));
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Hide"));

    showAction(window)->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(showAction(window)->objectName(), QStringLiteral("Show"));
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Show"));

    showAction(window)->trigger();
    QVERIFY(window.isVisible());
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Hide"));

    // Hides the window again first, so that the double click has to show it by itself.
    showAction(window)->trigger();
    rig.tray->activate(QSystemTrayIcon::DoubleClick);
    QVERIFY(window.isVisible());
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Hide"));
}

void TestQtrayMonitorWindow::listActionsShowTheirTab()
{
    MonitorRig rig;
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue("InfoMessageTrayIconShown", true);
    QtrayMonitorWindow window(rig.platform());
    // Entry 1 + tab opens the tab, so tab 3 is entry 4, About. Tab 0 comes last, after tab 2, so
    // it has to be switched to and cannot pass just by being current already.
    for (int tab : {3, 1, 2, 0}) {
        // Hidden before each round, because every one of these entries must bring the window up as
        // well as change the tab.
        window.hide();
        trayAction(window, 1 + tab)->trigger();
        QVERIFY(window.isVisible());
        QCOMPARE(tabs(window)->currentIndex(), tab);
    }
    // They leave the first entry as it was.
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Show"));
}

void TestQtrayMonitorWindow::escapeHidesTheWindow()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    rig.tray->activate(QSystemTrayIcon::Trigger);
    // The key is sent only once the window is really on show.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(showAction(window)->objectName(), QStringLiteral("Show"));
    // A close that is not the user's goes through the same way, silently.
    rig.tray->activate(QSystemTrayIcon::Trigger);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(showAction(window)->text(), QStringLiteral("&Show"));
    // This key is what makes later starts hidden. Neither Escape nor a close from the program sets
    // it, so the next start would still show the window.
    QVERIFY(!QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
                 .contains("InfoMessageTrayIconShown"));
}

void TestQtrayMonitorWindow::balloons()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    // Drops the balloon about the missing pairing that the start has already shown, so that the
    // count below starts from zero.
    rig.tray->balloons.clear();
    emit window.getBluetoothManager()->trayIconMessage(
        QStringLiteral("Firmware 1.4 cannot be updated"));
    QCOMPARE(rig.tray->balloons.size(), 1);
    const TrayStandIn::Balloon balloon = rig.tray->balloons.first();
    QCOMPARE(balloon.title, QStringLiteral("Warning"));
    QCOMPARE(balloon.message, QStringLiteral("Firmware 1.4 cannot be updated"));
    QCOMPARE(balloon.icon, QSystemTrayIcon::Warning);
    QCOMPARE(balloon.milliseconds, 5000);

    // Unlike trayIconMessage, this signal ends in the information line, where it replaces the
    // pairing notice shown until then.
    emit window.getBluetoothManager()->infoMessage(QStringLiteral("Vrin bluetooth scan complete."));
    QCOMPARE(information(window), QStringLiteral("Vrin bluetooth scan complete."));
}

void TestQtrayMonitorWindow::readUFiles()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    // Created after the window so that the lines logged at its start are not counted.
    LogCapture log;
    window.readUFiles();
    const QStringList lines = log.lines();
    // One heading and one line for each of the four kinds. The exact count also guards the indexes
    // used in the loop.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.first(),
             QStringLiteral("(QtrayMonitorWindow::readUFiles) Read U files after an update"));
    for (int i = 0; i < 4; ++i) {
        const QString kind = QStringList{"Uf", "Ub", "Ud", "Uo"}.at(i);
        QVERIFY2(
            lines.at(i + 1).contains(QStringLiteral("read%1FirmFile) No %1 Firm file").arg(kind)),
            qPrintable(lines.at(i + 1)));
    }
}

// The folder an earlier version hid for a logger named ".Vrin" comes into
// view once, when the Monitor starts, and says so once; the links that
// follow only look it up.
void TestQtrayMonitorWindow::hiddenDeviceFoldersComeIntoViewAtStart()
{
    MonitorRig rig;
    const QString acquisition = UserFolders::defaultAcquisitionFolder();
    const QString hidden = acquisition + QStringLiteral("/.Vrin (00.11.22.33.44.55)");
    // A file inside shows later that the folder was renamed with its contents.
    QVERIFY(TemporaryHome::write(hidden + QStringLiteral("/2026-05-01 at 09h05.tq1"), "session"));
    // A hidden folder that is not a logger's; it must keep its name.
    QVERIFY(QDir().mkpath(acquisition + QStringLiteral("/.trash")));

    LogCapture log;
    QtrayMonitorWindow window(rig.platform());
    // The list is compared whole, so a second line, for .trash or for a repeated rename, would
    // fail here.
    QCOMPARE(log.linesStartingWith(QStringLiteral("(DeviceFolder)")),
             QStringList{"(DeviceFolder) Hidden device folder .Vrin (00.11.22.33.44.55) renamed "
                         "_Vrin (00.11.22.33.44.55)"});
    // QDir::Hidden is needed for .trash to be listed at all; the old name must be gone, not left
    // beside the new one.
    QCOMPARE(QDir(acquisition).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{".trash", "_Vrin (00.11.22.33.44.55)"}));
    QVERIFY(QFile::exists(acquisition
                          + QStringLiteral("/_Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1")));
}

void TestQtrayMonitorWindow::acquisitionFolderChoice()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    const QString chosen = rig.home.path() + QStringLiteral("/Sessions");
    QVERIFY(QDir().mkpath(chosen + QStringLiteral("/.Vrin (00.11.22.33.44.55)")));
    // Opens the file's settings anew at each call, so it returns what is stored at that moment and
    // not an earlier value.
    const auto stored = [] {
        return QSettings(UserFolders::configIniPath(), QSettings::IniFormat)
            .value("acquisitionFolder")
            .toString();
    };
    QPushButton *change = named<QPushButton>(window.settingsPanel(), "pb_load");
    {
        // The inner scope ends this answer before the next one is set up, so each dialog meets a
        // single handler.
        FolderAnswer cancel{QString()};
        QTest::mouseClick(change, Qt::LeftButton);
        QVERIFY(cancel.dialog.handled());
        QCOMPARE(cancel.caption, QStringLiteral("Select Vrin files folder"));
    }
    // A cancelled dialog must leave the stored folder as it was, not replace it with an empty one.
    QCOMPARE(stored(), UserFolders::defaultAcquisitionFolder());
    {
        FolderAnswer answer{chosen};
        QTest::mouseClick(change, Qt::LeftButton);
        QVERIFY(answer.dialog.handled());
    }
    QCOMPARE(stored(), chosen);
    QCOMPARE(named<QLineEdit>(window.settingsPanel(), "le_filepath")->text(), chosen);
    // A folder the Monitor takes up gets its start's step too.
    QCOMPARE(QDir(chosen).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"_Vrin (00.11.22.33.44.55)"});
}

// A new maps folder: Map.tgm is built from it at once.
void TestQtrayMonitorWindow::mapsFolderChoiceRebuildsMapParameters()
{
    MonitorRig rig;
    QtrayMonitorWindow window(rig.platform());
    const QString tgm = UserFolders::monitorFolder() + QStringLiteral("/Map.tgm");
    // Map.tgm was already built by the start from the default folder; its digest is kept to
    // compare with after the change.
    const QByteArray first = TgmBuilder::storedDigest(tgm);
    QCOMPARE(first, TgmBuilder::build(UserFolders::defaultMapsFolder()).digest);

    const QString chosen = rig.home.path() + QStringLiteral("/Other maps");
    // A track of another size than the default map, so that the two folders give different
    // digests.
    QVERIFY(TemporaryHome::write(
        chosen + "/Big.map",
        MapFileBuilder::circularTrack(QGeoCoordinate(46, 5), 500, 50).bytes()));
    {
        FolderAnswer answer{chosen};
        QTest::mouseClick(named<QPushButton>(window.settingsPanel(), "pb_loadmapfile"),
                          Qt::LeftButton);
        QVERIFY(answer.dialog.handled());
        QCOMPARE(answer.caption, QStringLiteral("Select MAP Folder"));
    }
    QCOMPARE(
        QSettings(UserFolders::configIniPath(), QSettings::IniFormat).value("mapFiles").toString(),
        chosen);
    QCOMPARE(named<QLineEdit>(window.settingsPanel(), "le_mappath")->text(), chosen);
    // Compared without waiting: the file must be rebuilt by the time the click returns.
    QCOMPARE(TgmBuilder::storedDigest(tgm), TgmBuilder::build(chosen).digest);
    // Makes sure that the comparison above could not have been met by the file from the start.
    QVERIFY(TgmBuilder::storedDigest(tgm) != first);
}

void TestQtrayMonitorWindow::screenshots()
{
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Monitor));
    MonitorRig rig(true);
    // The custom name is kept under the logger's address written with dots. It is stored before
    // the window starts, and the tooltip below must show it in place of the logger's own name.
    QSettings(UserFolders::monitorConfigPath(), QSettings::IniFormat)
        .setValue(QStringLiteral("00.11.22.33.44.55/CustomVrinName"), QStringLiteral("Race bike"));
    QtrayMonitorWindow window(rig.platform());
    QVERIFY(waitUntil([&] { return window.getSystemState() == CONNECTED; }));
    QCOMPARE(rig.tray->toolTip(), QStringLiteral("VrinMonitor is connected to Vrin : Race bike"));
    // Puts a transfer at 42 percent into the status bar, so that the picture of the list tab shows
    // it in use.
    emit window.getBluetoothManager()->fileDownloading(
        QStringLiteral("0001.KPW download in progress..."), 42);
    // Same order as the tabs, whose index picks the file name: tab 2 is saved as
    // monitor-window-settings.
    const QStringList names{"list", "status", "settings", "about"};
    for (int tab = 0; tab < 4; ++tab) {
        tabs(window)->setCurrentIndex(tab);
        MonitorTestKit::saveScreenshot(&window, QStringLiteral("monitor-window-") + names.at(tab));
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included because
// the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestQtrayMonitorWindow)
#include "tst_qtraymonitorwindow.moc"
