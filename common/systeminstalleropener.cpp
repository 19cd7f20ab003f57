/*
 * Runs macOS's open command on the path and succeeds only on exit code 0; elsewhere it logs the
 * path and returns false.
 */
#include "systeminstalleropener.h"

#include "commonlog.h"

#include <QDebug>
#include <QProcess>

#ifdef Q_OS_MACOS

bool SystemInstallerOpener::open(const QString &path) const
{
    return QProcess::execute(QStringLiteral("/usr/bin/open"), {path}) == 0;
}

#else

bool SystemInstallerOpener::open(const QString &path) const
{
    qCDebug(commonLog) << "(SystemInstallerOpener::open) No installer opening on this platform:"
                       << path;
    return false;
}

#endif
