#include "sessioninfopanel.h"
#include "ui_sessioninfopanel.h"

#include <QEvent>

SessionInfoPanel::SessionInfoPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SessionInfoPanel)
{
    ui->setupUi(this);
}

SessionInfoPanel::~SessionInfoPanel()
{
    delete ui;
}

void SessionInfoPanel::clear()
{
    for (QLineEdit *edit : {ui->le_event, ui->le_driver, ui->le_vehicle, ui->le_tires})
        edit->clear();
    for (QLabel *label : {ui->lb_date, ui->lb_circuit, ui->lb_bestLap, ui->lb_idealTime_2})
        label->clear();
    ui->te_infos->clear();
    ui->cb_weather->setCurrentIndex(-1);
    ui->sb_trackTemp->setValue(0);
}

void SessionInfoPanel::showFacts(const QString &date, const QString &track, const QString &bestLap,
                                 const QString &idealTime)
{
    ui->lb_date->setText(date);
    ui->lb_circuit->setText(track);
    ui->lb_bestLap->setText(bestLap);
    ui->lb_idealTime_2->setText(idealTime);
}

QLineEdit *SessionInfoPanel::eventEdit() const
{
    return ui->le_event;
}

QLineEdit *SessionInfoPanel::driverEdit() const
{
    return ui->le_driver;
}

QLineEdit *SessionInfoPanel::vehicleEdit() const
{
    return ui->le_vehicle;
}

QLineEdit *SessionInfoPanel::tiresEdit() const
{
    return ui->le_tires;
}

QComboBox *SessionInfoPanel::trackConditionBox() const
{
    return ui->cb_weather;
}

QSpinBox *SessionInfoPanel::trackTemperatureBox() const
{
    return ui->sb_trackTemp;
}

QPlainTextEdit *SessionInfoPanel::notesEdit() const
{
    return ui->te_infos;
}

void SessionInfoPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
