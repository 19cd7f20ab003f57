#include "sessionfilelock.h"

#include "enginelog.h"
#include "processfilelocks.h"
#include "sessionfilejournal.h"
#include "sessionfileownjournal.h"
#include "sessionfolderjournal.h"
#include "sessionjournalfiles.h"

#include <QFileInfo>

#include <cerrno>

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

SessionFileLock::SessionFileLock(const QString &path, Purpose purpose, SessionFileWrites &writes,
                                 const FileLockWait &wait)
    : m_held(inItsOwnFolder(path), FileIdentity::Links::DoNotFollow)
{
    FileLockWait::Deadline deadline(wait);
    if (!take(purpose, deadline.remaining()))
        return;
    bool unreadable = false;
    const bool pending = isPending(&unreadable);
    // Read, copied or moved, a file may be torn; a rewrite writes a whole
    // tail over whatever the file holds, with a record of its own.
    if (unreadable && purpose != Purpose::Rewrite) {
        m_held.letGo();
        fail(FileFailure::Kind::Unsettled,
             QStringLiteral("a journal of it cannot be read by this user: it may hold an "
                            "unfinished change"));
        qCWarning(lcEngine).noquote()
            << "(SessionFileLock)" << m_held.path() << "is left alone:" << m_failure.detail;
        return;
    }
    if (pending)
        putBackPending(purpose, writes, deadline.remaining());
}

SessionFileLock::~SessionFileLock() = default;

QByteArray SessionFileLock::waitingMarkFor(const QString &path, quint64 inode)
{
    return QFile::encodeName(SessionJournalFiles::beside(path, QStringLiteral(".sessions.waiting-")
                                                                   + QString::number(inode)));
}

bool SessionFileLock::take(Purpose purpose, const FileLockWait &wait)
{
    FileLockWait::Deadline deadline(wait);
    const auto opening = purpose == Purpose::Rewrite ? LockedFile::Opening::Write
                                                     : LockedFile::Opening::Read;
    const auto kind = purpose == Purpose::Read ? ProcessFileLocks::Kind::Shared
                                               : ProcessFileLocks::Kind::Exclusive;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        if (const int error = m_held.open(opening); error != 0) {
            m_failure = error == LockedFile::notRegular
                            ? FileFailure{FileFailure::Kind::NotAFile,
                                          QStringLiteral("not a regular file")}
                            : FileFailure::ofErrno(error);
            if (purpose == Purpose::Rewrite && deniesWriting(error))
                m_failure.kind = FileFailure::Kind::Denied;
            return false;
        }
        switch (m_held.lock(kind, deadline.remaining(),
                            waitingMarkFor(m_held.path(), m_held.identity().inode))) {
        case ProcessFileLocks::Result::Held:
            break;
        case ProcessFileLocks::Result::Busy:
            m_held.letGo();
            fail(FileFailure::Kind::InUse, QStringLiteral("another program or task is using it"));
            return false;
        case ProcessFileLocks::Result::Refused:
            m_held.letGo();
            fail(FileFailure::Kind::InUse,
                 QStringLiteral("this thread reads it and asks to change it"));
            return false;
        }
        if (m_held.isStillNamed()) {
            m_failure = {};
            return true;
        }
    }
    m_held.letGo();
    fail(FileFailure::Kind::Changing, QStringLiteral("it keeps being moved or replaced"));
    return false;
}

void SessionFileLock::putBackPending(Purpose asked, SessionFileWrites &writes,
                                     const FileLockWait &wait)
{
    FileLockWait::Deadline deadline(wait);
    // A reader, or one who moves the file, asks for it alone and for
    // writing, then reads on or moves it.
    if (asked != Purpose::Rewrite && !take(Purpose::Rewrite, deadline.remaining())) {
        if (asked != Purpose::Move || m_failure.kind != FileFailure::Kind::Denied) {
            readAsItIs(asked, deadline.remaining());
            return;
        }
        // Moved or deleted all the same: the record waits in the file's own
        // journal, which goes along.
        if (!take(Purpose::Move, deadline.remaining()))
            return;
    }
    // Put back by another meanwhile.
    if (!isPending())
        return;
    if (putBack(writes, deadline.remaining())) {
        // Read from the start: the undo left the position anywhere.
        m_held.file().seek(0);
        return;
    }
    if (asked == Purpose::Move) {
        m_unfinished = true;
        qCWarning(lcEngine).noquote()
            << "(SessionFileLock)" << path()
            << "is held with its unfinished rewrite, which waits in its own journal:"
            << m_failure.detail;
        m_failure = {};
        return;
    }
    // A record that stays but does not tear the file (another file's, which
    // cannot be set aside here) leaves it readable.
    readAsItIs(asked, deadline.remaining());
}

void SessionFileLock::readAsItIs(Purpose asked, const FileLockWait &wait)
{
    const FileFailure failure = m_failure;
    if (asked == Purpose::Read && take(Purpose::Read, wait) && isWholeAsItIs())
        return;
    m_held.letGo();
    if (failure.kind == FileFailure::Kind::Denied)
        fail(FileFailure::Kind::Unsettled,
             QStringLiteral("an unfinished change could not be undone: it cannot be written"));
    else
        m_failure = failure;
    qCWarning(lcEngine).noquote() << "(SessionFileLock) the unfinished rewrite of" << path()
                                  << "cannot be undone now:" << m_failure.detail;
}

bool SessionFileLock::isPending(bool *unreadable) const
{
    const bool inFolder = SessionFolderJournal::pendingFor(path(), identity(), unreadable)
                              .has_value();
    // Both are looked at when asked whether either cannot be read.
    if (inFolder && !unreadable)
        return true;
    const bool inOwn = SessionFileOwnJournal::pendingFor(path(), identity(), unreadable)
                           .has_value();
    return inFolder || inOwn;
}

bool SessionFileLock::isWholeAsItIs()
{
    const QByteArray name = QFile::encodeName(SessionJournalFiles::fileNameOf(path()));
    for (const std::optional<SessionFileJournal> &record :
         {SessionFolderJournal::pendingFor(path(), identity()),
          SessionFileOwnJournal::pendingFor(path(), identity())}) {
        if (record && record->mismatch(m_held.file(), identity(), name).isEmpty()
            && !record->isAfter(m_held.file()) && !record->isBefore(m_held.file()))
            return false;
    }
    m_held.file().seek(0);
    return true;
}

bool SessionFileLock::putBack(SessionFileWrites &writes, const FileLockWait &wait)
{
    // The folder's journal first: what it cannot undo moves to the file's own.
    if (SessionFolderJournal::pendingFor(path(), identity())) {
        const SessionFolderJournal journal(m_held, SessionFolderJournal::Open::Existing, writes,
                                           wait);
        if (!journal.isClear()) {
            fail(journal.isBusy() ? FileFailure::Kind::InUse : FileFailure::Kind::Unsettled,
                 journal.errorString());
            return false;
        }
    }
    QString error;
    if (!SessionFileOwnJournal::putBack(m_held, writes, &error)) {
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
