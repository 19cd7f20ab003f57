#include "settingspanel.h"
#include "ui_settingspanel.h"

#include <QEvent>

SettingsPanel::SettingsPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SettingsPanel)
{
    ui->setupUi(this);
    connect(ui->pb_load, &QPushButton::clicked, this,
            &SettingsPanel::acquisitionFolderChangeRequested);
    connect(ui->pb_loadmapfile, &QPushButton::clicked, this,
            &SettingsPanel::mapsFolderChangeRequested);
}

SettingsPanel::~SettingsPanel()
{
    delete ui;
}

void SettingsPanel::showAcquisitionFolder(const QString &folder)
{
    ui->le_filepath->setText(folder);
}

void SettingsPanel::showMapsFolder(const QString &folder)
{
    ui->le_mappath->setText(folder);
}

void SettingsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
