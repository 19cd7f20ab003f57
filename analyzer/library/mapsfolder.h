#pragma once

#include "map.h"

#include <QString>
#include <QStringList>

// The Analyzer's maps folder: the files offered to the track-map reader and
// the start-up test for installed maps.
class MapsFolder
{
public:
    // Every file below folder, in all sub-folders, in the directory
    // iterator's order; hidden files are skipped. No name filter: a file is
    // a map when it reads as one.
    static QStringList files(const QString &folder);

    // The map in the file at path, its name relative to folder; null when
    // the file is not a track map.
    static MapPtr read(const QString &path, const QString &folder);

    // True when no file whose name ends ".map" (case-sensitive) lies below
    // folder; a missing folder is empty.
    static bool isEmpty(const QString &folder);
};
