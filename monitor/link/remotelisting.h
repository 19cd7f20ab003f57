#pragma once

#include "fileinfo.h"
#include "linkrequests.h"

#include <QObject>

#include <cstdint>
#include <functional>

// One listing of a folder of the logger: OpenDirectory, then ReadDirectory
// from index 0 on, each reply's entries handed to the listing's collector,
// until the end-of-directory entry. The synchronisation cycle and the
// delete-all list through it, one listing at a time. A reply for another
// index (repeated or late) is dropped; a logger whose replies keep bringing
// no entry ends the link.
class RemoteListing : public QObject, public LinkFlow
{
    Q_OBJECT

public:
    // Why a listing is not sent.
    enum class Refusal {
        None,
        Busy,      // the logger records, another flow or request runs, ...
        NotServed, // the logger is not selected and no delete-all waits
    };
    using Gate = std::function<Refusal()>;
    using Collect = std::function<void(const FileInfo &entry)>;
    using Done = std::function<void()>;

    explicit RemoteListing(LinkRequests &link, QObject *parent = nullptr);

    // Whether a listing may be sent now; every listing is allowed without one.
    void setGate(Gate value) { gate = std::move(value); }

    // Sends OpenDirectory for the path unless the gate refuses; the entries
    // of the listing go to collect, then done runs. False when refused.
    bool getFilesListOnVrin(const char *path, Collect collect, Done done);
    void onOpenDirectory();
    void onReadDirectory(const std::uint8_t *data, std::uint16_t length);
    void onReply(LinkRequests::Flow flow, std::uint8_t command, const std::uint8_t *payload,
                 std::uint16_t len) override;
    // Entries of the open directory consumed so far.
    std::int32_t index() const { return dirIndex; }
    // The directory is closed or the link ended: the next listing starts at
    // index 0.
    void clear();

private:
    void askDirectoryEntries();

    // Replies in a row that bring no entry before the link is ended.
    static constexpr int maxEmptyReplies = 3;

    LinkRequests &link;
    Gate gate;
    Collect collect;
    Done done;
    std::int32_t dirIndex = 0;
    int emptyListingReplies = 0;
};
