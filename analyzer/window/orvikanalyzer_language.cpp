// The language, help and the small dialogs: the window's names for
// InterfaceLanguage, and the settings and About dialogs.

#include "orvikanalyzer.h"

#include "aboutwidget.h"
#include "configurationwidget.h"
#include "mappagefeed.h"
#include "mapviewcontroller.h"

#include <QDesktopServices>
#include <QUrl>

void OrvikAnalyzer::loadLanguage(const QString &code)
{
    m_language.load(code);
}

void OrvikAnalyzer::switchTranslator(QTranslator &translator, const QString &path)
{
    InterfaceLanguage::switchTranslator(translator, path);
}

void OrvikAnalyzer::openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_language.manualPath()));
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
