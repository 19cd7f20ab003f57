/*
 * Decides which paired logger the link goes to. A scan rebuilds the paired list from the settings
 * and the system's connected devices, then restarts a repeating timer whose steps all run through
 * tryToConnectVrin. A step serves the logger chosen on the status tab while that window is open,
 * the single selected logger if there is just one, and otherwise takes the selected loggers in
 * turn through roundRobinIndex. The selection is read again from the settings at every step, so a
 * changed setting counts from the next step on. The entry points that redirect the link tear it
 * down first, because a flow still running would make a round-robin step give up its turn.
 */
#include "bluetoothmanager.h"

#include "device.h"
#include "linkdiscovery.h"
#include "linktrace.h"
#include "pairedvrinlist.h"

#include <QBluetoothAddress>
#include <QDebug>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

// The name of a logger that only the system reported as connected.
constexpr char systemReportedName[] = "Vrin";

} // namespace

void BluetoothManager::launchDiscoveryAgent()
{
    if (connexionTimer)
        connexionTimer->stop();
    disconnected();

    discovery->makeDiscoverable();

    const QString stored = QSettings(configSpecificPath, QSettings::IniFormat)
                               .value(QStringLiteral("PairedVrinList"))
                               .toString();
    // A logger the system reports joins under the default name, unless it
    // is listed already.
    QList<PairedVrinList::Entry> loggers = PairedVrinList::parse(stored);
    for (const QBluetoothAddress &address : discovery->connectedDevices()) {
        QString mac = address.toString();
        mac.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        loggers.append({QString::fromLatin1(systemReportedName), mac, DEVICE_STANDARD});
    }
    // The result is kept because the new list is announced only after automatic connection has
    // restarted; by then the first step has already run on the new records.
    const bool changed = pairedDevices.setListed(loggers);
    releaseUnusedDevices();

    emit infoMessage(tr("Vrin bluetooth scan complete."));
    emit connectedVrin(nullptr);
    startConnexionTimer();
    if (changed)
        emit newVrinPaired(pairedDevices.listed());
    if (pairedDevices.listed().isEmpty()) {
        emit trayIconMessage(tr("No Vrin paired on this machine, please pair one via bluetooth "
                                "parameters of your machine."));
    }
}

// Rebuilds selectedDevices in the order of the paired list, which is the order roundRobinIndex
// counts in. A logger without a ConnectionAttempt entry counts as selected, so a newly paired one
// takes part until it is switched off.
QList<Device *> BluetoothManager::getVrinSelectedList()
{
    const QSettings settings(configMonitorPath, QSettings::IniFormat);
    selectedDevices.clear();
    for (Device *device : pairedDevices.listed()) {
        const QString key = device->getMacAddressForIniFiles()
                            + QStringLiteral("/ConnectionAttempt");
        if (settings.value(key, true).toBool())
            selectedDevices.append(device);
    }
    return selectedDevices;
}

void BluetoothManager::startConnexionTimer()
{
    linkTrace(QStringLiteral("[BluetoothManager] startConnexionTimer => IN "));
    if (!connexionTimer) {
        connexionTimer = new QTimer(this);
        connect(connexionTimer, &QTimer::timeout, this, &BluetoothManager::tryToConnectVrin);
    }

    // The round robin goes on from the logger linked last; an empty text
    // matches every logger, so the last one is taken.
    roundRobinIndex = 0;
    const QString last = QSettings(configMonitorPath, QSettings::IniFormat)
                             .value(QStringLiteral("lastVrinConnected"))
                             .toString();
    const QList<Device *> selected = getVrinSelectedList();
    // With loggers A, B, C and B linked last, the index becomes 1: the step below takes B, and the
    // following ones C, then A. If no address matches, it stays 0.
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected.at(i)->getMacAddress().contains(last))
            roundRobinIndex = int(i);
    }

    connexionTimer->start(intervals.connexion);
    tryToConnectVrin();
    linkTrace(QStringLiteral("[BluetoothManager] startConnexionTimer => OUT "));
}

void BluetoothManager::stopConnexionTimer()
{
    if (connexionTimer)
        connexionTimer->stop();
    disconnected();
}

// A true result means the logger is selected and a step has run, not that a link is up: that step
// still obeys the calibration flag and the status tab's choice. When the logger is not selected,
// the current link is left alone.
bool BluetoothManager::forceVrinConnexion(Device *device)
{
    if (!connexionTimer || !device)
        return false;
    const QList<Device *> selected = getVrinSelectedList();
    int found = -1;
    for (qsizetype i = 0; i < selected.size(); ++i) {
        if (selected.at(i)->isSameLogger(device))
            found = int(i);
    }
    // Out of range: the next step starts again from the first logger.
    roundRobinIndex = found;
    if (found < 0)
        return false;
    // The teardown clears the flow flags, so the step below is not held back by a transfer that
    // was running. Restarting the timer gives the forced logger a full interval before the next
    // turn.
    disconnected();
    connexionTimer->start(intervals.connexion);
    tryToConnectVrin();
    return true;
}

// The new choice is stored before the release, which spares the records held in chosenDevice and
// connectedDevice; the logger chosen before may lose its record here if it is no longer paired.
void BluetoothManager::setVrinSelected(Device *device)
{
    chosenDevice = device;
    disconnected();
    releaseUnusedDevices();
    tryToConnectVrin();
}

bool BluetoothManager::isSelected(const Device *device)
{
    const QList<Device *> selected = getVrinSelectedList();
    return std::any_of(selected.cbegin(), selected.cend(),
                       [device](const Device *d) { return d->isSameLogger(device); });
}

void BluetoothManager::releaseUnusedDevices()
{
    pairedDevices.release({chosenDevice, connectedDevice});
}

void BluetoothManager::attempt(Device *device)
{
    onVrinSelected(device);
    emit connexionStatus(device->getMacAddress(), tr("Trying to connect"));
}

bool BluetoothManager::updateInProgress() const
{
    return _checkMapFileInProgress || _updateMapFileInProgress || _updateVrinFirmInProgress
           || _updateBluetoothFirmInProgress || _checkDisplayFirmInProgress
           || _updateDisplayFirmInProgress;
}

// The request tracker is tested besides the flags, so a reply still awaited counts as a running
// flow even when no flag is set.
bool BluetoothManager::flowInProgress() const
{
    return !requests.isIdle() || _VrinDownloading || fileDownloadInProgress || updateInProgress();
}

// The order of the cases matters: an open status window overrides the selection, so its chosen
// logger is tried even when it is not selected, and the round robin is reached only with the
// window closed and at least two loggers selected.
void BluetoothManager::tryToConnectVrin()
{
    linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin  => IN "));
    const QList<Device *> selected = getVrinSelectedList();

    if (selected.isEmpty() && !monitorWindowOpen) {
        emit connexionStatus(QString(), QString());
        disconnected();
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 1"));
        return;
    }
    if (calibrationInProgress) {
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 2 "));
        return;
    }
    if (monitorWindowOpen) {
        if (connectedDevice) {
            linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 3"));
            return;
        }
        if (chosenDevice)
            attempt(chosenDevice);
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
        return;
    }
    // A lone logger has nobody to give its turn to, so its link is kept without looking at the
    // flows.
    if (selected.size() == 1) {
        if (connectedDevice) {
            linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 4 "));
            return;
        }
        attempt(selected.first());
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
        return;
    }

    // Several loggers take turns, but a logger being served keeps its link
    // until its flows end; a file transfer counts as one.
    if (flowInProgress()) {
        const auto flag = [](const char *name, bool value) {
            qInfo().noquote() << QStringLiteral("%1 = %2").arg(QLatin1String(name)).arg(int(value));
        };
        flag("_VrinDownloading", _VrinDownloading);
        flag("_updateMapFileInProgress", _updateMapFileInProgress);
        flag("_updateVrinFirmInProgress", _updateVrinFirmInProgress);
        flag("_updateBluetoothFirmInProgress", _updateBluetoothFirmInProgress);
        flag("_checkDisplayFirmInProgress", _checkDisplayFirmInProgress);
        flag("_updateDisplayFirmInProgress", _updateDisplayFirmInProgress);
        flag("_checkMapFileInProgress", _checkMapFileInProgress);
        flag("fileDownloadInProgress", fileDownloadInProgress);
        qInfo().noquote() << QStringLiteral(
            "[BluetoothManager] One or many condition are not fill ");
        linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 5 "));
        return;
    }
    // Catches the -1 left by forceVrinConnexion, the step past the last logger and a selection
    // that has shrunk. With two loggers the index runs 0, 1, then 2, which wraps to 0.
    if (roundRobinIndex < 0 || roundRobinIndex >= selected.size())
        roundRobinIndex = 0;
    Device *next = selected.at(roundRobinIndex);
    if (!next->isSameLogger(connectedDevice))
        attempt(next);
    // The turn passes even when the logger was already linked and no attempt was made; otherwise
    // the index would stay on it and the others would never be reached.
    ++roundRobinIndex;
    linkTrace(QStringLiteral(" [BluetoothManager] tryToConnectVrin => OUT 6 "));
}
