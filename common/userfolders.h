#pragma once

#include <QString>

// Per-user folders of the suite. Everything lies below the settings folder:
// "/Tarquell/" holds the shared Config.ini and the default acquisition folder,
// "/Tarquell/Vrin Analyzer/" and "/Tarquell/Vrin Monitor/" each program's files.
// Folder texts returned here never end with "/".
class UserFolders
{
public:
    // The per-user writable application-data location without any
    // application part (the same text before and after the application
    // object exists).
    static QString settingsFolder();
    static QString suiteFolder();               // settings folder + "/Tarquell"
    static QString analyzerFolder();            // settings folder + "/Tarquell/Vrin Analyzer"
    static QString monitorFolder();             // settings folder + "/Tarquell/Vrin Monitor"
    static QString configIniPath();             // suite folder + "/Config.ini"
    static QString defaultAcquisitionFolder();  // suite folder + "/RemoteDevice"
    static QString analyzerConfigPath();        // Analyzer folder + "/ConfigAnalyzer.ini"
    static QString analyzerLogPath();           // Analyzer folder + "/logAnalyzer.txt"
    static QString monitorLogPath();            // Monitor folder + "/logMonitor.txt"
    static QString monitorConfigPath();         // Monitor folder + "/ConfigMonitor.ini"
    static QString monitorSpecificConfigPath(); // Monitor folder + "/ConfigSpecificMacOS.ini"

    static QString documentsFolder();
    static QString defaultMapsFolder(); // documents + "/Map"
    static QString downloadsFolder();
    // Where downloaded installers go: "/Downloads" below the parent of the
    // downloads location.
    static QString installerDownloadFolder();

    // Creates folder and every missing parent; false (and one log line) when
    // it cannot be made.
    static bool makePath(const QString &folder);
};
