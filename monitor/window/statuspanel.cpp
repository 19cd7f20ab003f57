/*
 * Shows the values handed to it in the form's widgets and turns user actions into signals. The
 * device list carries each address as item data beside the text, and that data is what
 * showChosenDevice() and deviceAddressAt() read. Changes the code makes to the list are kept
 * silent by signal blockers, so deviceChosen does not echo them. A language change sets the form's
 * texts again but carries the angle tab's title over.
 */
#include "statuspanel.h"
#include "ui_statuspanel.h"

#include "motionlook.h"

#include <QEvent>
#include <QSignalBlocker>

#include <array>

namespace {

// Page positions in configTabWidget; they must follow the order of the pages in the form.
constexpr int generalTab = 0;
constexpr int angleTab = 1;
// Has to stay Qt::UserRole, the role under which addItem() stores its second argument.
constexpr int macRole = Qt::UserRole;

void showPicture(QLabel *label, const QString &picture)
{
    // A picture that cannot be loaded gives a null pixmap, which leaves the label empty.
    label->setPixmap(QPixmap(picture));
}

} // namespace

StatusPanel::StatusPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StatusPanel)
{
    ui->setupUi(this);
    connect(ui->cb_VrinList, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The tooltip repeats the chosen item's whole text, even where the box is too narrow for
        // it.
        ui->cb_VrinList->setToolTip(ui->cb_VrinList->itemText(index));
        emit deviceChosen(index);
    });
    connect(ui->pb_performCalibration, &QPushButton::clicked, this,
            &StatusPanel::calibrationRequested);
    connect(ui->pb_deleteSessions, &QPushButton::clicked, this,
            &StatusPanel::deleteSessionsRequested);
    // clicked, unlike toggled, does not fire on setChecked(), so setMapSynchro() is not reported
    // as a user's action.
    connect(ui->cb_synchronizeMaps, &QCheckBox::clicked, this, &StatusPanel::mapSynchroClicked);
}

StatusPanel::~StatusPanel()
{
    delete ui;
}

void StatusPanel::showDeviceChoices(const QList<DeviceChoice> &choices)
{
    // clear() and the first addItem() both change the current index, which would otherwise be
    // reported as choices.
    const QSignalBlocker blocker(ui->cb_VrinList);
    ui->cb_VrinList->clear();
    // Takes index 0, so the first logger is at index 1.
    ui->cb_VrinList->addItem(QString());
    for (const DeviceChoice &choice : choices)
        ui->cb_VrinList->addItem(choice.text, choice.macAddress);
}

void StatusPanel::showChosenDevice(const QString &macAddress)
{
    for (int i = 0; i < ui->cb_VrinList->count(); ++i) {
        // Letter case is ignored, so "aa:bb" finds "AA:BB". The first item has no data and reads
        // as an empty string, so an empty address selects it.
        if (ui->cb_VrinList->itemData(i, macRole)
                .toString()
                .compare(macAddress, Qt::CaseInsensitive)
            == 0) {
            const QSignalBlocker blocker(ui->cb_VrinList);
            ui->cb_VrinList->setCurrentIndex(i);
            return;
        }
    }
}

QString StatusPanel::deviceAddressAt(int index) const
{
    // An index of -1, meaning no selection, also gives an empty string.
    return ui->cb_VrinList->itemData(index, macRole).toString();
}

void StatusPanel::showAddress(const QString &text)
{
    ui->le_bluetoothAdress->setText(text);
}

void StatusPanel::showFirmwareVersion(const QString &text)
{
    ui->le_firemwareVersion->setText(text);
}

void StatusPanel::showBluetoothFirmwareVersion(const QString &text)
{
    ui->le_BTfiremwareVersion->setText(text);
}

void StatusPanel::showPosition(const QString &longitude, const QString &latitude)
{
    ui->le_longitude->setText(longitude);
    ui->le_latitude->setText(latitude);
}

void StatusPanel::showIndicator(int index, const QString &picture)
{
    const std::array<QLabel *, indicatorCount> labels{ui->lb_1, ui->lb_2, ui->lb_3, ui->lb_4,
                                                      ui->lb_5, ui->lb_6, ui->lb_7, ui->lb_8};
    // Index 0 is lb_1 and 7 is lb_8; any other index is ignored, as at() would throw or abort on
    // it.
    if (index >= 0 && index < indicatorCount)
        showPicture(labels.at(std::size_t(index)), picture);
}

void StatusPanel::showGpsLevel(const QString &picture, const QString &text)
{
    showPicture(ui->lb_level, picture);
    ui->lb_levelText->setText(text);
}

void StatusPanel::showRecord(const QString &picture)
{
    showPicture(ui->lb_record, picture);
}

void StatusPanel::showAngle(const AngleLook &look)
{
    ui->lb_leftAngle->setText(look.leftText);
    ui->lb_rightAngle->setText(look.rightText);
    // A progress bar ignores a value outside its range and keeps the old one, so the look must
    // bring values that fit.
    ui->progb_leftAngle->setValue(look.leftBar);
    ui->progb_rightAngle->setValue(look.rightBar);
}

void StatusPanel::showAcceleration(const AccelerationLook &look)
{
    ui->lb_accel->setText(look.accelText);
    ui->lb_decel->setText(look.decelText);
    ui->progb_accel->setValue(look.accelBar);
    ui->progb_decel->setValue(look.decelBar);
}

// The device choice, the pictures, the angles and the accelerations stay as they are.
void StatusPanel::clearTexts()
{
    ui->le_bluetoothAdress->clear();
    ui->le_firemwareVersion->clear();
    ui->le_BTfiremwareVersion->clear();
    ui->le_latitude->clear();
    ui->le_longitude->clear();
}

void StatusPanel::enableLinkedControls(bool enabled)
{
    // The calibration button is not covered by this switch.
    ui->pb_deleteSessions->setEnabled(enabled);
    ui->cb_synchronizeMaps->setEnabled(enabled);
}

void StatusPanel::setMapSynchro(bool ticked)
{
    ui->cb_synchronizeMaps->setChecked(ticked);
}

bool StatusPanel::isMapSynchro() const
{
    return ui->cb_synchronizeMaps->isChecked();
}

void StatusPanel::setAngleTab(bool enabled, const QString &title)
{
    ui->configTabWidget->setTabEnabled(angleTab, enabled);
    ui->configTabWidget->setTabText(angleTab, title);
}

bool StatusPanel::isAngleTabEnabled() const
{
    return ui->configTabWidget->isTabEnabled(angleTab);
}

void StatusPanel::showGeneralTab()
{
    ui->configTabWidget->setCurrentIndex(generalTab);
}

void StatusPanel::changeEvent(QEvent *event)
{
    // The inner tab's title is the status controller's (empty until a logger
    // links): the form's own texts here, the title once told.
    if (event->type() == QEvent::LanguageChange) {
        // Read before retranslateUi(), which may write the form's own title over it.
        const QString title = ui->configTabWidget->tabText(angleTab);
        ui->retranslateUi(this);
        ui->configTabWidget->setTabText(angleTab, title);
        // Sent once the old title is back, so a title set by a receiver in the new language is not
        // overwritten.
        emit retranslated();
    }
    QWidget::changeEvent(event);
}
