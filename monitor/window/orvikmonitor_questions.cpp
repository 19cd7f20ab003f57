#include "orvikmonitor.h"

#include "bluetoothmanager.h"
#include "connectionquestions.h"
#include "device.h"
#include "monitoruilog.h"
#include "questionbox.h"
#include "statuspanel.h"

#include <QSettings>
#include <QTimer>

#include <memory>
#include <optional>

// A question box of the status tab is modal, has no parent window, and
// runs its own event loop inside a link signal's handler: the link's other
// signals are handled while it is open, a disconnection among them. So each
// step after a box checks that its logger is still the linked one, and
// every answer is stored under the address taken before the box opened.

namespace {

constexpr int calibrationStartDelay = 200;

QString mapSynchroKey(const QString &macAddress)
{
    return QString(macAddress).replace(u':', u'.') + QStringLiteral("/MapSynchroEnabled");
}

const QString calibratedListKey = QStringLiteral("CalibratedVrinList");

} // namespace

void OrvikMonitor::onVrinConnected(Device *device)
{
    if (!device)
        return;
    const QPointer<Device> linked = device;
    const QString mac = device->getMacAddress();
    deviceLinked = true;
    linkedAddress = mac;
    panel->enableLinkedControls(true);
    panel->showAddress(mac);
    setConnectedVrin(device);

    askMapSynchro(mac);

    // The logger may have gone while the question was open.
    if (!linked || !deviceLinked || linkedAddress != mac)
        return;
    // An Oxa logger is not calibrated from here. It may reveal its edition
    // only in a second announcement, after the first one (as a standard
    // logger) opened the angle tab.
    if (linked->getType() == DEVICE_OXA) {
        enableAngleTab(false);
        return;
    }
    enableAngleTab(true);
    offerCalibration(linked);
}

void OrvikMonitor::askMapSynchro(const QString &macAddress)
{
    const QString stored
        = QSettings(settingsFile, QSettings::IniFormat).value(mapSynchroKey(macAddress)).toString();
    bool enabled = ConnectionQuestions::mapSynchroEnabled(stored);
    if (ConnectionQuestions::asksMapSynchro(stored, link->getCalibrationInProgress())) {
        const BusyFlag::Hold hold = busy.hold();
        const std::optional<bool> answer = QuestionBox::askYesOrNo(
            tr("Map Synchronization"),
            tr("                       Vrin %1 \n\nDo you want to synchronize maps on your Vrin "
               "from this computer? \n\n"
               "You can modify your choice later from the \"Vrin Status and configuration\" tab")
                .arg(macAddress),
            tr("Yes"), tr("No"));
        enabled = answer.value_or(panel->isMapSynchro());
    }
    if (deviceLinked && linkedAddress == macAddress)
        panel->setMapSynchro(enabled);
    storeMapSynchro(macAddress, enabled);
}

void OrvikMonitor::onActivateMapSynchro()
{
    // The box is enabled only while a logger is linked.
    if (!linkedAddress.isEmpty())
        storeMapSynchro(linkedAddress, panel->isMapSynchro());
}

void OrvikMonitor::storeMapSynchro(const QString &macAddress, bool enabled)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QString key = mapSynchroKey(macAddress);
    if (!ConnectionQuestions::writesMapSynchro(enabled, settings.value(key).toString()))
        return;
    settings.setValue(key, enabled);
    settings.sync();
    if (enabled) {
        qCDebug(monitorUiLog).noquote()
            << "(OrvikMonitor::onActivateMapSynchro) Map synchro have been chosen "
               "by the user, checkForMapFileUdpate";
        link->checkForMapFileUdpate();
    }
}

void OrvikMonitor::offerCalibration(Device *device)
{
    const QString mac = device->getMacAddress();
    {
        QSettings settings(settingsFile, QSettings::IniFormat);
        const QString offered = settings.value(calibratedListKey).toString();
        if (!ConnectionQuestions::offersCalibration(offered, mac, device->getType()))
            return;
        // Stored before asking, whatever the answer: a logger that links
        // again while the box is open is not asked twice.
        settings.setValue(calibratedListKey,
                          ConnectionQuestions::withCalibrationOffered(offered, mac));
    }
    BusyFlag::Hold hold = busy.hold();
    if (!QuestionBox::askYesOrCancel(tr("Vrin Calibration"),
                                     tr("You connected a new Vrin, do you want to calibrate it ?"),
                                     tr("Yes"), tr("Later")))
        return;
    // The link stays held until the wizard holds it, or finds the logger
    // gone and lets go.
    const auto carried = std::make_shared<BusyFlag::Hold>(std::move(hold));
    QTimer::singleShot(calibrationStartDelay, this,
                       [this, carried] { runCalibration(std::move(*carried)); });
}

void OrvikMonitor::askForDeleteAllFilesOnVrin()
{
    if (!deviceLinked)
        return;
    const QString mac = linkedAddress;
    const BusyFlag::Hold hold = busy.hold();
    if (!QuestionBox::askYesOrCancel(
            tr("Delete all sessions on Vrin"),
            tr("Do you really want to delete irreversibly all sessions on the Vrin ?"), tr("Yes"),
            tr("Cancel")))
        return;
    // The answer is about the logger linked when it was asked, never about
    // one linked since.
    const Device *linked = link->getVrinconnected();
    if (!linked || !linked->hasMacAddress(mac)) {
        qCWarning(monitorUiLog).noquote()
            << QStringLiteral("(OrvikMonitor::askForDeleteAllFilesOnVrin) The Vrin %1 is no longer "
                              "linked: its sessions are not deleted")
                   .arg(mac);
        return;
    }
    link->deleteFilesOnVrin();
}
