/*
 * Replies picked out by onReceived() are decoded here into the manager's state and passed on as
 * signals. Each handler looks at the payload length before it trusts the layout, since the fields
 * are read by position. The protocol version comes first in importance: it decides whether the
 * product name is asked for, which in turn sets the device type, and olderProtocol() uses it to
 * choose the motion record's form.
 */
#include "bluetoothmanager.h"

#include "buffer.h"
#include "device.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t protocolVersionSize = 8;
constexpr char oxaProductName[] = "Vrin Oxa";
// A longer name is cut to this length, whereas a version text over its own limit is refused.
constexpr std::uint16_t productNameMaxLength = 30;
constexpr std::uint16_t versionTextMaxLength = 15;

// Time stamp 4, two coordinates 4 each, speed 2 and two single bytes make 16; the current form has
// a third single byte, hence 17.
constexpr std::uint16_t olderMotionSize = 16;
constexpr std::uint16_t motionSize = 17;
// Nearest single-precision values of 90/127 and 2/127.
constexpr float angleFactor = 0.70866144f;
// A raw 127 thus becomes an angle of about 90 or an acceleration of about 2.
constexpr float accelFactor = 0.015748031f;
// Older loggers send hundredths, so a raw 50 gives 0.5, and their angle is taken unscaled.
constexpr double olderAccelDivisor = 100.0;

// Bytes up to the first NUL, at most maxLength of them.
QString payloadText(const std::uint8_t *payload, std::uint16_t maxLength)
{
    const char *text = reinterpret_cast<const char *>(payload);
    // The search for the NUL is bounded because a text that fills its payload may have none.
    return QString::fromLatin1(text, qsizetype(strnlen(text, maxLength)));
}

Buffer payloadBuffer(const std::uint8_t *payload, std::uint16_t len)
{
    // The bytes are copied, so the buffer does not depend on the payload's lifetime.
    return Buffer(std::vector<unsigned char>(payload, payload + len));
}

} // namespace

void BluetoothManager::onComVersionReceived(const std::uint8_t *payload, std::uint16_t len)
{
    if (len != protocolVersionSize)
        return;
    std::memcpy(protocolVersion, payload, protocolVersionSize);
    // The comparison is bounded, as the eight bytes received need not include a NUL.
    if (std::strncmp(protocolVersion, LinkCommand::monitorProtocol, sizeof protocolVersion) == 0) {
        // The edition it names decides which firmware the logger gets.
        postConnect.await(LinkCommand::GetProductName);
        // The name is already awaited when onReceived() reports the version reply to postConnect,
        // which happens only after this handler returns.
        GetProductName();
    } else if (connectedDevice)
        connectedDevice->setType(DEVICE_STANDARD);
}

void BluetoothManager::onProductNameReceived(const std::uint8_t *payload, std::uint16_t len)
{
    const QString name = payloadText(payload, std::min(len, productNameMaxLength));
    // Any other name leaves the device type as it was and emits nothing.
    if (name != QLatin1String(oxaProductName) || !connectedDevice)
        return;
    // Type and name are set before the signals, so directly connected slots see the updated
    // device.
    connectedDevice->setType(DEVICE_OXA);
    connectedDevice->setDeviceName(name);
    emit newVrinPaired(pairedDevices.listed());
    emit connexionStatus(connectedDevice->getMacAddress(), tr("Connected"));
    emit connectedVrin(connectedDevice);
}

void BluetoothManager::OnFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len)
{
    // Cleared before the length check, so a refused reply leaves an empty text and not the
    // previous one.
    firmwareVersionText.clear();
    if (len > versionTextMaxLength)
        return;
    firmwareVersionText = payloadText(payload, len);
    emit firmwareVersionReceived(firmwareVersionText);
}

void BluetoothManager::OnBluetoothFirmwareVersionReceived(const std::uint8_t *payload,
                                                          std::uint16_t len)
{
    btFirmwareVersionText.clear();
    if (len > versionTextMaxLength)
        return;
    btFirmwareVersionText = payloadText(payload, len);
    emit bluetoothFirmwareVersionReceived(btFirmwareVersionText + QStringLiteral(" / ")
                                          + serviceInfoText);
}

void BluetoothManager::OnOrientationReceived(const std::uint8_t *payload, std::uint16_t len)
{
    // An empty reply keeps the last known orientation.
    if (len == 0)
        return;
    orientation = static_cast<HKTORIENTATION>(payload[0]);
    emit orientationChanged(orientation);
}

void BluetoothManager::onMotionMeasurementReceived(const std::uint8_t *payload, std::uint16_t len)
{
    CMotionMeasurement record;
    const bool olderForms = olderProtocol();
    if ((olderForms && len == olderMotionSize) || (!olderForms && len == motionSize)) {
        Buffer buffer = payloadBuffer(payload, len);
        record.timeStamp = buffer.readUInt32_LE();
        record.coordX = buffer.readFloat_LE();
        record.coordY = buffer.readFloat_LE();
        record.speed = buffer.readUInt16_LE();
        // The two forms order their last bytes differently: acceleration then angle in the older
        // one, angle then both accelerations in the current one. The reads must follow that order.
        if (olderForms) {
            record.accelXPH = static_cast<float>(float(buffer.readInt8()) / olderAccelDivisor);
            record.angle = float(buffer.readInt8());
        } else {
            record.angle = float(buffer.readInt8()) * angleFactor;
            record.accelXPH = float(buffer.readInt8()) * accelFactor;
            record.accelYPH = float(buffer.readInt8()) * accelFactor;
        }
    }
    // A record of the wrong form still goes out, as zeros.
    emit motionMeasurementReceived(record);
}

void BluetoothManager::OnDeviceStatusReceived(const std::uint8_t *payload, std::uint16_t len)
{
    if (len != HCOMDEVICESTATUS::wireSize)
        return;
    Buffer buffer = payloadBuffer(payload, len);
    HCOMDEVICESTATUS status;
    status.errorFlags = buffer.readUInt32_LE();
    status.gpsLevel = buffer.readUInt8();
    status.recording = buffer.readUInt8();
    // Stored before the signal; getFilesListOnVrin() refuses to start a listing while it is set.
    deviceRecording = status.recording != 0;
    emit deviceStatusReceived(status);
}
