#pragma once

#include "busyflag.h"
#include "cmotionmeasurement.h"
#include "device.h"
#include "devicestatuslook.h"
#include "hcomdevicestatus.h"
#include "hktorientation.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BluetoothManager;
class Calibration1;
class QTabWidget;
class StatusPanel;
class TrayIcon;

// The controller of the window's status tab: the logger chosen there, its
// address, firmware versions, position, eight health indicators, GPS level,
// recording state and live angle and acceleration; the questions asked when
// a logger links (map synchronisation, then calibration), the delete-all
// button, and the calibration wizard with the two commands it causes. It
// shows what the link reports on the tab's panel and the tray, and reacts to
// the link's signals and the panel's. Loggers are found by address in the link's paired list; a
// record kept past a call is held in a QPointer, since a question box's event loop can free an
// unpaired one.
//
// The implementation is split by flow:
//   orvikmonitor.cpp              construction, the logger choice, the
//                                 status and live displays and their reset
//   orvikmonitor_questions.cpp    what happens when a logger links, the map
//                                 synchronisation box, delete-all
//   orvikmonitor_calibration.cpp  the calibration wizard and its commands
class OrvikMonitor : public QObject
{
    Q_OBJECT

public:
    // Nothing is owned; mainTabs is disabled while the wizard runs.
    OrvikMonitor(StatusPanel *panel, TrayIcon *trayIcon, BluetoothManager *manager,
                 QTabWidget *mainTabs, QObject *parent = nullptr);
    ~OrvikMonitor() override;

    // The unlinked look: texts empty, indicators in error, angles and
    // accelerations at 0.
    void resetIcons();
    // The logger the tab shows as chosen (null: the choice stays shown).
    void setConnectedVrin(Device *device);
    Device *chosenVrin() const { return chosenDevice; }
    // The calibration wizard while it is open, else null.
    Calibration1 *calibrationWizard() const;

public slots:
    void onVrinSelected(int index);
    void onVrinConnected(Device *device);
    void onVrinDisconnected(Device *device);
    void onUpdateVrinList(const QList<Device *> &allVrinPaired);
    void onPerformCalibrationReceived();
    void onMotionMeasurementReceived(const CMotionMeasurement &motionMeasurement);
    void onDeviceStatusReceived(const HCOMDEVICESTATUS &hDeviceStatus);
    void onBluetoothFirmwareVersionReceived(const QString &versionStr);
    void onFirmwareVersionReceived(const QString &versionStr);
    void onStartRecord();
    void onStopRecord();
    // Sends the calibration command; fromTutorial: the wizard asked, and it
    // goes on once the logger has confirmed.
    void PerformCalibration(bool fromTutorial = false);
    void SetOrientation(HKTORIENTATION orientation);
    void askForDeleteAllFilesOnVrin();
    // The map-synchronisation box was clicked: stores its state for the
    // linked logger, and a tick starts the map check.
    void onActivateMapSynchro();
    // Runs the calibration wizard for the linked logger.
    void OrvikCalibrationProcess();

signals:
    // The logger confirmed the calibration the wizard asked for.
    void finishCalibration();
    // The live lean angle in whole degrees.
    void angleChanged(int angle);

private:
    // The paired logger at this address, null when none.
    Device *pairedDevice(const QString &macAddress) const;
    void enableAngleTab(bool enabled);
    void showIndicators(const QList<StatusIndicator> &indicators);
    // Asks the map question when the logger has no answer stored yet and
    // stores the choice; macAddress is the logger's, taken when it linked.
    void askMapSynchro(const QString &macAddress);
    // Stores whether maps go to the logger at this address; true also
    // starts the map check unless "true" was stored already.
    void storeMapSynchro(const QString &macAddress, bool enabled);
    // Offers calibration once to a standard logger.
    void offerCalibration(Device *device);
    // The wizard run; carried is the busy flag held since the calibration
    // question, let go once the wizard holds it (or at once when it does
    // not run).
    void runCalibration(BusyFlag::Hold carried);

    StatusPanel *panel;
    TrayIcon *trayIcon;
    BluetoothManager *link;
    QTabWidget *mainTabs;
    QString settingsFile;

    QPointer<Device> chosenDevice;
    bool deviceLinked = false;
    // The linked logger's address, taken when it linked: the settings it
    // answers for are stored under it even if the link drops meanwhile.
    QString linkedAddress;
    bool lastHadError = false;

    BusyFlag busy;
    QPointer<Calibration1> calibrationDialog;
    bool calibrationFromTutorial = false;
};
