#pragma once

#include <QString>

// The keys of ConfigAnalyzer.ini that the load road and the session tree
// keep: the last session file displayed, whether the one-time pass over all
// session files has run, and the map the user chose per session file. The
// file is opened for every read and write.
class AnalyzerSettings
{
public:
    explicit AnalyzerSettings(const QString &iniPath);

    QString lastFileSelected() const;
    void setLastFileSelected(const QString &path) const;

    // The one-time pass ("v1400").
    bool isOneTimePassDone() const;
    void setOneTimePassDone() const;

    // The map file name (relative to the maps folder) remembered for a
    // session file name; empty when none.
    QString rememberedMap(const QString &sessionFileName) const;
    void rememberMap(const QString &sessionFileName, const QString &mapFileName) const;
    void forgetMap(const QString &sessionFileName) const;

private:
    QString m_path;
};
