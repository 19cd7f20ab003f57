#include "sessionfilehold.h"

#include "sessionfileownjournal.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

SessionFileHold::SessionFileHold(const QString &path, Purpose purpose)
    : m_path(path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable())
        m_lock.emplace(path, purpose);
}

bool SessionFileHold::moveTo(const QString &target)
{
    if (!m_lock || !m_lock->isUnfinished())
        return QFile::rename(m_path, target);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0)
        return false;
    SessionFileOwnJournal::follow(m_path, target, m_lock->identity().inode,
                                  SessionFileWrites::system());
    return true;
}

void SessionFileHold::removed()
{
    if (m_lock && m_lock->isUnfinished())
        SessionFileOwnJournal::remove(m_path, m_lock->identity().inode,
                                      SessionFileWrites::system());
}
