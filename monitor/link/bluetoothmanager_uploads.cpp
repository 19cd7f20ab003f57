#include "bluetoothmanager.h"

#include "linktrace.h"
#include "loggerpaths.h"
#include "tgmbuilder.h"

#include <QDebug>

// An upload writes the file under a temporary name, chunk by chunk at the
// offsets the logger asks for, closes it, and installs it: the map and the
// display firmware replace the logger's file (deleted first, then the
// temporary file moved in its place); the logger's own firmware and its
// Bluetooth module's are moved to the name the logger installs them from.
// Each step waits for the logger's reply before the next.

struct BluetoothManager::UploadKind
{
    Flow flow;
    const char *starter;   // the operation, in its log lines
    const char *label;     // progress while it runs
    const char *created;   // log line once the temporary file is open
    const char *temporary; // the file written on the logger
    const char *installed; // progress once in place
};

const BluetoothManager::UploadKind *BluetoothManager::uploadKind(Flow flow)
{
    static constexpr UploadKind kinds[] = {
        {Flow::MapUpload, "updateTGMMapFile",
         QT_TRANSLATE_NOOP("BluetoothManager", "Map file updating..."),
         "Map.tgm file creation on Vrin", LoggerPath::mapUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Map file updated ")},
        {Flow::LoggerFirmware, "updateVrinFirm",
         QT_TRANSLATE_NOOP("BluetoothManager", "Vrin Firmware updating..."),
         "Vrin Firmware file creation on Vrin", LoggerPath::firmwareUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Vrin Firmware updated ")},
        {Flow::BluetoothFirmware, "updateBluetoothFirm",
         QT_TRANSLATE_NOOP("BluetoothManager", "Bluetooth Firmware updating..."),
         "Bluetooth Firmware file creation on Vrin", LoggerPath::bluetoothUpload,
         QT_TRANSLATE_NOOP("BluetoothManager", "Bluetooth Firmware updated ")},
        {Flow::DisplayUpload, "updateDisplayFirm",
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

void BluetoothManager::updateTGMMapFile()
{
    _updateMapFileInProgress = true;
    const QByteArray data = readTGMMapFile();
    // Only a whole file goes: a digest followed by whole records it matches.
    if (!TgmBuilder::isWellFormed(data)) {
        qWarning().noquote() << QStringLiteral(
                                    "(BluetoothManager::updateTGMMapFile) The local Map.tgm is not "
                                    "whole (%1 bytes): nothing is uploaded")
                                    .arg(data.size());
        _updateMapFileInProgress = false;
        continueChain(ChainStep::LoggerFirmware);
        return;
    }
    startUpload(*uploadKind(Flow::MapUpload), data);
}

void BluetoothManager::updateVrinFirm()
{
    if (connectedDevice && connectedDevice->getType() == DEVICE_OXA)
        readUoFirmFile();
    else
        readUfFirmFile();
    uploadFirmware(Flow::LoggerFirmware, _updateVrinFirmInProgress, ChainStep::BluetoothFirmware);
}

void BluetoothManager::updateBluetoothFirm()
{
    readUbFirmFile();
    uploadFirmware(Flow::BluetoothFirmware, _updateBluetoothFirmInProgress, ChainStep::Display);
}

void BluetoothManager::updateDisplayFirm()
{
    _checkDisplayFirmInProgress = false;
    _updateDisplayFirmInProgress = true;
    readUdFirmFile();
    uploadFirmware(Flow::DisplayUpload, _updateDisplayFirmInProgress, ChainStep::Sessions);
}

void BluetoothManager::uploadFirmware(Flow flow, bool &inProgress, ChainStep next)
{
    const UploadKind &kind = *uploadKind(flow);
    // The file was missing or refused as it was read again.
    if (firmwareImage.isEmpty()) {
        qInfo().noquote() << QStringLiteral(
                                 "(BluetoothManager::%1) No firmware image to upload: nothing is "
                                 "uploaded")
                                 .arg(QLatin1String(kind.starter));
        inProgress = false;
        continueChain(next);
        return;
    }
    startUpload(kind, firmwareImage);
}

void BluetoothManager::startUpload(const UploadKind &kind, const QByteArray &data)
{
    upload.start(data);
    linkTrace(QStringLiteral("(BluetoothManager::%1) %2")
                  .arg(QLatin1String(kind.starter), QLatin1String(kind.label)));
    emit fileDownloading(tr(kind.label), 0);
    if (expectReply(kind.flow, LinkCommand::CreateFile))
        CreateFile(kind.temporary, LinkCommand::CreateAlways, LinkCommand::Write);
}

void BluetoothManager::onUploadCreated(Flow flow)
{
    const UploadKind &kind = *uploadKind(flow);
    qInfo().noquote() << QStringLiteral("(BluetoothManager::OnCreateFileReceived) ")
                             + QLatin1String(kind.created);
    sendUploadStep(flow, tr(kind.label));
}

void BluetoothManager::sendUploadStep(Flow flow, const QString &label)
{
    if (expectReply(flow, upload.isComplete() ? LinkCommand::CloseFile : LinkCommand::WriteFile))
        WriteFile(label);
}

void BluetoothManager::onUpdateFileClosed(Flow flow)
{
    switch (flow) {
    case Flow::MapCheck:
        onMapCheckRead();
        break;
    case Flow::DisplayCheck:
        onDisplayCheckRead();
        break;
    case Flow::MapUpload:
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::OnCloseFileReceived) Close Map File after update");
        if (expectReply(flow, LinkCommand::DeleteFile))
            DeleteFile(LoggerPath::map);
        break;
    case Flow::DisplayUpload:
        if (expectReply(flow, LinkCommand::DeleteFile))
            DeleteFile(LoggerPath::displayFirmware);
        break;
    case Flow::LoggerFirmware:
        if (expectReply(flow, LinkCommand::MoveFile))
            MoveFile(uploadKind(flow)->temporary, loggerFirmwareTarget());
        break;
    case Flow::BluetoothFirmware:
        if (expectReply(flow, LinkCommand::MoveFile))
            MoveFile(uploadKind(flow)->temporary, LoggerPath::standardFirmware);
        break;
    default:
        break;
    }
}

void BluetoothManager::onUploadReplaced(Flow flow)
{
    // The old file is gone (or was never there): the new one takes its name.
    const char *target = flow == Flow::MapUpload ? LoggerPath::map : LoggerPath::displayFirmware;
    if (expectReply(flow, LinkCommand::MoveFile))
        MoveFile(uploadKind(flow)->temporary, target);
}

void BluetoothManager::onUploadInstalled(Flow flow)
{
    const UploadKind *kind = uploadKind(flow);
    if (!kind)
        return;
    upload.start({});
    emit fileDownloading(tr(kind->installed), 100);
    switch (flow) {
    case Flow::MapUpload:
        _updateMapFileInProgress = false;
        qInfo().noquote() << QStringLiteral("(BluetoothManager::onReceived) Map file updated ");
        continueChain(ChainStep::LoggerFirmware);
        break;
    case Flow::LoggerFirmware:
        _updateVrinFirmInProgress = false;
        continueChain(ChainStep::BluetoothFirmware);
        break;
    case Flow::BluetoothFirmware:
        _updateBluetoothFirmInProgress = false;
        continueChain(ChainStep::Display);
        break;
    case Flow::DisplayUpload:
        _updateDisplayFirmInProgress = false;
        qInfo().noquote() << QStringLiteral(
            "(BluetoothManager::onReceived) Display Firmware updated ");
        continueChain(ChainStep::Sessions);
        break;
    default:
        break;
    }
}
