/*
 * Fills the form with texts that depend on the build, the language and the last update check.
 * showTexts writes them from two remembered values, webSiteLanguage and updateCheck, so it can run
 * again whenever one of its sources changes. showUpdateCheck stores the state before showing it,
 * which lets a later language change word the same state anew.
 */
#include "aboutpanel.h"
#include "ui_aboutpanel.h"

#include "suitebuild.h"

#include <QEvent>
#include <QPixmap>

namespace {

QString link(const QString &address, const QString &text)
{
    // Both parts are escaped, so a quote or an ampersand in them cannot break the tag. The
    // two-argument arg fills both places in one pass: a %2 inside a percent-encoded address is not
    // taken for the second place.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

AboutPanel::AboutPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AboutPanel)
{
    ui->setupUi(this);
    ui->logo_Tarquell->setPixmap(
        QPixmap(QStringLiteral(":/Resources/Logo_blanc_Tarquell_2020.png")));
    // webSiteLanguage is still empty here, so the English page is shown until showWebSiteFor is
    // called with fr.
    showTexts();
}

AboutPanel::~AboutPanel()
{
    delete ui;
}

// The version, the web site and the address are settings of the build.
void AboutPanel::showTexts()
{
    ui->label_3->setText(tr("Version %1").arg(QLatin1String(SuiteBuild::version)));
    const QString site = QString::fromUtf8(webSiteLanguage == QLatin1String("fr")
                                               ? SuiteBuild::webSiteFrench
                                               : SuiteBuild::webSiteEnglish);
    // Only the visible text gets the leading space; the link's target stays without it.
    ui->webSite->setText(link(site, QLatin1Char(' ') + site));
    const QString email = QString::fromUtf8(SuiteBuild::contactEmail);
    ui->mail->setText(link(QStringLiteral("mailto:") + email, email));
    ui->lb_updateStatus->setText(updateCheck ? updateCheckText(*updateCheck) : QString());
}

void AboutPanel::showUpdateCheck(UpdateApp::CheckState state)
{
    updateCheck = state;
    ui->lb_updateStatus->setText(updateCheckText(state));
}

QString AboutPanel::updateCheckText(UpdateApp::CheckState state)
{
    switch (state) {
    case UpdateApp::CheckState::Running:
        return tr("Searching for updates...");
    case UpdateApp::CheckState::NoUpdateServer:
        return tr("No update server is set: Vrin Monitor cannot search for updates.");
    case UpdateApp::CheckState::ServerUnreachable:
        return tr("The update server could not be reached. Please try again later.");
    case UpdateApp::CheckState::UpToDate:
        return tr("Everything is up to date.");
    case UpdateApp::CheckState::Updated:
        return tr("New firmware was downloaded: the Vrin gets it at its next connection.");
    case UpdateApp::CheckState::NotAllUpdated:
        return tr("Some updates were not downloaded. Please try again later.");
    }
    // Each case returns, so only a value without a case would get here, and Q_UNREACHABLE promises
    // the compiler there is none. A new state therefore needs its case above.
    Q_UNREACHABLE();
}

void AboutPanel::showWebSiteFor(const QString &languageCode)
{
    webSiteLanguage = languageCode;
    showTexts();
}

void AboutPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi writes the form's own texts again, over labels filled at run time, so
        // showTexts has to come after it.
        ui->retranslateUi(this);
        showTexts();
    }
    QWidget::changeEvent(event);
}
