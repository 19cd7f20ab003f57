/*
 * Opens a session file, takes an advisory lock on it and confirms that the path still names the
 * file that was locked. The constructor loops over take() and letGo(): a file replaced between
 * opening and locking is tried again, and a pending journal record makes it lock once more with
 * Rewrite, so that the folder's journal can undo it. m_identity is what the lock is acquired and
 * released under, so take() sets it before locking.
 */
#include "sessionfilelock.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfolderjournal.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often the file may be found moved or replaced between opening and
// locking it before taking it gives up.
constexpr int maxAttempts = 8;

} // namespace

SessionFileLock::SessionFileLock(const QString &path, Access access, SessionFileWrites &writes)
    : m_path(path)
{
    // An unfinished rewrite of the file is undone only by one who holds it
    // alone and can write it: a reader asks for that and reads on.
    Access taken = access;
    // Turns false once a reader has failed to get Rewrite; the journal is then not asked again, so
    // the loop cannot swing between the two accesses.
    bool undo = true;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (!take(taken)) {
            // A failure with the access the caller asked for is final, and m_failure from take()
            // stands.
            if (taken == access)
                return;
            qCWarning(lcEngine).noquote() << "(SessionFileLock) the unfinished rewrite of" << m_path
                                          << "cannot be undone:" << m_failure.detail;
            if (access != Access::Read)
                return;
            taken = access;
            undo = false;
            continue;
        }
        // Links are followed because open() in take() follows them too; the comparison must be
        // made with the lock held, or a rename could still slip in.
        const std::optional<FileIdentity> named = FileIdentity::ofPath(QFile::encodeName(m_path),
                                                                       FileIdentity::Links::Follow);
        if (named != m_identity) {
            letGo();
            continue;
        }
        if (!undo || !SessionFolderJournal::isPendingFor(m_path))
            return;
        // For a reader with a pending record, the first pass locks shared and lets go, and the
        // second locks exclusively and undoes. The record is looked for again then, as another
        // holder may have settled it in between.
        if (taken != Access::Rewrite) {
            letGo();
            taken = Access::Rewrite;
            continue;
        }
        const SessionFolderJournal journal(*this, SessionFolderJournal::Open::Existing, writes);
        if (!journal.isSettled() && access != Access::Read) {
            m_failure = {FileFailure::Kind::Unsettled, journal.errorString()};
            letGo();
            return;
        }
        // Read from the start: the undo left the position anywhere.
        m_file.seek(0);
        return;
    }
    m_failure = {FileFailure::Kind::Changing, QStringLiteral("it keeps being moved or replaced")};
}

SessionFileLock::~SessionFileLock()
{
    letGo();
}

bool SessionFileLock::take(Access access)
{
    // O_NONBLOCK keeps the opening of a pipe without a writer from hanging; the fstat() below then
    // turns the pipe down.
    const int flags = (access == Access::Rewrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(QFile::encodeName(m_path).constData(), flags);
    if (fd < 0) {
        m_failure = FileFailure::ofErrno(errno);
        return false;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        m_failure = {FileFailure::Kind::NotAFile, QStringLiteral("not a regular file")};
        ::close(fd);
        return false;
    }
    m_identity = {quint64(status.st_dev), quint64(status.st_ino)};
    // From here m_file owns the descriptor, so later failures close m_file and not fd.
    m_file.open(fd,
                access == Access::Rewrite ? QIODevice::ReadWrite | QIODevice::Unbuffered
                                          : QIODevice::ReadOnly,
                QFileDevice::AutoCloseHandle);
    const auto kind = access == Access::Read ? ProcessFileLocks::Kind::Shared
                                             : ProcessFileLocks::Kind::Exclusive;
    if (ProcessFileLocks::acquire(fd, m_identity, kind, ProcessFileLocks::Wait::Yes)
        != ProcessFileLocks::Result::Held) {
        m_failure = {FileFailure::Kind::InUse,
                     QStringLiteral("this thread reads it and asks to change it")};
        m_file.close();
        return false;
    }
    m_locked = true;
    return true;
}

void SessionFileLock::letGo()
{
    // Harmless when nothing is held, so the destructor may call it after any outcome.
    if (m_locked)
        ProcessFileLocks::release(m_identity);
    m_locked = false;
    m_file.close();
}
