/*
 * Fills the About dialog with the version, the logo, the web site and the contact address. The
 * site shown follows the suite's language setting, and both link labels get the same set-up at the
 * end.
 */
#include "aboutwidget.h"
#include "ui_aboutwidget.h"

#include "screenfit.h"
#include "suitebuild.h"
#include "suiteconfig.h"

#include <QPixmap>

namespace {

// Both parts are escaped, so a quote or ampersand in an address cannot break the tag.
QString link(const QString &address, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

AboutWidget::AboutWidget(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , ui(new Ui::AboutWidget)
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    const QString language = SuiteConfig().language();

    ui->versionLbl->setText(
        QStringLiteral("%1 : %2").arg(tr("Version"), QLatin1String(SuiteBuild::version)));
    ui->image->setPixmap(QPixmap(QStringLiteral(":/Resources/Logo_blanc_Tarquell_2020.png")));

    const QString english = QString::fromUtf8(SuiteBuild::webSiteEnglish);
    const QString french = QString::fromUtf8(SuiteBuild::webSiteFrench);
    // Any language other than these two shows the English address without a link. It is escaped
    // too, because the label is set to rich text below.
    if (language == QLatin1String("en"))
        ui->webSite->setText(link(english, english));
    else if (language == QLatin1String("fr"))
        ui->webSite->setText(link(french, french));
    else
        ui->webSite->setText(english.toHtmlEscaped());

    const QString email = QString::fromUtf8(SuiteBuild::contactEmail);
    ui->mail->setText(link(QStringLiteral("mailto:") + email, email));

    for (QLabel *label : {ui->webSite, ui->mail}) {
        label->setTextFormat(Qt::RichText);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        label->setOpenExternalLinks(true);
    }
    connect(ui->pb_ok, &QPushButton::clicked, this, &QDialog::accept);
}

AboutWidget::~AboutWidget()
{
    // Frees only the structure of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}
