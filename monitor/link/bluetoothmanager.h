#pragma once

#include "autoconnection.h"
#include "cmotionmeasurement.h"
#include "deleteall.h"
#include "device.h"
#include "deviceregistry.h"
#include "filerequesttracker.h"
#include "framecodec.h"
#include "hcomdevicestatus.h"
#include "hktorientation.h"
#include "linkattempt.h"
#include "linkcommand.h"
#include "linkcommands.h"
#include "linkedlogger.h"
#include "linkrequests.h"
#include "localfirmware.h"
#include "postconnectgate.h"
#include "remotelisting.h"
#include "synccycle.h"
#include "updatechain.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class Buffer;
class LinkDiscovery;
class QTimer;

// The Monitor's link to its loggers, and the one object its windows talk
// to. It knows the paired loggers and links one at a time; each of its
// flows is an object of its own, with its own state:
//   AutoConnection  which logger to link next, every 10 seconds
//   LinkAttempt     the search of a logger's service and the stream to it
//   LinkedLogger    the linked logger and what it reports of itself
//   UpdateChain     the map and firmware checks and uploads after each link
//   SyncCycle       the listing and download of the logger's new sessions
//   DeleteAll       deleting every session on the logger
// They share the file-system requests (LinkRequests), one outstanding at a
// time. Here: the paired list, the link's start (post-connect commands,
// status poll) and its end, the frames both ways, and the operations and
// signals the windows use, which hand on to the flows. Everything runs on
// the GUI thread.
class BluetoothManager : public QObject
{
    Q_OBJECT

public:
    // The pace of the link, in milliseconds.
    struct Intervals
    {
        int connexion = 10000; // automatic connection step
        int status = 1000;     // status poll while linked
        int files = 10000;     // next session check
        // Longest wait for the reply to a file-system request, and for the
        // version replies the post-connect chain starts on; past it the link
        // ends, and the next link starts its flows afresh.
        int reply = FileRequestTracker::defaultTimeout;
    };

    // Links loggers through the system's Bluetooth stack.
    BluetoothManager();
    // Links loggers through the given discovery and its transports.
    explicit BluetoothManager(std::unique_ptr<LinkDiscovery> discovery);
    ~BluetoothManager() override;

    // Takes effect at the next start of each timer.
    void setIntervals(const Intervals &value);

    // Lists the paired loggers again from the settings and from the devices
    // the system reports as connected, then restarts automatic connection.
    // Each logger keeps its record across scans (see DeviceRegistry);
    // newVrinPaired is emitted whenever the list or a listed record's name
    // or type changed.
    void launchDiscoveryAgent();
    QList<Device *> getVrinApairesList() const { return pairedDevices.listed(); }
    // Whether this computer has a Bluetooth adapter; asked anew each time,
    // as one may be plugged in while the program runs.
    bool hasBluetoothAdapter() const;
    // The paired loggers that take part in automatic connection.
    QList<Device *> getVrinSelectedList();
    Device *getVrinconnected() const { return logger.device(); }
    Device *getVrinelected() const { return chosenDevice; }

    // While the window's status tab is open only the logger chosen there is
    // linked.
    void setMonitorWindowOpen(bool open) { autoConnect.setMonitorWindowOpen(open); }
    // While set, automatic connection does nothing. Also re-emits the last
    // reported orientation, for the dialog just opened.
    void setCalibrationInProgress(bool inProgress);
    bool getCalibrationInProgress() const { return autoConnect.getCalibrationInProgress(); }

    // Stops automatic connection and ends the link.
    void stopConnexionTimer();
    // Links this selected logger next; false when automatic connection never
    // ran or the logger is not selected.
    bool forceVrinConnexion(Device *device) { return autoConnect.forceVrinConnexion(device); }
    // The logger chosen on the status tab (or none); ends the link and tries
    // again at once.
    void setVrinSelected(Device *device);

    // Deletes every session on the linked logger, at the end of the next
    // listing of its root folder (at once when the link is idle).
    void deleteFilesOnVrin() { cycle.deleteFilesOnVrin(); }
    // Starts the map-parameters check; false when it did not start. Asked
    // while the link is busy, the check runs once the running flow is over.
    bool checkForMapFileUdpate() { return updates.checkForMapFileUdpate(); }
    // The first 32 bytes of the file (the digest of a map-parameters file);
    // empty when it cannot be read or is shorter.
    QByteArray getHashCode(const QString &path) const;
    // Each re-reads its local firmware file, parsed by its header; false
    // when the file is missing. A refused file leaves no image to upload.
    bool readUfFirmFile() { return firmware.readUfFirmFile(); }
    bool readUbFirmFile() { return firmware.readUbFirmFile(); }
    bool readUdFirmFile() { return firmware.readUdFirmFile(); }
    bool readUoFirmFile() { return firmware.readUoFirmFile(); }

    // Builds one frame and writes it in one call; nothing without a stream.
    // A frame the stream does not take ends the link.
    void write(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len);
    void bWriteByte(Buffer *buffer, std::uint8_t value);

    void comVersion() { commands.comVersion(); }
    void GetProductName() { commands.GetProductName(); }
    void GetFirmwareVersion() { commands.GetFirmwareVersion(); }
    void GetBluetoothFirmwareVersion() { commands.GetBluetoothFirmwareVersion(); }
    void GetOrientation() { commands.GetOrientation(); }
    void SetOrientation(HKTORIENTATION value) { commands.SetOrientation(value); }
    void PerformCalibration(bool) { commands.PerformCalibration(); }
    void StartRecord() { commands.StartRecord(); }
    void StopRecord() { commands.StopRecord(); }
    void ResetDevice() { commands.ResetDevice(); }
    void GetDeviceStatus() { commands.GetDeviceStatus(); }
    void CreateFile(const char *path, LinkCommand::FileMode mode, LinkCommand::FileAccess access)
    {
        commands.CreateFile(path, mode, access);
    }
    void ReadFile(std::uint32_t offset) { commands.ReadFile(offset); }
    // Sends the chunk of the running upload at its offset, or closes the
    // file once the logger has everything.
    void WriteFile(const QString &label) { updates.WriteFile(label); }
    void CloseFile() { commands.CloseFile(); }
    void DeleteFile(const char *path) { commands.DeleteFile(path); }
    void MoveFile(const char *source, const char *target) { commands.MoveFile(source, target); }
    void GetFileInfo(const char *path) { commands.GetFileInfo(path); }
    // Forgets the listing of the cycle and sends CloseDirectory.
    void closeDirectory() { cycle.closeDirectory(); }

public slots:
    // Starts automatic connection: one step at once, then one per interval.
    void startConnexionTimer() { autoConnect.startConnexionTimer(); }
    // One connection attempt to this logger, ending any earlier link.
    void onVrinSelected(Device *device);
    // The chain run once a link is up and the logger has told its versions:
    // map and firmware checks, then the first session check.
    void checkInitialStatus() { updates.checkInitialStatus(); }
    // One synchronisation cycle: list the logger's sessions and download
    // the new ones; a map check asked for during the last flow goes first.
    // Does nothing while a cycle or a file transfer runs.
    void checkForFilesOnVrin();

signals:
    void disconnectVrin(Device *device);
    void connectedVrin(Device *device);
    void newVrinPaired(QList<Device *> allVrinPaired);
    void performCalibration();
    void startRecord();
    void stopRecord();
    void motionMeasurementReceived(CMotionMeasurement motionMeasurement);
    void deviceStatusReceived(HCOMDEVICESTATUS hDeviceStatus);
    void bluetoothFirmwareVersionReceived(QString versionStr);
    void firmwareVersionReceived(QString versionStr);
    void orientationChanged(HKTORIENTATION orientation);
    void fileDownloading(QString name, int percent);
    void connexionStatus(QString adress, QString status);
    void infoMessage(QString message);
    void trayIconMessage(QString message);

private slots:
    // One automatic connection step.
    void tryToConnectVrin() { autoConnect.tryToConnectVrin(); }
    // The link's teardown: timers stopped, every flow's state cleared, the
    // stream closed and deleted from the event loop.
    void disconnected();
    void readSocket();

private:
    // The linked logger's settings, folder, post-connect commands and poll.
    void startLink(Device *device);
    void onReceived(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len);

    std::unique_ptr<LinkDiscovery> discovery;
    Intervals intervals;

    QString configMonitorPath;
    QString configSpecificPath;
    QString configIniPath;
    QString monitorFolder;

    // One record per paired logger, each a child of this object.
    DeviceRegistry pairedDevices{this};
    QList<Device *> selectedDevices;
    // A record of this registry, kept while held here; guarded all the
    // same, since callers may hand in records of their own.
    QPointer<Device> chosenDevice;

    QTimer *statusTimer;
    PostConnectGate postConnect;
    FrameCodec codec;
    LinkCommands commands;
    LinkedLogger logger;
    LinkRequests requests;
    LocalFirmware firmware;
    RemoteListing listing;
    DeleteAll deleteAll;
    SyncCycle cycle;
    UpdateChain updates;
    LinkAttempt attempt;
    AutoConnection autoConnect;
};
