#include "tq1file.h"

#include "linkfileslog.h"
#include "sessionname.h"

#include <QDataStream>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <bit>

namespace {

constexpr char magicText[] = "TQ1";
constexpr char formatVersionText[] = "1.0.0.0";
// A text's length byte is read back as a signed count.
constexpr qsizetype maxTextBytes = 127;
constexpr quint8 suspensionWithSamples = 1;
constexpr quint8 suspensionWithoutSamples = 0;
constexpr int tkdBaseYear = 2000;

const QString saveErrorText = QStringLiteral("file_system, save_file_error_info");
const QString invalidPathText = QStringLiteral(" file_system, invalid_file_path_info");
const QString readOnlyText = QStringLiteral(" file_system, file_is_read_only_info");
const QString openErrorText = QStringLiteral(" file_system, open_file_error_info");
const QString writeErrorText = QStringLiteral(" file_system, write_file_error_info");

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The UTF-8 form of a text, cut before the first character that would not
// fit the length byte.
QByteArray storableText(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxTextBytes)
        return bytes;
    qsizetype end = maxTextBytes;
    while (end > 0 && isUtf8Continuation(bytes[end]))
        --end;
    qCWarning(linkFilesLog).noquote() << "(TQ1File::save) text of" << bytes.size() << "bytes cut to"
                                      << end << "bytes:" << text.left(20) + "...";
    bytes.truncate(end);
    return bytes;
}

// Little-endian fields of the session file; floats and doubles as their
// IEEE 754 bit patterns. Fields are gathered in blocks of bytes before they
// go to the stream (a three-hour session has millions of them), and the
// stream's status records any block that could not be written.
class ItemStream
{
public:
    explicit ItemStream(QIODevice &device)
        : m_stream(&device)
    {
        m_block.reserve(blockSize);
    }

    void byte(quint8 value) { append(value); }
    void uint32(quint32 value) { append(value); }
    void count(qsizetype size) { append(quint32(size)); }
    void single(float value) { append(std::bit_cast<quint32>(value)); }
    void dbl(double value) { append(std::bit_cast<quint64>(value)); }
    void text(const QByteArray &bytes)
    {
        byte(quint8(bytes.size()));
        m_block += bytes;
    }
    // Sends what is gathered; false when anything could not be written.
    bool finish()
    {
        flush();
        return m_stream.status() == QDataStream::Ok;
    }

private:
    static constexpr qsizetype blockSize = 64 * 1024;

    template<typename T>
    void append(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        m_block.append(raw, sizeof raw);
        if (m_block.size() >= blockSize)
            flush();
    }

    // A short write sets the stream's status, and nothing is written after it.
    void flush()
    {
        m_stream.writeRawData(m_block.constData(), int(m_block.size()));
        m_block.truncate(0);
    }

    QDataStream m_stream;
    QByteArray m_block;
};

void writeSamples(ItemStream &out, const QList<CLinearSensorMeasurement> &samples)
{
    out.count(samples.size());
    for (const CLinearSensorMeasurement &sample : samples) {
        out.uint32(sample.time);
        out.dbl(double(sample.value));
    }
}

} // namespace

TQ1File::TQ1File() = default;

TQ1File::~TQ1File() = default;

void TQ1File::setLinearSensorList(QList<CLinearSensorMeasurement> front,
                                  QList<CLinearSensorMeasurement> rear)
{
    frontLinearSensorList = std::move(front);
    rearLinearSensorList = std::move(rear);
}

QString TQ1File::dateTextFromTKD(int sec, int min, int hour, int day, int month, int year)
{
    return SessionName::text(
        SessionName::utcTime(year == 0 ? tkdBaseYear : year, month, day, hour, min, sec),
        tr(" at "));
}

void TQ1File::setDateFromTKD(int sec, int min, int hour, int day, int month, int year)
{
    dateFromTKD = dateTextFromTKD(sec, min, hour, day, month, year);
    if (dateFromTKD.isEmpty())
        qCWarning(linkFilesLog).noquote()
            << QString("(TQ1File::setDateFromTKD) no valid time: %1-%2-%3 %4:%5:%6")
                   .arg(year)
                   .arg(month)
                   .arg(day)
                   .arg(hour)
                   .arg(min)
                   .arg(sec);
}

bool TQ1File::saveAs(const QString &newPath)
{
    path = newPath;
    return save();
}

bool TQ1File::save()
{
    lastError.clear();
    if (path.isEmpty()) {
        fail(invalidPathText, QStringLiteral("no path"));
        return false;
    }
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isWritable()) {
        fail(readOnlyText, QStringLiteral("the file is read-only"));
        return false;
    }

    // The raw file is recorded as downloaded only when this succeeds: write
    // aside and rename, so that a full disk never leaves half a session.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(openErrorText, file.errorString());
        return false;
    }
    // commit() writes what is still buffered without looking at the
    // result: the flush is checked here, or a full disk keeps half a session.
    if (!writeItems(file) || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(writeErrorText, reason);
        return false;
    }
    if (!file.commit()) {
        fail(writeErrorText, file.errorString());
        return false;
    }
    return true;
}

bool TQ1File::writeItems(QIODevice &device) const
{
    ItemStream out(device);
    out.text(magicText);
    out.text(formatVersionText);

    out.count(motionList.size());
    for (const CMotionMeasurement &m : motionList) {
        out.uint32(m.timeStamp);
        out.single(m.coordX);
        out.single(m.coordY);
        out.single(m.speed);
        out.single(m.angle);
        out.single(m.accelXPH);
        out.single(m.accelYPH);
    }

    out.count(magneticChronoList.size());
    for (const CMotionMeasurement &chrono : magneticChronoList)
        out.uint32(chrono.timeStamp);

    out.text(storableText(filePath));
    out.byte(quint8(chronoType));
    out.text(storableText(videoFilePath));
    out.dbl(videoOffset);
    out.byte(flagNew ? 1 : 0);

    const bool withSamples = !frontLinearSensorList.isEmpty() || !rearLinearSensorList.isEmpty();
    out.byte(withSamples ? suspensionWithSamples : suspensionWithoutSamples);
    writeSamples(out, frontLinearSensorList);
    writeSamples(out, rearLinearSensorList);
    return out.finish();
}

void TQ1File::fail(const QString &reason, const QString &detail)
{
    lastError = saveErrorText + path + reason;
    qCWarning(linkFilesLog).noquote() << "(TQ1File::save) cannot save" << path << ":" << detail;
}
