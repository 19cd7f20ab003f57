#pragma once

#include <QByteArray>

#include <cstdint>

// The bytes of one file being written to the logger and the offset the
// logger asks for next. The logger's answers drive it: the same offset sends
// the same chunk again, an offset at or past the end completes it. It keeps
// its own copy of the data, so re-reading the source file does not change an
// upload under way. It counts the answers in a row that ask for nothing
// past what was asked before, so that a logger that never makes progress
// is not served forever.
class FileUpload
{
public:
    void start(const QByteArray &data);
    // The offset the logger asks for next.
    void setOffset(std::uint32_t offset);

    std::uint32_t offset() const { return uploadOffset; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(uploadData.size()); }
    bool isComplete() const { return uploadOffset >= size(); }
    // Progress of the chunk at the current offset, 0 to 99.
    std::uint32_t percent() const;
    // The request payload: the offset, little-endian, then at most 512 bytes
    // of the file from it. Empty once complete.
    QByteArray nextRequest() const;
    // Answers since the last one that asked past all those before.
    int stalledReplies() const { return stalled; }

private:
    QByteArray uploadData;
    std::uint32_t uploadOffset = 0;
    std::uint32_t furthestOffset = 0;
    int stalled = 0;
};
