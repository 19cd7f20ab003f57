#pragma once

#include <QString>

// The context menu of one row of the device table.
struct DeviceMenu
{
    bool connect = false; // "Connect to this Vrin"
    bool forget = false;  // "Delete this Vrin"
};

// The menu of the logger at rowMac: a connection is offered unless it is
// the logger linked now (linkedMac, empty when none); forgetting it is
// offered when the paired list stored holds an entry for its address.
// Loggers are told apart by address only, whatever their names.
DeviceMenu deviceMenu(const QString &rowMac, const QString &linkedMac,
                      const QString &storedPairedList);
