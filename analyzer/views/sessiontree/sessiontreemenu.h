#pragma once

#include <QList>
#include <QString>

class Session;

// What the session tree's context menu offers for the item it was opened on
// and the loaded sessions of the selected rows.
namespace SessionTreeMenu {

enum class Entry {
    ComputeIdealTime,
    Rename,
    Delete,
    NewFolder,
    ExportSession,
    ExportSessionData,
};

// Several sessions of one track get the multi-session ideal time alone.
// Otherwise: rename and delete, except on an item whose name holds "Vrin"
// (a logger's folder); a new folder on a folder; the two exports on a file
// when exactly one loaded session is selected.
QList<Entry> entries(const QString &currentName, bool currentIsFolder,
                     const QList<Session *> &selectedSessions);

} // namespace SessionTreeMenu
