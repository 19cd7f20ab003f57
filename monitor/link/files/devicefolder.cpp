#include "devicefolder.h"

#include "linkfileslog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A hidden folder of the address renamed so that it shows; where it lies
// when that fails.
QString broughtIntoView(const QString &acquisitionFolder, const QString &hidden)
{
    const QString visible = QLatin1Char('_') + hidden.mid(1);
    if (QDir(acquisitionFolder).rename(hidden, visible)) {
        qCInfo(linkFilesLog).noquote()
            << QStringLiteral("(DeviceFolder) Hidden device folder %1 renamed %2")
                   .arg(hidden, visible);
        return acquisitionFolder + QLatin1Char('/') + visible;
    }
    qCWarning(linkFilesLog).noquote()
        << QStringLiteral("(DeviceFolder) Hidden device folder %1 cannot be "
                          "renamed %2: used where it lies")
               .arg(hidden, visible);
    return acquisitionFolder + QLatin1Char('/') + hidden;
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
    // Every hidden folder of the address comes into view, also beside a
    // visible one (an earlier version made a second folder after a rename),
    // so that the Analyzer shows the sessions it holds. The logger's folder
    // is the first one that was visible, else the first one brought into
    // view, else a hidden one that could not be renamed.
    QString visible;
    QString broughtIn;
    QString hidden;
    for (const QString &folder : existing) {
        if (!folder.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        if (!folder.startsWith(QLatin1Char('.'))) {
            if (visible.isEmpty())
                visible = acquisitionFolder + QLatin1Char('/') + folder;
            continue;
        }
        const QString path = broughtIntoView(acquisitionFolder, folder);
        QString &found = QFileInfo(path).fileName().startsWith(QLatin1Char('.')) ? hidden
                                                                                 : broughtIn;
        if (found.isEmpty())
            found = path;
    }
    for (const QString &found : {visible, broughtIn, hidden}) {
        if (!found.isEmpty())
            return found;
    }
    return acquisitionFolder + QLatin1Char('/') + folderName(deviceName, macForIniFiles);
}
