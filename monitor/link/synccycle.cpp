/*
 * Fetches the logger's raw files and turns them into session files, driven by replies instead of a
 * blocking loop. Each listing ends in endOfListing(), which hands the entries to a waiting
 * delete-all or filters them and calls downloadNewFilesOnVrin(). That method first starts the
 * second listing, then opens one file; each close reply saves the session and calls it again for
 * the next. _VrinDownloading, daqListed and fileDownloadInProgress hold the position in the cycle,
 * and both endCycle() and clear() reset all three.
 */
#include "synccycle.h"

#include "deleteall.h"
#include "device.h"
#include "devicefolder.h"
#include "downloadregistry.h"
#include "linkcommands.h"
#include "linkedlogger.h"
#include "linklog.h"
#include "linktrace.h"
#include "loggerpaths.h"
#include "newsessions.h"
#include "rawsession.h"
#include "remotelisting.h"
#include "sessionname.h"
#include "suiteconfig.h"
#include "tkdfiledecoder.h"
#include "tq1file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

constexpr char registryFileName[] = "Download";

} // namespace

SyncCycle::SyncCycle(LinkRequests &link, RemoteListing &listing, DeleteAll &deleteAll,
                     const QString &configIniPath, QObject *parent)
    : QObject(parent)
    , link(link)
    , listing(listing)
    , deleteAll(deleteAll)
    , configIniPath(configIniPath)
    , filesTimer(new QTimer(this))
    , download(link)
{
    // Sends the replies of the Download flow to onReply(), where the open, read and close replies
    // move the cycle on.
    link.route(LinkRequests::Flow::Download, this);
    // The timer only announces that a cycle is due; it starts none itself. It is not single-shot,
    // so due() comes again after each interval until the timer is stopped.
    connect(filesTimer, &QTimer::timeout, this, &SyncCycle::due);
    connect(&deleteAll, &DeleteAll::finished, this, &SyncCycle::onDeleteAllFinished);
}

void SyncCycle::postpone()
{
    // Starting a running timer restarts it, so a second call puts due() a full interval from now:
    // 10 seconds with the default of 10000.
    filesTimer->start(interval);
}

bool SyncCycle::isScheduled() const
{
    return filesTimer->isActive();
}

void SyncCycle::checkForFilesOnVrin()
{
    // A second start would empty the list of the cycle under way.
    if (_VrinDownloading || fileDownloadInProgress || !link.isIdle()) {
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::checkForFilesOnVrin) A synchronisation or a transfer is running");
        return;
    }
    // Marked as running before the listing is requested. A refusal must take the mark back below,
    // or every later call would be turned away as a second start.
    _VrinDownloading = true;
    // While this is false, downloadNewFilesOnVrin() asks for the listing of "0:/DAQ" instead of
    // opening a file.
    daqListed = false;
    _newFilesToDownloadList.clear();
    if (!getFilesListOnVrin(LoggerPath::root)) {
        _VrinDownloading = false;
        // Refused for now (the logger records, its protocol version is not
        // known yet, an update runs): asked again while the link lasts.
        if (link.logger().device() && !filesTimer->isActive())
            postpone();
    }
}

void SyncCycle::deleteFilesOnVrin()
{
    // Recorded before the checks, so endOfListing() can find the request even when this method
    // returns early.
    deleteAll.request();
    // Refused while another flow runs: the request is carried out at the
    // end of the next listing of "0:/".
    if (_VrinDownloading || !link.isIdle())
        return;
    _newFilesToDownloadList.clear();
    daqListed = false;
    if (getFilesListOnVrin(LoggerPath::root))
        _VrinDownloading = true;
}

bool SyncCycle::getFilesListOnVrin(const std::string &path)
{
    // Both folders use the same two callbacks, so their entries gather in one list. Only daqListed
    // tells endOfListing() which of the two listings has ended.
    if (!listing.getFilesListOnVrin(
            path.c_str(), [this](const FileInfo &entry) { collectEntry(entry); },
            [this] { endOfListing(); }))
        return false;
    // Stopped only once the listing is accepted: after a refusal a timer already running goes on
    // and brings the next attempt.
    filesTimer->stop();
    return true;
}

void SyncCycle::collectEntry(const FileInfo &entry)
{
    // Folders and dot entries never enter the list, so neither the downloads nor the delete-all
    // receive them.
    if (entry.isDotEntry() || entry.isDirectory()) {
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "[BluetoothManager] onReadDirectory => not process ")
                                         + entry.nameText();
        return;
    }
    // During the second listing the list still holds the files kept from "0:/", so an equal entry
    // is dropped across both folders, not just within one.
    if (!_newFilesToDownloadList.contains(entry)) {
        _newFilesToDownloadList.append(entry);
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "[BluetoothManager] onReadDirectory => Append new file ")
                                         + entry.nameText();
    }
}

void SyncCycle::endOfListing()
{
    // A request made during the listing of "0:/DAQ" waits for the next
    // cycle's "0:/": the entries here come from two folders.
    if (deleteAll.isRequested() && !daqListed) {
        qCInfo(linkLog).noquote() << QStringLiteral(
            "(BluetoothManager::onReadDirectory) Delete all files on Vrin requested");
        // The exchange moves the entries out and leaves the list empty. The cycle still counts as
        // running until onDeleteAllFinished() is called, which keeps a new listing from starting
        // meanwhile.
        deleteAll.deleteAllFilesOnVrin(std::exchange(_newFilesToDownloadList, {}));
        return;
    }
    // Must come before the filter, which compares the entries with the numbers read here. Both
    // listings pass through, so the registry is read twice in a full cycle.
    readAlreadyDownloadedFiles();
    checkForNewFiles();
}

void SyncCycle::onDeleteAllFinished()
{
    // A cycle taken over by the delete-all does not pass through endCycle(), so the running mark
    // is lowered and the next cycle scheduled here.
    _newFilesToDownloadList.clear();
    _VrinDownloading = false;
    postpone();
}

QString SyncCycle::deviceFolder() const
{
    const Device *device = link.logger().device();
    if (!device)
        return QString();
    // The configuration is opened at each call, and the device's name and address then select its
    // folder below the acquisition folder.
    return DeviceFolder::locate(SuiteConfig(configIniPath).acquisitionFolder(),
                                device->getDeviceName(), device->getMacAddressForIniFiles());
}

QString SyncCycle::registryPath() const
{
    return deviceFolder() + QLatin1Char('/') + QLatin1String(registryFileName);
}

void SyncCycle::readAlreadyDownloadedFiles()
{
    const DownloadRegistry registry(registryPath());
    // Emptied before the existence test: without a registry no number counts as downloaded, and
    // none read earlier, perhaps for another logger, stays behind.
    downloadedNumberList.clear();
    if (!registry.exists()) {
        qCInfo(linkLog).noquote() << QStringLiteral("(BluetoothManager::readAlreadyDownloadedFiles)"
                                                    " Error : No file ")
                                         + registry.path();
        return;
    }
    downloadedNumberList = registry.read();
}

void SyncCycle::checkForNewFiles()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForNewFiles => IN "));
    // On the second pass the input is the files kept from "0:/" plus the entries of "0:/DAQ". The
    // results replace those of the first pass, so the numbers cover both folders.
    NewSessions kept = NewSessions::select(_newFilesToDownloadList, downloadedNumberList);
    // Still needed after the filter: decoding a .tkd file of a complete version takes its number
    // out of this list, and a .kpw file whose number is gone is then not downloaded.
    kpwNumberList = kept.kpwNumbers;
    tkdNumberList = kept.tkdNumbers;
    _newFilesToDownloadList = kept.files;
    for (const FileInfo &entry : std::as_const(_newFilesToDownloadList)) {
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "(BluetoothManager::checkForNewFiles) To download: ")
                                         + entry.nameText();
    }
    linkTrace(QStringLiteral("[BluetoothManager checkForNewFiles => OUT "));
    // After the listing of "0:/" this call requests "0:/DAQ"; after that second listing it opens
    // the first file or ends the cycle.
    downloadNewFilesOnVrin();
}

bool SyncCycle::writeDownloadFile()
{
    const DownloadRegistry registry(registryPath());
    if (!registry.exists()) {
        // A missing registry is only logged. The append is tried all the same, and its result
        // alone decides whether the file counts as recorded.
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "(BluetoothManager::writeDownloadFile) Error : No file ")
                                         + registry.path();
    }
    return registry.append(std::uint32_t(currentFileNumber));
}

void SyncCycle::closeDirectory()
{
    linkTrace(QStringLiteral("[BluetoothManager] closeDirectory => IN"));
    // With the path empty, saveDownloadedSession() refuses to write, so a close reply handled
    // after this point cannot save under an old name.
    sessionName.clear();
    sessionFilePath.clear();
    currentSuffix.clear();
    listing.clear();
    link.commands().closeDirectory();
    linkTrace(QStringLiteral("[BluetoothManager] closeDirectory => OUT"));
}

void SyncCycle::endCycle()
{
    closeDirectory();
    _newFilesToDownloadList.clear();
    // The last raw file is not kept in memory until the next cycle.
    download.clear();
    fileDownloadInProgress = false;
    daqListed = false;
    _VrinDownloading = false;
    postpone();
    // Emitted last, so a directly connected slot finds isRunning() false and the next cycle
    // already scheduled. The value -1 lies outside the 0 to 100 reported during a transfer.
    emit fileDownloading(QStringLiteral("Vrin ready"), -1);
}

void SyncCycle::clear()
{
    // Unlike endCycle(), this sends no CloseDirectory and starts no timer, because the link that
    // would carry them out has ended.
    filesTimer->stop();
    _newFilesToDownloadList.clear();
    _VrinDownloading = false;
    fileDownloadInProgress = false;
    daqListed = false;
    // A raw file cut off is fetched whole by a later link.
    download.clear();
    sessionName.clear();
    sessionFilePath.clear();
    currentSuffix.clear();
}

void SyncCycle::downloadNewFilesOnVrin()
{
    linkTrace(QStringLiteral("[BluetoothManager] => downloadNewFilesOnVrin"));
    if (!daqListed) {
        // Set before the request, because the end of this listing leads back here. If it were
        // still false then, "0:/DAQ" would be listed again without end.
        daqListed = true;
        // Refused (the logger started recording, say): the files of "0:/"
        // alone are not fetched, as a lower number may wait in "0:/DAQ".
        if (!getFilesListOnVrin(LoggerPath::daq))
            endCycle();
        return;
    }
    // One raw file at a time: the download buffer and the fields for the current number, suffix
    // and session hold a single file.
    if (fileDownloadInProgress)
        return;

    FileInfo entry;
    // Passes over dropped entries until a file is found or the list is empty. Say number 12 has
    // both files and the .tkd comes first. If its version is complete, decoding removes 12 from
    // kpwNumberList and the .kpw is dropped here; if it is older, 12 stays listed and the .kpw is
    // fetched.
    for (;;) {
        if (_newFilesToDownloadList.isEmpty()) {
            linkTrace(QStringLiteral(
                "[BluetoothManager] downloadNewFilesOnVrin => Plus de fichiers à telecharger "));
            endCycle();
            return;
        }
        entry = _newFilesToDownloadList.takeFirst();
        // A .kpw file whose .tkd twin was decoded in this cycle is dropped.
        if (RawSession::isTkdSuffix(entry.suffix()) || kpwNumberList.contains(entry.fileNumber()))
            break;
        qCInfo(linkLog).noquote() << QStringLiteral(
                                         "(BluetoothManager::downloadNewFilesOnVrin) %1 dropped, "
                                         "its .tkd twin was saved")
                                         .arg(entry.nameText());
    }

    fileDownloadInProgress = true;
    // postpone() is public and may have started the timer since the listing, so it is stopped
    // again to keep due() from coming during the transfer.
    filesTimer->stop();
    // The name must be set before the path is sought: fileAutoRename() starts from sessionName and
    // may change it.
    sessionName = convertDateToFilename(entry);
    sessionFilePath = fileAutoRename();
    qCInfo(linkLog).noquote()
        << QStringLiteral(
               "TKD (BluetoothManager::downloadNewFilesOnVrin) Fichier a telecharger, nom : ")
               + sessionName;
    // The entry is a local copy already taken off the list, so the reply handlers, which run after
    // this method has returned, get the number and suffix from these fields.
    currentFileNumber = entry.fileNumber();
    currentSuffix = entry.suffix();

    const bool tkd = RawSession::isTkdSuffix(currentSuffix);
    // The root path "0:/" already ends in a slash, while "0:/DAQ" needs one before the file name.
    const QByteArray path = (tkd ? QByteArray(LoggerPath::daq) + '/' : QByteArray(LoggerPath::root))
                            + entry.nameText().toLatin1();
    if (tkd) {
        // Reset for each .tkd file, so that its first bytes are checked even when an earlier file
        // has passed.
        tkdChecked = false;
        qCInfo(linkLog).noquote()
            << QStringLiteral(
                   "TKD (BluetoothManager::downloadNewFilesOnVrin) CreateFile TQ1 from TKD file : ")
                   + sessionName;
    } else {
        qCInfo(linkLog).noquote()
            << QStringLiteral(
                   "TKD (BluetoothManager::downloadNewFilesOnVrin) CreateFile TQ1 from KPW file : ")
                   + sessionName;
    }
    if (!download.open(LinkRequests::Flow::Download, path.constData()))
        return;
    // A .tkd file is announced as being checked, since its first bytes may still end the transfer
    // in favour of the .kpw twin.
    emit fileDownloading(
        sessionName
            + (tkd ? QCoreApplication::translate("BluetoothManager", " check validity...")
                   : QCoreApplication::translate("BluetoothManager", " download in progress...")),
        0);
}

QString SyncCycle::convertDateToFilename(const FileInfo &entry) const
{
    // Both fields are narrowed to the 16 bits of a FAT stamp. FAT dates hold years since 1980,
    // month and day in 7, 4 and 5 bits: 0x5A21 is 45, 1 and 1, thus 1 January 2025.
    QDateTime time = SessionName::fatTime(std::uint16_t(entry.date), std::uint16_t(entry.time));
    if (!time.isValid()) {
        // Still a name the Analyzer can read a date from.
        time = QDateTime::currentDateTimeUtc();
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::convertDateToFilename) %1 has no "
                              "valid time stamp (date 0x%2, time 0x%3): named "
                              "after the current time")
                   .arg(entry.nameText())
                   .arg(entry.date, 4, 16, QLatin1Char('0'))
                   .arg(entry.time, 4, 16, QLatin1Char('0'));
    }
    // The word between date and time is translated, so the file name depends on the program's
    // language.
    return SessionName::text(time, QCoreApplication::translate("BluetoothManager", " at "));
}

QString SyncCycle::fileAutoRename()
{
    const QString folder = deviceFolder();
    if (!QDir(folder).exists()) {
        if (QDir().mkpath(folder)) {
            qCInfo(linkLog).noquote()
                << QStringLiteral("(BluetoothManager::fileAutoRename) Created "
                                  "a repo that should already exists ! ")
                       + folder;
        } else {
            // Not fatal here: the path is still worked out, and the attempt to save decides
            // whether the cycle goes on.
            qCWarning(linkLog).noquote()
                << QStringLiteral("(BluetoothManager::fileAutoRename) Error in "
                                  "trying to create a repo that should already "
                                  "exists ! ")
                       + folder;
        }
    }
    const SessionName::Path free = SessionName::freePath(folder, sessionName);
    // The name is taken over with the path, so later messages and the decoder use the name under
    // which the session is saved.
    sessionName = free.name;
    return free.path;
}

bool SyncCycle::isTkdValidToDownload() const
{
    // The bytes received so far are enough, as the test reads just the version text at the start
    // of the file.
    return TkdFileDecoder::isValidToDownload(download.file().bytes(), currentFileNumber,
                                             kpwNumberList);
}

void SyncCycle::onReply(LinkRequests::Flow, std::uint8_t command, const std::uint8_t *payload,
                        std::uint16_t len)
{
    switch (command) {
    case LinkCommand::CreateFile:
        OnCreateFileReceived(payload, len);
        break;
    case LinkCommand::ReadFile:
        OnReadFileReceived(payload, len);
        break;
    case LinkCommand::CloseFile:
        OnCloseFileReceived();
        break;
    default:
        break;
    }
}

void SyncCycle::OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    download.OnCreateFileReceived(data, length);
}

void SyncCycle::OnReadFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    const RemoteFileRead::Chunk chunk = download.OnReadFileReceived(data, length);
    // An ignored reply reports no progress and asks for no further bytes.
    if (chunk == RemoteFileRead::Chunk::Ignored)
        return;
    if (chunk == RemoteFileRead::Chunk::Taken) {
        if (RawSession::isTkdSuffix(currentSuffix) && !tkdChecked) {
            // Checked once, on the first bytes taken, so an old .tkd with a .kpw twin is given up
            // before the rest is transferred.
            if (!isTkdValidToDownload()) {
                // Left for its .kpw twin: the close reply saves nothing.
                download.close();
                return;
            }
            tkdChecked = true;
        }
        emit fileDownloading(
            sessionName
                + QCoreApplication::translate("BluetoothManager", " download in progress..."),
            download.file().percent());
    }
    if (download.file().isComplete()) {
        emit fileDownloading(
            sessionName + QCoreApplication::translate("BluetoothManager", " download done!"), 100);
    }
    // Called after the last bytes too: completeness alone saves nothing, since the session is
    // written only on the close reply.
    download.readOn();
}

void SyncCycle::OnCloseFileReceived()
{
    link.take();
    if (!saveDownloadedSession()) {
        // Ends the cycle unrecorded: the next one fetches this file first.
        const QString name = sessionName;
        // Clears sessionName through closeDirectory(), which is why the message below uses a copy
        // taken beforehand.
        endCycle();
        emit infoMessage(
            QCoreApplication::translate("BluetoothManager",
                                        "%1 could not be saved; it will be downloaded again.")
                .arg(name));
        return;
    }
    // Lowered before the call, because downloadNewFilesOnVrin() returns at once while a download
    // is marked as running.
    fileDownloadInProgress = false;
    downloadNewFilesOnVrin();
}

bool SyncCycle::saveDownloadedSession()
{
    // The device is needed as well as the path: deviceFolder(), from which the registry path is
    // built, is empty without one.
    if (sessionFilePath.isEmpty() || !link.logger().device()) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::OnCloseFileReceived) No session file to write");
        return false;
    }
    const std::optional<RawSession> raw = RawSession::decode(
        currentSuffix, download.file().bytes(), sessionName, currentFileNumber, kpwNumberList);
    // A .tkd file left for its .kpw twin: nothing to save, nothing to record.
    if (!raw)
        return true;

    TQ1File file;
    qCInfo(linkLog).noquote() << QStringLiteral(
                                     "TKD (BluetoothManager::OnCloseFileReceived) TQ1 file to be "
                                     "write ")
                                     + sessionName + QStringLiteral(", with : ")
                                     + QString::number(raw->motionList.size())
                                     + QStringLiteral(" motion frames");
    raw->fill(file);
    file.setFlagNew(true);
    if (!file.saveAs(sessionFilePath)) {
        qCWarning(linkLog).noquote()
            << QStringLiteral("(BluetoothManager::OnCloseFileReceived) %1 not saved: "
                              "%2")
                   .arg(sessionFilePath, file.getLastError());
        return false;
    }
    // Recorded only after the save. If the program stops between the two, the file is downloaded
    // again; in the reverse order its session would be lost.
    if (!writeDownloadFile()) {
        // Unrecorded, the file is fetched again: the session must not stay
        // beside its next copy.
        if (!QFile::remove(sessionFilePath)) {
            qCWarning(linkLog).noquote()
                << QStringLiteral("(BluetoothManager::OnCloseFileReceived) %1 could "
                                  "not be removed: its next download will stand "
                                  "beside it")
                       .arg(sessionFilePath);
        }
        return false;
    }
    return true;
}
