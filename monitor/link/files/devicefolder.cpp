#include "devicefolder.h"

#include <QDir>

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

} // namespace

QString DeviceFolder::safeName(const QString &deviceName)
{
    const QString name = safeComponent(deviceName).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString::fromLatin1(fallbackName);
    return name;
}

QString DeviceFolder::locate(const QString &acquisitionFolder, const QString &deviceName,
                             const QString &macForIniFiles)
{
    const QString suffix = QStringLiteral(" (") + safeComponent(macForIniFiles) + QLatin1Char(')');
    const QStringList existing = QDir(acquisitionFolder)
                                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : existing) {
        if (folder.endsWith(suffix, Qt::CaseInsensitive))
            return acquisitionFolder + QLatin1Char('/') + folder;
    }
    return acquisitionFolder + QLatin1Char('/') + safeName(deviceName) + suffix;
}
