#include "sessionfilerewriter.h"

#include "buffer.h"
#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessionfileownjournal.h"
#include "sessionfolderjournal.h"
#include "sessiontrailer.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

SessionFileSave refused(SessionFileSave::Outcome outcome, const QString &error,
                        FileFailure::Kind cause = FileFailure::Kind::None)
{
    return {outcome, error, {}, false, cause};
}

SessionFileSave::Outcome outcomeOf(const FileFailure &failure)
{
    switch (failure.kind) {
    case FileFailure::Kind::Denied:
        return SessionFileSave::Outcome::ReadOnly;
    case FileFailure::Kind::InUse:
        return SessionFileSave::Outcome::Busy;
    case FileFailure::Kind::Unsettled:
        return SessionFileSave::Outcome::Damaged;
    default:
        return SessionFileSave::Outcome::Failed;
    }
}

// How many names (hard links) reach the file; 0 when it cannot be told.
nlink_t namesOf(const QFile &file)
{
    struct stat status;
    return ::fstat(file.handle(), &status) == 0 ? status.st_nlink : 0;
}

// Where a rewrite's record goes: the folder's journal, or, when another
// rewrite of the folder holds that one or it cannot be used, the file's own.
class RecordPlace
{
public:
    RecordPlace(SessionFileLock &lock, SessionFileWrites &writes)
        : m_folder(lock.held(), SessionFolderJournal::Open::Create, writes, FileLockWait::none())
    {
        if (m_folder.isOpen())
            return;
        if (!SessionFolderJournal::syncSpentMarkFor(lock.path(), writes)) {
            m_error = QStringLiteral("cannot put %1 on the disk: %2")
                          .arg(SessionFolderJournal::pathFor(lock.path()), qt_error_string(errno));
            return;
        }
        m_own.emplace(lock.held(), writes);
        if (!m_own->isOpen())
            m_error = m_folder.errorString() + QStringLiteral("; ") + m_own->errorString();
    }

    bool isOpen() const { return m_folder.isOpen() || (m_own && m_own->isOpen()); }
    QString errorString() const
    {
        return m_own && m_own->isOpen() ? m_own->errorString()
                                        : (m_error.isEmpty() ? m_folder.errorString() : m_error);
    }

    bool write(const SessionFileJournal &record, SessionFileWrites &writes)
    {
        return m_folder.isOpen() ? m_folder.write(record, writes) : m_own->write(record, writes);
    }
    void markSpent(SessionFileWrites &writes)
    {
        if (m_folder.isOpen())
            m_folder.markSpent(writes);
        else
            m_own->finish(writes);
    }

private:
    SessionFolderJournal m_folder;
    std::optional<SessionFileOwnJournal> m_own;
    QString m_error;
};

// What the file holds once written, read back from it.
SessionFileSave saved(SessionFileLock &lock)
{
    QFile &file = lock.file();
    const auto layout = SessionFileLayout::scan(file);
    std::optional<SessionFileOrigin> origin = layout ? SessionFileOrigin::of(file, *layout,
                                                                             lock.identity().inode)
                                                     : std::nullopt;
    return {SessionFileSave::Outcome::Saved, {}, origin.value_or(SessionFileOrigin()), false};
}

} // namespace

SessionFileSave SessionFileRewriter::save(const QString &path, const SessionFileOrigin &read,
                                          bool flagNew, const SessionTrailer &trailer,
                                          const Rebase &rebase, SessionFileWrites &writes)
{
    using Outcome = SessionFileSave::Outcome;
    SessionFileLock lock(path, SessionFileLock::Purpose::Rewrite, writes);
    if (!lock.isLocked()) {
        const SessionFileSave::Outcome outcome = outcomeOf(lock.failure());
        // A file read-only or busy is the caller's to tell, where the rider looks.
        if (outcome == Outcome::ReadOnly || outcome == Outcome::Busy)
            qCDebug(lcEngine).noquote() << "(SessionFileRewriter::rewrite) cannot open" << path
                                        << ":" << lock.errorString();
        else
            qCWarning(lcEngine).noquote() << "(SessionFileRewriter::rewrite) cannot open" << path
                                          << ":" << lock.errorString();
        return refused(outcome, lock.errorString(), lock.failure().kind);
    }
    QFile &file = lock.file();
    const auto layout = SessionFileLayout::scan(file);
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path << "is not a session file; left unchanged";
        return refused(Outcome::Damaged, QStringLiteral("not a session file"));
    }
    if (layout->isCut()) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path << "is cut short; left unchanged";
        return refused(Outcome::Damaged, QStringLiteral("cut short"));
    }
    // Only what a trailer can be is put back after a crash: more bytes
    // after the recording are not the format's.
    if (layout->fileSize - layout->trailerOffset > quint64(SessionFileJournal::maxTailBytes)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path
            << "holds more bytes after its recording than a trailer; left unchanged";
        return refused(Outcome::Damaged, QStringLiteral("more bytes after the recording than a "
                                                        "trailer"));
    }
    const std::optional<SessionFileOrigin> found = SessionFileOrigin::of(file, *layout,
                                                                         lock.identity().inode);
    if (!found) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot read" << path << ":" << file.errorString();
        return refused(Outcome::Failed, file.errorString(), FileFailure::ofFile(file).kind);
    }
    Wanted wanted{flagNew, trailer};
    const bool changed = read.isKnown() && *found != read;
    if (changed && !found->isSameFileAs(read)) {
        qCDebug(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite)" << path << "now names another file; left as it is";
        return {Outcome::Replaced, {}, *found, false};
    }
    if (changed) {
        std::optional<Wanted> instead = rebase ? rebase(*found) : std::nullopt;
        if (!instead) {
            qCDebug(lcEngine).noquote() << "(SessionFileRewriter::rewrite)" << path
                                        << "changed since it was read; left as it is";
            return {Outcome::Changed, {}, *found, false};
        }
        wanted = std::move(*instead);
    }
    SessionFileSave written = write(lock, *layout, *found, wanted, writes);
    written.merged = changed && written;
    return written;
}

SessionFileSave SessionFileRewriter::write(SessionFileLock &lock, const SessionFileLayout &layout,
                                           const SessionFileOrigin &found, const Wanted &wanted,
                                           SessionFileWrites &writes)
{
    using Outcome = SessionFileSave::Outcome;
    const QString &path = lock.path();
    QFile &file = lock.file();
    SessionFileJournal record;
    record.fileName = QFile::encodeName(QFileInfo(path).fileName());
    record.file = lock.identity();
    record.flagOffset = *layout.flagOffset;
    record.oldFlag = found.flag;
    record.newFlag = wanted.flagNew ? 1 : 0;
    record.tailOffset = layout.trailerOffset;
    record.oldTail = found.trailer;
    record.newTail = newTail(layout, wanted.trailer);

    const bool sameTail = record.oldTail == record.newTail;
    if (sameTail && record.oldFlag == record.newFlag)
        return {Outcome::Saved, {}, found, false};
    // A record is looked for beside the name a file is reached by: a file
    // that other names in other folders reach too would be read torn
    // through them after a crash, or have a change made through them undone
    // by a record found beside this one. A link to a file is no name of it:
    // the lock took the file in its own folder.
    if (const nlink_t names = namesOf(file); names > 1) {
        qCWarning(lcEngine).noquote() << "(SessionFileRewriter::rewrite)" << path << "has" << names
                                      << "names (hard links); left unchanged";
        return refused(Outcome::Failed, QStringLiteral("it has %1 names, hard links").arg(names),
                       FileFailure::Kind::Linked);
    }
    // One byte is written whole or not at all: it needs no record.
    if (sameTail) {
        if (SessionFolderJournal::syncSpentMarkFor(path, writes)
            && writes.write(file, record.flagOffset, QByteArrayView(&record.newFlag, 1))
            && writes.sync(file))
            return saved(lock);
        const FileFailure failure = FileFailure::ofFile(file);
        writes.write(file, record.flagOffset, QByteArrayView(&record.oldFlag, 1));
        warnUnchanged(path, failure.detail);
        return refused(Outcome::Failed, failure.detail, failure.kind);
    }

    if (!record.identify(file)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileRewriter::rewrite) cannot read" << path << ":" << file.errorString();
        return refused(Outcome::Failed, file.errorString(), FileFailure::ofFile(file).kind);
    }
    RecordPlace place(lock, writes);
    if (!place.isOpen()) {
        warnUnchanged(path, place.errorString());
        return refused(Outcome::Failed, place.errorString());
    }
    if (!place.write(record, writes)) {
        const QString error = place.errorString();
        warnUnchanged(path, error);
        // Cut short, it is no record; whole, it would find the file as before.
        place.markSpent(writes);
        return refused(Outcome::Failed, error);
    }
    const bool written = writes.write(file, record.flagOffset, QByteArrayView(&record.newFlag, 1))
                         && writes.write(file, record.tailOffset, record.newTail)
                         && (record.newSize() >= record.oldSize()
                             || writes.resize(file, record.newSize()))
                         && writes.sync(file);
    if (!written) {
        const FileFailure failure = FileFailure::ofFile(file);
        // Undone now when the disk lets us, else by the next access to the file.
        if (record.undo(file, writes))
            place.markSpent(writes);
        warnUnchanged(path, failure.detail);
        return refused(Outcome::Failed, failure.detail, failure.kind);
    }
    // When this fails, the next access to the file finds the rewrite done.
    place.markSpent(writes);
    return saved(lock);
}

bool SessionFileRewriter::rewrite(const QString &path, bool flagNew, const SessionTrailer &trailer,
                                  SessionFileWrites &writes)
{
    return bool(save(path, SessionFileOrigin(), flagNew, trailer, {}, writes));
}
