#include "qtraymonitorwindow.h"
#include "ui_qtraymonitorwindow.h"
#include "ui_settingspanel.h"

#include "aboutpanel.h"
#include "languagefiles.h"
#include "settingspanel.h"
#include "suiteconfig.h"
#include "updateapp.h"
#include "usermanual.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QLocale>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int updateIntervalMs = 3600 * 1000;

} // namespace

void QtrayMonitorWindow::connectUpdates()
{
    connect(updateApp.get(), &UpdateApp::uFilesDownloaded, this, &QtrayMonitorWindow::readUFiles);
    // A new installer is open: the program quits as from the tray menu.
    connect(updateApp.get(), &UpdateApp::quitRequested, qApp, &QCoreApplication::quit);
    connect(updateApp.get(), &UpdateApp::checkStateChanged, aboutPanel(),
            &AboutPanel::showUpdateCheck);
    updateApp->checkForUpdate();
    updateTimer = new QTimer(this);
    updateTimer->setObjectName(QStringLiteral("updateTimer"));
    connect(updateTimer, &QTimer::timeout, this, &QtrayMonitorWindow::searchForUpdates);
    updateTimer->start(updateIntervalMs);
}

void QtrayMonitorWindow::searchForUpdates()
{
    // A pass that still runs (its question open, a download under way) is
    // left to end; no second one starts beside it.
    updateApp->checkForUpdate();
}

void QtrayMonitorWindow::createLanguageMenu()
{
    const SuiteConfig config;
    QString chosen = config.language();
    if (chosen.isEmpty()) {
        // The system's language; a locale without one leaves the key unset.
        chosen = LanguageFiles::codeOfLocale(QLocale::system().name());
        if (!chosen.isEmpty())
            config.setLanguage(chosen);
    }
    QComboBox *box = settingsPanel()->form()->cb_languages;
    for (const LanguageFiles::Language &language : LanguageFiles::available(languagesFolder)) {
        box->addItem(QIcon(languagesFolder + language.code + QStringLiteral(".png")),
                     language.name);
        languageCodes.insert(language.name, language.code);
        if (language.code == chosen)
            box->setCurrentIndex(box->count() - 1);
    }
    // Only now: filling the box loads nothing.
    connect(box, &QComboBox::currentIndexChanged, this, &QtrayMonitorWindow::slotLanguageChanged);
}

void QtrayMonitorWindow::loadLanguage(const QString &code)
{
    if (code == currentLanguage)
        return;
    currentLanguage = code;
    QLocale::setDefault(QLocale(code));
    switchTranslator(appTranslator,
                     languagesFolder + QStringLiteral("vrinmonitor_%1.qm").arg(code));
    switchTranslator(qtTranslator,
                     programFolder + QStringLiteral("/translations/qt_%1.qm").arg(code));
    SuiteConfig().setLanguage(code);
    aboutPanel()->showWebSiteFor(code);
    LanguageFiles::switchResourceFile(programFolder, code);
}

void QtrayMonitorWindow::switchTranslator(QTranslator &translator, const QString &file)
{
    QCoreApplication::removeTranslator(&translator);
    if (translator.load(file))
        QCoreApplication::installTranslator(&translator);
}

void QtrayMonitorWindow::slotLanguageChanged(int index)
{
    loadLanguage(languageCodes.value(settingsPanel()->form()->cb_languages->itemText(index)));
}

void QtrayMonitorWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        // A system locale without a language part keeps the user's choice.
        const QString code = LanguageFiles::codeOfLocale(QLocale::system().name());
        if (!code.isEmpty())
            loadLanguage(code);
    } else if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslateTray();
    }
    QDialog::changeEvent(event);
}

void QtrayMonitorWindow::openHelp()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(
        UserManual::path(languagesFolder, QStringLiteral("VrinMonitorMUL"), currentLanguage)));
}

void QtrayMonitorWindow::onChangedStartWithWindows(int value)
{
    // A file that cannot be written leaves the box ticked: the next start
    // shows the truth.
    if (value == Qt::Checked)
        startAtLogin.enable();
    else if (value == Qt::Unchecked)
        startAtLogin.disable();
}
