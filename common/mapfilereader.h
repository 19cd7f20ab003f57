#pragma once

#include "map.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Reads one `.map` track-map file. The same reader serves both programs; the
// form decides the start-landmark key and whether the optional magnetic-marker
// fields at the end of the file are read.
class MapFileReader
{
public:
    explicit MapFileReader(MapForm form);

    // The map read from path, its file name made relative to mapsFolder;
    // nothing when the file cannot be opened or is not a track map.
    std::optional<Map> read(const QString &path, const QString &mapsFolder) const;
    // The same from a file's whole content; path is the file's own.
    std::optional<Map> decode(const QByteArray &content, const QString &path,
                              const QString &mapsFolder) const;

    // The name a map file is known by: its path below the maps folder,
    // with a leading "/" (/Europe/Circuit.map). Only the folder's own path
    // is taken off, at the start: a sub-folder of the same name stays
    // (/Maps/Circuit.map), so two files never share a name. A file outside
    // the folder keeps its whole path.
    static QString relativeName(const QString &path, const QString &mapsFolder);

    // True when the file starts with the track-map magic. Costs a 4-byte
    // read, so any file below the maps folder can be offered cheaply.
    static bool hasMapMagic(const QString &path);

private:
    MapForm m_form;
};
