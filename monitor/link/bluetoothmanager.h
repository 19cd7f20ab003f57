#pragma once

#include "cmotionmeasurement.h"
#include "device.h"
#include "fileupload.h"
#include "framecodec.h"
#include "hcomdevicestatus.h"
#include "hktorientation.h"
#include "linkcommand.h"
#include "linktransport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

class Buffer;
class QBluetoothServiceInfo;

// The Monitor's link to its loggers: owns the transport to the linked logger,
// frames every command, decodes every reply and reports through its signals.
// Everything runs on the GUI thread.
//
// The implementation is split by flow:
//   bluetoothmanager.cpp           construction and the transport's life
//   bluetoothmanager_frames.cpp    sending and receiving frames, dispatch
//   bluetoothmanager_commands.cpp  one sender per command
//   bluetoothmanager_replies.cpp   version, product, status, orientation and
//                                  live-motion replies
class BluetoothManager : public QObject
{
    Q_OBJECT

public:
    // Links loggers over RFCOMM.
    BluetoothManager();
    // Links loggers over the transports the factory makes.
    explicit BluetoothManager(LinkTransportFactory transportFactory);
    ~BluetoothManager() override;

    // Opens a transport to the service for this logger, ending any earlier
    // link. The logger becomes the linked one once the transport connects to
    // a peer with its address.
    void openLink(Device *device, const QBluetoothServiceInfo &service);

    Device *getVrinconnected() const { return connectedDevice; }
    Device *getVrinelected() const { return chosenDevice; }

    // Also re-emits the last reported orientation, for the dialog just opened.
    void setCalibrationInProgress(bool inProgress);
    bool getCalibrationInProgress() const { return calibrationInProgress; }

    // Builds one frame and writes it in one call; nothing without a transport.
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
    void closeDirectory();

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

private slots:
    void connected();
    // Ends the link: the transport is closed and deleted from the event loop.
    void disconnected();
    void onDisconnectedSocket();
    void errorSocket(QBluetoothSocket::SocketError error);
    void readSocket();

private:
    void openSocket(const QBluetoothServiceInfo &service);
    void onReceived(std::uint8_t cmd, const std::uint8_t *payload, std::uint16_t len);
    void sendPath(std::uint8_t cmd, const char *path);
    // Byte-wise comparison of the logger's protocol version with a version text.
    bool protocolVersionBelow(const char *version) const;

    void onComVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void onProductNameReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnBluetoothFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnOrientationReceived(const std::uint8_t *payload, std::uint16_t len);
    void onMotionMeasurementReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnDeviceStatusReceived(const std::uint8_t *payload, std::uint16_t len);

    LinkTransportFactory transportFactory;
    LinkTransport *socket = nullptr;
    bool linkHandled = false;

    QList<Device *> pairedDevices;
    Device *connectedDevice = nullptr;
    Device *chosenDevice = nullptr;
    bool calibrationInProgress = false;
    QString serviceInfoText;

    FrameCodec codec;
    // The logger's protocol-version text, NUL-padded, not necessarily
    // NUL-terminated; empty until the logger answers and kept across links.
    char protocolVersion[8] = {};

    bool deviceRecording = false;
    HKTORIENTATION orientation = ORIENTATION_0;
    QString firmwareVersionText;
    QString btFirmwareVersionText;

    FileUpload upload;
};
