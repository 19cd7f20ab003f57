/*
 * Lists the files of a folder tree and turns those that read as track maps into shared, read-only
 * maps. read() goes by a file's content, while isEmpty() goes by the ".map" ending alone, so the
 * two can differ about the same folder.
 */
#include "mapsfolder.h"

#include "mapfilereader.h"

#include <QDirIterator>

QStringList MapsFolder::files(const QString &folder)
{
    QStringList paths;
    // QDir takes an empty path as the current directory, which would be searched instead.
    if (folder.isEmpty())
        return paths;
    QDirIterator it(QDir(folder).absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

MapPtr MapsFolder::read(const QString &path, const QString &folder)
{
    // Offering every file is cheap: the reader looks at 4 bytes first.
    if (!MapFileReader::hasMapMagic(path))
        return nullptr;
    std::optional<Map> map = MapFileReader(MapForm::Analyzer).read(path, folder);
    return map ? std::make_shared<const Map>(std::move(*map)) : nullptr;
}

bool MapsFolder::isEmpty(const QString &folder)
{
    const QStringList paths = files(folder);
    return std::none_of(paths.cbegin(), paths.cend(),
                        [](const QString &path) { return path.endsWith(QLatin1String(".map")); });
}
