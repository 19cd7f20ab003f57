#include "sessionfilelock.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfilejournal.h"
#include "sessionfileownjournal.h"
#include "sessionfolderjournal.h"
#include "sessionjournalfiles.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the file may be found moved or replaced between opening and
// locking it before taking it gives up.
constexpr int maxAttempts = 8;

bool deniesWriting(int error)
{
    return error == EACCES || error == EROFS || error == EPERM || error == ETXTBSY;
}

// A link to a session file is followed here, once: the file is taken by
// its name in its own folder, where the records and the marks of it are
// looked for whichever path reached it. Any other path stays as it is.
QString inItsOwnFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.isSymLink() ? info.canonicalFilePath() : QString();
    return real.isEmpty() ? path : real;
}

} // namespace

SessionFileLock::SessionFileLock(const QString &path, Access access, SessionFileWrites &writes,
                                 const FileLockWait &wait)
    : m_path(inItsOwnFolder(path))
{
    FileLockWait::Deadline deadline(wait);
    // An unfinished rewrite of the file is undone only by one who holds it
    // alone and can write it: a reader asks for that, then reads on.
    Access taken = access;
    bool undoing = false;
    // The file cannot be written: it is held as asked, nothing undone.
    bool asIs = false;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (!take(taken, deadline.remaining())) {
            if (!undoing)
                return;
            undoing = false;
            asIs = true;
            if (access == Access::Hold && m_failure.kind == FileFailure::Kind::Denied) {
                // Moved or deleted all the same: what waits for it goes along.
                taken = Access::Hold;
                continue;
            }
            // A reader reads on when the file is whole as it is.
            const FileFailure failure = m_failure;
            if (access == Access::Read && take(Access::Read, deadline.remaining())
                && isWholeAsItIs())
                return;
            letGo();
            if (failure.kind == FileFailure::Kind::Denied)
                fail(FileFailure::Kind::Unsettled,
                     QStringLiteral("an unfinished change could not be undone: it cannot be "
                                    "written"));
            else
                m_failure = failure;
            qCWarning(lcEngine).noquote() << "(SessionFileLock) the unfinished rewrite of" << m_path
                                          << "cannot be undone now:" << m_failure.detail;
            return;
        }
        const std::optional<FileIdentity> named = FileIdentity::ofPath(
            QFile::encodeName(m_path), FileIdentity::Links::DoNotFollow);
        if (named != m_identity) {
            letGo();
            continue;
        }
        if (!isPending())
            return;
        if (taken != Access::Rewrite && !asIs) {
            letGo();
            taken = Access::Rewrite;
            undoing = true;
            continue;
        }
        if (putBack(writes, deadline.remaining())) {
            // Read from the start: the undo left the position anywhere.
            m_file.seek(0);
            return;
        }
        if (access == Access::Hold) {
            m_unfinished = true;
            qCWarning(lcEngine).noquote()
                << "(SessionFileLock)" << m_path
                << "is held with its unfinished rewrite, which waits in its own journal:"
                << m_failure.detail;
            m_failure = {};
            return;
        }
        letGo();
        return;
    }
    letGo();
    fail(FileFailure::Kind::Changing, QStringLiteral("it keeps being moved or replaced"));
}

SessionFileLock::~SessionFileLock()
{
    letGo();
}

QByteArray SessionFileLock::waitingMarkFor(const QString &path, quint64 inode)
{
    return QFile::encodeName(SessionJournalFiles::beside(path, QStringLiteral(".sessions.waiting-")
                                                                   + QString::number(inode)));
}

bool SessionFileLock::take(Access access, const FileLockWait &wait)
{
    const int flags = (access == Access::Rewrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(m_path).constData(), flags);
    if (fd < 0) {
        const int error = errno;
        m_failure = FileFailure::ofErrno(error);
        if (access == Access::Rewrite && deniesWriting(error))
            m_failure.kind = FileFailure::Kind::Denied;
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        fail(FileFailure::Kind::NotAFile, QStringLiteral("not a regular file"));
        ::close(fd);
        return false;
    }
    m_identity = {quint64(status.st_dev), quint64(status.st_ino)};
    m_file.open(fd,
                access == Access::Rewrite ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                          : QIODevice::ReadOnly,
                QFileDevice::AutoCloseHandle);
    const auto kind = access == Access::Read ? ProcessFileLocks::Kind::Shared
                                             : ProcessFileLocks::Kind::Exclusive;
    switch (ProcessFileLocks::acquire(fd, m_identity, kind, wait,
                                      waitingMarkFor(m_path, m_identity.inode))) {
    case ProcessFileLocks::Result::Held:
        m_locked = true;
        m_failure = {};
        return true;
    case ProcessFileLocks::Result::Busy:
        fail(FileFailure::Kind::InUse, QStringLiteral("another program or task is using it"));
        break;
    case ProcessFileLocks::Result::Refused:
        fail(FileFailure::Kind::InUse,
             QStringLiteral("this thread reads it and asks to change it"));
        break;
    }
    m_file.close();
    return false;
}

bool SessionFileLock::isPending() const
{
    return SessionFolderJournal::pendingFor(m_path, m_identity)
           || SessionFileOwnJournal::pendingFor(m_path, m_identity);
}

bool SessionFileLock::isWholeAsItIs()
{
    for (const std::optional<SessionFileJournal> &record :
         {SessionFolderJournal::pendingFor(m_path, m_identity),
          SessionFileOwnJournal::pendingFor(m_path, m_identity)}) {
        if (record && record->matches(m_file, m_identity) && !record->isAfter(m_file)
            && !record->isBefore(m_file))
            return false;
    }
    m_file.seek(0);
    return true;
}

bool SessionFileLock::putBack(SessionFileWrites &writes, const FileLockWait &wait)
{
    // The folder's journal first: what it cannot undo moves to the file's own.
    if (SessionFolderJournal::pendingFor(m_path, m_identity)) {
        const SessionFolderJournal journal(*this, SessionFolderJournal::Open::Existing, writes,
                                           wait);
        if (!journal.isSettled()) {
            fail(journal.isBusy() ? FileFailure::Kind::InUse : FileFailure::Kind::Unsettled,
                 journal.errorString());
            return false;
        }
    }
    QString error;
    if (!SessionFileOwnJournal::putBack(m_file, m_identity, m_path, writes, &error)) {
        fail(FileFailure::Kind::Unsettled, error);
        return false;
    }
    if (isPending()) {
        fail(FileFailure::Kind::Unsettled,
             QStringLiteral("an unfinished change could not be undone"));
        return false;
    }
    return true;
}

void SessionFileLock::fail(FileFailure::Kind kind, const QString &detail)
{
    m_failure = {kind, detail};
}

void SessionFileLock::letGo()
{
    if (m_locked)
        ProcessFileLocks::release(m_identity);
    m_locked = false;
    m_file.close();
}
