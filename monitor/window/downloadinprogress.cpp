/*
 * Shows the name and percentage handed in from outside and turns a click on Cancel into the
 * cancelUpdate signal; it neither starts nor stops a download itself.
 */
#include "downloadinprogress.h"
#include "ui_downloadinprogress.h"

DownloadInProgress::DownloadInProgress(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Downloadinprogress)
{
    ui->setupUi(this);
    // Changing the flags hides a window that is already visible, so they are set here, before the
    // first show.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The form hides the dialog first (accept), then the update is told.
    connect(ui->pb_cancel, &QPushButton::clicked, this, &DownloadInProgress::cancel);
}

DownloadInProgress::~DownloadInProgress()
{
    delete ui;
}

void DownloadInProgress::updateProgress(int value)
{
    ui->progressBar->setValue(value);
}

void DownloadInProgress::updateSoftName(const QString &name)
{
    ui->lb_update->setText(name);
}

void DownloadInProgress::cancel()
{
    emit cancelUpdate(true);
}
