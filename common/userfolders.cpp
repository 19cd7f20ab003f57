#include "userfolders.h"

#include <QStandardPaths>

QString UserFolders::settingsFolder()
{
    // The application-data location cut before its application part is the
    // generic data location on every platform the suite runs on.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString UserFolders::suiteFolder()
{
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

QString UserFolders::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString UserFolders::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}
