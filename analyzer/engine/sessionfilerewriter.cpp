#include "sessionfilerewriter.h"

#include "buffer.h"
#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessionfolderjournal.h"
#include "sessiontrailer.h"

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray bytesOf(const Buffer &buffer)
{
    const std::vector<unsigned char> &bytes = buffer.getBuffer();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// The tail a rewrite ends the file with: the trailer, after an empty
// suspension block when the file has none.
QByteArray newTail(const SessionFileLayout &layout, const SessionTrailer &trailer)
{
    Buffer tail;
    if (layout.suspension == SessionFileLayout::Suspension::Missing
        || layout.suspension == SessionFileLayout::Suspension::OldTrailer) {
        tail.writeUInt8(0);
        tail.writeUInt32_LE(0);
        tail.writeUInt32_LE(0);
    }
    trailer.encode(tail);
    return bytesOf(tail);
}

void warnUnchanged(const QString &path, const QString &error)
{
    qCWarning(lcEngine).noquote() << "(SessionFileRewriter::rewrite) writing" << path
                                  << "failed, the file is left unchanged:" << error;
}

} // namespace

bool SessionFileRewriter::rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer,
                                  SessionFileWrites &writes)
{
    SessionFileLock lock(path, SessionFileLock::Access::Rewrite, writes);
    if (!lock.isLocked()) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot open" << path << ":" << lock.errorString();
        return false;
    }
    QFile &file = lock.file();
    const auto layout = SessionFileLayout::scan(file);
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path << "is not a session file; left unchanged";
        return false;
    }
    if (layout->isCut()) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path << "is cut short; left unchanged";
        return false;
    }
    // Only what a trailer can be is put back after a crash: more bytes
    // after the recording are not the format's.
    if (layout->fileSize - layout->trailerOffset > quint64(SessionFileJournal::maxTailBytes)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path
            << "holds more bytes after its recording than a trailer; left unchanged";
        return false;
    }

    SessionFileJournal journal;
    journal.fileName = QFile::encodeName(QFileInfo(path).fileName());
    journal.file = lock.identity();
    journal.flagOffset = *layout->flagOffset;
    journal.newFlag = flagNew ? 1 : 0;
    journal.tailOffset = layout->trailerOffset;
    journal.newTail = newTail(*layout, trailer);
    if (!file.seek(qint64(journal.flagOffset)) || !file.getChar(&journal.oldFlag)
        || !file.seek(qint64(journal.tailOffset))) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot read" << path << ":" << file.errorString();
        return false;
    }
    journal.oldTail = file.readAll();
    if (journal.oldSize() != layout->fileSize) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot read" << path << ":" << file.errorString();
        return false;
    }

    const bool sameTail = journal.oldTail == journal.newTail;
    if (sameTail && journal.oldFlag == journal.newFlag)
        return true;
    // One byte is written whole or not at all: it needs no journal.
    if (sameTail) {
        if (SessionFolderJournal::settleFor(path, writes)
            && writes.write(file, journal.flagOffset, QByteArrayView(&journal.newFlag, 1))
            && writes.sync(file))
            return true;
        const QString error = file.errorString();
        writes.write(file, journal.flagOffset, QByteArrayView(&journal.oldFlag, 1));
        warnUnchanged(path, error);
        return false;
    }

    if (!journal.identify(file)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot read" << path << ":" << file.errorString();
        return false;
    }
    SessionFolderJournal folder(lock, SessionFolderJournal::Open::Create, writes);
    if (!folder.isOpen()) {
        warnUnchanged(path, folder.errorString());
        return false;
    }
    if (!folder.write(journal, writes)) {
        warnUnchanged(path, folder.errorString());
        // Cut short, it is no record; whole, it would find the file as before.
        folder.markSpent(writes);
        return false;
    }
    const bool written = writes.write(file, journal.flagOffset, QByteArrayView(&journal.newFlag, 1))
                         && writes.write(file, journal.tailOffset, journal.newTail)
                         && (journal.newSize() >= journal.oldSize()
                             || writes.resize(file, journal.newSize()))
                         && writes.sync(file);
    if (!written) {
        const QString error = file.errorString();
        // Undone now when the disk lets us, else by the next access to the file.
        if (journal.undo(file, writes))
            folder.markSpent(writes);
        warnUnchanged(path, error);
        return false;
    }
    // When this fails, the next access to the file finds the rewrite done.
    folder.markSpent(writes);
    return true;
}
