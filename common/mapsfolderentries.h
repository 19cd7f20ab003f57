#pragma once

#include <QStringList>

// What both programs put under watch in the maps folder: the folder itself,
// every sub-folder and every file below it, listed once. Hidden entries are
// left out, as the map readers skip them. A folder that does not exist
// gives an empty list.
QStringList mapsFolderEntries(const QString &mapsFolder);

// Whether a file whose name ends with ".map" (in that letter case) lies
// below the maps folder, at any depth. A folder that does not exist has
// none.
bool containsTrackMaps(const QString &mapsFolder);
