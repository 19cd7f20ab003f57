#include "orvikmonitor.h"
#include "ui_statuspanel.h"

#include "bluetoothmanager.h"
#include "calibration1.h"
#include "devicestatuslook.h"
#include "motionlook.h"
#include "trayicon.h"
#include "userfolders.h"

#include <QEvent>
#include <QSettings>
#include <QSignalBlocker>
#include <QTabWidget>

#include <array>

namespace {

constexpr int generalTab = 0;
constexpr int angleTab = 1;
constexpr int balloonMilliseconds = 5000;
constexpr int macRole = Qt::UserRole;

void showPicture(QLabel *label, const QString &picture)
{
    label->setPixmap(QPixmap(picture));
}

} // namespace

OrvikMonitor::OrvikMonitor(Ui::StatusPanel *ui, TrayIcon *trayIcon, BluetoothManager *manager,
                           QTabWidget *mainTabs, QObject *parent)
    : QObject(parent)
    , ui(ui)
    , trayIcon(trayIcon)
    , link(manager)
    , mainTabs(mainTabs)
    , settingsFile(UserFolders::monitorConfigPath())
    , busy(manager)
{
    resetIcons();
    enableAngleTab(false);
    ui->configTabWidget->setCurrentIndex(generalTab);
    ui->configTabWidget->installEventFilter(this);

    connect(ui->cb_VrinList, &QComboBox::currentIndexChanged, this, &OrvikMonitor::onVrinSelected);
    connect(ui->pb_performCalibration, &QPushButton::clicked, this,
            &OrvikMonitor::OrvikCalibrationProcess);
    connect(ui->pb_deleteSessions, &QPushButton::clicked, this,
            &OrvikMonitor::askForDeleteAllFilesOnVrin);
    connect(ui->cb_synchronizeMaps, &QCheckBox::clicked, this, &OrvikMonitor::onActivateMapSynchro);

    connect(link, &BluetoothManager::newVrinPaired, this, &OrvikMonitor::onUpdateVrinList);
    connect(link, &BluetoothManager::connectedVrin, this, &OrvikMonitor::onVrinConnected);
    connect(link, &BluetoothManager::disconnectVrin, this, &OrvikMonitor::onVrinDisconnected);
    connect(link, &BluetoothManager::performCalibration, this,
            &OrvikMonitor::onPerformCalibrationReceived);
    connect(link, &BluetoothManager::startRecord, this, &OrvikMonitor::onStartRecord);
    connect(link, &BluetoothManager::stopRecord, this, &OrvikMonitor::onStopRecord);
    connect(link, &BluetoothManager::motionMeasurementReceived, this,
            &OrvikMonitor::onMotionMeasurementReceived);
    connect(link, &BluetoothManager::deviceStatusReceived, this,
            &OrvikMonitor::onDeviceStatusReceived);
    connect(link, &BluetoothManager::firmwareVersionReceived, this,
            &OrvikMonitor::onFirmwareVersionReceived);
    connect(link, &BluetoothManager::bluetoothFirmwareVersionReceived, this,
            &OrvikMonitor::onBluetoothFirmwareVersionReceived);
}

OrvikMonitor::~OrvikMonitor() = default;

Device *OrvikMonitor::pairedDevice(const QString &macAddress) const
{
    if (macAddress.isEmpty())
        return nullptr;
    const QList<Device *> paired = link->getVrinApairesList();
    for (Device *device : paired) {
        if (device->hasMacAddress(macAddress))
            return device;
    }
    return nullptr;
}

void OrvikMonitor::enableAngleTab(bool enabled)
{
    ui->configTabWidget->setTabEnabled(angleTab, enabled);
    ui->configTabWidget->setTabText(angleTab, enabled ? tr("Angle and Accel") : QString());
}

void OrvikMonitor::showIndicators(const QList<StatusIndicator> &indicators)
{
    const std::array<QLabel *, 8> labels{ui->lb_1, ui->lb_2, ui->lb_3, ui->lb_4,
                                         ui->lb_5, ui->lb_6, ui->lb_7, ui->lb_8};
    for (const StatusIndicator &indicator : indicators) {
        for (QLabel *label : labels) {
            if (label->objectName() == QLatin1String(indicator.label))
                showPicture(label, indicator.picture);
        }
    }
}

bool OrvikMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the panel deletes its form before its tab widget, whose
    // destruction still passes events through here.
    if (event->type() == QEvent::LanguageChange && watched == ui->configTabWidget)
        enableAngleTab(ui->configTabWidget->isTabEnabled(angleTab));
    return QObject::eventFilter(watched, event);
}

void OrvikMonitor::resetIcons()
{
    ui->le_bluetoothAdress->clear();
    ui->le_firemwareVersion->clear();
    ui->le_BTfiremwareVersion->clear();
    ui->le_latitude->clear();
    ui->le_longitude->clear();

    showIndicators(unlinkedIndicators());
    showPicture(ui->lb_level, noGpsLevelPicture());
    ui->lb_levelText->setText(QStringLiteral("0"));
    showPicture(ui->lb_record, unlinkedRecordPicture());

    const AngleLook upright = angleLook(0);
    ui->lb_leftAngle->setText(upright.leftText);
    ui->lb_rightAngle->setText(upright.rightText);
    ui->progb_leftAngle->setValue(0);
    ui->progb_rightAngle->setValue(0);
    const AccelerationLook still = *accelerationLook(0.0f);
    ui->lb_accel->setText(still.accelText);
    ui->lb_decel->setText(still.decelText);
    ui->progb_accel->setValue(0);
    ui->progb_decel->setValue(0);
}

void OrvikMonitor::onUpdateVrinList(const QList<Device *> &allVrinPaired)
{
    const QSignalBlocker blocker(ui->cb_VrinList);
    ui->cb_VrinList->clear();
    ui->cb_VrinList->addItem(QString());
    const QSettings settings(settingsFile, QSettings::IniFormat);
    for (const Device *device : allVrinPaired) {
        QString text = device->geNameAndAddress();
        const QString name = settings
                                 .value(device->getMacAddressForIniFiles()
                                        + QStringLiteral("/CustomVrinName"))
                                 .toString();
        if (!name.isEmpty())
            text += QStringLiteral(" - ") + name;
        // The user's name is shown, never searched: the item carries the
        // address it stands for.
        ui->cb_VrinList->addItem(text, device->getMacAddress());
    }
}

void OrvikMonitor::onVrinSelected(int index)
{
    ui->cb_VrinList->setToolTip(ui->cb_VrinList->itemText(index));
    const QString mac = ui->cb_VrinList->itemData(index, macRole).toString();
    if (chosenDevice && !mac.isEmpty() && chosenDevice->hasMacAddress(mac))
        return;
    chosenDevice = pairedDevice(mac);
    // The link ends and links the chosen logger, or none.
    link->setVrinSelected(chosenDevice);
}

void OrvikMonitor::setConnectedVrin(Device *device)
{
    chosenDevice = device;
    if (!device)
        return;
    for (int i = 0; i < ui->cb_VrinList->count(); ++i) {
        if (device->hasMacAddress(ui->cb_VrinList->itemData(i, macRole).toString())) {
            const QSignalBlocker blocker(ui->cb_VrinList);
            ui->cb_VrinList->setCurrentIndex(i);
            return;
        }
    }
}

void OrvikMonitor::onVrinDisconnected(Device *)
{
    deviceLinked = false;
    linkedAddress.clear();
    enableAngleTab(false);
    ui->pb_deleteSessions->setEnabled(false);
    ui->cb_synchronizeMaps->setEnabled(false);
    ui->cb_synchronizeMaps->setChecked(false);
    resetIcons();
}

void OrvikMonitor::onDeviceStatusReceived(const HCOMDEVICESTATUS &hDeviceStatus)
{
    const DeviceStatusLook look = deviceStatusLook(hDeviceStatus);
    showIndicators(look.indicators);

    // The tray's state is left as it is: only its picture tells of a new
    // error, and of its end.
    switch (trayAlert(lastHadError, look.hasError)) {
    case TrayAlert::Raise:
        trayIcon->setPicture(QStringLiteral(":/Resources/logoRed.ico"));
        trayIcon->showMessage(tr("Error"), look.errorMessage, QSystemTrayIcon::Warning,
                              balloonMilliseconds);
        break;
    case TrayAlert::Clear:
        trayIcon->setPicture(QStringLiteral(":/Resources/logoGreen.ico"));
        break;
    case TrayAlert::None:
        break;
    }
    lastHadError = look.hasError;

    showPicture(ui->lb_level, look.levelPicture);
    ui->lb_levelText->setText(look.levelText);
    showPicture(ui->lb_record, look.recordPicture);
}

void OrvikMonitor::onMotionMeasurementReceived(const CMotionMeasurement &motionMeasurement)
{
    const MotionLook look = motionLook(motionMeasurement);
    ui->le_longitude->setText(look.longitude);
    ui->le_latitude->setText(look.latitude);
    if (look.angle) {
        ui->lb_leftAngle->setText(look.angle->leftText);
        ui->lb_rightAngle->setText(look.angle->rightText);
        ui->progb_leftAngle->setValue(look.angle->leftBar);
        ui->progb_rightAngle->setValue(look.angle->rightBar);
    }
    if (look.acceleration) {
        ui->lb_accel->setText(look.acceleration->accelText);
        ui->lb_decel->setText(look.acceleration->decelText);
        ui->progb_accel->setValue(look.acceleration->accelBar);
        ui->progb_decel->setValue(look.acceleration->decelBar);
    }
    if (look.angle)
        emit angleChanged(look.angle->degrees);
}

void OrvikMonitor::onFirmwareVersionReceived(const QString &versionStr)
{
    ui->le_firemwareVersion->setText(versionStr);
}

void OrvikMonitor::onBluetoothFirmwareVersionReceived(const QString &versionStr)
{
    ui->le_BTfiremwareVersion->setText(versionStr);
}

void OrvikMonitor::onStartRecord()
{
    showPicture(ui->lb_record, recordPicture(true));
}

void OrvikMonitor::onStopRecord()
{
    showPicture(ui->lb_record, recordPicture(false));
}
