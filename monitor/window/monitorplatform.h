#pragma once

#include "linkdiscovery.h"
#include "trayicon.h"

#include <memory>

// What the Monitor takes from the machine and a test may stand in for. A
// part left null is the real one: the system's Bluetooth, the desktop's
// system tray.
struct MonitorPlatform
{
    std::unique_ptr<LinkDiscovery> discovery;
    std::unique_ptr<TrayIcon> trayIcon;
};
