#include "bluetoothmanager.h"

#include "devicefolder.h"
#include "downloadregistry.h"
#include "linktrace.h"
#include "loggerpaths.h"
#include "rawsession.h"

#include <QDebug>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

// One synchronisation cycle: list "0:/", keep its new raw files, list
// "0:/DAQ" into the same list, keep the new ones again, then download them
// one at a time, lowest number first (bluetoothmanager_download.cpp).

namespace {

constexpr char registryFileName[] = "Download";

bool namesKind(const FileInfo &entry, const char *extension)
{
    return entry.nameText().contains(QLatin1String(extension), Qt::CaseInsensitive);
}

} // namespace

void BluetoothManager::checkForFilesOnVrin()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => IN "));
    // A map check asked for during the last flow goes first.
    if (runPendingMapCheck()) {
        linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => OUT "));
        return;
    }
    // A second start would empty the list of the cycle under way.
    if (_VrinDownloading || fileDownloadInProgress || !requests.isIdle()) {
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::checkForFilesOnVrin) A synchronisation or a transfer is running");
        linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => OUT "));
        return;
    }
    _VrinDownloading = true;
    daqListed = false;
    _newFilesToDownloadList.clear();
    if (!getFilesListOnVrin(LoggerPath::root)) {
        _VrinDownloading = false;
        // Refused for now (the logger records, its protocol version is not
        // known yet, an update runs): asked again while the link lasts.
        if (socket && connectedDevice && !filesTimer->isActive())
            filesTimer->start(intervals.files);
    }
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => OUT "));
}

bool BluetoothManager::getFilesListOnVrin(std::string path)
{
    linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => IN "));
    // The checks that follow a new link come first: they list the sessions
    // at their end.
    if (deviceRecording || updateInProgress() || !socket || !connectedDevice
        || fileDownloadInProgress || !requests.isIdle() || olderProtocol()
        || postConnect.isPending()) {
        linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT 1"));
        return false;
    }
    if (!isSelected(connectedDevice) && !deleteAllRequested) {
        linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT 2"));
        return false;
    }

    filesTimer->stop();
    expectReply(Flow::Listing, LinkCommand::OpenDirectory);
    OpenDirectory(path.c_str());
    linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT "));
    return true;
}

void BluetoothManager::onOpenDirectory()
{
    requests.clear();
    linkTrace(QStringLiteral("[BluetoothManager] onOpenDirectory => IN "));
    dirIndex = 0;
    emptyListingReplies = 0;
    _VrinDownloading = true;
    askDirectoryEntries();
    linkTrace(QStringLiteral("[BluetoothManager] onOpenDirectory => OUT "));
}

void BluetoothManager::askDirectoryEntries()
{
    if (expectReply(Flow::Listing, LinkCommand::ReadDirectory))
        sendNumber(LinkCommand::ReadDirectory, std::uint32_t(dirIndex));
}

void BluetoothManager::onReadDirectory(const std::uint8_t *data, std::uint16_t length)
{
    // A reply for another index (a repeated or late one) leaves the request
    // it does not answer outstanding.
    constexpr std::uint16_t indexSize = sizeof(std::uint32_t);
    if (olderProtocol() || length < indexSize
        || qFromLittleEndian<std::uint32_t>(data) != std::uint32_t(dirIndex)) {
        qInfo().noquote()
            << QStringLiteral(
                   "(BluetoothManager::onReadDirectory) Reply for another index dropped, "
                   "%1 awaited")
                   .arg(dirIndex);
        return;
    }
    requests.clear();
    if (length - indexSize < FileInfo::wireSize) {
        if (++emptyListingReplies > maxStalledReplies) {
            endStalledLink(
                QStringLiteral("(BluetoothManager::onReadDirectory) No entry in %1 replies at "
                               "index %2")
                    .arg(emptyListingReplies)
                    .arg(dirIndex));
            return;
        }
    } else {
        emptyListingReplies = 0;
    }

    for (int at = indexSize; at + FileInfo::wireSize <= length; at += FileInfo::wireSize) {
        const FileInfo entry = FileInfo::fromEntry(data + at);
        ++dirIndex;
        if (entry.isEnd()) {
            endOfListing();
            return;
        }
        collectEntry(entry);
    }
    linkTrace(QStringLiteral("[BluetoothManager] onReadDirectory => More download required"));
    askDirectoryEntries();
}

void BluetoothManager::collectEntry(const FileInfo &entry)
{
    if (deleteSessionListed || deleteDaqListed) {
        const bool ownDirectory = entry.isDotEntry() && entry.isDirectory();
        if (!ownDirectory && !filesToDeleteList.contains(entry))
            filesToDeleteList.append(entry);
        return;
    }
    if (entry.isDotEntry() || entry.isDirectory()) {
        qInfo().noquote() << QStringLiteral("[BluetoothManager] onReadDirectory => not process ")
                                 + entry.nameText();
        return;
    }
    if (!_newFilesToDownloadList.contains(entry)) {
        _newFilesToDownloadList.append(entry);
        qInfo().noquote() << QStringLiteral(
                                 "[BluetoothManager] onReadDirectory => Append new file ")
                                 + entry.nameText();
    }
}

void BluetoothManager::endOfListing()
{
    // A request made during the listing of "0:/DAQ" waits for the next
    // cycle's "0:/": the entries here come from two folders.
    if (deleteAllRequested && !daqListed) {
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::onReadDirectory) Delete all files on Vrin requested");
        deleteAllFilesOnVrin();
        return;
    }
    readAlreadyDownloadedFiles();
    checkForNewFiles();
}

QString BluetoothManager::deviceFolder() const
{
    if (!connectedDevice)
        return QString();
    return DeviceFolder::locate(acquisitionFolder(), connectedDevice->getDeviceName(),
                                connectedDevice->getMacAddressForIniFiles());
}

QString BluetoothManager::registryPath() const
{
    return deviceFolder() + QLatin1Char('/') + QLatin1String(registryFileName);
}

void BluetoothManager::readAlreadyDownloadedFiles()
{
    const DownloadRegistry registry(registryPath());
    downloadedNumberList.clear();
    if (!registry.exists()) {
        qInfo().noquote() << QStringLiteral(
                                 "(BluetoothManager::readAlreadyDownloadedFiles) Error : No file ")
                                 + registry.path();
        return;
    }
    downloadedNumberList = registry.read();
}

void BluetoothManager::checkForNewFiles()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForNewFiles => IN "));
    kpwNumberList.clear();
    tkdNumberList.clear();
    std::int32_t highest = 0;
    for (std::uint32_t number : std::as_const(downloadedNumberList))
        highest = std::max(highest, std::int32_t(number));

    QList<FileInfo> kept;
    for (const FileInfo &entry : std::as_const(_newFilesToDownloadList)) {
        const std::int32_t number = entry.fileNumber();
        if (number <= highest || entry.size == 0)
            continue;
        QList<std::int32_t> *numbers = namesKind(entry, ".kpw")   ? &kpwNumberList
                                       : namesKind(entry, ".tkd") ? &tkdNumberList
                                                                  : nullptr;
        if (!numbers || numbers->contains(number))
            continue;
        numbers->append(number);
        kept.append(entry);
    }
    // Lowest number first, so that a cycle cut short leaves only numbers
    // above the last one recorded; of a .tkd file and its .kpw twin, the
    // .tkd comes first, as its version decides whether the twin is fetched.
    std::stable_sort(kept.begin(), kept.end(), [](const FileInfo &a, const FileInfo &b) {
        const bool aTkd = RawSession::isTkdSuffix(a.suffix());
        const bool bTkd = RawSession::isTkdSuffix(b.suffix());
        return std::pair(a.fileNumber(), !aTkd) < std::pair(b.fileNumber(), !bTkd);
    });
    _newFilesToDownloadList = kept;
    for (const FileInfo &entry : std::as_const(_newFilesToDownloadList)) {
        qInfo().noquote() << QStringLiteral("(BluetoothManager::checkForNewFiles) To download: ")
                                 + entry.nameText();
    }
    linkTrace(QStringLiteral("[BluetoothManager checkForNewFiles => OUT "));
    downloadNewFilesOnVrin();
}

bool BluetoothManager::writeDownloadFile()
{
    const DownloadRegistry registry(registryPath());
    if (!registry.exists()) {
        qInfo().noquote() << QStringLiteral(
                                 "(BluetoothManager::writeDownloadFile) Error : No file ")
                                 + registry.path();
    }
    return registry.append(std::uint32_t(currentFileNumber));
}

void BluetoothManager::closeDirectory()
{
    linkTrace(QStringLiteral("[BluetoothManager] closeDirectory => IN"));
    filesToDeleteList.clear();
    sessionName.clear();
    sessionFilePath.clear();
    currentSuffix.clear();
    dirIndex = 0;
    write(LinkCommand::CloseDirectory, nullptr, 0);
    linkTrace(QStringLiteral("[BluetoothManager] closeDirectory => OUT"));
}

void BluetoothManager::endCycle()
{
    closeDirectory();
    _newFilesToDownloadList.clear();
    // The last raw file is not kept in memory until the next cycle.
    download.start();
    fileDownloadInProgress = false;
    daqListed = false;
    _VrinDownloading = false;
    filesTimer->start(intervals.files);
    emit fileDownloading(QStringLiteral("Vrin ready"), -1);
}
