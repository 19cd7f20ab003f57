/*
 * Wraps a form with a bar, a text line and a button, and turns the button into one signal. The
 * dialog stops no work itself: whoever opened it has to act on cancelUpdate.
 */
#include "downloadinprogress.h"
#include "screenfit.h"
#include "ui_downloadinprogress.h"

DownloadInProgress::DownloadInProgress(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Downloadinprogress)
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    // CustomizeWindowHint drops the default title bar buttons, so the dialog shows a title without
    // a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    connect(ui->pb_cancel, &QPushButton::clicked, this, &DownloadInProgress::cancel);
}

DownloadInProgress::~DownloadInProgress()
{
    delete ui;
}

void DownloadInProgress::cancel()
{
    loadCancellationText();
    // Directly connected slots run inside this emit, and the dialog must still exist when they
    // return.
    emit cancelUpdate(true);
    ui->pb_cancel->setEnabled(false);
}

void DownloadInProgress::updateProgress(int value)
{
    ui->progressBar->setValue(value);
}

void DownloadInProgress::setAdditionnelText(const QString &text)
{
    ui->lb_nbToConvert->setText(text);
}

void DownloadInProgress::loadCancellationText()
{
    setWindowTitle(tr("Cancellation..."));
    ui->lb_nbToConvert->setText(tr("Cancellation in progress... Please wait"));
}
