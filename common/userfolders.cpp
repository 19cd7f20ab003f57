/*
 * Builds each path by appending a literal to a broader folder's text, down to the locations
 * QStandardPaths reports, so changing one function moves every path built on it. Nothing is
 * cached, and the path functions create nothing: a returned folder may not exist until makePath()
 * has been called for it.
 */
#include "userfolders.h"

#include "commonlog.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

QString UserFolders::settingsFolder()
{
    // The application-data location cut before its application part is the
    // generic data location on every platform the suite runs on.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString UserFolders::suiteFolder()
{
    // The literal brings its own "/", because folder texts here end without one.
    return settingsFolder() + QStringLiteral("/Tarquell");
}

QString UserFolders::analyzerFolder()
{
    return suiteFolder() + QStringLiteral("/Vrin Analyzer");
}

QString UserFolders::monitorFolder()
{
    return suiteFolder() + QStringLiteral("/Vrin Monitor");
}

QString UserFolders::configIniPath()
{
    return suiteFolder() + QStringLiteral("/Config.ini");
}

QString UserFolders::defaultAcquisitionFolder()
{
    return suiteFolder() + QStringLiteral("/RemoteDevice");
}

QString UserFolders::analyzerConfigPath()
{
    return analyzerFolder() + QStringLiteral("/ConfigAnalyzer.ini");
}

QString UserFolders::analyzerLogPath()
{
    return analyzerFolder() + QStringLiteral("/logAnalyzer.txt");
}

QString UserFolders::monitorLogPath()
{
    return monitorFolder() + QStringLiteral("/logMonitor.txt");
}

QString UserFolders::monitorConfigPath()
{
    return monitorFolder() + QStringLiteral("/ConfigMonitor.ini");
}

QString UserFolders::monitorSpecificConfigPath()
{
    return monitorFolder() + QStringLiteral("/ConfigSpecificMacOS.ini");
}

QString UserFolders::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UserFolders::defaultMapsFolder()
{
    return documentsFolder() + QStringLiteral("/Map");
}

QString UserFolders::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString UserFolders::installerDownloadFolder()
{
    const QString downloads = downloadsFolder();
    // Only the last component is replaced: "/home/ana/Telechargements" is cut to "/home/ana" and
    // becomes "/home/ana/Downloads", whatever the real downloads folder is called.
    return downloads.left(downloads.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/Downloads");
}

bool UserFolders::makePath(const QString &folder)
{
    // mkpath() also succeeds when the folder already exists, so repeating the call is harmless.
    if (QDir().mkpath(folder))
        return true;
    qCWarning(commonLog) << "(UserFolders::makePath) Cannot create the folder" << folder;
    return false;
}
