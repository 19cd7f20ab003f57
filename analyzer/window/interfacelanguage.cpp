/*
 * Switches the application to a language code by setting the default locale and swapping two
 * translators. The code is kept, and manualPath uses it later to find the manual.
 */
#include "interfacelanguage.h"

#include "usermanual.h"

#include <QCoreApplication>
#include <QLocale>

InterfaceLanguage::InterfaceLanguage(QString languagesFolder, QString translationsFolder)
    : m_languagesFolder(std::move(languagesFolder))
    , m_translationsFolder(std::move(translationsFolder))
{
}

void InterfaceLanguage::load(const QString &code)
{
    m_code = code;
    // Set before the translators: installing one sends LanguageChange, and its handlers then
    // already see the new code and locale.
    QLocale::setDefault(QLocale(code));
    switchTranslator(m_translator,
                     m_languagesFolder + QStringLiteral("vrinanalyzer_%1.qm").arg(code));
    switchTranslator(m_qtTranslator, m_translationsFolder + QStringLiteral("qt_%1.qm").arg(code));
}

QString InterfaceLanguage::manualPath() const
{
    // A language without a manual of its own, or none chosen in the Monitor,
    // opens the English one.
    return UserManual::path(m_languagesFolder, QStringLiteral("VrinAnalyzerMUL"), m_code);
}

void InterfaceLanguage::switchTranslator(QTranslator &translator, const QString &path)
{
    // Removed before loading, so that a failed load does not leave the previous language
    // installed.
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(path))
        QCoreApplication::installTranslator(&translator);
}

QString InterfaceLanguage::codeOfLocale(const QString &name)
{
    const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
    // The cut is at the last underscore: "zh_Hans_CN" gives "zh_Hans", and "C" gives an empty
    // string.
    return underscore < 0 ? QString() : name.left(underscore);
}
