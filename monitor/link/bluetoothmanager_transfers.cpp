#include "bluetoothmanager.h"

#include "rawsession.h"

#include <QDebug>
#include <QMetaEnum>
#include <QtEndian>

// One file-system request is outstanding at a time; its reply is the only
// one taken, whichever flow sent it, and it must come within the reply
// interval. The reply handlers of file transfers are shared by the flows:
// the flow of the request outstanding decides what a reply completes.

namespace {

constexpr std::uint16_t minimumReplySize = 4;

QString commandText(std::uint8_t command)
{
    return QStringLiteral("0x%1").arg(command, 2, 16, QLatin1Char('0'));
}

QString flowName(FileRequestTracker::Flow flow)
{
    return QLatin1String(QMetaEnum::fromType<FileRequestTracker::Flow>().valueToKey(int(flow)));
}

} // namespace

bool BluetoothManager::expectReply(Flow flow, std::uint8_t command)
{
    if (!socket)
        return false;
    if (requests.expect(flow, command))
        return true;
    // Two flows crossing: whichever reply came, one of them would be left
    // waiting with its state set. The next link starts them afresh.
    endStalledLink(QStringLiteral("(BluetoothManager::expectReply) %1 of the %2 flow not sent "
                                  "while %3 of the %4 flow is awaited")
                       .arg(commandText(command), flowName(flow), commandText(requests.command()),
                            flowName(requests.flow())));
    return false;
}

bool BluetoothManager::isAwaited(std::uint8_t command)
{
    if (requests.awaits(command))
        return true;
    qInfo().noquote() << QStringLiteral(
                             "(BluetoothManager::onReceived) Reply %1 not awaited: ignored")
                             .arg(commandText(command));
    return false;
}

void BluetoothManager::endStalledLink(const QString &what)
{
    qWarning().noquote() << what + QStringLiteral(": the link is ended");
    disconnected();
}

void BluetoothManager::onRequestTimedOut(Flow flow, std::uint8_t command)
{
    qWarning().noquote() << QStringLiteral(
                                "(BluetoothManager::onRequestTimedOut) No reply to %1 of "
                                "the %2 flow within %3 ms: the link is ended")
                                .arg(commandText(command), flowName(flow))
                                .arg(intervals.reply);
    disconnected();
}

void BluetoothManager::OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    if (length < minimumReplySize)
        return;
    const Flow flow = requests.flow();
    requests.clear();
    if (uploadKind(flow)) {
        onUploadCreated(flow);
        return;
    }
    download.setExpectedSize(qFromLittleEndian<std::uint32_t>(data));
    // A file of size 0 is whole at once.
    if (download.isComplete()) {
        if (expectReply(flow, LinkCommand::CloseFile))
            CloseFile();
        return;
    }
    if (expectReply(flow, LinkCommand::ReadFile))
        ReadFile(download.received());
}

void BluetoothManager::OnReadFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    // In the older form the reply is the chunk alone, and the last chunk of
    // a file may be shorter than an offset.
    const bool withOffset = !olderProtocol();
    if (withOffset && length < minimumReplySize)
        return;
    const Flow flow = requests.flow();
    requests.clear();

    std::uint32_t offset = download.received();
    const std::uint8_t *chunk = data;
    std::size_t chunkLength = length;
    if (withOffset) {
        offset = qFromLittleEndian<std::uint32_t>(data);
        chunk = data + sizeof offset;
        chunkLength = length - sizeof offset;
    }

    if (download.accept(offset, chunk, chunkLength)) {
        if (flow == Flow::Download && RawSession::isTkdSuffix(currentSuffix) && !tkdChecked) {
            if (!isTkdValidToDownload()) {
                // Left for its .kpw twin: the close reply saves nothing.
                if (expectReply(flow, LinkCommand::CloseFile))
                    CloseFile();
                return;
            }
            tkdChecked = true;
        }
        if (flow == Flow::Download)
            emit fileDownloading(sessionName + tr(" download in progress..."), download.percent());
    } else {
        qInfo().noquote() << QStringLiteral(
                                 "(BluetoothManager::OnReadFileReceived) Chunk at offset "
                                 "%1 while %2 bytes are held: asked again")
                                 .arg(offset)
                                 .arg(download.received());
    }

    if (!download.isComplete()) {
        if (download.stalledReplies() > maxStalledReplies) {
            endStalledLink(
                QStringLiteral("(BluetoothManager::OnReadFileReceived) No byte in %1 replies "
                               "at offset %2")
                    .arg(download.stalledReplies())
                    .arg(download.received()));
            return;
        }
        if (expectReply(flow, LinkCommand::ReadFile))
            ReadFile(download.received());
        return;
    }
    if (flow == Flow::Download)
        emit fileDownloading(sessionName + tr(" download done!"), 100);
    if (expectReply(flow, LinkCommand::CloseFile))
        CloseFile();
}

void BluetoothManager::OnCloseFileReceived(const std::uint8_t *, std::uint16_t)
{
    const Flow flow = requests.flow();
    requests.clear();
    if (flow != Flow::Download) {
        onUpdateFileClosed(flow);
        return;
    }
    if (!saveDownloadedSession()) {
        // Ends the cycle unrecorded: the next one fetches this file first.
        const QString name = sessionName;
        endCycle();
        emit infoMessage(tr("%1 could not be saved; it will be downloaded again.").arg(name));
        return;
    }
    fileDownloadInProgress = false;
    downloadNewFilesOnVrin();
}

void BluetoothManager::onDeleteFileReceived()
{
    const Flow flow = requests.flow();
    requests.clear();
    if (flow == Flow::DeleteAll)
        deleteNextFile();
    else if (uploadKind(flow))
        onUploadReplaced(flow);
}

void BluetoothManager::OnWriteFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    if (length < minimumReplySize)
        return;
    const Flow flow = requests.flow();
    requests.clear();
    upload.setOffset(qFromLittleEndian<std::uint32_t>(data));
    if (upload.stalledReplies() > maxStalledReplies) {
        endStalledLink(
            QStringLiteral("(BluetoothManager::OnWriteFileReceived) No progress in %1 replies "
                           "at offset %2")
                .arg(upload.stalledReplies())
                .arg(upload.offset()));
        return;
    }
    sendUploadStep(flow, QString());
}

void BluetoothManager::onMoveFileReceived()
{
    const Flow flow = requests.flow();
    requests.clear();
    onUploadInstalled(flow);
}
