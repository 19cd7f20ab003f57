#include "sessionfilerewriter.h"

#include "atomicfile.h"
#include "buffer.h"
#include "sessionfilebytes.h"
#include "sessionfilelayout.h"
#include "sessiontrailer.h"

#include <QDebug>

#include <algorithm>

QMutex SessionFileRewriter::s_rewriteLock;

namespace {

void appendEmptySuspensionBlock(Buffer &buffer)
{
    buffer.writeUInt8(0);
    buffer.writeUInt32_LE(0);
    buffer.writeUInt32_LE(0);
}

bool sameTail(const std::vector<unsigned char> &bytes, quint64 from,
              const std::vector<unsigned char> &tail)
{
    return bytes.size() - from == tail.size()
           && std::equal(tail.begin(), tail.end(), bytes.begin() + std::ptrdiff_t(from));
}

bool writeAtomically(const QString &path, const std::vector<unsigned char> &bytes)
{
    QString error;
    if (AtomicFile::write(path, QByteArrayView(bytes.data(), qsizetype(bytes.size())), &error))
        return true;
    qWarning().noquote() << "(SessionFileRewriter::rewrite) writing" << path
                         << "failed, the file is left unchanged:" << error;
    return false;
}

} // namespace

bool SessionFileRewriter::rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer)
{
    QMutexLocker locker(&s_rewriteLock);

    auto read = readSessionFileBytes(path, "(SessionFileRewriter::rewrite)");
    if (!read)
        return false;
    std::vector<unsigned char> &bytes = *read;

    const auto layout = SessionFileLayout::scan(bytes);
    if (!layout) {
        qWarning().noquote() << "(SessionFileRewriter::rewrite)" << path
                             << "is not a session file; left unchanged";
        return false;
    }
    if (layout->isCut()) {
        qWarning().noquote() << "(SessionFileRewriter::rewrite)" << path
                             << "is cut short; left unchanged";
        return false;
    }

    // Everything from the end of the suspension block on is renewed.
    Buffer tail;
    const bool blockMissing = layout->suspension == SessionFileLayout::Suspension::Missing
                              || layout->suspension == SessionFileLayout::Suspension::OldTrailer;
    if (blockMissing)
        appendEmptySuspensionBlock(tail);
    trailer.encode(tail);

    const quint64 flagOffset = *layout->flagOffset;
    const unsigned char flagByte = flagNew ? 1 : 0;
    if (bytes[flagOffset] == flagByte && sameTail(bytes, layout->trailerOffset, tail.getBuffer()))
        return true;

    Buffer buffer(std::move(bytes));
    buffer.setWriteOffset(flagOffset);
    buffer.replaceByteValueAtReadOffset(flagNew);
    buffer.setWriteOffset(layout->trailerOffset);
    buffer.removeAllBytesFromWriteOffset();
    buffer.writeStr(std::string(tail.getBuffer().begin(), tail.getBuffer().end()));
    return writeAtomically(path, buffer.getBuffer());
}
