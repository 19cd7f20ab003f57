/*
 * Decodes what the linked logger answers, keeps the parts other code asks for later, and reports
 * each through a signal. The protocol version comes first in importance: it decides whether the
 * product name is asked for, which in turn can mark the device as an Oxa, and it selects the form
 * in which motion records are read. Handlers check the payload length before decoding, and state
 * is updated before the matching signal goes out, so a slot that queries this object sees the new
 * values.
 */
#include "linkedlogger.h"

#include "buffer.h"
#include "device.h"
#include "linkcommand.h"
#include "versiontext.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint16_t protocolVersionSize = 8;
constexpr char oxaProductName[] = "Vrin Oxa";
constexpr std::uint16_t productNameMaxLength = 30;
constexpr std::uint16_t versionTextMaxLength = 15;

constexpr std::uint16_t olderMotionSize = 16;
constexpr std::uint16_t motionSize = 17;
// Nearest single-precision values of 90/127 and 2/127.
constexpr float angleFactor = 0.70866144f;
constexpr float accelFactor = 0.015748031f;
constexpr double olderAccelDivisor = 100.0;

// Bytes up to the first NUL, at most maxLength of them.
QString payloadText(const std::uint8_t *payload, std::uint16_t maxLength)
{
    const char *text = reinterpret_cast<const char *>(payload);
    return QString::fromLatin1(text, qsizetype(strnlen(text, maxLength)));
}

Buffer payloadBuffer(const std::uint8_t *payload, std::uint16_t len)
{
    return Buffer(std::vector<unsigned char>(payload, payload + len));
}

} // namespace

LinkedLogger::LinkedLogger(QObject *parent)
    : QObject(parent)
{
}

bool LinkedLogger::isOxa() const
{
    return m_device && m_device->getType() == DEVICE_OXA;
}

// The length is bounded by the array because a version of eight characters fills it and leaves no
// NUL to stop at.
bool LinkedLogger::olderProtocol() const
{
    constexpr char firstCurrentProtocol[] = "1.0.0.0";
    return VersionText::sortsBefore(
        std::string_view(protocolVersion, strnlen(protocolVersion, sizeof protocolVersion)),
        firstCurrentProtocol);
}

// Zeroing the protocol text makes the next logger count as older until its own version arrives.
// The service text is not cleared here; setServiceText() replaces it.
void LinkedLogger::forget()
{
    m_device = nullptr;
    firmwareVersionText.clear();
    btFirmwareVersionText.clear();
    std::fill(std::begin(protocolVersion), std::end(protocolVersion), '\0');
    deviceRecording = false;
}

void LinkedLogger::onComVersionReceived(const std::uint8_t *payload, std::uint16_t len)
{
    // An answer of another length is dropped and leaves the protocol known before.
    if (len != protocolVersionSize)
        return;
    std::memcpy(protocolVersion, payload, protocolVersionSize);
    // A match does not settle the type yet, as both editions can share this protocol; another
    // version settles it as standard at once.
    if (std::strncmp(protocolVersion, LinkCommand::monitorProtocol, sizeof protocolVersion) == 0)
        emit productNameNeeded();
    else if (m_device)
        m_device->setType(DEVICE_STANDARD);
}

void LinkedLogger::onProductNameReceived(const std::uint8_t *payload, std::uint16_t len)
{
    // Taking the smaller of the two lengths keeps the search for a NUL inside the payload when the
    // answer is shorter than 30 bytes.
    const QString name = payloadText(payload, std::min(len, productNameMaxLength));
    if (name != QLatin1String(oxaProductName) || !m_device)
        return;
    m_device->setType(DEVICE_OXA);
    m_device->setDeviceName(name);
    emit oxaRecognised(m_device);
}

void LinkedLogger::OnFirmwareVersionReceived(const std::uint8_t *payload, std::uint16_t len)
{
    // Cleared before the length check, so that an overlong answer leaves no version instead of a
    // stale one. 15 bytes are accepted; 16 are refused and no signal is sent.
    firmwareVersionText.clear();
    if (len > versionTextMaxLength)
        return;
    firmwareVersionText = payloadText(payload, len);
    emit firmwareVersionReceived(firmwareVersionText);
}

void LinkedLogger::OnBluetoothFirmwareVersionReceived(const std::uint8_t *payload,
                                                      std::uint16_t len)
{
    btFirmwareVersionText.clear();
    if (len > versionTextMaxLength)
        return;
    btFirmwareVersionText = payloadText(payload, len);
    emit bluetoothFirmwareVersionReceived(btFirmwareVersionText + QStringLiteral(" / ")
                                          + serviceInfoText);
}

void LinkedLogger::OnOrientationReceived(const std::uint8_t *payload, std::uint16_t len)
{
    if (len == 0)
        return;
    orientation = static_cast<HKTORIENTATION>(payload[0]);
    emit orientationChanged(orientation);
}

void LinkedLogger::onMotionMeasurementReceived(const std::uint8_t *payload, std::uint16_t len)
{
    CMotionMeasurement record;
    const bool olderForms = olderProtocol();
    // The shared fields take 4 + 4 + 4 + 2 = 14 bytes; the older form adds two single bytes, the
    // current one three. Length and protocol must agree, or the record is not decoded.
    if ((olderForms && len == olderMotionSize) || (!olderForms && len == motionSize)) {
        Buffer buffer = payloadBuffer(payload, len);
        record.timeStamp = buffer.readUInt32_LE();
        record.coordX = buffer.readFloat_LE();
        record.coordY = buffer.readFloat_LE();
        record.speed = buffer.readUInt16_LE();
        if (olderForms) {
            // The older form puts acceleration before the angle, so these reads must keep their
            // order. A raw 50 becomes 0.5, the angle is taken unscaled, and there is no second
            // acceleration.
            record.accelXPH = static_cast<float>(float(buffer.readInt8()) / olderAccelDivisor);
            record.angle = float(buffer.readInt8());
        } else {
            // Here the angle comes first. A raw 127 scales to about 90, and -128 to about -90.7,
            // slightly past the range; for the accelerations 127 scales to about 2.
            record.angle = float(buffer.readInt8()) * angleFactor;
            record.accelXPH = float(buffer.readInt8()) * accelFactor;
            record.accelYPH = float(buffer.readInt8()) * accelFactor;
        }
    }
    // A record of the wrong form still goes out, as zeros.
    emit motionMeasurementReceived(record);
}

void LinkedLogger::OnDeviceStatusReceived(const std::uint8_t *payload, std::uint16_t len)
{
    if (len != HCOMDEVICESTATUS::wireSize)
        return;
    Buffer buffer = payloadBuffer(payload, len);
    HCOMDEVICESTATUS status;
    status.errorFlags = buffer.readUInt32_LE();
    status.gpsLevel = buffer.readUInt8();
    status.recording = buffer.readUInt8();
    // Any value other than zero counts as recording.
    deviceRecording = status.recording != 0;
    emit deviceStatusReceived(status);
}

void LinkedLogger::onRecordingStarted()
{
    deviceRecording = true;
    emit startRecord();
}

void LinkedLogger::onRecordingStopped()
{
    deviceRecording = false;
    emit stopRecord();
}
