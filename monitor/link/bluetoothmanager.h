#pragma once

#include "cmotionmeasurement.h"
#include "device.h"
#include "deviceregistry.h"
#include "filedownload.h"
#include "fileinfo.h"
#include "filerequesttracker.h"
#include "fileupload.h"
#include "framecodec.h"
#include "hcomdevicestatus.h"
#include "hktorientation.h"
#include "linkcommand.h"
#include "linktransport.h"
#include "postconnectgate.h"

#include <QBluetoothServiceDiscoveryAgent>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class Buffer;
class LinkDiscovery;
class QBluetoothServiceInfo;
class QTimer;
class ServiceSearch;

// The Monitor's link to its loggers. It knows the paired loggers, decides
// every 10 seconds which one to link, finds the logger's service, opens one
// stream to it, runs the post-connect sequence and the 1-second status poll,
// brings the logger's map-parameters file and firmware up to date, frames
// every command, decodes every reply and reports through its signals.
// Everything runs on the GUI thread.
//
// The implementation is split by flow:
//   bluetoothmanager.cpp             construction, one connection attempt,
//                                    the link's start and its teardown
//   bluetoothmanager_autoconnect.cpp the paired list, the selected loggers
//                                    and the connection round robin
//   bluetoothmanager_frames.cpp      sending and receiving frames, dispatch
//   bluetoothmanager_commands.cpp    one sender per command
//   bluetoothmanager_replies.cpp     version, product, status, orientation and
//                                    live-motion replies
//   bluetoothmanager_sync.cpp        the synchronisation cycle: listings,
//                                    the download registry, new sessions
//   bluetoothmanager_download.cpp    one session's download and its saving
//   bluetoothmanager_delete.cpp      deleting every session on the logger
//   bluetoothmanager_transfers.cpp   the file-system requests outstanding,
//                                    their watchdog and the shared replies
//                                    of file transfers
//   bluetoothmanager_updates.cpp     the post-connect chain, its checks, the
//                                    version tests and the local firmware
//                                    and map files
//   bluetoothmanager_uploads.cpp     uploads to the logger and the installs
//                                    that follow them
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
    Device *getVrinconnected() const { return connectedDevice; }
    Device *getVrinelected() const { return chosenDevice; }

    // While the window's status tab is open only the logger chosen there is
    // linked.
    void setMonitorWindowOpen(bool open) { monitorWindowOpen = open; }
    // While set, automatic connection does nothing. Also re-emits the last
    // reported orientation, for the dialog just opened.
    void setCalibrationInProgress(bool inProgress);
    bool getCalibrationInProgress() const { return calibrationInProgress; }

    // Stops automatic connection and ends the link.
    void stopConnexionTimer();
    // Links this selected logger next; false when automatic connection never
    // ran or the logger is not selected.
    bool forceVrinConnexion(Device *device);
    // The logger chosen on the status tab (or none); ends the link and tries
    // again at once.
    void setVrinSelected(Device *device);

    // Deletes every session on the linked logger, at the end of the next
    // listing of its root folder (at once when the link is idle).
    void deleteFilesOnVrin();
    // Starts the map-parameters check; false when it did not start. Asked
    // while the link is busy, the check runs once the running flow is over.
    bool checkForMapFileUdpate();
    // The first 32 bytes of the file (the digest of a map-parameters file);
    // empty when it cannot be read or is shorter.
    QByteArray getHashCode(const QString &path) const;
    // Each re-reads its local firmware file, parsed by its header; false
    // when the file is missing. A refused file leaves no image to upload.
    bool readUfFirmFile();
    bool readUbFirmFile();
    bool readUdFirmFile();
    bool readUoFirmFile();

    // Whether a logger running this firmware can take a firmware update
    // (1.5 or later).
    static bool checkCurrentFirmVersion(const QString &version);
    // 1 when newVersion is newer than current, -1 when older, 0 when equal
    // or either has fewer than three numbers. The fourth number counts only
    // when both have one.
    static int checkVersionNumbers(const QString &newVersion, const QString &current);

    // Builds one frame and writes it in one call; nothing without a transport.
    // A frame the transport does not take ends the link.
    void write(std::uint8_t cmd, const std::uint8_t *data, std::uint16_t len);
    void bWriteByte(Buffer *buffer, std::uint8_t value);

    void comVersion();
    void GetProductName();
    void GetFirmwareVersion();
    void GetBluetoothFirmwareVersion();
    void GetOrientation();
    void SetOrientation(HKTORIENTATION value);
    void PerformCalibration(bool start);
    void StartRecord();
    void StopRecord();
    void ResetDevice();
    void GetDeviceStatus();
    void CreateFile(const char *path, LinkCommand::FileMode mode, LinkCommand::FileAccess access);
    void ReadFile(std::uint32_t offset);
    // Sends the chunk of the running upload at its offset, or closes the
    // file once the logger has everything.
    void WriteFile(const QString &label);
    void CloseFile();
    void DeleteFile(const char *path);
    void MoveFile(const char *source, const char *target);
    void GetFileInfo(const char *path);
    // Forgets the listing of the cycle and sends CloseDirectory.
    void closeDirectory();

public slots:
    // Starts automatic connection: one step at once, then one per interval.
    void startConnexionTimer();
    // One connection attempt to this logger, ending any earlier link.
    void onVrinSelected(Device *device);
    // The chain run once a link is up and the logger has told its versions:
    // map and firmware checks, then the first session check.
    void checkInitialStatus();
    // One synchronisation cycle: list the logger's sessions and download
    // the new ones. Does nothing while a cycle or a file transfer runs.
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
    void tryToConnectVrin();
    void addService(const QBluetoothServiceInfo &info);
    void connected();
    // The link's teardown: timers stopped, every flow's state cleared, the
    // stream closed and deleted from the event loop.
    void disconnected();
    void onDisconnectedSocket();
    void errorBluetooth(QBluetoothServiceDiscoveryAgent::Error error);
    void errorSocket(QBluetoothSocket::SocketError error);
    void readSocket();

private:
    // Tests set the flags of flows that are not running in them.
    friend class TestLinkConnection;
    friend class TestSessionSync;
    friend class TestLoggerUpdates;

    using Flow = FileRequestTracker::Flow;

    // Replies in a row that bring nothing new (no byte of a file read, no
    // offset past those asked for before, no entry of a listing) before the
    // link is ended: a logger that never makes progress is not served
    // forever.
    static constexpr int maxStalledReplies = 3;

    struct FirmFileLayout;
    struct UploadKind;
    // The steps of the post-connect chain, in their order.
    enum class ChainStep { Map, LoggerFirmware, BluetoothFirmware, Display, Sessions };

    void openSocket(const QBluetoothServiceInfo &service);
    // The linked logger's settings, folder, post-connect commands and poll.
    void startLink();
    // An automatic step's attempt: the connection and its status line.
    void attempt(Device *device);
    // Whether the logger takes part in automatic connection.
    bool isSelected(const Device *device);
    // Deletes the records of loggers no longer paired that the link no
    // longer uses.
    void releaseUnusedDevices();
    // A map or firmware check or upload is running on the link.
    bool updateInProgress() const;
    // A synchronisation cycle or an update flow is running on the link.
    bool flowInProgress() const;
    void clearFlowState();
    // The base folder of the device folders, read anew at each use.
    QString acquisitionFolder() const;
    // The linked logger's folder below the acquisition folder.
    QString deviceFolder() const;
    bool readFirmFile(const FirmFileLayout &layout);

    void onReceived(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len);
    void sendPath(std::uint8_t cmd, const char *path);
    // A request whose payload is one 32-bit number.
    void sendNumber(std::uint8_t cmd, std::uint32_t value);
    void OpenDirectory(const char *path);
    // Whether the logger's protocol version is below 1.0.0.0, byte by byte
    // (or not known yet): such a logger sends the older payload forms (live
    // motion, file chunks without their offset) and its listings are not
    // read.
    bool olderProtocol() const;

    void onComVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void onProductNameReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnBluetoothFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnOrientationReceived(const std::uint8_t *payload, std::uint16_t len);
    void onMotionMeasurementReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnDeviceStatusReceived(const std::uint8_t *payload, std::uint16_t len);

    // The synchronisation cycle.
    // Sends OpenDirectory for the path unless the logger records, another
    // flow or request runs, its protocol is below 1.0.0.0 (or not known
    // yet), or it is not selected and no delete-all waits.
    bool getFilesListOnVrin(std::string path);
    void onOpenDirectory();
    void onReadDirectory(const std::uint8_t *data, std::uint16_t length);
    void askDirectoryEntries();
    void collectEntry(const FileInfo &entry);
    void endOfListing();
    void readAlreadyDownloadedFiles();
    // Keeps the raw files not downloaded yet, in ascending number, then
    // goes on with the cycle.
    void checkForNewFiles();
    // Records the current file's number; false when it could not be stored.
    bool writeDownloadFile();
    // Ends the cycle; the next one starts when filesTimer fires.
    void endCycle();
    QString registryPath() const;

    // One session's download.
    // Lists "0:/DAQ" once per cycle, then opens the next file to fetch, or
    // ends the cycle.
    void downloadNewFilesOnVrin();
    QString convertDateToFilename(const FileInfo &entry) const;
    // The free session-file path for sessionName, which it may extend.
    QString fileAutoRename();
    bool isTkdValidToDownload() const;
    // Decodes, saves and records the file read whole; false when the
    // session could not be saved or recorded.
    bool saveDownloadedSession();

    // Deleting every session.
    void deleteAllFilesOnVrin();
    void deleteNextFile();
    void finishDeleteAll();

    // The file-system requests and the shared replies of file transfers.
    // Marks the reply to the request about to be sent as awaited; false
    // when there is no link to send it on.
    bool expectReply(Flow flow, std::uint8_t command);
    void onRequestTimedOut(Flow flow, std::uint8_t command);
    // Ends the link with one line: what made no progress.
    void endStalledLink(const QString &what);
    void onVersionsTimedOut();
    // Whether a file-system reply is the one awaited; one line when not.
    bool isAwaited(std::uint8_t command);
    void OnCreateFileReceived(const std::uint8_t *data, std::uint16_t length);
    void OnReadFileReceived(const std::uint8_t *data, std::uint16_t length);
    void OnCloseFileReceived(const std::uint8_t *data, std::uint16_t length);
    void onDeleteFileReceived();
    void OnWriteFileReceived(const std::uint8_t *data, std::uint16_t length);
    void onMoveFileReceived();
    void onFileInfoReceived(const std::uint8_t *data, std::uint16_t length);

    // The post-connect chain and its checks.
    // Runs the chain from this step on, up to the first step that waits
    // for the logger.
    void continueChain(ChainStep from);
    // The map check itself; false when it did not start.
    bool startMapCheck();
    // Runs the map check asked for while the link was busy; true when it
    // started.
    bool runPendingMapCheck();
    bool checkForFirmUpdate();
    bool checkForBTFirmUpdate();
    bool checkForDisplayFirmUpdate();
    // Opens a logger's file to read it whole for a check.
    void openForCheck(Flow flow, const char *path);
    void onMapCheckRead();
    void onDisplayCheckRead();
    const char *loggerFirmwareTarget() const;
    // The whole local Map.tgm; empty (with a line) when it cannot be read.
    QByteArray readTGMMapFile();

    // Uploads and installs.
    // The upload of the flow; null for a flow that uploads nothing.
    static const UploadKind *uploadKind(Flow flow);
    void updateTGMMapFile();
    void updateVrinFirm();
    void updateBluetoothFirm();
    void updateDisplayFirm();
    // Uploads the firmware image just read; without one, clears the flag
    // of its flow and goes on with the chain from the next step.
    void uploadFirmware(Flow flow, bool &inProgress, ChainStep next);
    void startUpload(const UploadKind &kind, const QByteArray &data);
    // Sends the next chunk, or CloseFile once the logger has it all.
    void sendUploadStep(Flow flow, const QString &label);
    void onUploadCreated(Flow flow);
    void onUpdateFileClosed(Flow flow);
    void onUploadReplaced(Flow flow);
    void onUploadInstalled(Flow flow);

    std::unique_ptr<LinkDiscovery> discovery;
    Intervals intervals;

    QString configMonitorPath;
    QString configSpecificPath;
    QString configIniPath;
    QString monitorFolder;

    // One record per paired logger, each a child of this object.
    DeviceRegistry pairedDevices{this};
    QList<Device *> selectedDevices;
    // Records of this registry, kept while held here; guarded all the same,
    // since callers may hand in records of their own.
    QPointer<Device> connectedDevice;
    QPointer<Device> chosenDevice;
    bool monitorWindowOpen = false;
    bool calibrationInProgress = false;

    ServiceSearch *discoveryAgent = nullptr;
    LinkTransport *socket = nullptr;
    bool linkHandled = false;
    QString serviceInfoText;

    QTimer *connexionTimer = nullptr;
    QTimer *statusTimer;
    QTimer *filesTimer;
    PostConnectGate postConnect;
    int roundRobinIndex = 0;

    FrameCodec codec;
    // The logger's protocol-version text, NUL-padded, not necessarily
    // NUL-terminated; empty until the linked logger answers.
    char protocolVersion[8] = {};

    bool deviceRecording = false;
    HKTORIENTATION orientation = ORIENTATION_0;
    QString firmwareVersionText;
    QString btFirmwareVersionText;

    // Session synchronisation and delete-all.
    FileRequestTracker requests;
    bool _VrinDownloading = false;
    bool fileDownloadInProgress = false;
    bool daqListed = false;
    bool deleteAllRequested = false;
    bool deleteSessionListed = false;
    bool deleteDaqListed = false;
    // Entries of the cycle's listings; once filtered, the raw files still to
    // download, lowest number first.
    QList<FileInfo> _newFilesToDownloadList;
    // Entries of "0:/SESSION" and "0:/DAQ" listed by the Oxa delete flow.
    QList<FileInfo> filesToDeleteList;
    // Name fields still to send DeleteFile for, one at a time.
    QList<QByteArray> pendingDeletes;
    QList<std::int32_t> kpwNumberList;
    QList<std::int32_t> tkdNumberList;
    QList<std::uint32_t> downloadedNumberList;
    // Entries of the open directory consumed so far.
    std::int32_t dirIndex = 0;
    // Replies in a row to the open directory that held no entry.
    int emptyListingReplies = 0;

    // The raw file being downloaded and the session made of it.
    std::int32_t currentFileNumber = 0;
    QString currentSuffix;
    QString sessionName;
    QString sessionFilePath;
    FileDownload download;
    bool tkdChecked = false;

    // Map and firmware updates.
    bool _checkMapFileInProgress = false;
    bool _updateMapFileInProgress = false;
    bool _updateVrinFirmInProgress = false;
    bool _updateBluetoothFirmInProgress = false;
    bool _checkDisplayFirmInProgress = false;
    bool _updateDisplayFirmInProgress = false;
    // Version text of each local firmware file, by "VrinFirmware",
    // "BTFirmware", "DisplayFirmware" and "VrinOxaFirmware".
    QMap<QString, QString> firmwareVersions;
    // The upload image of the firmware file read last; empty when that file
    // was missing or refused.
    QByteArray firmwareImage;
    // The digest of the local Map.tgm, taken when the map check starts.
    QByteArray localMapHash;
    // A map check asked for while another flow ran.
    bool mapCheckPending = false;

    FileUpload upload;
};
