// VrinMonitor's window end to end: a simulated logger paired and reached
// through scripted discovery is listed, linked, and its recording comes down
// into a session file in the acquisition folder, with the tray following.

#include "bluetoothmanager.h"
#include "devicelistpanel.h"
#include "eventwait.h"
#include "fatdatetime.h"
#include "kpwfilebuilder.h"
#include "monitortestkit.h"
#include "qtraymonitorwindow.h"
#include "userfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace {

// Paths are relative to the acquisition folder, so an expected value names only the logger's
// folder and the file. A folder that does not exist yet gives an empty list, which lets a wait
// call this before anything is stored.
QStringList sessionFiles()
{
    QStringList files;
    QDirIterator it(UserFolders::defaultAcquisitionFolder(), {QStringLiteral("*.tq1")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(UserFolders::defaultAcquisitionFolder()).relativeFilePath(it.next());
    return files;
}

} // namespace

class TestMonitorEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MonitorTestKit::useOwnTemporaryFolder(); }
    void startLinksAndDownloads();
};

void TestMonitorEndToEnd::startLinksAndDownloads()
{
    // Declared before the window, which is built on its platform, so the rig is destroyed after
    // the window.
    MonitorRig rig(true);
    // The packed time comes back in the session's name: 17 May 2024, 10:01:00 ends up as
    // "2024-05-17 at 10h01.tq1".
    rig.logger.fileSystem().addFile(SimulatedFileSystem::root,
                                    {"0001.KPW",
                                     KpwFileBuilder::ride(40).bytes(),
                                     FatDateTime::pack(2024, 5, 17, 10, 1, 0),
                                     {}});
    // The lambda below holds this list by reference. Declared before the window, it outlives the
    // connection, which ends with the window as its context object.
    QStringList toolTips;
    QtrayMonitorWindow window(rig.platform());
    QObject::connect(window.getBluetoothManager(), &BluetoothManager::fileDownloading, &window,
                     [&] { toolTips << rig.tray->toolTip(); });

    // The logger is listed by its name and address.
    const QTableWidget *table = named<QTableWidget>(window.deviceListPanel(), "tw_devices");
    // Read straight after the constructor, with no wait, so the row has to exist by then.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, DeviceListPanel::DeviceColumn)->text(),
             QStringLiteral("Vrin 12 (00:11:22:33:44:55)"));

    QVERIFY(waitUntil([&] { return !sessionFiles().isEmpty(); }, 30000));
    QCOMPARE(sessionFiles(),
             QStringList{QStringLiteral("Vrin 12 (00.11.22.33.44.55)/2024-05-17 at 10h01.tq1")});
    // The stored file alone does not prove that the link has settled, so the tool tip and the
    // state are awaited separately.
    QVERIFY(waitUntil([&] {
        return toolTips.contains(
                   QStringLiteral("VrinMonitor is connected to Vrin : 00:11:22:33:44:55"))
               && window.getSystemState() == CONNECTED;
    }));

    QCOMPARE(table->item(0, DeviceListPanel::StateColumn)->text(), QStringLiteral("Connected"));
    // Looked up in the collected tool tips, because the synchronizing text may be gone by now.
    QVERIFY(toolTips.contains(
        QStringLiteral("VrinMonitor is synchronizing with Vrin : 00:11:22:33:44:55")));
    // The cycle's end hides the progress.
    QVERIFY(!named<QWidget>(window.deviceListPanel(), "statusBarWidget")->isVisible());
    QCOMPARE(rig.tray->picture(), QStringLiteral(":/Resources/logoGreen.ico"));
    MonitorTestKit::saveScreenshot(&window, QStringLiteral("monitor-window-linked"));
}

QTEST_MAIN(TestMonitorEndToEnd)
#include "tst_monitorendtoend.moc"
