#pragma once

#include <QString>

// Config.ini, the settings file both programs share: the interface language,
// the maps folder and the acquisition folder. The file is opened anew for
// every read and write, so that every reader sees the last write at once.
class SuiteConfig
{
public:
    SuiteConfig(); // the user's Config.ini
    explicit SuiteConfig(const QString &path);

    QString path() const;

    // Two-letter code; empty when none was chosen yet.
    QString language() const;
    void setLanguage(const QString &code) const;

    // The stored folders, or their defaults when the key is missing or empty.
    QString mapsFolder() const;
    void setMapsFolder(const QString &folder) const;
    QString acquisitionFolder() const;
    void setAcquisitionFolder(const QString &folder) const;

    // Start-up rules of both programs for their two folders. A missing
    // folder is created: the default one with all its parents, a chosen
    // one only one level deep (a missing parent, such as an unplugged
    // drive, is not recreated). The acquisition folder is stored in every
    // case; the default maps folder only once it exists, a chosen one is
    // never rewritten.
    QString prepareMapsFolder() const;
    QString prepareAcquisitionFolder() const;

private:
    static void createFolder(const QString &folder, const QString &defaultFolder);
    QString value(const QString &key) const;
    void setValue(const QString &key, const QString &value) const;

    QString m_path;
};
