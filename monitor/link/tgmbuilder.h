#pragma once

#include "chronoparamitem.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Builds the map-parameters file Map.tgm from every track map below a maps
// folder: the SHA-256 digest of the records, then one 111-byte record per
// map in name order.
class TgmBuilder
{
public:
    static constexpr int digestSize = 32;

    struct Content
    {
        QByteArray digest;  // SHA-256 of records; empty when no map was found
        QByteArray records; // one record per map, sorted
        int mapCount = 0;

        QByteArray fileBytes() const { return digest + records; }
    };

    // Reads every non-hidden file ending ".map" below mapsFolder. A file the
    // reader rejects still gives a record (with an empty name).
    static Content build(const QString &mapsFolder);
    // The content for these maps' records, in any order.
    static Content fromItems(QList<ChronoParamItem> items);

    // Writes the file through a temporary file and an atomic rename; false,
    // with a diagnostic line, when anything fails (the old file stays).
    static bool write(const QString &path, const Content &content);

    // The digest stored at the start of an existing file; empty when there
    // is none, the file is shorter than a digest or it cannot be read.
    static QByteArray storedDigest(const QString &path);

    // The digest of an existing file when the file is whole (see
    // isWellFormed); empty otherwise.
    static QByteArray wholeFileDigest(const QString &path);

    // True when bytes are a whole Map.tgm: a digest followed by whole
    // records, the digest matching them.
    static bool isWellFormed(const QByteArray &fileBytes);
};
