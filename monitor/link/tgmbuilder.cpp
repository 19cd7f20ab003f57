/*
 * Packs the parameters of all track maps below a folder into fixed-size records headed by their
 * SHA-256 digest. build() gathers one item per map, fromItems() sorts, serialises and hashes them,
 * and write() stores the result. Of the two readers, storedDigest() returns the leading bytes
 * unchecked, while wholeFileDigest() first compares them with the records.
 */
#include "tgmbuilder.h"

#include "atomicfile.h"
#include "mapfilereader.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <utility>

TgmBuilder::Content TgmBuilder::build(const QString &mapsFolder)
{
    const MapFileReader reader(MapForm::Monitor);
    QList<ChronoParamItem> items;
    // Without QDir::Hidden the walk skips hidden files and hidden folders.
    QDirIterator it(mapsFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The comparison is case-sensitive, so a file ending in ".MAP" is passed over.
        if (!path.endsWith(QLatin1String(".map")))
            continue;
        const Map map = reader.read(path, mapsFolder).value_or(Map(MapForm::Monitor));
        items.append(ChronoParamItem(map.getMapName(), map.getAllLandmarks(), map.getTrackWidth(),
                                     map.getMarkerMagneticCount(),
                                     map.getMarkerMagneticStartIndex()));
    }
    return fromItems(std::move(items));
}

TgmBuilder::Content TgmBuilder::fromItems(QList<ChronoParamItem> items)
{
    Content content;
    if (items.isEmpty())
        return content;
    // The folder walk has no guaranteed order. Sorting gives the same maps the same bytes, and so
    // the same digest, on each run.
    std::sort(items.begin(), items.end());
    content.records.reserve(items.size() * ChronoParamItem::recordSize);
    for (const ChronoParamItem &item : std::as_const(items))
        content.records += item.toByteArray();
    content.digest = QCryptographicHash::hash(content.records, QCryptographicHash::Sha256);
    content.mapCount = int(items.size());
    return content;
}

bool TgmBuilder::write(const QString &path, const Content &content)
{
    QString error;
    if (!AtomicFile::write(path, content.fileBytes(), &error)) {
        qWarning().noquote() << "(TgmBuilder::write) cannot write" << path << ":" << error;
        return false;
    }
    return true;
}

QByteArray TgmBuilder::storedDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray digest = file.read(digestSize);
    // A short read gives an empty array, never part of a digest.
    return digest.size() == digestSize ? digest : QByteArray();
}

QByteArray TgmBuilder::wholeFileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return isWellFormed(bytes) ? bytes.left(digestSize) : QByteArray();
}

bool TgmBuilder::isWellFormed(const QByteArray &fileBytes)
{
    // With 111-byte records, 254 bytes are a digest and two records; 255 leave one byte over and
    // fail.
    if (fileBytes.size() < digestSize
        || (fileBytes.size() - digestSize) % ChronoParamItem::recordSize != 0)
        return false;
    return QCryptographicHash::hash(fileBytes.mid(digestSize), QCryptographicHash::Sha256)
           == fileBytes.left(digestSize);
}
