#include "bluetoothmanager.h"

#include "loggerpaths.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>

// Deleting every session on the logger runs on the listing of "0:/": its
// raw files are deleted, and on an Oxa logger then the ".tln" files of
// "0:/SESSION" and the ".tkd" files of "0:/DAQ", each folder listed first.
// The logger takes each name against the folder listed last. One DeleteFile
// is outstanding at a time; the link's end cancels the whole request.

namespace {

QList<QByteArray> nameFieldsOf(const QList<FileInfo> &entries, const QStringList &extensions)
{
    QList<QByteArray> fields;
    for (const FileInfo &entry : entries) {
        const QString name = entry.nameText();
        const bool named = std::any_of(
            extensions.cbegin(), extensions.cend(),
            [&](const QString &ext) { return name.contains(ext, Qt::CaseInsensitive); });
        if (named)
            fields.append(entry.nameField());
    }
    return fields;
}

} // namespace

void BluetoothManager::deleteFilesOnVrin()
{
    deleteAllRequested = true;
    // Refused while another flow runs: the request is carried out at the
    // end of the next listing of "0:/".
    if (!_VrinDownloading && requests.isIdle()) {
        _newFilesToDownloadList.clear();
        getFilesListOnVrin(LoggerPath::root);
    }
}

void BluetoothManager::deleteAllFilesOnVrin()
{
    if (!deleteSessionListed) {
        pendingDeletes = nameFieldsOf(
            _newFilesToDownloadList,
            {QStringLiteral(".kpw"), QStringLiteral(".tpv"), QStringLiteral(".tkd")});
    } else if (!deleteDaqListed) {
        pendingDeletes = nameFieldsOf(filesToDeleteList, {QStringLiteral(".tln")});
    } else {
        pendingDeletes = nameFieldsOf(filesToDeleteList, {QStringLiteral(".tkd")});
    }
    _newFilesToDownloadList.clear();
    filesToDeleteList.clear();
    deleteNextFile();
}

void BluetoothManager::deleteNextFile()
{
    if (!pendingDeletes.isEmpty()) {
        const QByteArray field = pendingDeletes.takeFirst();
        if (expectReply(Flow::DeleteAll, LinkCommand::DeleteFile))
            write(LinkCommand::DeleteFile,
                  reinterpret_cast<const std::uint8_t *>(field.constData()),
                  std::uint16_t(field.size()));
        return;
    }
    if (!connectedDevice || connectedDevice->getType() != DEVICE_OXA || deleteDaqListed) {
        finishDeleteAll();
        return;
    }
    const bool sessionsNext = !deleteSessionListed;
    if (sessionsNext)
        deleteSessionListed = true;
    else
        deleteDaqListed = true;
    const char *folder = sessionsNext ? LoggerPath::session : LoggerPath::daq;
    if (!getFilesListOnVrin(folder)) {
        // Started again from "0:/" by the next cycle.
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::deleteAllFilesOnVrin) Listing of "
                                    "%1 refused: the deletion starts again later")
                                    .arg(QLatin1String(folder));
        deleteSessionListed = false;
        deleteDaqListed = false;
        _VrinDownloading = false;
        filesTimer->start(intervals.files);
    }
}

void BluetoothManager::finishDeleteAll()
{
    deleteAllRequested = false;
    deleteSessionListed = false;
    deleteDaqListed = false;
    _newFilesToDownloadList.clear();
    filesToDeleteList.clear();
    _VrinDownloading = false;
    filesTimer->start(intervals.files);
}
