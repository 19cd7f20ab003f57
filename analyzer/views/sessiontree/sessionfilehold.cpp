/*
 * Takes a SessionFileLock only on a readable regular file; for anything else m_lock stays empty,
 * which isHeld() counts as held.
 */
#include "sessionfilehold.h"

#include <QFileInfo>

SessionFileHold::SessionFileHold(const QString &path, For what)
{
    const QFileInfo info(path);
    if (info.isFile() && info.isReadable())
        m_lock.emplace(path, what == For::Copy ? SessionFileLock::Access::Read
                                               : SessionFileLock::Access::Hold);
}
