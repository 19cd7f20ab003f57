/*
 * Keeps a few values in one ini file, with the file's path as the object's only state. Each getter
 * opens the file through a short-lived QSettings, and each setter goes through one helper that
 * stores or removes a key and writes at once. Session file names serve as keys beside the two
 * fixed ones, so they are checked before they reach the file.
 */
#include "analyzersettings.h"

#include "librarylog.h"

#include <QSettings>

namespace {

const QString lastFileKey = QStringLiteral("lastFileSelected");
const QString passKey = QStringLiteral("v1400");

// A key holding "/" would name a group: a file name never holds one.
bool isUsableKey(const QString &sessionFileName)
{
    // An empty name is refused too. A refused name reads as no remembered map, and storing or
    // forgetting it does nothing.
    return !sessionFileName.isEmpty() && !sessionFileName.contains(QLatin1Char('/'))
           && !sessionFileName.contains(QLatin1Char('\\'));
}

void write(const QString &path, const QString &key, const QVariant &value)
{
    QSettings settings(path, QSettings::IniFormat);
    // Removing a key that is not there would still write the whole file
    // to the disk, once for every session the statistics prepare.
    if (value.isNull() && !settings.contains(key))
        return;
    // A null value asks for removal, which is how forgetMap() comes through here.
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
    // Written now rather than when settings is destroyed, so that status() can tell of a failed
    // write.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcLibrary) << "(AnalyzerSettings) Cannot write" << key << "to" << path;
}

} // namespace

AnalyzerSettings::AnalyzerSettings(const QString &iniPath)
    : m_path(iniPath)
{
}

QString AnalyzerSettings::lastFileSelected() const
{
    return QSettings(m_path, QSettings::IniFormat).value(lastFileKey).toString();
}

void AnalyzerSettings::setLastFileSelected(const QString &path) const
{
    write(m_path, lastFileKey, path);
}

bool AnalyzerSettings::isOneTimePassDone() const
{
    // A missing key gives a null value, which reads as false: the pass counts as not done until
    // its key is stored.
    return QSettings(m_path, QSettings::IniFormat).value(passKey).toBool();
}

void AnalyzerSettings::setOneTimePassDone() const
{
    write(m_path, passKey, true);
}

QString AnalyzerSettings::rememberedMap(const QString &sessionFileName) const
{
    if (!isUsableKey(sessionFileName))
        return {};
    return QSettings(m_path, QSettings::IniFormat).value(sessionFileName).toString();
}

void AnalyzerSettings::rememberMap(const QString &sessionFileName, const QString &mapFileName) const
{
    if (isUsableKey(sessionFileName))
        write(m_path, sessionFileName, mapFileName);
}

void AnalyzerSettings::forgetMap(const QString &sessionFileName) const
{
    if (isUsableKey(sessionFileName))
        write(m_path, sessionFileName, QVariant());
}
