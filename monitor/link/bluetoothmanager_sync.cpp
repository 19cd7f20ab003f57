#include "bluetoothmanager.h"

#include "linktrace.h"

#include <QDebug>

// The listing of the logger's sessions, their download and the deletion of
// every session plug in here; until then a cycle lists nothing and leaves
// the link idle.

void BluetoothManager::checkForFilesOnVrin()
{
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => IN "));
    linkTrace(QStringLiteral("[BluetoothManager] checkForFilesOnVrin => OUT "));
}

void BluetoothManager::deleteFilesOnVrin()
{
    qWarning().noquote() << QStringLiteral(
        "(BluetoothManager::deleteFilesOnVrin) Deleting the sessions on the logger is not available");
}
