#include "sessionfilerewriter.h"

#include "atomicfile.h"
#include "buffer.h"
#include "sessionfilelayout.h"
#include "sessiontrailer.h"

#include <QDebug>
#include <QFile>

QMutex SessionFileRewriter::s_rewriteLock;

namespace {

QByteArray emptySuspensionBlock()
{
    Buffer buffer;
    buffer.writeUInt8(0);
    buffer.writeUInt32_LE(0);
    buffer.writeUInt32_LE(0);
    const std::vector<unsigned char> &bytes = buffer.getBuffer();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

bool SessionFileRewriter::rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer)
{
    QMutexLocker locker(&s_rewriteLock);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "(SessionFileRewriter::rewrite) cannot open" << path << ":"
                             << file.errorString();
        return false;
    }
    const auto layout = SessionFileLayout::scan(file);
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
    const bool blockMissing = layout->suspension == SessionFileLayout::Suspension::Missing
                              || layout->suspension == SessionFileLayout::Suspension::OldTrailer;
    Buffer encoded;
    trailer.encode(encoded);
    const std::vector<unsigned char> &trailerBytes = encoded.getBuffer();
    const QByteArray tail = (blockMissing ? emptySuspensionBlock() : QByteArray())
                            + QByteArray(reinterpret_cast<const char *>(trailerBytes.data()),
                                         qsizetype(trailerBytes.size()));

    const quint64 flagOffset = *layout->flagOffset;
    const char flagByte = flagNew ? 1 : 0;
    char storedFlag = 0;
    const bool same = file.seek(qint64(flagOffset)) && file.getChar(&storedFlag)
                      && storedFlag == flagByte && file.seek(qint64(layout->trailerOffset))
                      && file.readAll() == tail;
    if (same)
        return true;

    QString error;
    const bool written = AtomicFile::write(
        path,
        [&](QIODevice &target) {
            // The recording is copied in pieces, never held whole.
            return AtomicFile::copyRange(file, target, 0, flagOffset) && target.putChar(flagByte)
                   && AtomicFile::copyRange(file, target, flagOffset + 1, layout->trailerOffset)
                   && target.write(tail) == tail.size();
        },
        &error);
    if (!written)
        qWarning().noquote() << "(SessionFileRewriter::rewrite) writing" << path
                             << "failed, the file is left unchanged:" << error;
    return written;
}
