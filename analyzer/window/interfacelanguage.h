#pragma once

#include <QString>
#include <QTranslator>

// The Analyzer's interface language: the program's translation (from the
// languages folder) and the framework's (from the translations folder),
// chosen by a two-letter code, the default locale that goes with it, and
// the user manual in that language. An unknown or empty code leaves the
// texts in English.
class InterfaceLanguage
{
public:
    InterfaceLanguage(QString languagesFolder, QString translationsFolder);

    void load(const QString &code);
    QString code() const { return m_code; }
    // The user manual in the language, or the English one.
    QString manualPath() const;

    // Replaces what the translator holds by the catalogue at path; an
    // unreadable one leaves it uninstalled.
    static void switchTranslator(QTranslator &translator, const QString &path);
    // The language of a locale name ("fr_FR" gives "fr"); empty for a name
    // without a territory.
    static QString codeOfLocale(const QString &name);

private:
    QString m_languagesFolder;
    QString m_translationsFolder;
    QString m_code;
    QTranslator m_translator;
    QTranslator m_qtTranslator;
};
