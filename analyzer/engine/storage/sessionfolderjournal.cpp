#include "sessionfolderjournal.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfilejournal.h"
#include "sessionfileownjournal.h"
#include "sessionfilewrites.h"
#include "sessionjournalfiles.h"
#include "sessionrecordedfile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>

using namespace SessionJournalFiles;

namespace {

const QString journalName = QStringLiteral(".sessions.journal");
// How often the journal may be found set aside or replaced before one
// taking it gives up.
constexpr int maxAttempts = 8;

QByteArray nameOf(const QString &sessionPath)
{
    return QFile::encodeName(fileNameOf(sessionPath));
}

} // namespace

SessionFolderJournal::SessionFolderJournal(LockedFile &own, Open open, SessionFileWrites &writes,
                                           const FileLockWait &wait)
    : m_folder(QFileInfo(own.path()).absolutePath())
    , m_path(pathFor(own.path()))
    , m_journal(m_path)
{
    FileLockWait::Deadline deadline(wait);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        Step step = take(open, writes, deadline.remaining());
        if (step == Step::Done)
            step = recover(own, writes);
        switch (step) {
        case Step::Done:
            m_open = true;
            // One made here, or made before under a narrower umask, is read
            // by whoever reads the folder's files.
            shareLike(m_journal.file().handle(), own.path());
            return;
        case Step::Absent:
            m_absent = true;
            return;
        case Step::Busy:
            m_busy = true;
            m_journal.letGo();
            return;
        case Step::Failed:
            if (m_error.isEmpty())
                m_error = QStringLiteral("cannot write %1: %2")
                              .arg(m_path, m_journal.file().errorString());
            m_journal.letGo();
            return;
        case Step::Again:
            m_journal.letGo();
            break;
        }
    }
    m_error = QStringLiteral("%1 keeps changing").arg(m_path);
}

SessionFolderJournal::~SessionFolderJournal() = default;

QString SessionFolderJournal::pathFor(const QString &sessionPath)
{
    return beside(sessionPath, journalName);
}

std::optional<SessionFileJournal> SessionFolderJournal::pendingFor(const QString &sessionPath,
                                                                   const FileIdentity &identity,
                                                                   bool *unreadable)
{
    const std::optional<QByteArray> bytes = peek(pathFor(sessionPath), unreadable);
    std::optional<SessionFileJournal> record = bytes ? SessionFileJournal::decode(*bytes)
                                                     : std::nullopt;
    if (record && (record->fileName == nameOf(sessionPath) || record->isFor(identity)))
        return record;
    return std::nullopt;
}

bool SessionFolderJournal::isPendingFor(const QString &sessionPath)
{
    const std::optional<FileIdentity> identity = FileIdentity::ofPath(
        QFile::encodeName(sessionPath), FileIdentity::Links::Follow);
    return pendingFor(sessionPath, identity.value_or(FileIdentity())).has_value();
}

bool SessionFolderJournal::syncSpentMarkFor(const QString &sessionPath, SessionFileWrites &writes)
{
    const int fd = openSafely(QFile::encodeName(pathFor(sessionPath)), O_RDONLY);
    // One this user cannot open goes on the disk with everything else on
    // the drive.
    if (fd < 0)
        return errno == ENOENT
               || (errno == EACCES && writes.syncDrive(QFileInfo(sessionPath).absolutePath()));
    QFile journal;
    journal.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // Another rewrite may be writing its record: what it wrote so far of
    // it is no whole record, and once on the disk none of a record of this
    // file is left under it.
    return !unusable(fd).isEmpty() || writes.sync(journal);
}

SessionFolderJournal::Step SessionFolderJournal::take(Open open, SessionFileWrites &writes,
                                                      const FileLockWait &wait)
{
    int error = m_journal.open(LockedFile::Opening::Write);
    if (error == ENOENT) {
        if (open == Open::Existing)
            return Step::Absent;
        error = m_journal.create(writes);
        if (error == EEXIST)
            return Step::Again;
        // Its name on the disk before any record relies on it; a journal
        // found later was put there so.
        if (error == 0 && !writes.syncFolder(m_folder)) {
            m_error = QStringLiteral("cannot put %1 on the disk: %2")
                          .arg(m_path, qt_error_string(errno));
            m_journal.letGo();
            writes.remove(m_path);
            return Step::Failed;
        }
    }
    if (error == ELOOP || error == LockedFile::notRegular || error == EISDIR || error == ENXIO) {
        // Looked at as it is now: a journal made since is no link.
        bool regular = false;
        const std::optional<FileIdentity> found = entryAt(m_path, &regular);
        if (!found || regular)
            return Step::Again;
        return setAside(*found, error == ELOOP ? QStringLiteral("it is a symbolic link")
                                               : QStringLiteral("it is not a regular file"));
    }
    if (error != 0) {
        m_error = QStringLiteral("cannot open %1: %2").arg(m_path, qt_error_string(error));
        return Step::Failed;
    }
    // Any journal is held before it is set aside: no one uses it then.
    if (m_journal.lock(ProcessFileLocks::Kind::Exclusive, wait) != ProcessFileLocks::Result::Held) {
        m_error = QStringLiteral("%1 is held by another rewrite").arg(m_path);
        return Step::Busy;
    }
    // Set aside or replaced while this one waited for the lock.
    if (!m_journal.isStillNamed())
        return Step::Again;
    // Other names, more bytes than any record, also grown while this one
    // waited for the lock.
    if (const QString why = unusable(m_journal.file().handle()); !why.isEmpty())
        return setAside(why);
    return Step::Done;
}

SessionFolderJournal::Step SessionFolderJournal::recover(LockedFile &own, SessionFileWrites &writes)
{
    QFile &journal = m_journal.file();
    if (!journal.seek(0))
        return Step::Failed;
    const QByteArray bytes = journal.read(SessionFileJournal::maxEncodedBytes);
    if (SessionFileJournal::isEarlierFormat(bytes))
        return setAside(
            QStringLiteral("it holds a record of an earlier version, which is not undone"));
    const std::optional<SessionFileJournal> record = SessionFileJournal::decode(bytes);
    if (!record)
        return Step::Done; // spent, or cut short before its file was touched
    if (const QString fault = record->fault(); !fault.isEmpty())
        return setAside(fault);

    const SessionRecordedFile found = SessionRecordedFile::settle(*record, own, writes);
    switch (found.outcome) {
    case SessionRecordedFile::Outcome::Settled:
        if (found.undone)
            qCWarning(lcEngine).noquote()
                << "(SessionFolderJournal::recover) the unfinished rewrite of" << found.path
                << "is undone";
        break;
    case SessionRecordedFile::Outcome::Gone:
        // Deleted since, under any name: nothing left to put back.
        break;
    case SessionRecordedFile::Outcome::Waits:
        return keepForItsFile(*record, found, writes);
    case SessionRecordedFile::Outcome::Unmatched:
        return setAside(found.why);
    case SessionRecordedFile::Outcome::Again:
        return Step::Again;
    }
    return markSpent(writes) ? Step::Done : Step::Failed;
}

SessionFolderJournal::Step SessionFolderJournal::keepForItsFile(const SessionFileJournal &record,
                                                                const SessionRecordedFile &file,
                                                                SessionFileWrites &writes)
{
    if (!SessionFileOwnJournal::keep(m_folder, file.inode, record, writes, &m_error)) {
        qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover)" << m_error;
        return Step::Failed;
    }
    qCWarning(lcEngine).noquote() << "(SessionFolderJournal::recover) the unfinished rewrite of"
                                  << file.path
                                  << "cannot be undone now (" + file.why
                                         + "); it waits for that file alone";
    return markSpent(writes) ? Step::Done : Step::Failed;
}

SessionFolderJournal::Step SessionFolderJournal::setAside(const QString &reason)
{
    return setAside(m_journal.identity(), reason);
}

SessionFolderJournal::Step SessionFolderJournal::setAside(const FileIdentity &checked,
                                                          const QString &reason)
{
    return SessionJournalFiles::setAside(m_path, checked, reason, &m_error) ? Step::Again
                                                                            : Step::Failed;
}

bool SessionFolderJournal::write(const SessionFileJournal &record, SessionFileWrites &writes)
{
    const bool written = writeRecord(m_journal.file(), record.encode(), writes);
    if (!written)
        m_error = m_journal.file().errorString();
    return written;
}

bool SessionFolderJournal::markSpent(SessionFileWrites &writes)
{
    return writes.write(m_journal.file(), 0, QByteArray(SessionFileJournal::spentMarkSize, '\0'));
}
