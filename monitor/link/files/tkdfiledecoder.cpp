#include "tkdfiledecoder.h"

#include "buffer.h"
#include "linkfileslog.h"
#include "tq1file.h"
#include "version.h"

namespace {

// Record types and their body sizes.
constexpr unsigned char motionType = 0x01;
constexpr unsigned char frontType150 = 0x10;
constexpr unsigned char rearType75 = 0x11;
constexpr unsigned char rearType150 = 0x12;
constexpr unsigned char frontType75 = 0x13;
constexpr unsigned long long motionBodySize = 14;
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
    static const Version version(QStringLiteral("1.2.0.0"));
    return version;
}

Version readVersion(Buffer &buffer)
{
    const QString text = QString::fromUtf8(buffer.ReadNullTerminatedString());
    qCInfo(linkFilesLog).noquote()
        << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File version : ") + text;
    return Version(text);
}

unsigned long long bodySizeOf(unsigned char type)
{
    switch (type) {
    case motionType:
        return motionBodySize;
    case frontType150:
    case rearType75:
    case rearType150:
    case frontType75:
        return suspensionBodySize;
    default:
        return 0; // a type without a body: the next byte is read as a type
    }
}

bool isFront(unsigned char type)
{
    return type == frontType150 || type == frontType75;
}

float sensorTravelMm(unsigned char type)
{
    return type == frontType150 || type == rearType150 ? longSensorMm : shortSensorMm;
}

struct CutRecord
{
    unsigned char type = 0;
    unsigned long long present = 0;
    unsigned long long bodySize = 0;
};

// Hands each whole record after the header to the handler, which takes its
// body. A record cut short by the end of the file ends the walk: read as
// zeros it would give a point at 0°, 0° and time 0, which the Analyzer takes
// for a wrap of the time counter and a position.
template<typename Handler>
std::optional<CutRecord> walkRecords(Buffer &buffer, Handler &&handler)
{
    while (buffer.isNotEnded()) {
        const unsigned char type = buffer.readUInt8();
        const unsigned long long bodySize = bodySizeOf(type);
        if (bodySize == 0)
            continue;
        if (buffer.remaining() < bodySize)
            return CutRecord{type, buffer.remaining(), bodySize};
        handler(type, buffer);
    }
    return std::nullopt;
}

CMotionMeasurement readMotion(Buffer &buffer)
{
    CMotionMeasurement motion;
    motion.timeStamp = std::uint32_t(buffer.readUInt16_LE()) * recordTickMs;
    motion.coordX = buffer.readFloat_LE();
    motion.coordY = buffer.readFloat_LE();
    motion.speed = float(buffer.readUInt16_LE()) * speedFullScale / speedRawMax;
    const signed char accel = buffer.readInt8();
    motion.accelXPH = float(accel + accel) / rawFullScale;
    motion.angle = float(buffer.readInt8()) * angleFullScale / rawFullScale;
    return motion;
}

void readSuspension(Buffer &buffer, float sensorMm, QList<CLinearSensorMeasurement> &samples)
{
    const std::uint32_t start = std::uint32_t(buffer.readUInt16_LE()) * recordTickMs;
    float position = float(buffer.readInt8()) * sensorMm / rawFullScale;
    for (int i = 0; i < samplesPerSuspensionRecord; ++i) {
        position = float(buffer.readInt8()) / deltaPerMm + position;
        samples.append(
            CLinearSensorMeasurement(start + sampleSpacingMs * std::uint32_t(i), position));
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
    start.year = buffer.readUInt8() + tkdBaseYear;
    return start;
}

// The records after the header, into the session's lists.
void readRecords(Buffer &buffer, RawSession &session)
{
    // Counted first, so that each list is made once at its size: a
    // three-hour file holds two million suspension samples.
    const unsigned long long recordsOffset = buffer.getReadOffset();
    qsizetype motions = 0;
    qsizetype frontRecords = 0;
    qsizetype rearRecords = 0;
    walkRecords(buffer, [&](unsigned char type, Buffer &records) {
        if (type == motionType)
            ++motions;
        else if (isFront(type))
            ++frontRecords;
        else
            ++rearRecords;
        records.setReadOffset(records.getReadOffset() + bodySizeOf(type));
    });
    session.motionList.reserve(motions);
    session.frontList.reserve(frontRecords * samplesPerSuspensionRecord);
    session.rearList.reserve(rearRecords * samplesPerSuspensionRecord);

    buffer.setReadOffset(recordsOffset);
    const auto cut = walkRecords(buffer, [&](unsigned char type, Buffer &records) {
        if (type == motionType)
            session.motionList.append(readMotion(records));
        else
            readSuspension(records, sensorTravelMm(type),
                           isFront(type) ? session.frontList : session.rearList);
    });
    if (cut) {
        qCWarning(linkFilesLog).noquote()
            << QStringLiteral("(TkdFileDecoder::decode) last record of type %1 cut "
                              "short (%2 of %3 bytes): dropped")
                   .arg(int(cut->type))
                   .arg(cut->present)
                   .arg(cut->bodySize);
    }
}

} // namespace

bool TkdFileDecoder::isToDecode(const Version &version, std::int32_t fileNumber,
                                const QList<std::int32_t> &kpwNumberList)
{
    return version >= firstCompleteVersion() || !kpwNumberList.contains(fileNumber);
}

bool TkdFileDecoder::isValidToDownload(const std::vector<unsigned char> &firstBytes,
                                       std::int32_t fileNumber,
                                       const QList<std::int32_t> &kpwNumberList)
{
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
    qCInfo(linkFilesLog).noquote()
        << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File to decode : ")
               + sessionName + QStringLiteral(", buffer size : ") + QString::number(bytes.size());
    Buffer buffer(bytes);
    const Version version = readVersion(buffer);
    if (!isToDecode(version, fileNumber, kpwNumberList)) {
        qCInfo(linkFilesLog).noquote()
            << QStringLiteral("(TkdFileDecoder::decode) version below %1 with a .kpw "
                              "twin kept: skipped for the twin")
                   .arg(firstCompleteVersion().text);
        return std::nullopt;
    }
    if (version >= firstCompleteVersion())
        kpwNumberList.removeAll(fileNumber);

    RawSession session;
    const RawSession::StartTime start = readStartTime(buffer);
    session.startTime = start;
    session.mapName = QString::fromUtf8(buffer.ReadNullTerminatedString());
    qCInfo(linkFilesLog).noquote()
        << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File map name : ")
               + session.mapName;
    qCInfo(linkFilesLog).noquote()
        << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) TKD File date : ")
               + TQ1File::dateTextFromTKD(start.second, start.minute, start.hour, start.day,
                                          start.month, start.year);

    readRecords(buffer, session);
    return session;
}
