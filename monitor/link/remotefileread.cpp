/*
 * Reads one file as a chain of requests, each sent after the reply to the one before. The size
 * reply leads to the first chunk request by itself, but after a chunk reply the caller must call
 * readOn() to continue, or close() to stop early. The download object holds the bytes, and their
 * count is the next offset to ask for.
 */
#include "remotefileread.h"

#include "linkcommands.h"
#include "linkedlogger.h"
#include "linklog.h"

#include <QtEndian>

namespace {

constexpr std::uint16_t minimumReplySize = 4;

} // namespace

RemoteFileRead::RemoteFileRead(LinkRequests &link)
    : link(link)
{
}

bool RemoteFileRead::open(LinkRequests::Flow flow, const char *path)
{
    this->flow = flow;
    download.start();
    if (!link.expect(flow, LinkCommand::CreateFile))
        return false;
    link.commands().CreateFile(path, LinkCommand::OpenExisting, LinkCommand::Read);
    return true;
}

bool RemoteFileRead::OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length)
{
    // Returns before take(), so the request stays outstanding.
    if (length < minimumReplySize)
        return false;
    link.take();
    download.setExpectedSize(qFromLittleEndian<std::uint32_t>(data));
    // A file of size 0 is whole at once.
    readOn();
    return true;
}

RemoteFileRead::Chunk RemoteFileRead::OnReadFileReceived(const std::uint8_t *data,
                                                         std::uint16_t length)
{
    // In the older form the reply is the chunk alone, and the last chunk of
    // a file may be shorter than an offset.
    const bool withOffset = !link.logger().olderProtocol();
    if (withOffset && length < minimumReplySize)
        return Chunk::Ignored;
    link.take();

    // A reply without an offset is taken to start at the bytes already held.
    std::uint32_t offset = download.received();
    const std::uint8_t *chunk = data;
    std::size_t chunkLength = length;
    // A reply of 260 bytes is then a 4-byte little-endian offset and 256 bytes of the file.
    if (withOffset) {
        offset = qFromLittleEndian<std::uint32_t>(data);
        chunk = data + sizeof offset;
        chunkLength = length - sizeof offset;
    }
    if (download.accept(offset, chunk, chunkLength))
        return Chunk::Taken;
    qCInfo(linkLog).noquote() << QStringLiteral(
                                     "(BluetoothManager::OnReadFileReceived) Chunk at offset "
                                     "%1 while %2 bytes are held: asked again")
                                     .arg(offset)
                                     .arg(download.received());
    return Chunk::Misplaced;
}

void RemoteFileRead::readOn()
{
    if (download.isComplete()) {
        close();
        return;
    }
    // The limit is 3, so a count of 4 ends the link. The test stands before the next request,
    // which would otherwise be repeated without end.
    if (download.stalledReplies() > maxStalledReplies) {
        link.endLink(QStringLiteral("(BluetoothManager::OnReadFileReceived) No byte in %1 replies "
                                    "at offset %2")
                         .arg(download.stalledReplies())
                         .arg(download.received()));
        return;
    }
    // Sent just when the request could be registered, so that its reply finds its way back to this
    // flow.
    if (link.expect(flow, LinkCommand::ReadFile))
        link.commands().ReadFile(download.received());
}

void RemoteFileRead::close()
{
    if (link.expect(flow, LinkCommand::CloseFile))
        link.commands().CloseFile();
}
