/*
 * Lists a folder by sending OpenDirectory and then asking for entries at a running index until the
 * end entry arrives. Replies come in through onReply(), and each handler takes the outstanding
 * request before the next is sent. The index is both the next position to ask for and the test of
 * whether a reply answers the current request. The two callbacks live for one listing and are
 * dropped when it finishes or clear() is called.
 */
#include "remotelisting.h"

#include "linkcommands.h"
#include "linkedlogger.h"
#include "linklog.h"
#include "linktrace.h"

#include <QtEndian>

RemoteListing::RemoteListing(LinkRequests &link, QObject *parent)
    : QObject(parent)
    , link(link)
{
    link.route(LinkRequests::Flow::Listing, this);
}

bool RemoteListing::getFilesListOnVrin(const char *path, Collect collect, Done done)
{
    linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => IN "));
    // The gate is asked on each call, so its answer reflects the state at that moment.
    const Refusal refusal = gate ? gate() : Refusal::None;
    if (refusal == Refusal::Busy || !link.logger().device() || link.logger().olderProtocol()) {
        linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT 1"));
        return false;
    }
    if (refusal == Refusal::NotServed) {
        linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT 2"));
        return false;
    }
    // The callbacks are stored after this succeeds, so a refused call leaves those of a running
    // listing untouched.
    if (!link.expect(LinkRequests::Flow::Listing, LinkCommand::OpenDirectory)) {
        linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT 1"));
        return false;
    }
    this->collect = std::move(collect);
    this->done = std::move(done);
    link.commands().OpenDirectory(path);
    linkTrace(QStringLiteral("[BluetoothManager] getFilesListOnVrin => OUT "));
    return true;
}

void RemoteListing::onReply(LinkRequests::Flow, std::uint8_t command, const std::uint8_t *payload,
                            std::uint16_t len)
{
    if (command == LinkCommand::OpenDirectory)
        onOpenDirectory();
    else if (command == LinkCommand::ReadDirectory)
        onReadDirectory(payload, len);
}

void RemoteListing::onOpenDirectory()
{
    link.take();
    linkTrace(QStringLiteral("[BluetoothManager] onOpenDirectory => IN "));
    // Both counters restart once the directory is open, before the first entries are asked for at
    // index 0.
    dirIndex = 0;
    emptyListingReplies = 0;
    askDirectoryEntries();
    linkTrace(QStringLiteral("[BluetoothManager] onOpenDirectory => OUT "));
}

void RemoteListing::askDirectoryEntries()
{
    if (link.expect(LinkRequests::Flow::Listing, LinkCommand::ReadDirectory))
        link.commands().ReadDirectory(std::uint32_t(dirIndex));
}

void RemoteListing::onReadDirectory(const std::uint8_t *data, std::uint16_t length)
{
    // A reply for another index (a repeated or late one) leaves the request
    // it does not answer outstanding.
    constexpr std::uint16_t indexSize = sizeof(std::uint32_t);
    // The length test comes before the read of the index, which needs four bytes. A repeat of a
    // reply already consumed fails the index test, because its entries have moved dirIndex on.
    if (link.logger().olderProtocol() || length < indexSize
        || qFromLittleEndian<std::uint32_t>(data) != std::uint32_t(dirIndex)) {
        qCInfo(linkLog).noquote()
            << QStringLiteral(
                   "(BluetoothManager::onReadDirectory) Reply for another index dropped, "
                   "%1 awaited")
                   .arg(dirIndex);
        return;
    }
    link.take();
    // The reply answers the current index but holds less than one whole entry.
    if (length - indexSize < FileInfo::wireSize) {
        // With a limit of 3, the fourth such reply in a row ends the link; a reply with an entry
        // sets the count back to 0.
        if (++emptyListingReplies > maxEmptyReplies) {
            link.endLink(
                QStringLiteral("(BluetoothManager::onReadDirectory) No entry in %1 replies "
                               "at index %2")
                    .arg(emptyListingReplies)
                    .arg(dirIndex));
            return;
        }
    } else {
        emptyListingReplies = 0;
    }

    // One reply may hold several entries; a remainder shorter than an entry is left unread.
    for (int at = indexSize; at + FileInfo::wireSize <= length; at += FileInfo::wireSize) {
        const FileInfo entry = FileInfo::fromEntry(data + at);
        // The end entry is counted too: five files and the end entry leave the index at 6.
        ++dirIndex;
        // Whatever follows the end entry in the reply is ignored, and no further request is sent
        // from here.
        if (entry.isEnd()) {
            // The collector of the next listing may be set from here.
            const Done finished = std::exchange(done, nullptr);
            collect = nullptr;
            if (finished)
                finished();
            return;
        }
        if (collect)
            collect(entry);
    }
    linkTrace(QStringLiteral("[BluetoothManager] onReadDirectory => More download required"));
    // Five entries read from index 0 make this ask at 5. After a reply without entries the index
    // has not moved, so the same position is asked again.
    askDirectoryEntries();
}

void RemoteListing::clear()
{
    dirIndex = 0;
    emptyListingReplies = 0;
    // The callbacks are dropped without being run, so a listing cut short never reports itself
    // done.
    collect = nullptr;
    done = nullptr;
}
