#include "sessionfilehold.h"

#include "enginelog.h"
#include "sessionfileownjournal.h"
#include "sessionfolderjournal.h"
#include "sessionjournalfiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

SessionFileHold::SessionFileHold(const QString &path, Purpose purpose, SessionFileWrites &writes)
    : m_path(path)
    , m_writes(writes)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;
    m_lock.emplace(path, purpose, writes);
    // A record of the file in its folder's journal, spent but not yet on the
    // disk, would come back after a power cut and undo what the file holds
    // by then, wherever it went and came back from.
    if (purpose == Purpose::Move && m_lock->isLocked() && !isLink()
        && !SessionFolderJournal::syncSpentMarkFor(m_lock->path(), writes)) {
        m_failure = FileFailure::ofErrno(errno);
        m_failure.detail = QStringLiteral("cannot put %1 on the disk: %2")
                               .arg(SessionFolderJournal::pathFor(m_lock->path()),
                                    m_failure.detail);
    }
}

bool SessionFileHold::moveTo(const QString &target)
{
    if (!m_lock || isLink())
        return QFile::rename(m_path, target);
    const QString path = m_lock->path();
    const FileIdentity &identity = m_lock->identity();
    // Looked for in the folder's journal first: its holder moves a record
    // to the file's own journal before it marks it spent there.
    std::optional<SessionFileJournal> record;
    if (m_lock->isUnfinished()) {
        record = SessionFolderJournal::pendingFor(path, identity);
        if (!record)
            record = SessionFileOwnJournal::pendingFor(path, identity);
    }
    if (!record) {
        clearStaleJournalAt(target);
        return QFile::rename(path, target);
    }
    QString error;
    if (SessionFileOwnJournal::moveWith(path, target, identity.inode, *record, m_writes, &error))
        return true;
    qCWarning(lcEngine).noquote() << "(SessionFileHold)" << path << "is not moved to" << target
                                  << ":" << error;
    return false;
}

void SessionFileHold::removed()
{
    if (m_lock && m_lock->isUnfinished() && !isLink())
        SessionFileOwnJournal::remove(m_lock->path(), m_lock->identity().inode, m_writes);
}

void SessionFileHold::clearStaleJournalAt(const QString &target)
{
    // Only on the file's own drive does its inode number name it there;
    // in its own folder, what was pending for it was put back.
    const QString folderPath = QFileInfo(target).absolutePath();
    struct stat folder;
    if (folderPath == QFileInfo(m_lock->path()).absolutePath()
        || ::stat(QFile::encodeName(folderPath).constData(), &folder) != 0
        || quint64(folder.st_dev) != m_lock->identity().device)
        return;
    const QString journal = SessionFileOwnJournal::pathFor(target, m_lock->identity().inode);
    QString error;
    if (const std::optional<FileIdentity> found = SessionJournalFiles::entryAt(journal))
        SessionJournalFiles::setAside(
            journal, *found, QStringLiteral("its file was never there; it comes in now"), &error);
}
