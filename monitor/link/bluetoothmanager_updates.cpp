/*
 * Decides, step by step, whether the logger's map or one of its firmwares is older than the local
 * copy, and reads the local files that the uploads send. A step registers its request with
 * expectReply before sending it, and onFileInfoReceived picks what follows from the flow of that
 * request. The map and display checks then read the logger's file into download through the shared
 * create, read and close handlers, and come back to onMapCheckRead or onDisplayCheckRead once it
 * is closed. The steps share localMapHash, firmwareVersions, firmwareImage and the in-progress
 * flags. A firmware's version is known here from the reading of its local file, which fills
 * firmwareVersions.
 */
#include "bluetoothmanager.h"

#include "firmwarefile.h"
#include "linktrace.h"
#include "loggerpaths.h"
#include "tgmbuilder.h"
#include "versiontext.h"

#include <QDebug>
#include <QFile>
#include <QMetaEnum>
#include <QSettings>
#include <QTimer>

#include <algorithm>

// Each link starts with one chain, once the logger has told its versions:
// the map-parameters file, the logger's firmware, its Bluetooth module's
// firmware, its display's firmware (standard loggers only), then the first
// session check. Each step either sends a request and goes on from its
// reply, or hands on to the next step at once. A file the logger already
// holds waiting for install is never replaced.

// A local firmware file, its key in firmwareVersions, and whether its image
// goes with its version text and a NUL in front, as the logger keeps it.
struct BluetoothManager::FirmFileLayout
{
    // Serves both as the file's name under monitorFolder and as the part of the reader's name
    // shown in its log lines.
    const char *letters;
    const char *key;
    // True for the display firmware: onDisplayCheckRead finds the installed version by reading
    // these first bytes back from the logger.
    bool versionHeadsImage;
};

namespace {

// Both texts start with a slash because they are appended as they are, one to monitorFolder and
// the other to the logger's group in the settings file.
constexpr char localMapName[] = "/Map.tgm";
constexpr char mapSynchroKey[] = "/MapSynchroEnabled";

// readFirmFile stores versions under these keys and the checks look them up by the same ones, so a
// key must stay the same on both sides.
constexpr char vrinFirmwareKey[] = "VrinFirmware";
constexpr char btFirmwareKey[] = "BTFirmware";
constexpr char displayFirmwareKey[] = "DisplayFirmware";
constexpr char oxaFirmwareKey[] = "VrinOxaFirmware";

// What a logger answers for a firmware version it does not know.
constexpr char unknownFirmware[] = "x.x.x.x";
// Loggers below this firmware cannot take a firmware update.
constexpr int updatableMajor = 1;
constexpr int updatableMinor = 5;
// The display firmware begins with its version text and a NUL.
constexpr int displayVersionBytes = 9;

// GetFileInfo results (the logger's file-system codes).
constexpr std::uint8_t fileExists = 0;
// The one result that lets a firmware upload start. Any value other than 0 and 4 is logged and its
// check is skipped.
constexpr std::uint8_t noFile = 4;

} // namespace

void BluetoothManager::checkInitialStatus()
{
    continueChain(ChainStep::Map);
}

// Enters the chain at the given step and falls through until a step returns true, which means its
// request is sent and its reply will carry the chain on. False means nothing is awaited, so the
// next step may run at once. The order of the cases is therefore the order of the chain. With
// LoggerFirmware as the start, for example, the map is left out and the Bluetooth module is tried
// if the logger's firmware needs nothing.
void BluetoothManager::continueChain(ChainStep from)
{
    switch (from) {
    case ChainStep::Map:
        if (startMapCheck())
            return;
        [[fallthrough]];
    case ChainStep::LoggerFirmware:
        if (checkForFirmUpdate())
            return;
        [[fallthrough]];
    case ChainStep::BluetoothFirmware:
        if (checkForBTFirmUpdate())
            return;
        [[fallthrough]];
    case ChainStep::Display:
        if (checkForDisplayFirmUpdate())
            return;
        [[fallthrough]];
    case ChainStep::Sessions:
        checkForFilesOnVrin();
        break;
    }
}

// Asks for a map check outside the start of a link. True means a request was sent; false also
// covers a check that is put off. A check started here does not stop at the map: its end leads on
// through the later steps of the chain.
bool BluetoothManager::checkForMapFileUdpate()
{
    // The chain about to start checks the map first anyway.
    if (postConnect.isPending())
        return false;
    // Its requests would mix with those of the running flow.
    if (flowInProgress()) {
        // A flag and not a count: several demands made during one flow end in a single check,
        // which runPendingMapCheck starts.
        mapCheckPending = true;
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::checkForMapFileUdpate) The link is busy: "
            "the map check waits for the running flow to end");
        return false;
    }
    return startMapCheck();
}

bool BluetoothManager::runPendingMapCheck()
{
    if (!mapCheckPending || flowInProgress())
        return false;
    // Cleared before the start, so a check that finds nothing to do is not tried again at the end
    // of every flow.
    mapCheckPending = false;
    return startMapCheck();
}

bool BluetoothManager::startMapCheck()
{
    if (deviceRecording || !socket || !connectedDevice) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "currently recording"));
        return false;
    }
    // The setting is kept per logger, in a group named after its address. A missing or empty value
    // counts as disabled, as does any text containing "false" in either case.
    const QString synchro = QSettings(configMonitorPath, QSettings::IniFormat)
                                .value(connectedDevice->getMacAddressForIniFiles()
                                       + QLatin1String(mapSynchroKey))
                                .toString();
    if (synchro.isEmpty() || synchro.contains(QLatin1String("false"), Qt::CaseInsensitive)) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "MapSynchroEnabled disabled in conf"));
        return false;
    }
    if (!isSelected(connectedDevice))
        return false;

    const QString localPath = monitorFolder + QLatin1String(localMapName);
    // Kept in a member because the comparison comes several replies later, in onMapCheckRead. An
    // empty digest means there is no local map to offer, so the logger is not asked at all.
    localMapHash = getHashCode(localPath);
    if (localMapHash.isEmpty()) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "local map.tgm cannot be opened or does not exists"));
        return false;
    }
    if (!expectReply(Flow::MapCheck, LinkCommand::GetFileInfo))
        return false;
    GetFileInfo(LoggerPath::map);
    return true;
}

// Gives the name the logger installs its own firmware from. The check for a waiting file and the
// final move of the upload both use it; if they differed, the check would look at one file and the
// move would fill another.
const char *BluetoothManager::loggerFirmwareTarget() const
{
    return connectedDevice && connectedDevice->getType() == DEVICE_OXA
               ? LoggerPath::oxaFirmware
               : LoggerPath::standardFirmware;
}

bool BluetoothManager::checkForFirmUpdate()
{
    if (deviceRecording || !socket || !connectedDevice)
        return false;
    const bool oxa = connectedDevice->getType() == DEVICE_OXA;
    const QString local = firmwareVersions.value(
        QLatin1String(oxa ? oxaFirmwareKey : vrinFirmwareKey));
    // The minimum version is applied here to standard loggers alone: 1.4 is turned away and 1.5
    // passes. The Bluetooth step applies it whatever the type.
    if (connectedDevice->getType() == DEVICE_STANDARD
        && !checkCurrentFirmVersion(firmwareVersionText)) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::checkForFirmUpdate) Cannot update Vrin "
                                    "Firmware before v1.5.0.0 for device : ")
                                    + connectedDevice->getMacAddress();
        return false;
    }
    if (firmwareVersionText == QLatin1String(unknownFirmware))
        return false;
    // The local version goes first, so 1 means that the local file is the newer one. Any other
    // result leaves the logger as it is.
    if (checkVersionNumbers(local, firmwareVersionText) != 1)
        return false;
    if (!expectReply(Flow::LoggerFirmware, LinkCommand::GetFileInfo))
        return false;
    // Set once the request is registered, and kept through the check and the upload, which share
    // this flow. It is cleared when a file is found waiting, when there is no image to send or
    // when the upload is installed.
    _updateVrinFirmInProgress = true;
    GetFileInfo(loggerFirmwareTarget());
    qInfo().noquote() << QStringLiteral(
        "(BluetoothManager::checkForFirmUpdate) Firmware update needed");
    return true;
}

bool BluetoothManager::checkForBTFirmUpdate()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => IN"));
    if (deviceRecording || !socket) {
        linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => OUT1"));
        return false;
    }
    // The chain comes here after the logger's firmware step, so that step's flag no longer
    // applies.
    _updateVrinFirmInProgress = false;
    bool started = false;
    // expectReply stands last because it registers a request: the version tests must pass first,
    // or a reply would be awaited for a request never sent.
    if (checkCurrentFirmVersion(firmwareVersionText)
        && checkVersionNumbers(firmwareVersions.value(QLatin1String(btFirmwareKey)),
                               btFirmwareVersionText)
               == 1
        && expectReply(Flow::BluetoothFirmware, LinkCommand::GetFileInfo)) {
        _updateBluetoothFirmInProgress = true;
        // The module's firmware is installed from the same name as a standard logger's own. If the
        // step before has just put a firmware there, this check finds it and the chain goes on to
        // the display, leaving the module for a later chain.
        GetFileInfo(LoggerPath::standardFirmware);
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::checkForBTFirmUpdate) Bluetooth Firmware update needed");
        started = true;
    }
    linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => OUT2"));
    return started;
}

bool BluetoothManager::checkForDisplayFirmUpdate()
{
    if (!socket || !connectedDevice)
        return false;
    // Recording does not end this step, unlike the three before it: the files timer is started and
    // the display check still goes on.
    if (deviceRecording)
        filesTimer->start(intervals.files);
    // Oxa loggers have no display: the chain goes on to the sessions.
    if (connectedDevice->getType() == DEVICE_OXA)
        return false;
    // No version is compared beforehand: the display's version is read from the file on the
    // logger, so that file has to be found and opened first.
    if (!expectReply(Flow::DisplayCheck, LinkCommand::GetFileInfo))
        return false;
    _checkDisplayFirmInProgress = true;
    GetFileInfo(LoggerPath::displayFirmware);
    return true;
}

void BluetoothManager::onFileInfoReceived(const std::uint8_t *data, std::uint16_t length)
{
    // The flow is taken before the request is cleared, and the request is cleared before the
    // switch, because the next step calls expectReply, which ends the link if another request is
    // still outstanding.
    const Flow flow = requests.flow();
    requests.clear();
    // The directory entry after the result is not needed.
    const std::uint8_t result = length > 0 ? data[0] : fileExists;
    if (result != fileExists && result != noFile) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::onFileInfoReceived) Result %1 for the %2 "
                                    "check: the chain goes on without it")
                                    .arg(result)
                                    .arg(QLatin1String(
                                        QMetaEnum::fromType<Flow>().valueToKey(int(flow))));
    }
    switch (flow) {
    case Flow::MapCheck:
        if (result == fileExists) {
            qInfo().noquote() << QStringLiteral(
                "(BluetoothManager::onFileInfoReceived) Checking Map.tgm file "
                "on Vrin to compare hashcode ");
            _checkMapFileInProgress = true;
            openForCheck(flow, LoggerPath::map);
        } else if (result == noFile) {
            qInfo().noquote() << QStringLiteral(
                "(BluetoothManager::onFileInfoReceived) No Map.tgm file on Vrin, update needed");
            _checkMapFileInProgress = false;
            updateTGMMapFile();
        } else {
            continueChain(ChainStep::LoggerFirmware);
        }
        break;
    // Here and for the Bluetooth module, an error is handled like an existing file: the upload
    // starts only when the logger says there is none.
    case Flow::LoggerFirmware:
        if (result == noFile) {
            updateVrinFirm();
        } else {
            // A firmware already waits on the logger for its install.
            _updateVrinFirmInProgress = false;
            continueChain(ChainStep::BluetoothFirmware);
        }
        break;
    case Flow::BluetoothFirmware:
        if (result == noFile) {
            updateBluetoothFirm();
        } else {
            _updateBluetoothFirmInProgress = false;
            continueChain(ChainStep::Display);
        }
        break;
    case Flow::DisplayCheck:
        // Unlike the two firmware flows, a file found here is the one in use, so it is opened to
        // learn its version. Without one, the local firmware is sent with no comparison.
        if (result == fileExists) {
            openForCheck(flow, LoggerPath::displayFirmware);
        } else if (result == noFile) {
            updateDisplayFirm();
        } else {
            _checkDisplayFirmInProgress = false;
            continueChain(ChainStep::Sessions);
        }
        break;
    default:
        break;
    }
}

// Starts reading a logger file into download, which is emptied first so that no bytes of an
// earlier transfer remain. The flow passed on decides which check receives the bytes after the
// close. A file of size 0 is closed without a read, and its check then sees no bytes.
void BluetoothManager::openForCheck(Flow flow, const char *path)
{
    download.start();
    if (expectReply(flow, LinkCommand::CreateFile))
        CreateFile(path, LinkCommand::OpenExisting, LinkCommand::Read);
}

void BluetoothManager::onMapCheckRead()
{
    _checkMapFileInProgress = false;
    const QByteArray loggerCopy(reinterpret_cast<const char *>(download.bytes().data()),
                                qsizetype(download.bytes().size()));
    // A copy cut short keeps its digest: only a whole one counts as the same.
    const bool same = loggerCopy.left(TgmBuilder::digestSize) == localMapHash
                      && TgmBuilder::isWellFormed(loggerCopy);
    if (!same) {
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::OnCloseFileReceived) Checking Map File done, update needed");
        updateTGMMapFile();
        return;
    }
    // The firmware step is run here, so the chain resumes after it. Resuming at LoggerFirmware
    // would run the same check twice.
    if (checkForFirmUpdate())
        return;
    qInfo().noquote() << QStringLiteral(
        "(BluetoothManager::OnCloseFileReceived) Checking Map File done, "
        "hashcode are the same, no update needed");
    continueChain(ChainStep::BluetoothFirmware);
}

void BluetoothManager::onDisplayCheckRead()
{
    _checkDisplayFirmInProgress = false;
    const std::vector<unsigned char> &bytes = download.bytes();
    const auto head = bytes.begin() + std::min<std::ptrdiff_t>(displayVersionBytes, bytes.size());
    const auto end = std::find(bytes.begin(), head, '\0');
    const QString loggerVersion = QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()),
                                                    end - bytes.begin());
    if (checkVersionNumbers(firmwareVersions.value(QLatin1String(displayFirmwareKey)),
                            loggerVersion)
        == 1)
        updateDisplayFirm();
    else
        continueChain(ChainStep::Sessions);
}

bool BluetoothManager::checkCurrentFirmVersion(const QString &version)
{
    return VersionText::isAtLeast(version, updatableMajor, updatableMinor);
}

int BluetoothManager::checkVersionNumbers(const QString &newVersion, const QString &current)
{
    return VersionText::compareFirmware(newVersion, current);
}

QByteArray BluetoothManager::getHashCode(const QString &path) const
{
    return TgmBuilder::storedDigest(path);
}

// Returns an empty array for a missing or unreadable file. The map is read again at upload time
// and may have changed since its digest was taken, so updateTGMMapFile checks the bytes before
// sending them.
QByteArray BluetoothManager::readTGMMapFile()
{
    QFile file(monitorFolder + QLatin1String(localMapName));
    if (!file.exists()) {
        linkTrace(QStringLiteral("(BluetoothManager::readTGMMapFile) No TGM Map file..."));
        return QByteArray();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool BluetoothManager::readUfFirmFile()
{
    static constexpr FirmFileLayout layout{FirmwareFile::deviceFileName, vrinFirmwareKey, false};
    return readFirmFile(layout);
}

bool BluetoothManager::readUbFirmFile()
{
    static constexpr FirmFileLayout layout{FirmwareFile::bluetoothFileName, btFirmwareKey, false};
    return readFirmFile(layout);
}

bool BluetoothManager::readUdFirmFile()
{
    static constexpr FirmFileLayout layout{FirmwareFile::displayFileName, displayFirmwareKey, true};
    return readFirmFile(layout);
}

bool BluetoothManager::readUoFirmFile()
{
    static constexpr FirmFileLayout layout{FirmwareFile::oxaFileName, oxaFirmwareKey, false};
    return readFirmFile(layout);
}

// Reads one local firmware file into firmwareVersions and firmwareImage. False means that the file
// does not exist; true is also returned for a file that cannot be opened or is refused, so whether
// there is something to upload is told by firmwareImage, not by the result.
bool BluetoothManager::readFirmFile(const FirmFileLayout &layout)
{
    // The four readers share this one image. Clearing it first keeps a failed read from leaving
    // another firmware's image to be uploaded; it also means that the file must be read just
    // before its own upload.
    firmwareImage.clear();
    const QString letters = QLatin1String(layout.letters);
    const QString context = QStringLiteral("(BluetoothManager::read%1FirmFile) ").arg(letters);
    QFile file(monitorFolder + QLatin1Char('/') + letters);
    if (!file.exists()) {
        linkTrace(context + QStringLiteral("No %1 Firm file...").arg(letters));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        linkTrace(context + QStringLiteral("%1 Firm file cannot be opened...").arg(letters));
        return true;
    }
    QString error;
    const std::optional<FirmwareFile> firmware = FirmwareFile::parse(file.readAll(), &error);
    // Nothing of a malformed file is trusted: neither its version nor its image.
    if (!firmware) {
        qWarning().noquote()
            << context + QStringLiteral("%1 Firm file refused: %2").arg(letters, error);
        return true;
    }
    // Reached by a well-formed file alone: after a failed read, the version stored earlier under
    // this key stays.
    firmwareVersions.insert(QLatin1String(layout.key), QString::fromUtf8(firmware->version));
    firmwareImage = layout.versionHeadsImage ? firmware->version + '\0' + firmware->image
                                             : firmware->image;
    return true;
}
