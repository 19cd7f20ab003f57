/*
 * Shows the facts of a session and gives access to the fields the user edits. The track condition
 * combo keeps two values per item: the untranslated name as item data, used for storing and
 * finding, and a translated text that is only for display. A change of language can therefore
 * rename the items without touching the choice.
 */
#include "sessioninfopanel.h"
#include "ui_sessioninfopanel.h"

#include "trackcondition.h"

#include <QEvent>

SessionInfoPanel::SessionInfoPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SessionInfoPanel)
{
    ui->setupUi(this);
    // Each item carries its untranslated name, which the file stores.
    for (const QString &item : TrackCondition::items())
        ui->cb_weather->addItem(QString(), item);
    nameTrackConditions();
    // A combo box selects its first item when it is filled, so the choice has to be taken back
    // after the items are added.
    ui->cb_weather->setCurrentIndex(-1);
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

void SessionInfoPanel::nameTrackConditions()
{
    // The text is derived from the item data, not from the text shown before, so this can be
    // repeated after each change of language.
    for (int i = 0; i < ui->cb_weather->count(); ++i)
        ui->cb_weather->setItemText(i,
                                    TrackCondition::shown(ui->cb_weather->itemData(i).toString()));
}

void SessionInfoPanel::showTrackCondition(const QString &stored)
{
    const QString item = TrackCondition::itemOf(stored);
    // Index -1 shows no item; findData also returns -1 when no item carries the name.
    ui->cb_weather->setCurrentIndex(item.isEmpty() ? -1 : ui->cb_weather->findData(item));
}

QString SessionInfoPanel::trackConditionItem() const
{
    // With no item chosen, currentData is an invalid QVariant, which toString turns into an empty
    // string.
    return ui->cb_weather->currentData().toString();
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
    if (event->type() == QEvent::LanguageChange) {
        // The form's own words change language; the facts a display wrote
        // over its place-holders stay, also while no session is shown.
        const QString date = ui->lb_date->text();
        const QString track = ui->lb_circuit->text();
        const QString bestLap = ui->lb_bestLap->text();
        const QString idealTime = ui->lb_idealTime_2->text();
        // Writes the form's texts over the labels again, so the facts must be read before this
        // call and put back after it.
        ui->retranslateUi(this);
        showFacts(date, track, bestLap, idealTime);
        // The combo's items are filled in code, so they are renamed here; the chosen index stays.
        nameTrackConditions();
    }
    QWidget::changeEvent(event);
}
