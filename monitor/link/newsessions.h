#pragma once

#include "fileinfo.h"

#include <QList>

#include <cstdint>

// The raw files of a synchronisation cycle's listings still to download:
// the .kpw and .tkd files, not empty, whose number is above the highest one
// in the download registry, one per number and kind, lowest number first,
// and of a .tkd file and its .kpw twin the .tkd first (its version decides
// whether the twin is fetched).
struct NewSessions
{
    QList<FileInfo> files;
    QList<std::int32_t> kpwNumbers;
    QList<std::int32_t> tkdNumbers;

    static NewSessions select(const QList<FileInfo> &listed, const QList<std::uint32_t> &registry);
};
