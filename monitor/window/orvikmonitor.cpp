/*
 * Passes the link's signals on to the status panel as pictures and texts, turns a choice on the
 * panel into an order to the link, and reports health errors on the tray icon as well. Free
 * functions such as deviceStatusLook and motionLook work out what to show; the methods here hand
 * it over. What has to last between signals is kept in members: the chosen logger, whether one is
 * linked and at which address, and whether the last status had an error. A disconnection clears
 * the link's part of this and restores the unlinked look, but keeps the choice.
 */
#include "orvikmonitor.h"

#include "bluetoothmanager.h"
#include "calibration1.h"
#include "devicestatuslook.h"
#include "motionlook.h"
#include "statuspanel.h"
#include "trayicon.h"
#include "userfolders.h"

#include <QSettings>

namespace {

constexpr int balloonMilliseconds = 5000;

} // namespace

OrvikMonitor::OrvikMonitor(StatusPanel *panel, TrayIcon *trayIcon, BluetoothManager *manager,
                           QTabWidget *mainTabs, QObject *parent)
    : QObject(parent)
    , panel(panel)
    , trayIcon(trayIcon)
    , link(manager)
    , mainTabs(mainTabs)
    , settingsFile(UserFolders::monitorConfigPath())
    , busy(manager)
{
    // The panel gets its first look before any signal is connected, so nothing it emits meanwhile
    // can reach the slots below.
    resetIcons();
    enableAngleTab(false);
    panel->showGeneralTab();

    connect(panel, &StatusPanel::deviceChosen, this, &OrvikMonitor::onVrinSelected);
    connect(panel, &StatusPanel::calibrationRequested, this,
            &OrvikMonitor::OrvikCalibrationProcess);
    connect(panel, &StatusPanel::deleteSessionsRequested, this,
            &OrvikMonitor::askForDeleteAllFilesOnVrin);
    connect(panel, &StatusPanel::mapSynchroClicked, this, &OrvikMonitor::onActivateMapSynchro);
    // The angle tab's title is this controller's: named again in the
    // language just loaded.
    connect(panel, &StatusPanel::retranslated, this,
            [this] { enableAngleTab(this->panel->isAngleTabEnabled()); });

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
    // An empty address stands for no logger and gives null without a search. The result is the
    // link's own record, not a copy, so it may vanish once an event loop runs.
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
    // Also called with the unchanged state after a language change, only to fetch the title again
    // through tr.
    panel->setAngleTab(enabled, enabled ? tr("Angle and Accel") : QString());
}

void OrvikMonitor::showIndicators(const QList<StatusIndicator> &indicators)
{
    // Indicators that are not in the list keep their present picture.
    for (const StatusIndicator &indicator : indicators)
        panel->showIndicator(indicator.index, indicator.picture);
}

void OrvikMonitor::resetIcons()
{
    panel->clearTexts();
    showIndicators(unlinkedIndicators());
    panel->showGpsLevel(noGpsLevelPicture(), QStringLiteral("0"));
    panel->showRecord(unlinkedRecordPicture());
    panel->showAngle(angleLook(0));
    // Dereferenced without a check, so accelerationLook must always give a look for 0.
    panel->showAcceleration(*accelerationLook(0.0f));
}

void OrvikMonitor::onUpdateVrinList(const QList<Device *> &allVrinPaired)
{
    QList<StatusPanel::DeviceChoice> choices;
    // Opened anew at each call, so the names are those stored now. The part of the key before the
    // slash is the logger's section in the INI file, and a missing key gives an empty name: with
    // "Blue" stored the entry ends in " - Blue", otherwise it is the plain name and address.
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
        choices.append({text, device->getMacAddress()});
    }
    panel->showDeviceChoices(choices);
}

void OrvikMonitor::onVrinSelected(int index)
{
    const QString mac = panel->deviceAddressAt(index);
    // Choosing the same logger again must not disturb its link. If its record has been freed, the
    // QPointer is null and the address is looked up afresh.
    if (chosenDevice && !mac.isEmpty() && chosenDevice->hasMacAddress(mac))
        return;
    // An address that is empty or no longer paired gives null, which is passed on to the link as
    // no choice. The member is set first, so a slot that runs during the call below already sees
    // the new choice.
    chosenDevice = pairedDevice(mac);
    // The link ends and links the chosen logger, or none.
    link->setVrinSelected(chosenDevice);
}

void OrvikMonitor::setConnectedVrin(Device *device)
{
    // Set before the panel is touched: should the panel announce the selection in turn,
    // onVrinSelected finds the same address and returns.
    chosenDevice = device;
    if (device)
        panel->showChosenDevice(device->getMacAddress());
}

void OrvikMonitor::onVrinDisconnected(Device *)
{
    // The question boxes test this flag and the address after they close, to learn whether their
    // logger went away while they were open.
    deviceLinked = false;
    linkedAddress.clear();
    enableAngleTab(false);
    panel->enableLinkedControls(false);
    // Changes the box only, not the stored setting: linkedAddress is already empty, so
    // onActivateMapSynchro would store nothing even if it were called.
    panel->setMapSynchro(false);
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
    // Updated after the switch, which needs the value of the status before; set any earlier, both
    // arguments would be equal and no change could be seen.
    lastHadError = look.hasError;

    panel->showGpsLevel(look.levelPicture, look.levelText);
    panel->showRecord(look.recordPicture);
}

void OrvikMonitor::onMotionMeasurementReceived(const CMotionMeasurement &motionMeasurement)
{
    const MotionLook look = motionLook(motionMeasurement);
    panel->showPosition(look.longitude, look.latitude);
    // Angle and acceleration are optional: a measurement without them moves the position and
    // leaves the last values on display.
    if (look.angle)
        panel->showAngle(*look.angle);
    if (look.acceleration)
        panel->showAcceleration(*look.acceleration);
    // Sent after the panel is up to date. While the calibration wizard is open it is connected to
    // this signal, and it hears nothing from a measurement without an angle.
    if (look.angle)
        emit angleChanged(look.angle->degrees);
}

void OrvikMonitor::onFirmwareVersionReceived(const QString &versionStr)
{
    panel->showFirmwareVersion(versionStr);
}

void OrvikMonitor::onBluetoothFirmwareVersionReceived(const QString &versionStr)
{
    panel->showBluetoothFirmwareVersion(versionStr);
}

void OrvikMonitor::onStartRecord()
{
    // Shows the change at once; the next device status sets the same picture from its own data.
    panel->showRecord(recordPicture(true));
}

void OrvikMonitor::onStopRecord()
{
    panel->showRecord(recordPicture(false));
}
