#include "sessionfilelock.h"

#include "sessionfolderjournal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <array>

namespace {

// Files share a few locks by the hash of their path: unrelated files seldom
// wait for each other, and no lock is ever made or freed.
constexpr std::size_t lockCount = 64;

QMutex &lockOf(const QString &path)
{
    static std::array<QMutex, lockCount> locks;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return locks[qHash(key) % lockCount];
}

} // namespace

SessionFileLock::SessionFileLock(const QString &path, SessionFileWrites &writes)
    : m_mutex(lockOf(path))
{
    m_mutex.lock();
    if (SessionFolderJournal::isPendingFor(path)) {
        SessionFolderJournal journal(path, SessionFolderJournal::Open::Existing);
        if (journal.isOpen())
            journal.recover(writes);
    }
}

SessionFileLock::~SessionFileLock()
{
    m_mutex.unlock();
}
