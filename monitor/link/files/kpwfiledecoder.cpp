#include "kpwfiledecoder.h"

#include "buffer.h"
#include "linkfileslog.h"

namespace {

// Record ids and the sizes of their bodies after the length byte, which
// the two known records do not use.
constexpr signed char motionId = 0x20;
constexpr signed char chronoId = 0x21;
constexpr unsigned long long motionBodySize = 17;
constexpr unsigned long long chronoBodySize = 4;

// 127 raw units are 90 degrees of lean (127 / 90) or 2 g (127 / 2); the
// divisions are made in double precision, then rounded to single.
constexpr double angleRawPerDegree = 1.4111111111111112;
constexpr double accelRawPerG = 63.5;

// A record cut short by the end of the file would read as zeros: a point at
// 0°, 0° and time 0 that the Analyzer takes for a time wrap and a position.
bool hasWholeRecord(const Buffer &buffer, unsigned long long bodySize, signed char id)
{
    // The length byte comes before the body.
    if (buffer.remaining() >= 1 + bodySize)
        return true;
    qCWarning(linkFilesLog).noquote()
        << QStringLiteral("(KpwFileDecoder::decode) last record of id 0x%1 cut short "
                          "(%2 of %3 bytes): dropped")
               .arg(quint8(id), 2, 16, QLatin1Char('0'))
               .arg(buffer.remaining())
               .arg(1 + bodySize);
    return false;
}

CMotionMeasurement readMotion(Buffer &buffer)
{
    CMotionMeasurement motion;
    motion.timeStamp = buffer.readUInt32_LE();
    motion.coordX = buffer.readFloat_LE();
    motion.coordY = buffer.readFloat_LE();
    motion.speed = float(buffer.readUInt16_LE());
    motion.angle = float(double(buffer.readInt8()) / angleRawPerDegree);
    motion.accelXPH = float(double(buffer.readInt8()) / accelRawPerG);
    buffer.readUInt8(); // spare byte
    return motion;
}

CMotionMeasurement readChrono(Buffer &buffer)
{
    CMotionMeasurement chrono;
    chrono.timeStamp = buffer.readUInt32_LE();
    return chrono;
}

} // namespace

RawSession KpwFileDecoder::decode(const std::vector<unsigned char> &bytes,
                                  const QString &sessionName)
{
    qCInfo(linkFilesLog).noquote()
        << QStringLiteral("TKD (BluetoothManager::OnCloseFileReceived) KPW File to decode : ")
               + sessionName;
    Buffer buffer(bytes);
    buffer.ReadNullTerminatedString(); // header

    RawSession session;
    while (buffer.isNotEnded()) {
        const signed char id = buffer.readInt8();
        if (id == motionId || id == chronoId) {
            const bool motion = id == motionId;
            if (!hasWholeRecord(buffer, motion ? motionBodySize : chronoBodySize, id))
                break;
            buffer.readUInt8(); // length
            if (motion)
                session.motionList.append(readMotion(buffer));
            else
                session.chronoList.append(readChrono(buffer));
            continue;
        }
        qCWarning(linkFilesLog).noquote() << QStringLiteral(
            "(BluetoothManager::OnCloseFileReceived) KpwFile.New - Record Id unknow");
        if (buffer.isEnded())
            break;
        const signed char length = buffer.readInt8();
        if (length < 0) {
            // Going back could repeat the same records forever.
            qCWarning(linkFilesLog).noquote()
                << QStringLiteral("(KpwFileDecoder::decode) record of id 0x%1 with the negative "
                                  "length %2 at offset %3: decoding ends")
                       .arg(quint8(id), 2, 16, QLatin1Char('0'))
                       .arg(length)
                       .arg(buffer.getReadOffset() - 1);
            break;
        }
        buffer.setReadOffset(buffer.getReadOffset() + static_cast<unsigned long long>(length));
    }
    return session;
}
