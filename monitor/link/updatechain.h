#pragma once

#include "fileupload.h"
#include "linkrequests.h"
#include "remotefileread.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class Device;
class LocalFirmware;

// The chain that brings a linked logger up to date before its sessions are
// listed, run once the logger has told its versions: the map-parameters
// file, the logger's firmware, its Bluetooth module's firmware and its
// display's firmware (standard loggers only), then the first session check.
// Each step either sends a request and goes on from its reply, or hands on
// to the next step at once. A file is uploaded under a temporary name in
// chunks at the offsets the logger asks for, then installed: the map and the
// display firmware replace the logger's file (deleted, then moved in place),
// the firmware is moved to the name the logger installs it from. A firmware
// already waiting on the logger is never replaced, and a local file that is
// not whole is never sent. A flag per step says which one runs.
class UpdateChain : public QObject, public LinkFlow
{
    Q_OBJECT

public:
    // What the chain asks of the rest of the link.
    struct Link
    {
        // The checks that follow a new link have not run yet.
        std::function<bool()> checksDue;
        // A synchronisation cycle or a file transfer runs.
        std::function<bool()> sessionsBusy;
        // The logger takes part in automatic connection.
        std::function<bool(const Device *)> isSelected;
    };

    // The steps running.
    struct Flags
    {
        bool checkMap = false;            // _checkMapFileInProgress
        bool updateMap = false;           // _updateMapFileInProgress
        bool updateVrinFirm = false;      // _updateVrinFirmInProgress
        bool updateBluetoothFirm = false; // _updateBluetoothFirmInProgress
        bool checkDisplay = false;        // _checkDisplayFirmInProgress
        bool updateDisplay = false;       // _updateDisplayFirmInProgress
    };

    UpdateChain(LinkRequests &link, LocalFirmware &firmware, Link hooks,
                const QString &configMonitorPath, const QString &monitorFolder,
                QObject *parent = nullptr);

    // Runs the chain from the map check on.
    void checkInitialStatus();
    // Starts the map check; false when it did not start. Asked while the
    // link is busy, the check runs once the running flow is over.
    bool checkForMapFileUdpate();
    // Runs the map check asked for while the link was busy; true when it
    // started.
    bool runPendingMapCheck();
    bool isMapCheckPending() const { return mapCheckPending; }
    // A map or firmware check or upload runs on the link.
    bool inProgress() const;
    Flags flags() const;
    // Sends the chunk of the running upload at its offset, or closes the
    // file once the logger has it all.
    void WriteFile(const QString &label);
    void onReply(LinkRequests::Flow flow, std::uint8_t command, const std::uint8_t *payload,
                 std::uint16_t len) override;
    // The link ended: no step runs, no upload is held.
    void clear();

    // Whether a logger running this firmware can take a firmware update
    // (1.5 or later).
    static bool checkCurrentFirmVersion(const QString &version);
    // 1 when newVersion is newer than current, -1 when older, 0 when equal
    // or either has fewer than three numbers. The fourth number counts only
    // when both have one.
    static int checkVersionNumbers(const QString &newVersion, const QString &current);

signals:
    void fileDownloading(QString name, int percent);
    // The chain is over: the session check comes next.
    void sessionsDue();
    // The logger records: its session check is put off for an interval.
    void sessionCheckPostponed();

private:
    struct UploadKind;
    // The steps of the chain, in their order.
    enum class Step { Map, LoggerFirmware, BluetoothFirmware, Display, Sessions };

    // Runs the chain from this step on, up to the first step that waits for
    // the logger.
    void continueChain(Step from);
    bool startMapCheck();
    bool checkForFirmUpdate();
    bool checkForBTFirmUpdate();
    bool checkForDisplayFirmUpdate();
    void onFileInfoReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                            std::uint16_t length);
    void onMapCheckRead();
    void onDisplayCheckRead();
    const char *loggerFirmwareTarget() const;
    // The whole local Map.tgm; empty (with a line) when it cannot be read.
    QByteArray readTGMMapFile();

    // The upload of the flow; null for a flow that uploads nothing.
    static const UploadKind *uploadKind(LinkRequests::Flow flow);
    void updateTGMMapFile();
    void updateVrinFirm();
    void updateBluetoothFirm();
    void updateDisplayFirm();
    // Uploads the firmware image just read; without one, clears the flag of
    // its flow and goes on with the chain from the next step.
    void uploadFirmware(LinkRequests::Flow flow, bool &inProgress, Step next);
    void startUpload(const UploadKind &kind, const QByteArray &data);
    void sendUploadStep(LinkRequests::Flow flow, const QString &label);
    void OnCreateFileReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                              std::uint16_t length);
    void OnWriteFileReceived(LinkRequests::Flow flow, const std::uint8_t *data,
                             std::uint16_t length);
    void OnCloseFileReceived(LinkRequests::Flow flow);
    void onUploadReplaced(LinkRequests::Flow flow);
    void onUploadInstalled(LinkRequests::Flow flow);

    // Replies in a row that ask for nothing past what was sent before
    // before the link is ended.
    static constexpr int maxStalledReplies = 3;

    LinkRequests &link;
    LocalFirmware &firmware;
    Link hooks;
    QString configMonitorPath;
    QString monitorFolder;

    bool _checkMapFileInProgress = false;
    bool _updateMapFileInProgress = false;
    bool _updateVrinFirmInProgress = false;
    bool _updateBluetoothFirmInProgress = false;
    bool _checkDisplayFirmInProgress = false;
    bool _updateDisplayFirmInProgress = false;
    // The digest of the local Map.tgm, taken when the map check starts.
    QByteArray localMapHash;
    // A map check asked for while another flow ran.
    bool mapCheckPending = false;
    // The logger's Map.tgm or Ud.dat read for a check.
    RemoteFileRead check;
    FileUpload upload;
};
