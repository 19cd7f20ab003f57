/*
 * Reads and writes three settings in one ini file and prepares the two folders they name. The
 * getters and setters go through value() and setValue(), which build a fresh QSettings on m_path;
 * no value is kept in the object, which is why the setters can be const. An empty folder value is
 * treated like a missing one and gives way to the default from UserFolders.
 */
#include "suiteconfig.h"

#include "userfolders.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

namespace {

const QString languageKey = QStringLiteral("language");
const QString mapsFolderKey = QStringLiteral("mapFiles");
const QString acquisitionFolderKey = QStringLiteral("acquisitionFolder");

} // namespace

SuiteConfig::SuiteConfig()
    : SuiteConfig(UserFolders::configIniPath())
{
}

SuiteConfig::SuiteConfig(const QString &path)
    : m_path(path)
{
}

QString SuiteConfig::path() const
{
    return m_path;
}

QString SuiteConfig::language() const
{
    return value(languageKey);
}

void SuiteConfig::setLanguage(const QString &code) const
{
    setValue(languageKey, code);
}

QString SuiteConfig::mapsFolder() const
{
    const QString folder = value(mapsFolderKey);
    return folder.isEmpty() ? UserFolders::defaultMapsFolder() : folder;
}

void SuiteConfig::setMapsFolder(const QString &folder) const
{
    setValue(mapsFolderKey, folder);
}

QString SuiteConfig::acquisitionFolder() const
{
    const QString folder = value(acquisitionFolderKey);
    return folder.isEmpty() ? UserFolders::defaultAcquisitionFolder() : folder;
}

void SuiteConfig::setAcquisitionFolder(const QString &folder) const
{
    setValue(acquisitionFolderKey, folder);
}

QString SuiteConfig::prepareMapsFolder() const
{
    // Read raw rather than through mapsFolder(), which would hide whether the folder was chosen or
    // is the default.
    const QString stored = value(mapsFolderKey);
    const QString folder = stored.isEmpty() ? UserFolders::defaultMapsFolder() : stored;
    // Made at once, so that it can be watched from the start: maps copied
    // where the start-up warning says appear without a restart.
    createFolder(folder, UserFolders::defaultMapsFolder());
    // If the default folder could not be made, the key stays empty and the next start works out
    // the default again.
    if (stored.isEmpty() && QDir(folder).exists())
        setMapsFolder(folder);
    return folder;
}

QString SuiteConfig::prepareAcquisitionFolder() const
{
    const QString folder = acquisitionFolder();
    createFolder(folder, UserFolders::defaultAcquisitionFolder());
    setAcquisitionFolder(folder);
    return folder;
}

void SuiteConfig::createFolder(const QString &folder, const QString &defaultFolder)
{
    // The default is recognised by comparing path strings, so a stored path equal to it still gets
    // its parents made. For a chosen /media/disk/maps, mkdir fails when /media/disk is missing,
    // and only the warning follows.
    if (QDir(folder).exists())
        return;
    // makePath writes its own diagnostic line.
    if (folder == defaultFolder)
        UserFolders::makePath(folder);
    else if (!QDir().mkdir(folder))
        qWarning() << "(SuiteConfig) Cannot create" << folder;
}

QString SuiteConfig::value(const QString &key) const
{
    return QSettings(m_path, QSettings::IniFormat).value(key).toString();
}

void SuiteConfig::setValue(const QString &key, const QString &value) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(key, value);
    // Writes the file now; otherwise that could wait until settings is destroyed, after the status
    // check below.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning() << "(SuiteConfig::setValue) Cannot write" << key << "to" << m_path;
}
