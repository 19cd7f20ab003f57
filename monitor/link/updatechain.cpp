/*
 * Compares the local map file and three firmware images with what a linked logger holds, and
 * uploads those that need it, one step at a time. A step sends a request and returns; onReply
 * picks up the answer by flow and command and sends the next request, until the step ends and
 * continueChain moves to the one after it. Map and display are read back through check before an
 * upload is decided, while the two other firmwares are judged by version numbers and by whether a
 * file already sits under the install name. Uploads share one FileUpload, so only one can run at a
 * time. Requests are announced with link.expect before they are sent, and the progress flags must
 * be cleared before the chain moves on.
 */
#include "updatechain.h"

#include "device.h"
#include "linkcommands.h"
#include "linkedlogger.h"
#include "linklog.h"
#include "linktrace.h"
#include "localfirmware.h"
#include "loggerpaths.h"
#include "tgmbuilder.h"
#include "versiontext.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaEnum>
#include <QSettings>
#include <QtEndian>

#include <algorithm>

// One row of the table in uploadKind: what differs between the four uploads, so that creating,
// writing and installing share the same code. The texts are plain pointers, so they must point to
// storage that lasts, such as literals.
struct UpdateChain::UploadKind
{
    LinkRequests::Flow flow;
    const char *starter;   // the operation, in its log lines
    const char *label;     // progress while it runs
    const char *created;   // log line once the temporary file is open
    const char *temporary; // the file written on the logger
    const char *installed; // progress once in place
};

namespace {

// Both texts begin with a slash because they are appended directly, one to the monitor folder and
// the other to the logger's settings group.
constexpr char localMapName[] = "/Map.tgm";
constexpr char mapSynchroKey[] = "/MapSynchroEnabled";

// What a logger answers for a firmware version it does not know.
constexpr char unknownFirmware[] = "x.x.x.x";
// Loggers below this firmware cannot take a firmware update.
constexpr int updatableMajor = 1;
constexpr int updatableMinor = 5;
// The display firmware begins with its version text and a NUL.
constexpr int displayVersionBytes = 9;

// GetFileInfo results (the logger's file-system codes).
constexpr std::uint8_t fileExists = 0;
constexpr std::uint8_t noFile = 4;

// Create and write replies shorter than this are dropped. A write reply carries the next offset as
// a 32-bit number, which needs these four bytes.
constexpr std::uint16_t minimumReplySize = 4;

// The context must stay the same as the one given to QT_TRANSLATE_NOOP in the upload table. With
// another context the lookup finds no translation and shows the source text.
QString linkText(const char *text)
{
    return QCoreApplication::translate("BluetoothManager", text);
}

} // namespace

// The link and the firmware store are kept by reference and must outlive this object. In the
// initialiser list the names link, firmware and hooks in brackets are the parameters, not the
// members they hide.
UpdateChain::UpdateChain(LinkRequests &link, LocalFirmware &firmware, Link hooks,
                         const QString &configMonitorPath, const QString &monitorFolder,
                         QObject *parent)
    : QObject(parent)
    , link(link)
    , firmware(firmware)
    , hooks(std::move(hooks))
    , configMonitorPath(configMonitorPath)
    , monitorFolder(monitorFolder)
    , check(link)
{
    // Replies are delivered per flow, so a flow left out of this list would send its request and
    // get no answer back here. A new flow needs an entry here as well as its cases in the switches
    // below.
    for (const auto flow :
         {LinkRequests::Flow::MapCheck, LinkRequests::Flow::MapUpload,
          LinkRequests::Flow::LoggerFirmware, LinkRequests::Flow::BluetoothFirmware,
          LinkRequests::Flow::DisplayCheck, LinkRequests::Flow::DisplayUpload})
        link.route(flow, this);
}

// The flags cover the steps, not each request. During the first GetFileInfo of a map check no flag
// is set yet, which is why callers in this class also ask link.isIdle().
bool UpdateChain::inProgress() const
{
    return _checkMapFileInProgress || _updateMapFileInProgress || _updateVrinFirmInProgress
           || _updateBluetoothFirmInProgress || _checkDisplayFirmInProgress
           || _updateDisplayFirmInProgress;
}

// The values are matched to the fields of Flags by position. All are bool, so a changed order in
// either place would still compile and report the wrong step.
UpdateChain::Flags UpdateChain::flags() const
{
    return {_checkMapFileInProgress,     _updateMapFileInProgress,
            _updateVrinFirmInProgress,   _updateBluetoothFirmInProgress,
            _checkDisplayFirmInProgress, _updateDisplayFirmInProgress};
}

// Resets everything a broken link leaves behind, including a map check still waiting its turn. It
// does not continue the chain, so no sessionsDue is emitted from here.
void UpdateChain::clear()
{
    _checkMapFileInProgress = false;
    _updateMapFileInProgress = false;
    _updateVrinFirmInProgress = false;
    _updateBluetoothFirmInProgress = false;
    _checkDisplayFirmInProgress = false;
    _updateDisplayFirmInProgress = false;
    mapCheckPending = false;
    localMapHash.clear();
    upload.start({});
    check.clear();
}

void UpdateChain::checkInitialStatus()
{
    continueChain(Step::Map);
}

// The cases fall through on purpose: a step that returns false has nothing to wait for, so the
// next one is tried in the same call. Starting at LoggerFirmware with both firmwares up to date on
// an Oxa logger, for example, runs through Display and emits sessionsDue before returning. A step
// that returns true stops the walk, and its reply handlers must call back here later.
void UpdateChain::continueChain(Step from)
{
    switch (from) {
    case Step::Map:
        if (startMapCheck())
            return;
        [[fallthrough]];
    case Step::LoggerFirmware:
        if (checkForFirmUpdate())
            return;
        [[fallthrough]];
    case Step::BluetoothFirmware:
        if (checkForBTFirmUpdate())
            return;
        [[fallthrough]];
    case Step::Display:
        if (checkForDisplayFirmUpdate())
            return;
        [[fallthrough]];
    case Step::Sessions:
        emit sessionsDue();
        break;
    }
}

// A false result covers three cases: the chain is still due, the check was put off, or it was
// refused. isMapCheckPending tells the put-off case apart.
bool UpdateChain::checkForMapFileUdpate()
{
    // The chain about to start checks the map first anyway.
    if (hooks.checksDue())
        return false;
    // Its requests would mix with those of the running flow.
    if (!link.isIdle() || hooks.sessionsBusy() || inProgress()) {
        mapCheckPending = true;
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::checkForMapFileUdpate) The link is busy: "
            "the map check waits for the running flow to end");
        return false;
    }
    return startMapCheck();
}

// Leaves the request pending while anything still runs, so it can be called again after each flow.
bool UpdateChain::runPendingMapCheck()
{
    if (!mapCheckPending || !link.isIdle() || hooks.sessionsBusy() || inProgress())
        return false;
    // Cleared before the attempt, so a check refused for its own reasons, such as a recording
    // logger, is dropped and not tried again.
    mapCheckPending = false;
    return startMapCheck();
}

// Returns true only once the GetFileInfo request is sent; each refusal returns false so that the
// chain can go on. The local conditions are tested first, and the link is claimed last.
bool UpdateChain::startMapCheck()
{
    const Device *device = link.logger().device();
    if (link.logger().isRecording() || !device) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "currently recording"));
        return false;
    }
    // The key is the logger's address group followed by the setting name. A missing key gives an
    // empty string, which counts as disabled just like any value containing "false", so
    // synchronisation has to be switched on for each logger.
    const QString synchro = QSettings(configMonitorPath, QSettings::IniFormat)
                                .value(device->getMacAddressForIniFiles()
                                       + QLatin1String(mapSynchroKey))
                                .toString();
    if (synchro.isEmpty() || synchro.contains(QLatin1String("false"), Qt::CaseInsensitive)) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "MapSynchroEnabled disabled in conf"));
        return false;
    }
    if (!hooks.isSelected(device))
        return false;

    // Kept in a member because the logger's copy arrives many replies later, in onMapCheckRead.
    // Only the stored digest is taken now; the whole file is read if an upload follows.
    localMapHash = TgmBuilder::storedDigest(monitorFolder + QLatin1String(localMapName));
    if (localMapHash.isEmpty()) {
        linkTrace(
            QStringLiteral("(BluetoothManager::checkForMapFileUdpate) map file udated needed ? No, "
                           "local map.tgm cannot be opened or does not exists"));
        return false;
    }
    if (!link.expect(LinkRequests::Flow::MapCheck, LinkCommand::GetFileInfo))
        return false;
    link.commands().GetFileInfo(LoggerPath::map);
    return true;
}

// Used both for the check for a waiting file and for the final move. The two must agree, or the
// check would look at a different name from the one the upload takes.
const char *UpdateChain::loggerFirmwareTarget() const
{
    return link.logger().isOxa() ? LoggerPath::oxaFirmware : LoggerPath::standardFirmware;
}

// Asks for an upload only when the local version is newer, then asks the logger whether a file
// already has the install name. The upload itself starts from that reply.
bool UpdateChain::checkForFirmUpdate()
{
    const LinkedLogger &logger = link.logger();
    if (logger.isRecording() || !logger.device())
        return false;
    const QString local = firmware.version(logger.isOxa() ? LocalFirmware::oxaKey
                                                          : LocalFirmware::loggerKey);
    // The minimum version is demanded here of standard loggers only; other types go straight to
    // the comparison.
    if (logger.device()->getType() == DEVICE_STANDARD
        && !checkCurrentFirmVersion(logger.firmwareVersion())) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::checkForFirmUpdate) Cannot update "
                              "Vrin Firmware before v1.5.0.0 for device : ")
                   + logger.device()->getMacAddress();
        return false;
    }
    if (logger.firmwareVersion() == QLatin1String(unknownFirmware))
        return false;
    if (checkVersionNumbers(local, logger.firmwareVersion()) != 1)
        return false;
    if (!link.expect(LinkRequests::Flow::LoggerFirmware, LinkCommand::GetFileInfo))
        return false;
    _updateVrinFirmInProgress = true;
    link.commands().GetFileInfo(loggerFirmwareTarget());
    qCInfo(linkLog).noquote() << QStringLiteral(
        "(BluetoothManager::checkForFirmUpdate) Firmware update needed");
    return true;
}

// Unlike the logger firmware step, the minimum version applies here to all logger types, and it is
// tested on the logger's firmware, not on the Bluetooth module's.
bool UpdateChain::checkForBTFirmUpdate()
{
    const LinkedLogger &logger = link.logger();
    linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => IN"));
    if (logger.isRecording() || !logger.device()) {
        linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => OUT1"));
        return false;
    }
    _updateVrinFirmInProgress = false;
    bool started = false;
    // link.expect stands last because it registers a request. The short circuit keeps it from
    // running when the versions already rule the update out.
    if (checkCurrentFirmVersion(logger.firmwareVersion())
        && checkVersionNumbers(firmware.version(LocalFirmware::bluetoothKey),
                               logger.bluetoothFirmwareVersion())
               == 1
        && link.expect(LinkRequests::Flow::BluetoothFirmware, LinkCommand::GetFileInfo)) {
        _updateBluetoothFirmInProgress = true;
        // This is also the name a standard logger's own firmware is moved to. If that file is
        // still there, the reply says so and the Bluetooth update is left for a later run of the
        // chain.
        link.commands().GetFileInfo(LoggerPath::standardFirmware);
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::checkForBTFirmUpdate) Bluetooth Firmware update needed");
        started = true;
    }
    linkTrace(QStringLiteral("[BluetoothManager] checkForBTFirmUpdate => OUT2"));
    return started;
}

// The version of the display firmware is not compared here: it is found at the start of the
// logger's file, so the file has to be looked up and read first.
bool UpdateChain::checkForDisplayFirmUpdate()
{
    const LinkedLogger &logger = link.logger();
    if (!logger.device())
        return false;
    // Recording does not end this step as it does the earlier ones; it only announces the
    // postponement, and a standard logger is still asked for its display file.
    if (logger.isRecording())
        emit sessionCheckPostponed();
    // Oxa loggers have no display: the chain goes on to the sessions.
    if (logger.isOxa())
        return false;
    if (!link.expect(LinkRequests::Flow::DisplayCheck, LinkCommand::GetFileInfo))
        return false;
    _checkDisplayFirmInProgress = true;
    link.commands().GetFileInfo(LoggerPath::displayFirmware);
    return true;
}

// Handlers that finish a request take it off the link before acting, because the follow-up
// registers the next request with link.expect. Close, delete and move replies are taken here; the
// file info handler and the upload handlers take their own.
void UpdateChain::onReply(LinkRequests::Flow flow, std::uint8_t command,
                          const std::uint8_t *payload, std::uint16_t len)
{
    switch (command) {
    case LinkCommand::GetFileInfo:
        onFileInfoReceived(flow, payload, len);
        break;
    case LinkCommand::CreateFile:
        OnCreateFileReceived(flow, payload, len);
        break;
    case LinkCommand::ReadFile:
        // A chunk that was accepted leads to the next read request or to the end of the read, as
        // readOn decides. An ignored reply must not trigger another request.
        if (check.OnReadFileReceived(payload, len) != RemoteFileRead::Chunk::Ignored)
            check.readOn();
        break;
    case LinkCommand::WriteFile:
        OnWriteFileReceived(flow, payload, len);
        break;
    case LinkCommand::CloseFile:
        // Reads and uploads both end with CloseFile, so the flow alone tells OnCloseFileReceived
        // which one has finished.
        link.take();
        OnCloseFileReceived(flow);
        break;
    case LinkCommand::DeleteFile:
        link.take();
        onUploadReplaced(flow);
        break;
    case LinkCommand::MoveFile:
        link.take();
        onUploadInstalled(flow);
        break;
    default:
        break;
    }
}

// Decides for each flow between reading the file, uploading it and skipping the step. An empty
// reply counts as "exists", so for the two install-name checks it prevents an upload instead of
// starting one.
void UpdateChain::onFileInfoReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                                     std::uint16_t length)
{
    link.take();
    // The directory entry after the result is not needed.
    const std::uint8_t result = length > 0 ? data[0] : fileExists;
    if (result != fileExists && result != noFile) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::onFileInfoReceived) Result %1 for the %2 "
                              "check: the chain goes on without it")
                   .arg(result)
                   .arg(QLatin1String(
                       QMetaEnum::fromType<LinkRequests::Flow>().valueToKey(int(flow))));
    }
    switch (flow) {
    case LinkRequests::Flow::MapCheck:
        if (result == fileExists) {
            qCInfo(linkLog).noquote()
                << QStringLiteral("(BluetoothManager::onFileInfoReceived) Checking Map.tgm file "
                                  "on Vrin to compare hashcode ");
            // Set only now because there is a file to read. It stays set until the copy has been
            // read and closed.
            _checkMapFileInProgress = true;
            check.open(flow, LoggerPath::map);
        } else if (result == noFile) {
            qCInfo(linkLog).noquote() << QStringLiteral(
                "(BluetoothManager::onFileInfoReceived) No Map.tgm file on Vrin, update needed");
            _checkMapFileInProgress = false;
            updateTGMMapFile();
        } else {
            continueChain(Step::LoggerFirmware);
        }
        break;
    // For the two firmware flows only noFile leads to an upload. Error results are treated like an
    // occupied name: the flag is cleared and the chain goes on.
    case LinkRequests::Flow::LoggerFirmware:
        if (result == noFile) {
            updateVrinFirm();
        } else {
            // A firmware already waits on the logger for its install.
            _updateVrinFirmInProgress = false;
            continueChain(Step::BluetoothFirmware);
        }
        break;
    case LinkRequests::Flow::BluetoothFirmware:
        if (result == noFile) {
            updateBluetoothFirm();
        } else {
            _updateBluetoothFirmInProgress = false;
            continueChain(Step::Display);
        }
        break;
    // The check flag was set with the request and stays set during the read. updateDisplayFirm
    // clears it on the noFile path, onDisplayCheckRead after a read.
    case LinkRequests::Flow::DisplayCheck:
        if (result == fileExists) {
            check.open(flow, LoggerPath::displayFirmware);
        } else if (result == noFile) {
            updateDisplayFirm();
        } else {
            _checkDisplayFirmInProgress = false;
            continueChain(Step::Sessions);
        }
        break;
    default:
        break;
    }
}

// Runs once the logger's copy is read and closed. The copy matches when its leading digest equals
// the one saved by startMapCheck and its own content is whole; otherwise the local map is
// uploaded.
void UpdateChain::onMapCheckRead()
{
    _checkMapFileInProgress = false;
    const std::vector<unsigned char> &bytes = check.file().bytes();
    const QByteArray loggerCopy(reinterpret_cast<const char *>(bytes.data()),
                                qsizetype(bytes.size()));
    // A copy cut short keeps its digest: only a whole one counts as the same.
    const bool same = loggerCopy.left(TgmBuilder::digestSize) == localMapHash
                      && TgmBuilder::isWellFormed(loggerCopy);
    if (!same) {
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::OnCloseFileReceived) Checking Map File done, update needed");
        updateTGMMapFile();
        return;
    }
    if (checkForFirmUpdate())
        return;
    qCInfo(linkLog).noquote() << QStringLiteral(
        "(BluetoothManager::OnCloseFileReceived) Checking Map File done, "
        "hashcode are the same, no update needed");
    // The logger firmware was checked just above, so the chain resumes one step further on and
    // does not check it twice.
    continueChain(Step::BluetoothFirmware);
}

void UpdateChain::onDisplayCheckRead()
{
    _checkDisplayFirmInProgress = false;
    const std::vector<unsigned char> &bytes = check.file().bytes();
    // The limit is the smaller of nine and the file size, so a short or empty file is not read
    // past its end. Without a NUL the text simply stops at that limit.
    const auto head = bytes.begin() + std::min<std::ptrdiff_t>(displayVersionBytes, bytes.size());
    const auto end = std::find(bytes.begin(), head, '\0');
    const QString loggerVersion = QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()),
                                                    end - bytes.begin());
    if (checkVersionNumbers(firmware.version(LocalFirmware::displayKey), loggerVersion) == 1)
        updateDisplayFirm();
    else
        continueChain(Step::Sessions);
}

bool UpdateChain::checkCurrentFirmVersion(const QString &version)
{
    return VersionText::isAtLeast(version, updatableMajor, updatableMinor);
}

int UpdateChain::checkVersionNumbers(const QString &newVersion, const QString &current)
{
    return VersionText::compareFirmware(newVersion, current);
}

QByteArray UpdateChain::readTGMMapFile()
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

// Also serves as the test for whether a flow uploads at all: MapCheck and DisplayCheck have no row
// and give null. The two firmware flows do have one, since the same flow covers their check and
// their upload.
const UpdateChain::UploadKind *UpdateChain::uploadKind(LinkRequests::Flow flow)
{
    static constexpr UploadKind kinds[] = {
        {LinkRequests::Flow::MapUpload, "updateTGMMapFile",
         QT_TRANSLATE_NOOP("BluetoothManager", "Map file updating..."),
         "Map.tgm file creation on Vrin", LoggerPath::mapUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Map file updated ")},
        {LinkRequests::Flow::LoggerFirmware, "updateVrinFirm",
         QT_TRANSLATE_NOOP("BluetoothManager", "Vrin Firmware updating..."),
         "Vrin Firmware file creation on Vrin", LoggerPath::firmwareUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Vrin Firmware updated ")},
        {LinkRequests::Flow::BluetoothFirmware, "updateBluetoothFirm",
         QT_TRANSLATE_NOOP("BluetoothManager", "Bluetooth Firmware updating..."),
         "Bluetooth Firmware file creation on Vrin", LoggerPath::bluetoothUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Bluetooth Firmware updated ")},
        {LinkRequests::Flow::DisplayUpload, "updateDisplayFirm",
         QT_TRANSLATE_NOOP("BluetoothManager", "Display Firmware updating..."),
         "Display Firmware file creation on Vrin", LoggerPath::displayUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Display Firmware updated ")},
    };
    for (const UploadKind &kind : kinds) {
        if (kind.flow == flow)
            return &kind;
    }
    return nullptr;
}

// Reads the file afresh, since it may have changed or gone since its digest was taken for the
// check.
void UpdateChain::updateTGMMapFile()
{
    _updateMapFileInProgress = true;
    const QByteArray data = readTGMMapFile();
    // Only a whole file goes: a digest followed by whole records it matches.
    if (!TgmBuilder::isWellFormed(data)) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::updateTGMMapFile) The local Map.tgm is not "
                              "whole (%1 bytes): nothing is uploaded")
                   .arg(data.size());
        // The flag goes down before the chain moves on, or inProgress would keep reporting a map
        // upload that did not start.
        _updateMapFileInProgress = false;
        continueChain(Step::LoggerFirmware);
        return;
    }
    startUpload(*uploadKind(LinkRequests::Flow::MapUpload), data);
}

// The image read here is picked up through firmware.image() in uploadFirmware, so the read has to
// come immediately before that call and match the flow. Its flag was already set by
// checkForFirmUpdate.
void UpdateChain::updateVrinFirm()
{
    if (link.logger().isOxa())
        firmware.readUoFirmFile();
    else
        firmware.readUfFirmFile();
    uploadFirmware(LinkRequests::Flow::LoggerFirmware, _updateVrinFirmInProgress,
                   Step::BluetoothFirmware);
}

void UpdateChain::updateBluetoothFirm()
{
    firmware.readUbFirmFile();
    uploadFirmware(LinkRequests::Flow::BluetoothFirmware, _updateBluetoothFirmInProgress,
                   Step::Display);
}

// Hands over from the check flag to the upload flag, because map and display use separate flags
// for the two phases.
void UpdateChain::updateDisplayFirm()
{
    _checkDisplayFirmInProgress = false;
    _updateDisplayFirmInProgress = true;
    firmware.readUdFirmFile();
    uploadFirmware(LinkRequests::Flow::DisplayUpload, _updateDisplayFirmInProgress, Step::Sessions);
}

// inProgress is a reference to the member flag of the step, so clearing it here changes what
// inProgress() and flags() report.
void UpdateChain::uploadFirmware(LinkRequests::Flow flow, bool &inProgress, Step next)
{
    const UploadKind &kind = *uploadKind(flow);
    // The file was missing or refused as it was read again.
    if (firmware.image().isEmpty()) {
        qCInfo(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::%1) No firmware image to upload: nothing is "
                              "uploaded")
                   .arg(QLatin1String(kind.starter));
        inProgress = false;
        continueChain(next);
        return;
    }
    startUpload(kind, firmware.image());
}

// Loads the data before the request goes out, since the replies that follow work from upload
// alone. The bytes are written under the temporary name, which leaves the file in use untouched
// until the upload is complete.
void UpdateChain::startUpload(const UploadKind &kind, const QByteArray &data)
{
    upload.start(data);
    linkTrace(QStringLiteral("(BluetoothManager::%1) %2")
                  .arg(QLatin1String(kind.starter), QLatin1String(kind.label)));
    emit fileDownloading(linkText(kind.label), 0);
    if (link.expect(kind.flow, LinkCommand::CreateFile))
        link.commands().CreateFile(kind.temporary, LinkCommand::CreateAlways, LinkCommand::Write);
}

void UpdateChain::OnCreateFileReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                                       std::uint16_t length)
{
    const UploadKind *kind = uploadKind(flow);
    // No row means that the file was opened for a check, so the reply belongs to the remote read.
    if (!kind) {
        check.OnCreateFileReceived(data, length);
        return;
    }
    if (length < minimumReplySize)
        return;
    link.take();
    qCInfo(linkLog).noquote() << QStringLiteral("(BluetoothManager::OnCreateFileReceived) ")
                                     + QLatin1String(kind->created);
    sendUploadStep(flow, linkText(kind->label));
}

// The command announced here must be the one WriteFile sends, and both choose by
// upload.isComplete(). Nothing may change the upload between the two calls, or the reply would not
// match the expected command.
void UpdateChain::sendUploadStep(LinkRequests::Flow flow, const QString &label)
{
    if (link.expect(flow, upload.isComplete() ? LinkCommand::CloseFile : LinkCommand::WriteFile))
        WriteFile(label);
}

void UpdateChain::WriteFile(const QString &label)
{
    if (upload.isComplete()) {
        link.commands().CloseFile();
        return;
    }
    // The percentage is taken before the chunk is requested, so it shows what the logger had
    // already asked past, not the chunk about to leave.
    emit fileDownloading(label, static_cast<int>(upload.percent()));
    link.commands().WriteFile(upload.nextRequest());
}

// The logger steers the upload: its reply names the offset it wants next, and the following chunk
// starts there. Bytes 00 02 00 00 are read as little-endian 512.
void UpdateChain::OnWriteFileReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                                      std::uint16_t length)
{
    if (length < minimumReplySize)
        return;
    link.take();
    upload.setOffset(qFromLittleEndian<std::uint32_t>(data));
    // With a limit of three, the fourth stalled reply in a row ends the link. Without this a
    // logger repeating the same offset would be sent the same chunk without end.
    if (upload.stalledReplies() > maxStalledReplies) {
        link.endLink(QStringLiteral("(BluetoothManager::OnWriteFileReceived) No progress in %1 "
                                    "replies at offset %2")
                         .arg(upload.stalledReplies())
                         .arg(upload.offset()));
        return;
    }
    // Later chunks carry an empty name; only the first one, sent after the create reply, repeats
    // the label.
    sendUploadStep(flow, QString());
}

// After a read, judges the copy; after an upload, starts the installation. Map and display files
// may already exist under their final name, so that name is deleted first. The firmware flows move
// at once, because their upload began only after the logger reported no file there.
void UpdateChain::OnCloseFileReceived(LinkRequests::Flow flow)
{
    switch (flow) {
    case LinkRequests::Flow::MapCheck:
        onMapCheckRead();
        break;
    case LinkRequests::Flow::DisplayCheck:
        onDisplayCheckRead();
        break;
    case LinkRequests::Flow::MapUpload:
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::OnCloseFileReceived) Close Map File after update");
        if (link.expect(flow, LinkCommand::DeleteFile))
            link.commands().DeleteFile(LoggerPath::map);
        break;
    case LinkRequests::Flow::DisplayUpload:
        if (link.expect(flow, LinkCommand::DeleteFile))
            link.commands().DeleteFile(LoggerPath::displayFirmware);
        break;
    case LinkRequests::Flow::LoggerFirmware:
        if (link.expect(flow, LinkCommand::MoveFile))
            link.commands().MoveFile(uploadKind(flow)->temporary, loggerFirmwareTarget());
        break;
    case LinkRequests::Flow::BluetoothFirmware:
        if (link.expect(flow, LinkCommand::MoveFile))
            link.commands().MoveFile(uploadKind(flow)->temporary, LoggerPath::standardFirmware);
        break;
    default:
        break;
    }
}

// Reached by the map and display uploads, the only ones that send DeleteFile. The delete result is
// not looked at, so a missing old file does not hold up the move.
void UpdateChain::onUploadReplaced(LinkRequests::Flow flow)
{
    const UploadKind *kind = uploadKind(flow);
    if (!kind)
        return;
    // The old file is gone (or was never there): the new one takes its name.
    const char *target = flow == LinkRequests::Flow::MapUpload ? LoggerPath::map
                                                               : LoggerPath::displayFirmware;
    if (link.expect(flow, LinkCommand::MoveFile))
        link.commands().MoveFile(kind->temporary, target);
}

void UpdateChain::onUploadInstalled(LinkRequests::Flow flow)
{
    const UploadKind *kind = uploadKind(flow);
    if (!kind)
        return;
    // Drops the uploaded bytes, which are no longer needed once the file has its final name.
    upload.start({});
    emit fileDownloading(linkText(kind->installed), 100);
    // Each case clears its flag before continuing, because continueChain may start another step or
    // emit sessionsDue in the same call, and a listener may ask inProgress(). Each then goes on to
    // the step after its own.
    switch (flow) {
    case LinkRequests::Flow::MapUpload:
        _updateMapFileInProgress = false;
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::onReceived) Map file updated ");
        continueChain(Step::LoggerFirmware);
        break;
    case LinkRequests::Flow::LoggerFirmware:
        _updateVrinFirmInProgress = false;
        continueChain(Step::BluetoothFirmware);
        break;
    case LinkRequests::Flow::BluetoothFirmware:
        _updateBluetoothFirmInProgress = false;
        continueChain(Step::Display);
        break;
    case LinkRequests::Flow::DisplayUpload:
        _updateDisplayFirmInProgress = false;
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::onReceived) Display Firmware updated ");
        continueChain(Step::Sessions);
        break;
    default:
        break;
    }
}
