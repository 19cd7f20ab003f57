#pragma once

#include "cmotionmeasurement.h"
#include "device.h"
#include "hcomdevicestatus.h"
#include "hktorientation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

// The logger of the open link and what it told about itself: its protocol,
// firmware and Bluetooth-module firmware versions, its status, orientation
// and live motion, and whether it records. The flows judge the logger by
// these answers only; the link's end forgets them, so that the next logger
// is never judged by this one's. The reply handlers decode the logger's
// answers and report them through the signals.
class LinkedLogger : public QObject
{
    Q_OBJECT

public:
    explicit LinkedLogger(QObject *parent = nullptr);

    // Null while no logger is linked.
    Device *device() const { return m_device; }
    void setDevice(Device *device) { m_device = device; }
    bool isOxa() const;
    // Whether the last status reply, or the logger's start and stop frames,
    // said it records. No file transfer starts while it does.
    bool isRecording() const { return deviceRecording; }
    // Below protocol 1.0.0.0, byte by byte (or not known yet): such a logger
    // sends the older payload forms (live motion, file chunks without their
    // offset) and its listings are not read.
    bool olderProtocol() const;
    QString firmwareVersion() const { return firmwareVersionText; }
    QString bluetoothFirmwareVersion() const { return btFirmwareVersionText; }
    HKTORIENTATION lastOrientation() const { return orientation; }
    // The text of the service the link was opened on; it follows the
    // Bluetooth-module version in its report.
    void setServiceText(const QString &text) { serviceInfoText = text; }

    // The link ended: the logger and everything it reported are forgotten
    // (the orientation stays: the calibration dialog shows the last one).
    void forget();

    void onComVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void onProductNameReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnBluetoothFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnOrientationReceived(const std::uint8_t *payload, std::uint16_t len);
    void onMotionMeasurementReceived(const std::uint8_t *payload, std::uint16_t len);
    void OnDeviceStatusReceived(const std::uint8_t *payload, std::uint16_t len);
    // The logger's frames that say it started or stopped recording.
    void onRecordingStarted();
    void onRecordingStopped();

signals:
    // It speaks the Monitor's own protocol: its product name tells its
    // edition.
    void productNameNeeded();
    // Its product name made the linked logger an Oxa edition.
    void oxaRecognised(Device *device);
    void firmwareVersionReceived(QString versionStr);
    void bluetoothFirmwareVersionReceived(QString versionStr);
    void orientationChanged(HKTORIENTATION orientation);
    void motionMeasurementReceived(CMotionMeasurement motionMeasurement);
    void deviceStatusReceived(HCOMDEVICESTATUS hDeviceStatus);
    void startRecord();
    void stopRecord();

private:
    QPointer<Device> m_device;
    // The logger's protocol-version text, NUL-padded, not necessarily
    // NUL-terminated; empty until the linked logger answers.
    char protocolVersion[8] = {};
    bool deviceRecording = false;
    HKTORIENTATION orientation = ORIENTATION_0;
    QString firmwareVersionText;
    QString btFirmwareVersionText;
    QString serviceInfoText;
};
