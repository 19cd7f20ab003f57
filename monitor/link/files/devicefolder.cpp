#include "devicefolder.h"

#include "linkfileslog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

// The name of a logger the system only reported as connected.
constexpr char fallbackName[] = "Vrin";

QString safeComponent(QString text)
{
    for (QChar &c : text) {
        if (c == u'/' || c == u'\\' || c == u'\0')
            c = u'_';
    }
    return text;
}

QString addressSuffix(const QString &macForIniFiles)
{
    return QStringLiteral(" (") + safeComponent(macForIniFiles) + QLatin1Char(')');
}

qsizetype nameBytes(const QString &text)
{
    return QFile::encodeName(text).size();
}

// How much of text, cut only where next() says it may be, fits maxBytes.
// next() gives the following place to cut, or a value not beyond the last
// one at the end of the text.
template<typename Next>
qsizetype fittingLength(const QString &text, qsizetype maxBytes, Next next)
{
    qsizetype fitting = 0;
    qsizetype bytes = 0;
    for (qsizetype end = next(); end > fitting; end = next()) {
        bytes += nameBytes(text.mid(fitting, end - fitting));
        if (bytes > maxBytes)
            break;
        fitting = end;
    }
    return fitting;
}

// The longest start of text that takes at most maxBytes: cut between two
// characters as a reader sees them (an accent stays with its letter, an
// emoji sequence stays whole), or between two code points when the first
// such character alone is longer.
QString fittingStart(const QString &text, qsizetype maxBytes)
{
    if (nameBytes(text) <= maxBytes)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype length = fittingLength(text, maxBytes, [&] {
        // The finder can place a boundary inside a pair of surrogates
        // (after an emoji joiner): never cut there.
        qsizetype at = characters.toNextBoundary();
        while (at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate()
               && text.at(at).isLowSurrogate())
            at = characters.toNextBoundary();
        return at;
    });
    if (length == 0) {
        qsizetype at = 0;
        length = fittingLength(text, maxBytes, [&] {
            if (at < text.size()) {
                const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size()
                                  && text.at(at + 1).isLowSurrogate();
                at += pair ? 2 : 1;
            }
            return at;
        });
    }
    QString start = text.left(length);
    while (!start.isEmpty() && start.back().isSpace())
        start.chop(1);
    return start;
}

// The name of a logger's folder: anything, then the dotted address.
const QRegularExpression &deviceFolderPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^.* \\((?:[0-9A-Fa-f]{2}\\.){5}[0-9A-Fa-f]{2}\\)$"));
    return pattern;
}

} // namespace

QString DeviceFolder::safeName(const QString &deviceName)
{
    QString name = safeComponent(deviceName).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString::fromLatin1(fallbackName);
    if (name.startsWith(QLatin1Char('.')))
        name[0] = u'_';
    return name;
}

QString DeviceFolder::folderName(const QString &deviceName, const QString &macForIniFiles)
{
    const QString suffix = addressSuffix(macForIniFiles);
    return fittingStart(safeName(deviceName), maxNameBytes - nameBytes(suffix)) + suffix;
}

QString DeviceFolder::locate(const QString &acquisitionFolder, const QString &deviceName,
                             const QString &macForIniFiles)
{
    const QString suffix = addressSuffix(macForIniFiles);
    const QStringList existing = QDir(acquisitionFolder)
                                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                QDir::Name);
    // A hidden one is one an earlier version made and that could not be
    // brought into view: its registry is the logger's still.
    QString hidden;
    for (const QString &folder : existing) {
        if (!folder.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        if (!folder.startsWith(QLatin1Char('.')))
            return acquisitionFolder + QLatin1Char('/') + folder;
        if (hidden.isEmpty())
            hidden = acquisitionFolder + QLatin1Char('/') + folder;
    }
    if (!hidden.isEmpty())
        return hidden;
    return acquisitionFolder + QLatin1Char('/') + folderName(deviceName, macForIniFiles);
}

void DeviceFolder::bringHiddenFoldersIntoView(const QString &acquisitionFolder)
{
    QDir folder(acquisitionFolder);
    const QStringList hidden = folder.entryList(
        {QStringLiteral(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : hidden) {
        if (!deviceFolderPattern().match(name).hasMatch())
            continue;
        const QString visible = QLatin1Char('_') + name.mid(1);
        if (folder.rename(name, visible)) {
            qCInfo(linkFilesLog).noquote()
                << QStringLiteral("(DeviceFolder) Hidden device folder %1 renamed %2")
                       .arg(name, visible);
        } else {
            qCWarning(linkFilesLog).noquote()
                << QStringLiteral("(DeviceFolder) Hidden device folder %1 cannot be "
                                  "renamed %2: used where it lies")
                       .arg(name, visible);
        }
    }
}
