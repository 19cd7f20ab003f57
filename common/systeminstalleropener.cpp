#include "systeminstalleropener.h"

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
    qDebug() << "(SystemInstallerOpener::open) No installer opening on this platform:" << path;
    return false;
}

#endif
