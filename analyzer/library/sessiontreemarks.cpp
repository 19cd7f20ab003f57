/*
 * Walks a folder tree for session files and pairs each path with its new flag, and turns a logger
 * folder's text into the settings key of its custom name. Nothing is kept between calls.
 */
#include "sessiontreemarks.h"

#include "sessionfilereader.h"

#include <QDirIterator>

namespace {

const QString sessionSuffix = QStringLiteral(".tq1");

} // namespace

QStringList SessionTreeMarks::sessionFiles(const QString &folder, const std::function<bool()> &stop)
{
    QStringList paths;
    // QDir takes an empty path as the current directory, so without this check the whole working
    // directory would be walked.
    if (folder.isEmpty())
        return paths;
    QDirIterator it(QDir(folder).absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (!(stop && stop()) && it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(sessionSuffix))
            paths.append(path);
    }
    return paths;
}

QMap<QString, bool> SessionTreeMarks::scan(const QString &folder)
{
    QMap<QString, bool> marks;
    const QStringList paths = sessionFiles(folder);
    for (const QString &path : paths)
        marks.insert(path, SessionFileReader::isNew(path));
    return marks;
}

QString SessionTreeMarks::loggerAddress(const QString &text)
{
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    if (open <= 0)
        return {};
    // mid() gives a shorter text near the end, which the length check then refuses. "Bike
    // (00:11:22:33:44:55)" has its "(" at 5, so characters 6 to 22 become "00.11.22.33.44.55".
    QString address = text.mid(open + 1, addressLength);
    address.replace(QLatin1Char(':'), QLatin1Char('.'));
    return address.size() == addressLength ? address : QString();
}

QString SessionTreeMarks::customNameKey(const QString &address)
{
    return address + QStringLiteral("/CustomVrinName");
}
