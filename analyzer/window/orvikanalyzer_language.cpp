#include "orvikanalyzer.h"

#include "aboutwidget.h"
#include "configurationwidget.h"
#include "mappagefeed.h"
#include "mapviewcontroller.h"
#include "usermanual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

void OrvikAnalyzer::loadLanguage(const QString &code)
{
    m_languageCode = code;
    QLocale::setDefault(QLocale(code));
    switchTranslator(m_translator,
                     m_languagesFolder + QStringLiteral("vrinanalyzer_%1.qm").arg(code));
    switchTranslator(m_qtTranslator, QCoreApplication::applicationDirPath()
                                         + QStringLiteral("/translations/")
                                         + QStringLiteral("qt_%1.qm").arg(code));
}

void OrvikAnalyzer::switchTranslator(QTranslator &translator, const QString &path)
{
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(path))
        QCoreApplication::installTranslator(&translator);
}

void OrvikAnalyzer::openHelp()
{
    // A language without a manual of its own, or none chosen in the Monitor,
    // opens the English one.
    QDesktopServices::openUrl(QUrl::fromLocalFile(
        UserManual::path(m_languagesFolder, QStringLiteral("VrinAnalyzerMUL"), m_languageCode)));
}

void OrvikAnalyzer::openContact()
{
    AboutWidget about(this);
    about.exec();
}

void OrvikAnalyzer::openConfiguration()
{
    ConfigurationWidget configuration(this);
    if (configuration.exec() != QDialog::Accepted)
        return;
    configuration.writeSettings();
    showHideLapTableColumns();
    // A new map service takes a new page, which asks for the options and
    // the laps once it is up.
    if (configuration.mapServiceChanged())
        m_mapViewController->reloadPage(m_configAnalyzerPath);
    else
        m_mapPageFeed->sendOptions();
}
