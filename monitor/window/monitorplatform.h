#pragma once

#include "linkdiscovery.h"
#include "startatlogin.h"
#include "trayicon.h"
#include "updateapp.h"

#include <QString>

#include <memory>
#include <optional>

// What the Monitor takes from the machine and a test may stand in for. A
// part left null is the real one: the system's Bluetooth, the desktop's
// system tray, the build's update server with the platform's installer
// check, the desktop's login mechanism, the program's own folder.
struct MonitorPlatform
{
    std::unique_ptr<LinkDiscovery> discovery;
    std::unique_ptr<TrayIcon> trayIcon;
    std::unique_ptr<UpdateApp> updateApp;
    std::optional<StartAtLogin> startAtLogin;
    // Holds "languages" (translations, flags, manuals), "translations" (the
    // framework's) and "Res.xml".
    QString programFolder;
};
