#include "mapsfolderentries.h"

#include <QDir>
#include <QDirIterator>

QStringList mapsFolderEntries(const QString &mapsFolder)
{
    const QDir folder(mapsFolder);
    if (mapsFolder.isEmpty() || !folder.exists())
        return {};
    // The folder itself is listed too: a map added at its top level changes
    // only the folder.
    QStringList entries{QDir::cleanPath(folder.absolutePath())};
    QDirIterator it(mapsFolder, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir::cleanPath(it.next()));
    return entries;
}

bool containsTrackMaps(const QString &mapsFolder)
{
    if (mapsFolder.isEmpty())
        return false;
    QDirIterator it(mapsFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (it.nextFileInfo().fileName().endsWith(QLatin1String(".map")))
            return true;
    }
    return false;
}
