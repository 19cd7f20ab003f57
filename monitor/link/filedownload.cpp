/*
 * Assembles a file from chunks that must arrive in order, counting the replies in a row that added
 * nothing.
 */
#include "filedownload.h"

#include <algorithm>

void FileDownload::start()
{
    m_bytes.clear();
    m_expectedSize = 0;
    m_stalled = 0;
}

int FileDownload::percent() const
{
    if (m_expectedSize == 0)
        return 0;
    // A logger may send more than it announced.
    return static_cast<int>(
        std::min<std::uint64_t>(std::uint64_t(received()) * 100u / m_expectedSize, 100u));
}

bool FileDownload::accept(std::uint32_t offset, const std::uint8_t *chunk, std::size_t length)
{
    // An empty chunk at the right offset counts as stalled, yet the result is true.
    if (offset != received() || length == 0) {
        ++m_stalled;
        return offset == received();
    }
    m_bytes.insert(m_bytes.end(), chunk, chunk + length);
    m_stalled = 0;
    return true;
}
