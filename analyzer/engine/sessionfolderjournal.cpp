#include "sessionfolderjournal.h"

#include "enginelog.h"
#include "sessionfilejournal.h"
#include "sessionfilewrites.h"

#include <QDir>
#include <QFileInfo>

#include <sys/file.h>

namespace {

const QString journalName = QStringLiteral(".sessions.journal");
// A journal's first bytes, overwritten to mark it spent.
constexpr qsizetype spentMarkSize = 8;

} // namespace

SessionFolderJournal::SessionFolderJournal(const QString &sessionPath, Open open)
    : m_folder(QFileInfo(sessionPath).absolutePath())
    , m_file(pathFor(sessionPath))
{
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (open == Open::Existing)
        mode |= QIODevice::ExistingOnly;
    m_locked = m_file.open(mode) && ::flock(m_file.handle(), LOCK_EX) == 0;
}

QString SessionFolderJournal::pathFor(const QString &sessionPath)
{
    return QFileInfo(sessionPath).dir().filePath(journalName);
}

bool SessionFolderJournal::isPendingFor(const QString &sessionPath)
{
    QFile file(pathFor(sessionPath));
    if (!file.open(QIODevice::ReadOnly)
        || file.read(spentMarkSize) == QByteArray(spentMarkSize, '\0') || !file.seek(0))
        return false;
    const std::optional<SessionFileJournal> journal = SessionFileJournal::decode(file.readAll());
    return journal && journal->fileName == QFileInfo(sessionPath).fileName();
}

bool SessionFolderJournal::recover(SessionFileWrites &writes)
{
    if (!m_file.seek(0))
        return false;
    const std::optional<SessionFileJournal> journal = SessionFileJournal::decode(m_file.readAll());
    if (!journal)
        return true;

    const QString path = QDir(m_folder).filePath(journal->fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        if (file.exists()) {
            qCWarning(lcEngine).noquote()
                << "(SessionFolderJournal::recover) the unfinished rewrite of" << path
                << "cannot be undone yet:" << file.errorString();
            return false;
        }
    } else {
        switch (journal->stateOf(file)) {
        case SessionFileJournal::State::Before:
        case SessionFileJournal::State::After:
            break;
        case SessionFileJournal::State::Between:
            if (!journal->undo(file, writes)) {
                qCWarning(lcEngine).noquote()
                    << "(SessionFolderJournal::recover) the unfinished rewrite of" << path
                    << "cannot be undone yet:" << file.errorString();
                return false;
            }
            qCWarning(lcEngine).noquote()
                << "(SessionFolderJournal::recover) the unfinished rewrite of" << path
                << "is undone";
            break;
        case SessionFileJournal::State::Foreign:
            qCWarning(lcEngine).noquote()
                << "(SessionFolderJournal::recover)" << path
                << "does not match the journal left beside it; the file is kept "
                   "as it is";
            break;
        }
    }
    return markSpent(writes);
}

bool SessionFolderJournal::write(const SessionFileJournal &journal, SessionFileWrites &writes)
{
    return writes.write(m_file, 0, journal.encode()) && writes.sync(m_file);
}

bool SessionFolderJournal::markSpent(SessionFileWrites &writes)
{
    return writes.write(m_file, 0, QByteArray(spentMarkSize, '\0'));
}
