/*
 * Searches source text line by line for resource paths, then tries to open each one from the
 * resources built into the running program. Both spellings of a path are brought to the ":/" form
 * before checking. A check returns an empty string when nothing is wrong, so the final list keeps
 * just the non-empty answers.
 */
#include "resourcereferences.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

const QStringList scanned{"*.cpp", "*.h", "*.ui", "*.qrc", "*.qss", "*.html", "*.js"};

// Goes by the suffix alone; a format this Qt installation cannot read is checked for bytes only.
bool isImage(const QString &path)
{
    return QImageReader::supportedImageFormats().contains(
        QFileInfo(path).suffix().toLower().toLatin1());
}

QString fileFault(const QString &path)
{
    // Settled before open(), which fails on a folder.
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(path).isDir() ? QString() : QStringLiteral("no such resource folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("does not open");
    if (file.size() == 0)
        return QStringLiteral("is empty");
    if (isImage(path)) {
        QImageReader reader(path);
        if (reader.read().isNull())
            return QStringLiteral("is no image: ") + reader.errorString();
    }
    return {};
}

} // namespace

QList<ResourceReference> resourceReferences(const QString &root, const QStringList &folders)
{
    // The slashes stay outside the capture: "(qrc:/Resources/a.png" captures "Resources/a.png",
    // reported as ":/Resources/a.png".
    static const QRegularExpression reference(
        QStringLiteral("[\"'>(](?:qrc:/*|:/+)([^\"'<>()\\n]*)"));
    QList<ResourceReference> found;
    const QDir tree(root);
    for (const QString &folder : folders) {
        QDirIterator files(tree.filePath(folder), scanned, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            int line = 0;
            while (!file.atEnd()) {
                const QString text = QString::fromUtf8(file.readLine());
                ++line;
                for (const QRegularExpressionMatch &match : reference.globalMatch(text))
                    found.append({tree.relativeFilePath(path), line,
                                  QStringLiteral(":/") + match.captured(1).trimmed()});
            }
        }
    }
    return found;
}

QString resourceFault(const QString &path)
{
    if (!path.contains(QLatin1String("%1")))
        return fileFault(path);
    // The first number that works is enough, so gaps in a numbered series go unreported.
    for (int number = 0; number < 100; ++number) {
        if (fileFault(QString(path).replace(QLatin1String("%1"), QString::number(number)))
                .isEmpty())
            return {};
    }
    return QStringLiteral("no number in place of %1 names a resource");
}

QStringList resourceFaults(const QList<ResourceReference> &references)
{
    QStringList faults;
    for (const ResourceReference &reference : references) {
        const QString fault = resourceFault(reference.path);
        // Path and fault go into one arg() call: a path may itself contain "%1", which a further
        // arg() would fill with the fault.
        if (!fault.isEmpty())
            faults << QStringLiteral("%1:%2: %3 %4")
                          .arg(reference.file)
                          .arg(reference.line)
                          .arg(reference.path, fault);
    }
    return faults;
}
