// The chain that brings a linked logger's map-parameters file and firmware
// up to date before its sessions are synchronised: the checks, the uploads
// driven by the logger's offsets, the installs by delete and move, the
// local firmware files, and what a lost link or a stray reply leaves
// behind, end to end against a simulated logger and its file system.

#include "bluetoothmanager.h"
#include "eventwait.h"
#include "firmwarefilebuilder.h"
#include "kpwfilebuilder.h"
#include "logcapture.h"
#include "mapfilebuilder.h"
#include "mapparametersupdater.h"
#include "pairedloggerrig.h"
#include "scripteddiscovery.h"
#include "simulatedlogger.h"
#include "testfiles.h"
#include "userfolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <memory>

using FS = SimulatedFileSystem;

namespace {

constexpr auto loggerMac = PairedLoggerRig::loggerMac;
constexpr int recordSize = 111;

constexpr auto monitorFile = &PairedLoggerRig::monitorFile;
constexpr auto setting = &PairedLoggerRig::setting;

void setMapSynchro(const QString &value)
{
    setting(monitorFile(QStringLiteral("ConfigMonitor.ini")),
            QString::fromLatin1(loggerMac).replace(QLatin1Char(':'), QLatin1Char('.'))
                + QStringLiteral("/MapSynchroEnabled"),
            value);
}

QByteArray untilNul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// One file-system request as a line: the command and what it names.
QString describe(const SimulatedLogger::Request &request)
{
    const QByteArray &p = request.payload;
    switch (request.command) {
    case FS::OpenDirectory:
        return QStringLiteral("OpenDirectory ") + QString::fromLatin1(untilNul(p));
    case FS::CreateFile:
        return QStringLiteral("CreateFile %1 %2")
            .arg(p.isEmpty() ? 0 : quint8(p.at(0)), 2, 16, QLatin1Char('0'))
            .arg(QString::fromLatin1(untilNul(p.mid(1))));
    case FS::ReadFile:
        return QStringLiteral("ReadFile %1").arg(qFromLittleEndian<quint32>(p.constData()));
    case FS::WriteFile:
        return QStringLiteral("WriteFile %1 %2")
            .arg(qFromLittleEndian<quint32>(p.constData()))
            .arg(p.size() - 4);
    case FS::CloseFile:
        return QStringLiteral("CloseFile");
    case FS::DeleteFile:
        return QStringLiteral("DeleteFile ") + QString::fromLatin1(untilNul(p));
    case FS::MoveFile: {
        const QList<QByteArray> parts = p.split('\0');
        return QStringLiteral("MoveFile %1 %2")
            .arg(QString::fromLatin1(parts.value(0)), QString::fromLatin1(parts.value(1)));
    }
    case FS::GetFileInfo:
        return QStringLiteral("GetFileInfo ") + QString::fromLatin1(untilNul(p));
    default:
        return QStringLiteral("0x%1").arg(request.command, 2, 16, QLatin1Char('0'));
    }
}

// One simulated logger paired and selected, with map synchronisation on,
// and the link manager; what the manager reports is recorded. The timers
// stay still: the post-connect chain runs once, up to the end of the first
// session check.
class Rig : public PairedLoggerRig
{
public:
    explicit Rig(const QByteArray &productName = "Vrin")
        : PairedLoggerRig(QStringLiteral("Vrin 12"), productName)
    {
        QObject::connect(manager.get(), &BluetoothManager::fileDownloading, &context,
                         [this](const QString &name, int percent) {
                             if (percent >= 0)
                                 progress.append({name, percent});
                             else if (name == QLatin1String("Vrin ready"))
                                 ++cycles;
                         });
    }

    // Links the logger and waits for the end of the first session check.
    bool linkAndRunChain()
    {
        const int before = cycles;
        manager->launchDiscoveryAgent();
        return waitUntil([&] { return cycles > before; });
    }

    void addOnLogger(const QByteArray &name, const QByteArray &bytes)
    {
        logger.fileSystem().addFile(FS::root,
                                    {name, bytes, FatDateTime::pack(2024, 5, 1, 10, 0, 0), {}});
    }
    QByteArray onLogger(const QString &path) const
    {
        const std::optional<FS::File> file = logger.fileSystem().file(path);
        return file ? file->bytes : QByteArray();
    }
    bool existsOnLogger(const QString &path) const
    {
        return logger.fileSystem().file(path).has_value();
    }

    // The file-system requests so far, up to the first listing of "0:/".
    QStringList chain() const
    {
        QStringList lines;
        for (const SimulatedLogger::Request &request : logger.requests()) {
            if (request.command < FS::OpenDirectory || request.command > FS::GetFileInfo)
                continue;
            lines.append(describe(request));
            if (request.command == FS::OpenDirectory)
                break;
        }
        return lines;
    }
    QStringList writes() const { return chain().filter(QStringLiteral("WriteFile")); }
    // Returns once the logger has answered everything sent so far.
    bool settle()
    {
        QSignalSpy pings(manager.get(), &BluetoothManager::performCalibration);
        manager->PerformCalibration(false);
        return pings.wait();
    }

    QList<std::pair<QString, int>> progress;
    int cycles = 0;

private:
    QObject context;
};

} // namespace

class TestLoggerUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void noMapOnLogger();
    void equalDigests_data();
    void equalDigests();
    void loggerCopyDiffers_data();
    void loggerCopyDiffers();
    void mapSynchroSetting_data();
    void mapSynchroSetting();
    void damagedLocalMapNotUploaded_data();
    void damagedLocalMapNotUploaded();

    void oxaFirmware_data();
    void oxaFirmware();
    void waitingFirmwareNeverReplaced();
    void standardFirmwareThenBluetooth();
    void firmwareBelowUpdatableBlocked();
    void uploadProgress();
    void loggerAsksForAChunkAgain();
    void loggerThatNeverMovesOn();
    void malformedFirmwareUploadsNothing_data();
    void malformedFirmwareUploadsNothing();
    void displayFirmware_data();
    void displayFirmware();

    void chainWaitsForTheVersionReplies();
    void recordingEndedWhileUnlinked();
    void versionsThatNeverCome();
    void linkLostMidUpload();
    void strayRepliesDuringUpload();
    void deleteAllDuringMapUpload();
    void mapCheckAskedWhileBusy();
    void mapsChangeReachesTheLogger();
};

void TestLoggerUpdates::init()
{
    QVERIFY(QDir().mkpath(UserFolders::monitorFolder()));
    for (const char *name :
         {"ConfigMonitor.ini", "ConfigSpecificMacOS.ini", "Map.tgm", "Uf", "Ub", "Ud", "Uo"})
        QFile::remove(monitorFile(QLatin1String(name)));
    setMapSynchro(QStringLiteral("true"));
    const QString acquisition = UserFolders::monitorFolder() + QStringLiteral("/acquisition");
    QVERIFY(QDir(acquisition).removeRecursively());
    setting(UserFolders::configIniPath(), QStringLiteral("acquisitionFolder"), acquisition);
}

// No Map.tgm on the logger: the local file is written to a temporary file,
// the missing Map.tgm still deleted, and the new one moved in place.
void TestLoggerUpdates::noMapOnLogger()
{
    const QByteArray local = tgmFileBytes(6, 'a'); // 32 + 666 bytes: two chunks
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Map.tgm", "CreateFile 0a 0:/Map.tmp",
                                       "WriteFile 0 512", "WriteFile 512 186", "CloseFile",
                                       "DeleteFile 0:/Map.tgm", "MoveFile 0:/Map.tmp 0:/Map.tgm",
                                       "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Map.tmp")));
    QCOMPARE(rig.progress, (QList<std::pair<QString, int>>{{"Map file updating...", 0},
                                                           {"Map file updating...", 0},
                                                           {"", 73},
                                                           {"Map file updated ", 100}}));
    QVERIFY(log.lines().contains(QStringLiteral(
        "(BluetoothManager::onFileInfoReceived) No Map.tgm file on Vrin, update needed")));
    QVERIFY(
        log.lines().contains(QStringLiteral("(BluetoothManager::onReceived) Map file updated ")));

    // The next link finds the same file: read, compared, nothing sent.
    rig.logger.clearRequests();
    rig.manager->stopConnexionTimer();
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Map.tgm", "CreateFile 01 0:/Map.tgm",
                                       "ReadFile 0", "ReadFile 512", "CloseFile",
                                       "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
}

// Equal digests, nothing newer, a standard logger: the map read and
// compared, the firmware checks without a request, the display firmware
// read and compared, then the sessions.
void TestLoggerUpdates::equalDigests_data()
{
    QTest::addColumn<QByteArray>("localFirmware");
    QTest::addColumn<QStringList>("firmwareRequests");
    QTest::addColumn<bool>("sameLine");

    QTest::newRow("nothing newer") << QByteArray("1.7.2.0") << QStringList() << true;
    // Checked, but a firmware already waits on the logger.
    QTest::newRow("newer firmware")
        << QByteArray("1.8.0.0") << QStringList{"GetFileInfo 0:/Firm.cin"} << false;
}

void TestLoggerUpdates::equalDigests()
{
    QFETCH(QByteArray, localFirmware);
    QFETCH(QStringList, firmwareRequests);
    QFETCH(bool, sameLine);
    const QByteArray local = tgmFileBytes(3, 'k');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", localFirmware, patternBytes(300))
                .writeTo(monitorFile("Uf")));
    QVERIFY(FirmwareFileBuilder("Display Firmware", "1.0.0.1", patternBytes(300))
                .writeTo(monitorFile("Ud")));
    Rig rig;
    rig.addOnLogger("Map.tgm", local);
    rig.addOnLogger("Ud.dat", QByteArray("1.0.0.1") + '\0' + patternBytes(100));
    rig.addOnLogger("Firm.cin", patternBytes(50));
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain(), QStringList({"GetFileInfo 0:/Map.tgm", "CreateFile 01 0:/Map.tgm",
                                       "ReadFile 0", "CloseFile"})
                              + firmwareRequests
                              + QStringList({"GetFileInfo 0:/Ud.dat", "CreateFile 01 0:/Ud.dat",
                                             "ReadFile 0", "CloseFile", "OpenDirectory 0:/"}));
    QCOMPARE(log.lines().contains(
                 QStringLiteral("(BluetoothManager::OnCloseFileReceived) Checking Map File done, "
                                "hashcode are the same, no update needed")),
             sameLine);
    QVERIFY(rig.progress.isEmpty());
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
}

void TestLoggerUpdates::loggerCopyDiffers_data()
{
    QTest::addColumn<QByteArray>("loggerCopy");

    const QByteArray local = tgmFileBytes(3, 'k');
    QTest::newRow("other maps") << tgmFileBytes(2, 'z');
    // Cut short: its digest header still names the local records.
    QTest::newRow("same digest, records cut") << local.left(32 + recordSize);
    QTest::newRow("shorter than a digest") << local.left(20);
    QTest::newRow("empty") << QByteArray();
}

// A copy that is not the local file, whole, is replaced.
void TestLoggerUpdates::loggerCopyDiffers()
{
    QFETCH(QByteArray, loggerCopy);
    const QByteArray local = tgmFileBytes(3, 'k');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    rig.addOnLogger("Map.tgm", loggerCopy);
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QVERIFY(log.lines().contains(QStringLiteral(
        "(BluetoothManager::OnCloseFileReceived) Checking Map File done, update needed")));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
    QVERIFY(rig.chain().contains(QStringLiteral("MoveFile 0:/Map.tmp 0:/Map.tgm")));
}

void TestLoggerUpdates::mapSynchroSetting_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("checked");

    QTest::newRow("true") << QVariant("true") << true;
    QTest::newRow("any other text") << QVariant("yes") << true;
    QTest::newRow("False") << QVariant("False") << false;
    QTest::newRow("FALSE") << QVariant("FALSE") << false;
    QTest::newRow("empty") << QVariant("") << false;
    QTest::newRow("missing") << QVariant() << false;
}

void TestLoggerUpdates::mapSynchroSetting()
{
    QFETCH(QVariant, value);
    QFETCH(bool, checked);
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), tgmFileBytes(1, 'a')));
    QFile::remove(monitorFile(QStringLiteral("ConfigMonitor.ini")));
    if (value.isValid())
        setMapSynchro(value.toString());
    Rig rig;
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain().contains(QStringLiteral("GetFileInfo 0:/Map.tgm")), checked);
    const bool disabledLine = std::any_of(
        log.lines().cbegin(), log.lines().cend(), [](const QString &line) {
            return line.endsWith(
                QLatin1String("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? "
                              "No, MapSynchroEnabled disabled in conf"));
        });
    QCOMPARE(disabledLine, !checked);
}

void TestLoggerUpdates::damagedLocalMapNotUploaded_data()
{
    QTest::addColumn<QByteArray>("local");

    const QByteArray whole = tgmFileBytes(3, 'k');
    QTest::newRow("cut inside a record") << whole.left(whole.size() - 40);
    QTest::newRow("records that do not match the digest")
        << whole.left(32) + tgmFileBytes(3, 'm').mid(32);
    QTest::newRow("a byte too many") << whole + 'x';
}

// A local file that is not whole is never sent: the chain goes on with the
// firmware checks and the sessions.
void TestLoggerUpdates::damagedLocalMapNotUploaded()
{
    QFETCH(QByteArray, local);
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain(),
             (QStringList{"GetFileInfo 0:/Map.tgm", "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::updateTGMMapFile) The local Map.tgm is not "
                       "whole (%1 bytes): nothing is uploaded")
            .arg(local.size())));
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Map.tgm")));
    QVERIFY(rig.progress.isEmpty());
}

void TestLoggerUpdates::oxaFirmware_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::newRow("no Oxa.cin") << false;
    QTest::newRow("Oxa.cin waiting") << true;
}

// An Oxa logger (told by its product name) with firmware 2.0.9.9 and "Uo"
// at 2.1.0.0: the Oxa image goes to "0:/Oxa.cin", unless a firmware waits
// there already. The standard image never goes to an Oxa logger.
void TestLoggerUpdates::oxaFirmware()
{
    QFETCH(bool, waiting);
    const QByteArray oxaImage = patternBytes(700, 3);
    QVERIFY(
        FirmwareFileBuilder("Vrin Oxa Firmware", "2.1.0.0", oxaImage).writeTo(monitorFile("Uo")));
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "9.0.0.0", patternBytes(700, 5))
                .writeTo(monitorFile("Uf")));
    Rig rig("Vrin Oxa");
    rig.logger.setFirmwareVersion("2.0.9.9");
    const QByteArray earlier = patternBytes(50, 9);
    if (waiting)
        rig.addOnLogger("Oxa.cin", earlier);
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.manager->getVrinconnected()->getType(), DEVICE_OXA);
    if (waiting) {
        QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Oxa.cin", "OpenDirectory 0:/"}));
        QCOMPARE(rig.onLogger(QStringLiteral("0:/Oxa.cin")), earlier);
        // The chain goes on with the Bluetooth check.
        QVERIFY(log.lines().indexOf(QRegularExpression(".*checkForBTFirmUpdate => IN$")) >= 0);
    } else {
        QCOMPARE(rig.chain(),
                 (QStringList{"GetFileInfo 0:/Oxa.cin", "CreateFile 0a 0:/Firm.tmp",
                              "WriteFile 0 512", "WriteFile 512 188", "CloseFile",
                              "MoveFile 0:/Firm.tmp 0:/Oxa.cin", "OpenDirectory 0:/"}));
        QCOMPARE(rig.onLogger(QStringLiteral("0:/Oxa.cin")), oxaImage);
        QCOMPARE(rig.progress.last(), (std::pair<QString, int>{"Vrin Firmware updated ", 100}));
    }
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Firm.cin")));
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Firm.tmp")));
}

// A "0:/Firm.cin" already there is never replaced, neither by the logger's
// firmware nor by the Bluetooth module's.
void TestLoggerUpdates::waitingFirmwareNeverReplaced()
{
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    QVERIFY(FirmwareFileBuilder("BT", "1.4.0", patternBytes(300, 1)).writeTo(monitorFile("Ub")));
    Rig rig;
    rig.logger.setBluetoothFirmwareVersion("1.3.0");
    const QByteArray earlier = patternBytes(40, 9);
    rig.addOnLogger("Firm.cin", earlier);
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Firm.cin", "GetFileInfo 0:/Firm.cin",
                                       "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Firm.cin")), earlier);
    QVERIFY(rig.writes().isEmpty());
}

// The logger's firmware goes first; the Bluetooth module's then finds
// "0:/Firm.cin" waiting and is left for a later link.
void TestLoggerUpdates::standardFirmwareThenBluetooth()
{
    const QByteArray firmware = patternBytes(300, 2);
    const QByteArray bluetooth = patternBytes(200, 4);
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", firmware).writeTo(monitorFile("Uf")));
    QVERIFY(FirmwareFileBuilder("BT", "1.4.0", bluetooth).writeTo(monitorFile("Ub")));
    Rig rig;
    rig.logger.setBluetoothFirmwareVersion("1.3.0");
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(
        rig.chain(),
        (QStringList{"GetFileInfo 0:/Firm.cin", "CreateFile 0a 0:/Firm.tmp", "WriteFile 0 300",
                     "CloseFile", "MoveFile 0:/Firm.tmp 0:/Firm.cin", "GetFileInfo 0:/Firm.cin",
                     "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Firm.cin")), firmware);

    // Installed by the logger meanwhile: the next link sends the module's.
    QVERIFY(rig.logger.fileSystem().removeFile(QStringLiteral("0:/Firm.cin")));
    rig.logger.setFirmwareVersion("1.8.0.0");
    rig.logger.clearRequests();
    rig.progress.clear();
    rig.manager->stopConnexionTimer();
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.chain(),
             (QStringList{"GetFileInfo 0:/Firm.cin", "CreateFile 0a 0:/BT.tmp", "WriteFile 0 200",
                          "CloseFile", "MoveFile 0:/BT.tmp 0:/Firm.cin", "GetFileInfo 0:/Ud.dat",
                          "OpenDirectory 0:/"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Firm.cin")), bluetooth);
    QCOMPARE(rig.progress, (QList<std::pair<QString, int>>{{"Bluetooth Firmware updating...", 0},
                                                           {"Bluetooth Firmware updating...", 0},
                                                           {"Bluetooth Firmware updated ", 100}}));
}

// A standard logger below 1.5 is offered neither its firmware nor the
// Bluetooth module's.
void TestLoggerUpdates::firmwareBelowUpdatableBlocked()
{
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    QVERIFY(FirmwareFileBuilder("BT", "1.4.0", patternBytes(300)).writeTo(monitorFile("Ub")));
    Rig rig;
    rig.logger.setFirmwareVersion("1.4.0.0");
    rig.logger.setBluetoothFirmwareVersion("1.3.0");
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::checkForFirmUpdate) Cannot update Vrin "
                       "Firmware before v1.5.0.0 for device : %1")
            .arg(loggerMac)));
    QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Firm.cin")));
}

// 1200 bytes: chunks at 0, 512 and 1024, shown as 0, 42 and 85 %, then
// CloseFile once the logger has all 1200.
void TestLoggerUpdates::uploadProgress()
{
    const QByteArray firmware = patternBytes(1200, 6);
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", firmware).writeTo(monitorFile("Uf")));
    Rig rig;
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.chain().mid(0, 6),
             (QStringList{"GetFileInfo 0:/Firm.cin", "CreateFile 0a 0:/Firm.tmp", "WriteFile 0 512",
                          "WriteFile 512 512", "WriteFile 1024 176", "CloseFile"}));
    QCOMPARE(rig.progress, (QList<std::pair<QString, int>>{{"Vrin Firmware updating...", 0},
                                                           {"Vrin Firmware updating...", 0},
                                                           {"", 42},
                                                           {"", 85},
                                                           {"Vrin Firmware updated ", 100}}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Firm.cin")), firmware);
}

// The logger's offset drives the upload: a chunk it asks for again is sent
// again, and the file arrives whole.
void TestLoggerUpdates::loggerAsksForAChunkAgain()
{
    const QByteArray firmware = patternBytes(1200, 8);
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", firmware).writeTo(monitorFile("Uf")));
    Rig rig;
    rig.logger.fileSystem().loseWrite(2, 512);
    QVERIFY(rig.linkAndRunChain());

    QCOMPARE(rig.writes(), (QStringList{"WriteFile 0 512", "WriteFile 512 512", "WriteFile 512 512",
                                        "WriteFile 1024 176"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Firm.cin")), firmware);
}

// A logger that answers every chunk with offset 0 gets the first chunk
// again, a few times, and then the link ends with nothing left set.
void TestLoggerUpdates::loggerThatNeverMovesOn()
{
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(1200))
                .writeTo(monitorFile("Uf")));
    Rig rig;
    rig.logger.setReplyPayload(FS::WriteFile, QByteArray(4, '\0'));
    QSignalSpy lost(rig.manager.get(), &BluetoothManager::disconnectVrin);
    LogCapture log;
    rig.manager->launchDiscoveryAgent();
    QVERIFY(lost.wait());

    QCOMPARE(rig.writes(), QStringList(4, QStringLiteral("WriteFile 0 512")));
    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::OnWriteFileReceived) No progress in 4 "
                       "replies at offset 0: the link is ended")));
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Firm.cin")));
}

void TestLoggerUpdates::malformedFirmwareUploadsNothing_data()
{
    QTest::addColumn<QByteArray>("file");

    const FirmwareFileBuilder whole("Vrin Firmware", "1.9.0.0", patternBytes(300));
    QTest::newRow("no image") << FirmwareFileBuilder("Vrin Firmware", "1.9.0.0", {}).bytes();
    QTest::newRow("cut in the version") << whole.bytes().left(17);
    QTest::newRow("name length past the end")
        << FirmwareFileBuilder(whole).nameLengthByte(250).bytes();
    QTest::newRow("version length past the end")
        << FirmwareFileBuilder(whole).versionLengthByte(127).bytes().left(100);
    QTest::newRow("empty file") << QByteArray();
}

// A firmware file that turned bad after its version was read: the check
// asks, the upload refuses with a line, nothing is written on the logger,
// and the chain goes on to the sessions.
void TestLoggerUpdates::malformedFirmwareUploadsNothing()
{
    QFETCH(QByteArray, file);
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    {
        Rig rig;
        QVERIFY(writeFileBytes(monitorFile("Uf"), file));
        LogCapture log;
        QVERIFY(rig.linkAndRunChain());

        QCOMPARE(rig.chain(), (QStringList{"GetFileInfo 0:/Firm.cin", "GetFileInfo 0:/Ud.dat",
                                           "OpenDirectory 0:/"}));
        QCOMPARE(log.linesStartingWith(
                        QStringLiteral("(BluetoothManager::readUfFirmFile) Uf Firm file refused: "))
                     .size(),
                 1);
        QVERIFY(
            log.lines().contains(QStringLiteral("(BluetoothManager::updateVrinFirm) No firmware "
                                                "image to upload: nothing is uploaded")));
        QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Firm.cin")));
        QVERIFY(rig.progress.isEmpty());
    }

    // Bad from the start: no version, so not even a check.
    Rig fresh;
    QVERIFY(fresh.linkAndRunChain());
    QCOMPARE(fresh.chain(), (QStringList{"GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
}

void TestLoggerUpdates::displayFirmware_data()
{
    QTest::addColumn<QByteArray>("local");
    QTest::addColumn<QByteArray>("onLogger"); // empty: no Ud.dat
    QTest::addColumn<bool>("uploaded");

    QTest::newRow("same version") << QByteArray("1.0.0.1") << QByteArray("1.0.0.1") + '\0' + "old"
                                  << false;
    QTest::newRow("newer version")
        << QByteArray("1.0.0.2") << QByteArray("1.0.0.1") + '\0' + "old" << true;
    QTest::newRow("older version")
        << QByteArray("1.0.0.0") << QByteArray("1.0.0.1") + '\0' + "old" << false;
    // No NUL in the first nine bytes: they are the version, 1.0.0.100.
    QTest::newRow("version without NUL")
        << QByteArray("1.0.0.2") << QByteArray("1.0.0.100xyz") << false;
    QTest::newRow("empty Ud.dat") << QByteArray("1.0.0.2") << QByteArray("") << false;
    QTest::newRow("no Ud.dat") << QByteArray("1.0.0.0") << QByteArray() << true;
}

// The display firmware of a standard logger: read and compared; a newer
// one replaces it (deleted, then moved), sent with its version and a NUL in
// front.
void TestLoggerUpdates::displayFirmware()
{
    QFETCH(QByteArray, local);
    QFETCH(QByteArray, onLogger);
    QFETCH(bool, uploaded);
    const QByteArray displayImage = patternBytes(260, 7);
    QVERIFY(
        FirmwareFileBuilder("Display Firmware", local, displayImage).writeTo(monitorFile("Ud")));
    Rig rig;
    if (!onLogger.isNull())
        rig.addOnLogger("Ud.dat", onLogger);
    QVERIFY(rig.linkAndRunChain());

    const QByteArray sent = local + '\0' + displayImage;
    if (uploaded) {
        QCOMPARE(rig.onLogger(QStringLiteral("0:/Ud.dat")), sent);
        QCOMPARE(rig.chain().mid(rig.chain().indexOf(QStringLiteral("CreateFile 0a 0:/Ud.tmp"))),
                 (QStringList{"CreateFile 0a 0:/Ud.tmp",
                              QStringLiteral("WriteFile 0 %1").arg(sent.size()), "CloseFile",
                              "DeleteFile 0:/Ud.dat", "MoveFile 0:/Ud.tmp 0:/Ud.dat",
                              "OpenDirectory 0:/"}));
        QCOMPARE(rig.progress.last(), (std::pair<QString, int>{"Display Firmware updated ", 100}));
    } else {
        QCOMPARE(rig.onLogger(QStringLiteral("0:/Ud.dat")), onLogger);
        QVERIFY(rig.writes().isEmpty());
    }
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Ud.tmp")));
}

// The chain starts on the logger's own version replies, never before; a
// map check asked for meanwhile is left to it.
void TestLoggerUpdates::chainWaitsForTheVersionReplies()
{
    const QByteArray local = tgmFileBytes(3, 'k');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    Rig rig;
    rig.addOnLogger("Map.tgm", local);
    QSignalSpy firmware(rig.manager.get(), &BluetoothManager::firmwareVersionReceived);
    rig.logger.faults().hold();
    rig.manager->launchDiscoveryAgent();
    QVERIFY(
        waitUntil([&] { return rig.logger.requestCount(SimulatedLogger::GetDeviceStatus) == 2; }));
    QVERIFY(deliverPostedEvents());
    QVERIFY(rig.chain().isEmpty());
    QVERIFY(!rig.manager->checkForMapFileUdpate());

    rig.logger.releaseOutput();
    QVERIFY(waitUntil([&] { return rig.cycles == 1; }));
    QCOMPARE(firmware.first().first().toString(), QStringLiteral("1.7.2.0"));
    QCOMPARE(rig.chain().mid(0, 5),
             (QStringList{"GetFileInfo 0:/Map.tgm", "CreateFile 01 0:/Map.tgm", "ReadFile 0",
                          "CloseFile", "GetFileInfo 0:/Firm.cin"}));
    QVERIFY(rig.settle());
    QStringList all;
    for (const SimulatedLogger::Request &request : rig.logger.requests())
        all.append(describe(request));
    QCOMPARE(all.count(QStringLiteral("GetFileInfo 0:/Map.tgm")), 1);
}

// A logger lost while it recorded is judged on the next link by what it
// says then: stopped meanwhile, it gets its map checked and sent again. Of
// protocol 1.5.0.0 it is not asked its product name, so the chain starts on
// the version replies, before its first status reply.
void TestLoggerUpdates::recordingEndedWhileUnlinked()
{
    const QByteArray local = tgmFileBytes(3, 'e');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    rig.logger.setProtocolVersion("1.5.0.0");
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);

    QSignalSpy started(rig.manager.get(), &BluetoothManager::startRecord);
    rig.logger.sendStartRecord();
    QVERIFY(started.wait());
    QSignalSpy lost(rig.manager.get(), &BluetoothManager::disconnectVrin);
    rig.logger.dropLink();
    QVERIFY(lost.wait());
    rig.logger.setStatus(0, 0, false);
    QVERIFY(rig.logger.fileSystem().removeFile(QStringLiteral("0:/Map.tgm")));

    rig.logger.clearRequests();
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.chain().first(), QStringLiteral("GetFileInfo 0:/Map.tgm"));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
}

// A logger that never tells its versions is not judged without them: the
// link ends, and no check is made.
void TestLoggerUpdates::versionsThatNeverCome()
{
    QVERIFY(FirmwareFileBuilder("Vrin Firmware", "1.8.0.0", patternBytes(300))
                .writeTo(monitorFile("Uf")));
    Rig rig;
    rig.intervals.reply = 200;
    rig.manager->setIntervals(rig.intervals);
    rig.logger.faults().injectReplyFault(LinkFaults::ReplyFault::Drop, 1,
                                         SimulatedLogger::GetBluetoothFirmwareVersion);
    QSignalSpy lost(rig.manager.get(), &BluetoothManager::disconnectVrin);
    LogCapture log;
    rig.manager->launchDiscoveryAgent();
    QVERIFY(lost.wait());

    QVERIFY(log.lines().contains(
        QStringLiteral("(BluetoothManager::checkInitialStatus) No reply to the "
                       "commands 240 within 200 ms: the link is ended")));
    QVERIFY(rig.chain().isEmpty());
    QCOMPARE(rig.cycles, 0);
}

// The link lost in the middle of an upload leaves no flag set, no upload
// held; the next link starts the chain afresh and completes it.
void TestLoggerUpdates::linkLostMidUpload()
{
    const QByteArray local = tgmFileBytes(12, 'c');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    rig.logger.disconnectAfterRequests(2, FS::WriteFile);
    QSignalSpy lost(rig.manager.get(), &BluetoothManager::disconnectVrin);
    rig.manager->launchDiscoveryAgent();
    QVERIFY(lost.wait());
    QVERIFY(!rig.existsOnLogger(QStringLiteral("0:/Map.tgm")));

    rig.logger.clearRequests();
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.chain().first(), QStringLiteral("GetFileInfo 0:/Map.tgm"));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
}

// Replies that belong to no outstanding request, arriving in the middle of
// an upload, complete nothing: the file is installed once, whole.
void TestLoggerUpdates::strayRepliesDuringUpload()
{
    const QByteArray local = tgmFileBytes(12, 'd');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    const QList<WireFrameParser::Frame> stray{
        {FS::DeleteFile, QByteArray(1, '\0')},  {FS::MoveFile, QByteArray(1, '\0')},
        {FS::CloseFile, QByteArray(1, '\0')},   {FS::CreateFile, QByteArray(4, '\0')},
        {FS::GetFileInfo, QByteArray(1, '\4')}, {FS::ReadFile, QByteArray(8, '\0')},
    };
    bool sent = false;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command, const QByteArray &payload) {
                         if (!sent && command == FS::WriteFile
                             && qFromLittleEndian<quint32>(payload.constData()) == 512) {
                             sent = true;
                             rig.logger.sendFrames(stray);
                         }
                     });
    LogCapture log;
    QVERIFY(rig.linkAndRunChain());

    QVERIFY(sent);
    QCOMPARE(log.linesStartingWith(QStringLiteral("(BluetoothManager::onReceived) Reply")).size(),
             stray.size());
    QCOMPARE(rig.chain(),
             (QStringList{"GetFileInfo 0:/Map.tgm", "CreateFile 0a 0:/Map.tmp", "WriteFile 0 512",
                          "WriteFile 512 512", "WriteFile 1024 340", "CloseFile",
                          "DeleteFile 0:/Map.tgm", "MoveFile 0:/Map.tmp 0:/Map.tgm",
                          "GetFileInfo 0:/Ud.dat", "OpenDirectory 0:/"}));
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
}

// A delete-all asked for during the map upload waits for it: its deletions
// never complete the upload, and the upload's never count as its.
void TestLoggerUpdates::deleteAllDuringMapUpload()
{
    const QByteArray local = tgmFileBytes(12, 'e');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), local));
    Rig rig;
    rig.addOnLogger("0001.KPW", QByteArray(30, 'k'));
    rig.addOnLogger("0002.KPW", QByteArray(30, 'k'));
    bool asked = false;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command) {
                         if (!asked && command == FS::WriteFile) {
                             asked = true;
                             rig.manager->deleteFilesOnVrin();
                         }
                     });
    rig.manager->launchDiscoveryAgent();
    QVERIFY(waitUntil([&] {
        return asked && rig.logger.fileSystem().fileNames(FS::root) == QStringList{"Map.tgm"};
    }));
    QVERIFY(rig.settle());

    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), local);
    QCOMPARE(rig.logger.fileSystem().fileNames(FS::root), QStringList{"Map.tgm"});
    QStringList all;
    for (const SimulatedLogger::Request &request : rig.logger.requests())
        all.append(describe(request));
    const QStringList deletes = all.filter(QStringLiteral("DeleteFile"));
    QCOMPARE(deletes,
             (QStringList{"DeleteFile 0:/Map.tgm", "DeleteFile 0001.KPW", "DeleteFile 0002.KPW"}));
    QCOMPARE(all.filter(QStringLiteral("MoveFile")).size(), 1);
    QVERIFY(all.indexOf(QStringLiteral("MoveFile 0:/Map.tmp 0:/Map.tgm"))
            < all.indexOf(QStringLiteral("OpenDirectory 0:/")));
}

// Asked for while a session download runs (the maps changed), the map check
// waits for the end of the cycle, then runs and uploads the new file.
void TestLoggerUpdates::mapCheckAskedWhileBusy()
{
    const QByteArray first = tgmFileBytes(2, 'f');
    QVERIFY(writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), first));
    Rig rig;
    rig.logger.fileSystem().setChunkSize(64);
    rig.addOnLogger("Map.tgm", first);
    rig.addOnLogger("0001.KPW", KpwFileBuilder::ride(200).bytes());
    const QByteArray second = tgmFileBytes(3, 'g');
    bool asked = false;
    bool started = true;
    QByteArray opened;
    QObject::connect(&rig.logger, &SimulatedLogger::requestReceived, rig.manager.get(),
                     [&](quint8 command, const QByteArray &payload) {
                         if (command == FS::CreateFile)
                             opened = payload.mid(1, payload.indexOf('\0', 1) - 1);
                         if (!asked && command == FS::ReadFile && opened == "0:/0001.KPW") {
                             asked = true;
                             QVERIFY(
                                 writeFileBytes(monitorFile(QStringLiteral("Map.tgm")), second));
                             started = rig.manager->checkForMapFileUdpate();
                         }
                     });
    rig.intervals.files = 20;
    rig.manager->setIntervals(rig.intervals);
    QVERIFY(rig.linkAndRunChain());
    QVERIFY(asked);
    QVERIFY(!started);

    QVERIFY(waitUntil([&] { return rig.onLogger(QStringLiteral("0:/Map.tgm")) == second; }));
    QStringList all;
    for (const SimulatedLogger::Request &request : rig.logger.requests())
        all.append(describe(request));
    // The second check comes after the cycle's end.
    QVERIFY(all.lastIndexOf(QStringLiteral("GetFileInfo 0:/Map.tgm"))
            > all.indexOf(QStringLiteral("0xc2")));
}

// A map added to the maps folder reaches the linked logger: the local file
// is rebuilt once the change has settled, and the logger's copy replaced.
void TestLoggerUpdates::mapsChangeReachesTheLogger()
{
    QTemporaryDir maps;
    const MapFileBuilder track = MapFileBuilder().landmark("Start", QGeoCoordinate(47.95, 0.21));
    QVERIFY(track.writeTo(maps.path() + QStringLiteral("/Assen.map")));
    Rig rig;
    const QString local = monitorFile(QStringLiteral("Map.tgm"));
    MapParametersUpdater updater(maps.path(), local, rig.manager.get());
    updater.setSettleDelay(50);
    // As the window does at start, before any link.
    updater.updateTGMFile(QString());
    QVERIFY(rig.linkAndRunChain());
    QCOMPARE(rig.onLogger(QStringLiteral("0:/Map.tgm")), readTestFile(local));

    rig.logger.clearRequests();
    QVERIFY(track.writeTo(maps.path() + QStringLiteral("/Zolder.map")));
    QVERIFY(waitUntil([&] {
        const QByteArray file = readTestFile(local);
        return file.size() == 32 + 2 * recordSize
               && rig.onLogger(QStringLiteral("0:/Map.tgm")) == file;
    }));
    QCOMPARE(rig.chain().mid(0, 2),
             (QStringList{"GetFileInfo 0:/Map.tgm", "CreateFile 01 0:/Map.tgm"}));
}

QTEST_GUILESS_MAIN(TestLoggerUpdates)
#include "tst_loggerupdates.moc"
