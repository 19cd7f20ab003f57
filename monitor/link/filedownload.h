#pragma once

#include <cstdint>
#include <vector>

// The bytes of one file being read from the logger, chunk by chunk. A chunk
// is taken only when it starts where the bytes held end, so a stale,
// repeated or misplaced chunk never gets into the file. It counts the
// replies in a row that brought nothing (a wrong offset, an empty chunk),
// so that a logger that never makes progress is not asked forever.
class FileDownload
{
public:
    // Empty, size not known yet.
    void start();
    // The size the logger reported when it opened the file.
    void setExpectedSize(std::uint32_t size) { m_expectedSize = size; }

    std::uint32_t expectedSize() const { return m_expectedSize; }
    std::uint32_t received() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    const std::vector<unsigned char> &bytes() const { return m_bytes; }
    bool isComplete() const { return received() >= m_expectedSize; }
    // Received bytes × 100 / expected size, 0 while the size is 0.
    int percent() const;

    // Appends the chunk when offset is the number of bytes held; false
    // (nothing kept) otherwise.
    bool accept(std::uint32_t offset, const std::uint8_t *chunk, std::size_t length);
    // Replies since the last one that added bytes.
    int stalledReplies() const { return m_stalled; }

private:
    std::vector<unsigned char> m_bytes;
    std::uint32_t m_expectedSize = 0;
    int m_stalled = 0;
};
