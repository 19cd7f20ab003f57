#include "bluetoothmanager.h"

#include "linktrace.h"
#include "loggerpaths.h"
#include "rawsession.h"
#include "sessionname.h"
#include "tkdfiledecoder.h"
#include "tq1file.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTimer>

// The kept raw files are fetched one at a time, lowest number first: opened,
// read chunk by chunk (bluetoothmanager_transfers.cpp), decoded, saved as a
// session file named after the raw file's time stamp, and recorded in the
// registry. The first file that cannot be saved ends the cycle unrecorded,
// so the next cycle fetches it again before any higher number.

void BluetoothManager::downloadNewFilesOnVrin()
{
    linkTrace(QStringLiteral("[BluetoothManager] => downloadNewFilesOnVrin"));
    if (!daqListed) {
        daqListed = true;
        // Refused (the logger started recording, say): the files of "0:/"
        // alone are not fetched, as a lower number may wait in "0:/DAQ".
        if (!getFilesListOnVrin(LoggerPath::daq))
            endCycle();
        return;
    }
    if (fileDownloadInProgress)
        return;

    FileInfo entry;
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
        qInfo().noquote() << QStringLiteral(
                                 "(BluetoothManager::downloadNewFilesOnVrin) %1 dropped, "
                                 "its .tkd twin was saved")
                                 .arg(entry.nameText());
    }

    fileDownloadInProgress = true;
    filesTimer->stop();
    sessionName = convertDateToFilename(entry);
    sessionFilePath = fileAutoRename();
    qInfo().noquote()
        << QStringLiteral(
               "TKD (BluetoothManager::downloadNewFilesOnVrin) Fichier a telecharger, nom : ")
               + sessionName;
    currentFileNumber = entry.fileNumber();
    download.start();
    currentSuffix = entry.suffix();

    const bool tkd = RawSession::isTkdSuffix(currentSuffix);
    const QByteArray path = (tkd ? QByteArray(LoggerPath::daq) + '/' : QByteArray(LoggerPath::root))
                            + entry.nameText().toLatin1();
    if (tkd) {
        tkdChecked = false;
        qInfo().noquote()
            << QStringLiteral(
                   "TKD (BluetoothManager::downloadNewFilesOnVrin) CreateFile TQ1 from TKD file : ")
                   + sessionName;
    } else {
        qInfo().noquote()
            << QStringLiteral(
                   "TKD (BluetoothManager::downloadNewFilesOnVrin) CreateFile TQ1 from KPW file : ")
                   + sessionName;
    }
    if (!expectReply(Flow::Download, LinkCommand::CreateFile))
        return;
    CreateFile(path.constData(), LinkCommand::OpenExisting, LinkCommand::Read);
    emit fileDownloading(
        sessionName + (tkd ? tr(" check validity...") : tr(" download in progress...")), 0);
}

QString BluetoothManager::convertDateToFilename(const FileInfo &entry) const
{
    QDateTime time = SessionName::fatTime(std::uint16_t(entry.date), std::uint16_t(entry.time));
    if (!time.isValid()) {
        // Still a name the Analyzer can read a date from.
        time = QDateTime::currentDateTimeUtc();
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::convertDateToFilename) %1 has no "
                                    "valid time stamp (date 0x%2, time 0x%3): named "
                                    "after the current time")
                                    .arg(entry.nameText())
                                    .arg(entry.date, 4, 16, QLatin1Char('0'))
                                    .arg(entry.time, 4, 16, QLatin1Char('0'));
    }
    return SessionName::text(time, tr(" at "));
}

QString BluetoothManager::fileAutoRename()
{
    const QString folder = deviceFolder();
    if (!QDir(folder).exists()) {
        if (QDir().mkpath(folder)) {
            qInfo().noquote() << QStringLiteral("(BluetoothManager::fileAutoRename) Created a repo "
                                                "that should already exists ! ")
                                     + folder;
        } else {
            qWarning().noquote() << QStringLiteral(
                                        "(BluetoothManager::fileAutoRename) Error in trying to "
                                        "create a repo that should already exists ! ")
                                        + folder;
        }
    }
    const SessionName::Path free = SessionName::freePath(folder, sessionName);
    sessionName = free.name;
    return free.path;
}

bool BluetoothManager::isTkdValidToDownload() const
{
    return TkdFileDecoder::isValidToDownload(download.bytes(), currentFileNumber, kpwNumberList);
}

bool BluetoothManager::saveDownloadedSession()
{
    if (sessionFilePath.isEmpty() || !connectedDevice) {
        qWarning().noquote() << QStringLiteral("(BluetoothManager::OnCloseFileReceived) No session "
                                               "file to write");
        return false;
    }
    const std::optional<RawSession> raw = RawSession::decode(
        currentSuffix, download.bytes(), sessionName, currentFileNumber, kpwNumberList);
    // A .tkd file left for its .kpw twin: nothing to save, nothing to record.
    if (!raw)
        return true;

    TQ1File file;
    qInfo().noquote() << QStringLiteral(
                             "TKD (BluetoothManager::OnCloseFileReceived) TQ1 file to be write ")
                             + sessionName + QStringLiteral(", with : ")
                             + QString::number(raw->motionList.size())
                             + QStringLiteral(" motion frames");
    raw->fill(file);
    file.setFlagNew(true);
    if (!file.saveAs(sessionFilePath)) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::OnCloseFileReceived) %1 not saved: %2")
                                    .arg(sessionFilePath, file.getLastError());
        return false;
    }
    if (!writeDownloadFile()) {
        // Unrecorded, the file is fetched again: the session must not stay
        // beside its next copy.
        if (!QFile::remove(sessionFilePath)) {
            qWarning().noquote() << QStringLiteral(
                                        "(BluetoothManager::OnCloseFileReceived) %1 could not be "
                                        "removed: its next download will stand beside it")
                                        .arg(sessionFilePath);
        }
        return false;
    }
    return true;
}
