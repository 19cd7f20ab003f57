/*
 * Passes user actions on as signals and shows the values it is given, storing none outside the
 * form's widgets.
 */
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
    // stateChanged also fires when showStartAtLogin() changes the box, but not when the box
    // already has that state.
    connect(ui->cb_startWithWindows, &QCheckBox::stateChanged, this,
            &SettingsPanel::startAtLoginChanged);
    // Fires for changes made by code too: the first addLanguage() on an empty list reports index
    // 0.
    connect(ui->cb_languages, &QComboBox::currentIndexChanged, this,
            &SettingsPanel::languageChosen);
}

SettingsPanel::~SettingsPanel()
{
    // Frees the form's structure; the widgets are children of the panel and go with it.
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

void SettingsPanel::showStartAtLogin(bool enabled)
{
    ui->cb_startWithWindows->setChecked(enabled);
}

void SettingsPanel::addLanguage(const QIcon &flag, const QString &name)
{
    ui->cb_languages->addItem(flag, name);
}

void SettingsPanel::showLanguage(int index)
{
    ui->cb_languages->setCurrentIndex(index);
}

QString SettingsPanel::languageAt(int index) const
{
    // An index outside the list gives an empty string.
    return ui->cb_languages->itemText(index);
}

int SettingsPanel::languageCount() const
{
    return ui->cb_languages->count();
}

void SettingsPanel::changeEvent(QEvent *event)
{
    // Qt sends this event after a translator is installed or removed; the form's texts do not
    // follow by themselves.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
