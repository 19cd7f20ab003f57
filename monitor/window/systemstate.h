#pragma once

#include <QString>

// The Monitor's state as the tray and the window show it.
enum SYSTEMSTATE : int {
    PAUSED = 0,        // the user paused the Bluetooth communications
    SCANNING = 1,      // the device list is being built again
    RUNNING = 2,       // running, no logger linked
    CONNECTED = 3,     // a logger is linked
    SYNCHRONIZING = 4, // a transfer between 1 and 99 percent is under way
    IN_ERROR = 5,      // error look; no operation requests it
};

// What entering a state shows. Texts are source texts of the context
// "QtrayMonitorWindow"; a null pointer leaves that part as it is.
struct SystemStateLook
{
    const char *pauseActionName; // object name of the pause action
    const char *pauseActionText;
    const char *information;     // the window's information line
    const char *picture;         // tray picture, a resource path
    const char *toolTip;         // may hold %1, the linked logger's name
    bool resetsConnectionStates; // every row of the device table "Disconnected"
    bool animates;               // the tray animation runs
};

SystemStateLook systemStateLook(SYSTEMSTATE state);

// The state a transfer report brings: 1 to 99 percent synchronising, else
// connected with a label and running without one (percent -1: no transfer).
SYSTEMSTATE transferState(const QString &name, int percent);
