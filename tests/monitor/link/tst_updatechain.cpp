// The chain that brings a linked logger up to date, through its own
// interface and in front of a simulated file system without the link
// manager: which step runs when (its flag), a map check asked while the
// link is busy, what the link's end leaves; the version tests it decides
// by, the gate that starts it, and the local firmware files it reads.

#include "eventwait.h"
#include "firmwarefile.h"
#include "firmwarefilebuilder.h"
#include "flowrig.h"
#include "localfirmware.h"
#include "logcapture.h"
#include "pairedloggerrig.h"
#include "postconnectgate.h"
#include "testfiles.h"
#include "updatechain.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using FS = SimulatedFileSystem;

namespace {

constexpr auto monitorFile = &PairedLoggerRig::monitorFile;

// A chain in front of the rig; the rest of the link as the test sets it.
class Chain
{
public:
    explicit Chain(deviceType type = DEVICE_STANDARD)
        : rig(type)
    {
    }

    FlowRig rig;
    LocalFirmware firmware{UserFolders::monitorFolder()};
    bool checksDue = false;
    bool sessionsBusy = false;
    UpdateChain chain{rig.requests,
                      firmware,
                      {[this] { return checksDue; }, [this] { return sessionsBusy; },
                       [](const Device *) { return true; }},
                      UserFolders::monitorConfigPath(),
                      UserFolders::monitorFolder()};
};

QString flagsText(const UpdateChain::Flags &f)
{
    QStringList set;
    if (f.checkMap)
        set << "checkMap";
    if (f.updateMap)
        set << "updateMap";
    if (f.updateVrinFirm)
        set << "updateVrinFirm";
    if (f.updateBluetoothFirm)
        set << "updateBluetoothFirm";
    if (f.checkDisplay)
        set << "checkDisplay";
    if (f.updateDisplay)
        set << "updateDisplay";
    return set.join(QLatin1Char(','));
}

} // namespace

class TestUpdateChain : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void stepFlags_data();
    void stepFlags();
    void mapCheckWaitsForTheLink();
    void linkEndMidUpload();
    void recordingPutsTheSessionsOff();
    void writeFileWithNothingToUpload();

    void versionComparison_data();
    void versionComparison();
    void currentFirmwareVersion_data();
    void currentFirmwareVersion();
    void postConnectGate();
    void postConnectGateTimeout();
    void localFirmwareFiles_data();
    void localFirmwareFiles();
    void writtenFilesReadBack_data();
    void writtenFilesReadBack();
};

void TestUpdateChain::init()
{
    QVERIFY(QDir().mkpath(UserFolders::monitorFolder()));
    for (const char *name : {"ConfigMonitor.ini", "Map.tgm", "Uf", "Ub", "Ud", "Uo"})
        QFile::remove(monitorFile(QLatin1String(name)));
    PairedLoggerRig::setting(UserFolders::monitorConfigPath(),
                             QStringLiteral("00.11.22.33.44.55/MapSynchroEnabled"),
                             QStringLiteral("true"));
}

void TestUpdateChain::stepFlags_data()
{
    QTest::addColumn<bool>("onLogger");     // a copy of another Map.tgm, and Ud.dat
    QTest::addColumn<QStringList>("steps"); // the request sent, then the flags set

    QTest::newRow("nothing on the logger")
        << false
        << QStringList{"GetFileInfo 0:/Map.tgm:",
                       "CreateFile 0a 0:/Map.tmp:updateMap",
                       "WriteFile 0 143:updateMap",
                       "CloseFile:updateMap",
                       "DeleteFile 0:/Map.tgm:updateMap",
                       "MoveFile 0:/Map.tmp 0:/Map.tgm:updateMap",
                       "GetFileInfo 0:/Firm.cin:updateVrinFirm",
                       "CreateFile 0a 0:/Firm.tmp:updateVrinFirm",
                       "WriteFile 0 300:updateVrinFirm",
                       "CloseFile:updateVrinFirm",
                       "MoveFile 0:/Firm.tmp 0:/Firm.cin:updateVrinFirm",
                       "GetFileInfo 0:/Ud.dat:checkDisplay",
                       "CreateFile 0a 0:/Ud.tmp:updateDisplay",
                       "WriteFile 0 108:updateDisplay",
                       "CloseFile:updateDisplay",
                       "DeleteFile 0:/Ud.dat:updateDisplay",
                       "MoveFile 0:/Ud.tmp 0:/Ud.dat:updateDisplay"};
    QTest::newRow("copies to check")
        << true
        << QStringList{"GetFileInfo 0:/Map.tgm:", "CreateFile 01 0:/Map.tgm:checkMap",
                       "ReadFile 0:checkMap", "CloseFile:checkMap",
                       "CreateFile 0a 0:/Map.tmp:updateMap"};
}

// Each step's flag is set from its first request to its last reply, and
// no other; the chain ends with the session check.
void TestUpdateChain::stepFlags()
{
    QFETCH(bool, onLogger);
    QFETCH(QStringList, steps);

    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), tgmFileBytes(1, 'a')));
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    QVERIFY(FirmwareFileBuilder("Display Firmware", "1.0.0.2", patternBytes(100))
                .writeTo(monitorFile("Ud")));
    Chain c;
    QVERIFY(c.firmware.readUfFirmFile());
    QVERIFY(c.firmware.readUdFirmFile());
    if (onLogger) {
        const FatDateTime stamp = FatDateTime::pack(2024, 5, 1, 10, 0, 0);
        c.rig.files.addFile(FS::root, {"Map.tgm", tgmFileBytes(1, 'z'), stamp, {}});
        c.rig.files.addFile(FS::root, {"Ud.dat", QByteArray("1.0.0.1") + '\0', stamp, {}});
    }
    QSignalSpy sessions(&c.chain, &UpdateChain::sessionsDue);
    c.rig.hold();
    QStringList seen;
    c.chain.checkInitialStatus();
    do {
        seen.append(c.rig.requestLines().constLast() + QLatin1Char(':')
                    + flagsText(c.chain.flags()));
        QCOMPARE(c.chain.inProgress(), !flagsText(c.chain.flags()).isEmpty());
    } while (c.rig.deliverOne() && sessions.isEmpty());
    QCOMPARE(seen.mid(0, steps.size()), steps);
    QVERIFY(waitUntil([&] {
        c.rig.release();
        return !sessions.isEmpty();
    }));
    QCOMPARE(sessions.count(), 1);
    QVERIFY(!c.chain.inProgress());
    QCOMPARE(c.rig.faults, 0);
}

// The map check asked for (a maps change, the window's box): not while
// the checks that follow a new link are due, which check the map anyway;
// held while the link is busy, run once it is idle.
void TestUpdateChain::mapCheckWaitsForTheLink()
{
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), tgmFileBytes(1, 'a')));
    Chain c;
    c.checksDue = true;
    QVERIFY(!c.chain.checkForMapFileUdpate());
    QVERIFY(!c.chain.isMapCheckPending());
    QVERIFY(c.rig.sent.isEmpty());

    c.checksDue = false;
    c.sessionsBusy = true;
    {
        LogCapture log;
        QVERIFY(!c.chain.checkForMapFileUdpate());
        QCOMPARE(log.lines(), QStringList{QStringLiteral(
                                  "(BluetoothManager::checkForMapFileUdpate) The link is busy: "
                                  "the map check waits for the running flow to end")});
    }
    QVERIFY(c.chain.isMapCheckPending());
    QVERIFY(!c.chain.runPendingMapCheck());
    QVERIFY(c.rig.sent.isEmpty());

    c.sessionsBusy = false;
    QVERIFY(c.chain.runPendingMapCheck());
    QVERIFY(!c.chain.isMapCheckPending());
    QCOMPARE(c.rig.requestLines(), QStringList{"GetFileInfo 0:/Map.tgm"});
    QVERIFY(!c.chain.runPendingMapCheck());
}

// The link ends in the middle of an upload: no step runs, nothing is held,
// and the replies still on their way complete nothing.
void TestUpdateChain::linkEndMidUpload()
{
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), tgmFileBytes(12, 'c')));
    Chain c;
    QSignalSpy sessions(&c.chain, &UpdateChain::sessionsDue);
    c.rig.hold();
    c.chain.checkInitialStatus();
    while (c.rig.count(FS::WriteFile) < 2)
        QVERIFY(c.rig.deliverOne());
    c.sessionsBusy = true;
    QVERIFY(!c.chain.checkForMapFileUdpate());
    QVERIFY(c.chain.inProgress());

    c.rig.requests.clear();
    c.chain.clear();
    QVERIFY(!c.chain.inProgress());
    QCOMPARE(flagsText(c.chain.flags()), QString());
    QVERIFY(!c.chain.isMapCheckPending());
    c.rig.clearRequests();
    c.rig.release();
    QVERIFY(deliverPostedEvents());
    QVERIFY(c.rig.sent.isEmpty());
    QCOMPARE(sessions.count(), 0);
    QVERIFY(!c.rig.files.file(QStringLiteral("0:/Map.tgm")));

    // Started again, it sends the whole file anew.
    c.sessionsBusy = false;
    c.chain.checkInitialStatus();
    QVERIFY(sessions.wait());
    QCOMPARE(c.rig.files.file(QStringLiteral("0:/Map.tgm"))->bytes, tgmFileBytes(12, 'c'));
}

// While the logger records, nothing is uploaded; the display check still
// asks, and the session check is put off for an interval.
void TestUpdateChain::recordingPutsTheSessionsOff()
{
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), tgmFileBytes(1, 'a')));
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    Chain c;
    QVERIFY(c.firmware.readUfFirmFile());
    c.rig.setRecording(true);
    QSignalSpy postponed(&c.chain, &UpdateChain::sessionCheckPostponed);
    QSignalSpy sessions(&c.chain, &UpdateChain::sessionsDue);
    c.chain.checkInitialStatus();
    QCOMPARE(postponed.count(), 1);
    QVERIFY(sessions.wait());
    QCOMPARE(c.rig.requestLines(), QStringList{"GetFileInfo 0:/Ud.dat"});
}

// The upload's sender closes the file once the logger has it all: with
// nothing being uploaded, at once.
void TestUpdateChain::writeFileWithNothingToUpload()
{
    Chain c;
    QSignalSpy progress(&c.chain, &UpdateChain::fileDownloading);
    c.chain.WriteFile(QStringLiteral("Map file updating..."));
    QCOMPARE(c.rig.requestLines(), QStringList{"CloseFile"});
    QCOMPARE(progress.count(), 0);
}

void TestUpdateChain::versionComparison_data()
{
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("result");

    QTest::newRow("older major") << "1.0.5"
                                 << "2.0.0" << -1;
    QTest::newRow("fourth part on one side only") << "2.0.0.1"
                                                  << "2.0.0" << 0;
    QTest::newRow("third part decides") << "2.0.1"
                                        << "2.0.0.9" << 1;
    QTest::newRow("fewer than three parts") << "1.2"
                                            << "1.1.0" << 0;
    QTest::newRow("fourth part on both sides") << "1.0.0.2"
                                               << "1.0.0.1" << 1;
    QTest::newRow("equal") << "2.1.0.0"
                           << "2.1.0.0" << 0;
    QTest::newRow("numbers, not text") << "1.10.0"
                                       << "1.9.0" << 1;
    QTest::newRow("a letter counts as 0") << "1.a.0"
                                          << "1.0.0" << 0;
    QTest::newRow("empty local version") << ""
                                         << "1.7.2.0" << 0;
    QTest::newRow("unknown firmware") << "1.8.0.0"
                                      << "x.x.x.x" << 1;
}

void TestUpdateChain::versionComparison()
{
    QFETCH(QString, newVersion);
    QFETCH(QString, current);
    QFETCH(int, result);
    QCOMPARE(UpdateChain::checkVersionNumbers(newVersion, current), result);
}

void TestUpdateChain::currentFirmwareVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("updatable");

    QTest::newRow("1.5.0.0") << "1.5.0.0" << true;
    QTest::newRow("2.0") << "2.0" << true;
    QTest::newRow("1.10") << "1.10" << true;
    QTest::newRow("1.4.9.9") << "1.4.9.9" << false;
    QTest::newRow("0.9") << "0.9" << false;
    QTest::newRow("x.x.x.x") << "x.x.x.x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUpdateChain::currentFirmwareVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, updatable);
    QCOMPARE(UpdateChain::checkCurrentFirmVersion(version), updatable);
}

// Ready once every reply awaited is in (one asked for on the way too) and
// the link's start is done; once only, and never after the link ended.
void TestUpdateChain::postConnectGate()
{
    PostConnectGate gate;
    QSignalSpy ready(&gate, &PostConnectGate::ready);
    gate.start({0x01, 0x80, 0xF0});
    gate.received(0x01);
    gate.await(0x10);
    gate.received(0x80);
    gate.received(0xF0);
    gate.open();
    QCOMPARE(ready.count(), 0);
    QCOMPARE(gate.missing(), QList<std::uint8_t>{0x10});
    gate.received(0x10);
    QCOMPARE(ready.count(), 1);
    QVERIFY(!gate.isPending());
    gate.received(0x10);
    gate.open();
    QCOMPARE(ready.count(), 1);

    // Every reply in before the start is done: ready when it is.
    gate.start({0x01});
    gate.received(0x01);
    QCOMPARE(ready.count(), 1);
    gate.open();
    QCOMPARE(ready.count(), 2);

    // Ended: nothing comes.
    gate.start({0x01});
    gate.clear();
    gate.received(0x01);
    gate.open();
    QCOMPARE(ready.count(), 2);
    QVERIFY(!gate.isPending());
}

void TestUpdateChain::postConnectGateTimeout()
{
    PostConnectGate gate;
    gate.setTimeout(100);
    QSignalSpy ready(&gate, &PostConnectGate::ready);
    QSignalSpy timedOut(&gate, &PostConnectGate::timedOut);
    gate.start({0x01, 0xF0});
    gate.open();
    gate.received(0x01);
    QVERIFY(timedOut.wait());
    QCOMPARE(gate.missing(), QList<std::uint8_t>{0xF0});
    gate.received(0xF0);
    QCOMPARE(ready.count(), 0);

    // All in within the time: no report. A gate started after it reports
    // its own time-out later than this one would have.
    gate.start({0x01});
    gate.received(0x01);
    PostConnectGate later;
    later.setTimeout(100);
    QSignalSpy laterTimedOut(&later, &PostConnectGate::timedOut);
    later.start({0x01});
    later.open();
    QVERIFY(laterTimedOut.wait());
    QCOMPARE(timedOut.count(), 1);
}

void TestUpdateChain::localFirmwareFiles_data()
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

// Read by its header: the version kept for the next comparison, the image
// for the upload; nothing of a file that is not whole; a version known
// stays when its file goes.
void TestUpdateChain::localFirmwareFiles()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, version);
    QFETCH(QByteArray, image);

    const QString letters = QString::fromLatin1(QTest::currentDataTag());
    const QString path = monitorFile(letters);
    const QByteArray body("\x01\x02\x03image", 8);
    QVERIFY(FirmwareFileBuilder(name, version, body).writeTo(path));

    LocalFirmware firmware(UserFolders::monitorFolder());
    const auto read = [&] {
        if (letters == QLatin1String("Uf"))
            return firmware.readUfFirmFile();
        if (letters == QLatin1String("Ub"))
            return firmware.readUbFirmFile();
        if (letters == QLatin1String("Ud"))
            return firmware.readUdFirmFile();
        return firmware.readUoFirmFile();
    };
    QVERIFY(read());
    QCOMPARE(firmware.versions().value(key), QString::fromLatin1(version));
    QCOMPARE(firmware.versions().size(), 1);
    QCOMPARE(firmware.image(), image);

    // A file that is not whole: refused, the version known stays, no image.
    const QByteArray whole = FirmwareFileBuilder(name, "9.9.9.9", body).bytes();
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
        QVERIFY(read());
        QCOMPARE(log.lines(),
                 QStringList{
                     QStringLiteral("(BluetoothManager::read%1FirmFile) %1 Firm file refused: %2")
                         .arg(letters, reason)});
        QCOMPARE(firmware.versions().value(key), QString::fromLatin1(version));
        QVERIFY(firmware.image().isEmpty());
    }

    // Gone: said so, version kept.
    QVERIFY(QFile::remove(path));
    LogCapture log;
    QVERIFY(!read());
    QCOMPARE(log.lines().size(), 1);
    QVERIFY(log.lines().first().endsWith(
        QStringLiteral("(BluetoothManager::read%1FirmFile) No %1 Firm file...").arg(letters)));
    QCOMPARE(firmware.versions().value(key), QString::fromLatin1(version));
}

void TestUpdateChain::writtenFilesReadBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("versionHeadsImage");

    QTest::newRow("Uf") << "Uf"
                        << "VrinFirmware"
                        << "VrinFirm"
                        << "1.6.0.0" << false;
    QTest::newRow("Ub") << "Ub"
                        << "BTFirmware"
                        << "BTFirm"
                        << "1.6.0.0.1" << false;
    QTest::newRow("Ud") << "Ud"
                        << "DisplayFirmware"
                        << "DispFirm"
                        << "1.6.0.0" << true;
    QTest::newRow("Uo") << "Uo"
                        << "VrinOxaFirmware"
                        << "OxaFirm"
                        << "2.1.0.0" << false;
    QTest::newRow("texts the fixed places would miss") << "Uf"
                                                       << "VrinFirmware"
                                                       << "Vrin Firmware é"
                                                       << "10.12.0.3" << false;
}

// The files the update component writes (FirmwareFile::compose) read back
// to the same version and upload image.
void TestUpdateChain::writtenFilesReadBack()
{
    QFETCH(QString, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(bool, versionHeadsImage);

    const QByteArray firmwareImage = patternBytes(700, 6);
    const std::optional<QByteArray> bytes = FirmwareFile::compose(name, version, firmwareImage);
    QVERIFY(bytes);
    QVERIFY(writeFileBytes(monitorFile(file), *bytes));
    LocalFirmware firmware(UserFolders::monitorFolder());
    const QMap<QString, bool (LocalFirmware::*)()> readers{{"Uf", &LocalFirmware::readUfFirmFile},
                                                           {"Ub", &LocalFirmware::readUbFirmFile},
                                                           {"Ud", &LocalFirmware::readUdFirmFile},
                                                           {"Uo", &LocalFirmware::readUoFirmFile}};
    QVERIFY((firmware.*readers.value(file))());
    QCOMPARE(firmware.versions().value(key), version);
    QCOMPARE(firmware.image(),
             versionHeadsImage ? version.toUtf8() + '\0' + firmwareImage : firmwareImage);
}

QTEST_GUILESS_MAIN(TestUpdateChain)
#include "tst_updatechain.moc"
