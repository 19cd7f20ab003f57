#pragma once

#include "filedownload.h"
#include "linkrequests.h"

#include <cstdint>

// One file of the logger read whole for a flow: opened for reading (the
// reply tells its size), read chunk by chunk at the number of bytes held,
// then closed. The flow takes the replies through it and decides, chunk by
// chunk, whether to go on. A logger that makes no progress ends the link.
class RemoteFileRead
{
public:
    // What a chunk reply brought.
    enum class Chunk {
        Ignored,   // too short to read: nothing is asked again
        Taken,     // its bytes are held
        Misplaced, // at another offset: dropped, the chunk is asked again
    };

    explicit RemoteFileRead(LinkRequests &link);

    // Sends CreateFile for reading, the flow's request; false when it could
    // not be sent.
    bool open(LinkRequests::Flow flow, const char *path);
    // The reply to CreateFile: the file's size. Asks the first chunk, or
    // closes a file of size 0. False when the reply is too short to read.
    bool OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length);
    // The reply to ReadFile, in the form of the logger's protocol.
    Chunk OnReadFileReceived(const std::uint8_t *data, std::uint16_t length);
    // Asks the chunk at the bytes held, or closes the file once it is whole.
    void readOn();
    // Closes the file, whole or not.
    void close();

    const FileDownload &file() const { return download; }
    // Forgets the bytes held.
    void clear() { download.start(); }

private:
    // Replies in a row that bring no byte before the link is ended.
    static constexpr int maxStalledReplies = 3;

    LinkRequests &link;
    LinkRequests::Flow flow = LinkRequests::Flow::Download;
    FileDownload download;
};
