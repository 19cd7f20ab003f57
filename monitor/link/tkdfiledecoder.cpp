/*
 * Decodes a .tkd raw file, held in memory and read once from front to back, into a RawSession. A
 * version text, six start-time bytes and the map name come first, then records made of a type byte
 * and a body whose size follows from the type. Motion records fill one list, suspension records
 * the front or rear list. A file older than the first complete version gives way to a .kpw file of
 * the same number; the same test is used on the first downloaded bytes and again before decoding.
 */
#include "tkdfiledecoder.h"

#include "buffer.h"
#include "tq1file.h"
#include "version.h"

#include <QDebug>

namespace {

// Record types and their body sizes.
constexpr unsigned char motionType = 0x01;
constexpr unsigned char frontType150 = 0x10;
constexpr unsigned char rearType75 = 0x11;
constexpr unsigned char rearType150 = 0x12;
constexpr unsigned char frontType75 = 0x13;
// Two bytes of time, two 4-byte coordinates, two bytes of speed and one each for acceleration and
// lean: 2 + 8 + 2 + 2 = 14. Must match what readMotion() consumes.
constexpr unsigned long long motionBodySize = 14;
// Two bytes of time, one start position and ten deltas: 2 + 1 + 10 = 13, as readSuspension()
// consumes.
constexpr unsigned long long suspensionBodySize = 13;

constexpr int tkdBaseYear = 2000;
// Record time stamps count tenths of a second; suspension samples are 10 ms apart.
constexpr std::uint32_t recordTickMs = 100;
constexpr std::uint32_t sampleSpacingMs = 10;
constexpr int samplesPerSuspensionRecord = 10;

// Scales, all in single precision: the speed's 16 bits span 399 km/h, 127
// raw units are 90 degrees of lean or 2 g, a suspension delta is a tenth of
// a millimetre and the start position spans the sensor's 75 or 150 mm.
constexpr float speedFullScale = 399.0f;
constexpr float speedRawMax = 65535.0f;
constexpr float rawFullScale = 127.0f;
constexpr float angleFullScale = 90.0f;
constexpr float deltaPerMm = 10.0f;
constexpr float shortSensorMm = 75.0f;
constexpr float longSensorMm = 150.0f;

const Version &firstCompleteVersion()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static const Version version(QStringLiteral("1.2.0.0"));
    return version;
}

signed char readSigned(Buffer &buffer)
{
    return static_cast<signed char>(buffer.readInt8());
}

Version readVersion(Buffer &buffer)
{
    const QString text = QString::fromUtf8(buffer.ReadNullTerminatedString());
    qInfo().noquote() << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File version : ")
                             + text;
    return Version(text);
}

// A record cut short by the end of the file would read as zeros: a point at
// 0°, 0° and time 0 that the Analyzer takes for a time wrap and a position.
bool hasWholeBody(const Buffer &buffer, unsigned long long bodySize, unsigned char type)
{
    if (buffer.remaining() >= bodySize)
        return true;
    qWarning().noquote() << QStringLiteral("(TkdFileDecoder::decode) last record of type %1 cut short "
                                           "(%2 of %3 bytes): dropped")
                                .arg(type)
                                .arg(buffer.remaining())
                                .arg(bodySize);
    return false;
}

CMotionMeasurement readMotion(Buffer &buffer)
{
    CMotionMeasurement motion;
    // Each read moves the buffer on, so these statements must keep the order of the file. A raw
    // time of 125 gives 12500 ms; 16 bits reach 6553.5 seconds.
    motion.timeStamp = std::uint32_t(buffer.readUInt16_LE()) * recordTickMs;
    motion.coordX = buffer.readFloat_LE();
    motion.coordY = buffer.readFloat_LE();
    // A raw speed of 6570 gives 6570 * 399 / 65535, about 40 km/h.
    motion.speed = float(buffer.readUInt16_LE()) * speedFullScale / speedRawMax;
    const signed char accel = readSigned(buffer);
    // The sum is made in int, so doubling cannot overflow the signed byte: 100 becomes 200 / 127,
    // about 1.57 g.
    motion.accelXPH = float(accel + accel) / rawFullScale;
    motion.angle = float(readSigned(buffer)) * angleFullScale / rawFullScale;
    return motion;
}

void readSuspension(Buffer &buffer, float sensorMm, QList<CLinearSensorMeasurement> &samples)
{
    const std::uint32_t start = std::uint32_t(buffer.readUInt16_LE()) * recordTickMs;
    float position = float(readSigned(buffer)) * sensorMm / rawFullScale;
    for (int i = 0; i < samplesPerSuspensionRecord; ++i) {
        // Deltas add up, and the start position itself is not stored as a sample. With the 75 mm
        // sensor a raw start of 64 is about 37.8 mm, and a first delta of 5 makes the first sample
        // about 38.3 mm.
        position = float(readSigned(buffer)) / deltaPerMm + position;
        samples.append(CLinearSensorMeasurement(start + sampleSpacingMs * std::uint32_t(i), position));
    }
}

RawSession::StartTime readStartTime(Buffer &buffer)
{
    RawSession::StartTime start;
    start.second = buffer.readUInt8();
    start.minute = buffer.readUInt8();
    start.hour = buffer.readUInt8();
    start.day = buffer.readUInt8();
    start.month = buffer.readUInt8();
    // The year is one byte counted from 2000: 25 gives 2025.
    start.year = buffer.readUInt8() + tkdBaseYear;
    return start;
}

} // namespace

bool TkdFileDecoder::isToDecode(const Version &version, std::int32_t fileNumber,
                                const QList<std::int32_t> &kpwNumberList)
{
    // An older file is still decoded when it has no .kpw twin, as nothing else holds that session.
    return version >= firstCompleteVersion() || !kpwNumberList.contains(fileNumber);
}

bool TkdFileDecoder::isValidToDownload(const std::vector<unsigned char> &firstBytes,
                                       std::int32_t fileNumber,
                                       const QList<std::int32_t> &kpwNumberList)
{
    // Without bytes there is no version to judge, so the download is allowed to go on.
    if (firstBytes.empty())
        return true;
    Buffer buffer(firstBytes);
    return isToDecode(readVersion(buffer), fileNumber, kpwNumberList);
}

std::optional<RawSession> TkdFileDecoder::decode(const std::vector<unsigned char> &bytes,
                                                 const QString &sessionName,
                                                 std::int32_t fileNumber,
                                                 QList<std::int32_t> &kpwNumberList)
{
    qInfo().noquote() << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File to decode : ")
                             + sessionName + QStringLiteral(", buffer size : ")
                             + QString::number(bytes.size());
    Buffer buffer(bytes);
    const Version version = readVersion(buffer);
    // Tested again because a download given up after its first bytes also ends in a close reply,
    // which leads here with an incomplete file.
    if (!isToDecode(version, fileNumber, kpwNumberList)) {
        qInfo().noquote() << QStringLiteral("(TkdFileDecoder::decode) version below %1 with a .kpw "
                                            "twin kept: skipped for the twin")
                                 .arg(firstCompleteVersion().text);
        return std::nullopt;
    }
    // The .kpw twin is no longer needed, and taking its number out of the caller's list keeps it
    // from being downloaded.
    if (version >= firstCompleteVersion())
        kpwNumberList.removeAll(fileNumber);

    RawSession session;
    const RawSession::StartTime start = readStartTime(buffer);
    session.startTime = start;
    session.mapName = QString::fromUtf8(buffer.ReadNullTerminatedString());
    qInfo().noquote() << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File map name : ")
                             + session.mapName;
    qInfo().noquote() << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File date : ")
                             + TQ1File::dateTextFromTKD(start.second, start.minute, start.hour,
                                                        start.day, start.month, start.year);

    while (buffer.isNotEnded()) {
        const unsigned char type = buffer.readUInt8();
        switch (type) {
        case motionType:
            // A cut-off record ends the decoding, but the points read before it are kept and
            // returned.
            if (!hasWholeBody(buffer, motionBodySize, type))
                return session;
            session.motionList.append(readMotion(buffer));
            break;
        case frontType150:
        case rearType75:
        case rearType150:
        case frontType75: {
            if (!hasWholeBody(buffer, suspensionBodySize, type))
                return session;
            // Two independent choices are read from the type: 0x11, for example, goes to the rear
            // list with the 75 mm scale.
            const bool front = type == frontType150 || type == frontType75;
            const bool longSensor = type == frontType150 || type == rearType150;
            readSuspension(buffer, longSensor ? longSensorMm : shortSensorMm,
                           front ? session.frontList : session.rearList);
            break;
        }
        default:
            // A type without a body: the next byte is read as a type.
            break;
        }
    }
    return session;
}
