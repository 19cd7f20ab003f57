/*
 * Turns session files into Session objects, or into just the flag or a summary when the points are
 * not needed. The full path loads all bytes, lets SessionFileLayout find where each part lies,
 * then moves the bytes into a Buffer and reads each part from its offset. The two lighter paths
 * scan the open file and leave the recording undecoded. Both ways of building a Session share
 * applyTrailer(), so the texts come out the same.
 */
#include "sessionfilereader.h"

#include "buffer.h"
#include "enginelog.h"
#include "session.h"
#include "sessionfilebytes.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessiontrailer.h"

#include <QFile>

namespace {

// The logger's time-stamp counter wraps to 0 after this many milliseconds.
constexpr quint32 timeStampWrap = 6553500;

// Reads 28 bytes a point, a 32-bit stamp and six floats, in the order of the file; the reads below
// must keep that order. It relies on the layout's pointCount counting complete records only.
SessionRecording readPoints(Buffer &buffer, const SessionFileLayout &layout)
{
    SessionRecording points;
    points.reserve(layout.pointCount);
    buffer.setReadOffset(layout.pointsOffset);
    quint16 wraps = 0;
    quint32 previous = 0;
    for (quint32 i = 0; i < layout.pointCount; ++i) {
        const quint32 raw = buffer.readUInt32_LE();
        // A stamp lower than the one before means the counter wrapped. After 6553400, a raw 100
        // gives wraps = 1 and a corrected stamp of 6553600 ms, or 6553.6 s. Equal stamps do not
        // count as a wrap.
        if (raw < previous)
            ++wraps;
        previous = raw;
        PointValues point;
        // Numbered from 1, while the list index starts at 0.
        point.acquisitionNumber = i + 1;
        point.dataTimeStamp = raw + quint32(wraps) * timeStampWrap;
        // In seconds from the same corrected stamp: the raw one would start
        // again from 0 after an hour and 49 minutes.
        point.dataTimeSec = point.dataTimeStamp / 1000.0;
        point.dataCoordX = buffer.readFloat_LE();
        point.dataCoordY = buffer.readFloat_LE();
        point.dataSpeed = buffer.readFloat_LE();
        point.dataAngle = buffer.readFloat_LE();
        point.dataAccelXPH = buffer.readFloat_LE();
        point.dataAccelYPH = buffer.readFloat_LE();
        points.append(point);
    }
    return points;
}

// Each sample takes 12 bytes, a 32-bit stamp and a double that is narrowed to float. The stamps
// are kept raw: no wrap is corrected here, unlike in readPoints(). The offset is set first, so the
// two lists can be read in either order.
QList<LinearSensorPoint> readSamples(Buffer &buffer, quint64 offset, quint32 count)
{
    QList<LinearSensorPoint> samples;
    samples.reserve(count);
    buffer.setReadOffset(offset);
    for (quint32 i = 0; i < count; ++i) {
        const quint32 timeStamp = buffer.readUInt32_LE();
        const double position = buffer.readDouble_LE();
        samples.append({timeStamp, float(position), 0.0f});
    }
    return samples;
}

// Sets only what the trailer holds; the flag and the recording come from elsewhere in the file and
// are set by the callers.
void applyTrailer(Session &session, const SessionTrailer &trailer)
{
    session.setInfosMapName(trailer.mapName);
    session.setInfosEvent(trailer.event);
    session.setInfosDriver(trailer.driver);
    session.setInfosBestLap(trailer.bestLap);
    session.setInfosIdealTimeStr(trailer.idealTime);
    session.setInfosVehicle(trailer.vehicle);
    session.setInfosTrackCondition(trailer.trackCondition);
    session.setInfosTrackTemp(trailer.trackTemperature);
    session.setInfosTires(trailer.tires);
    session.setInfosNotes(trailer.notes);
    session.setInvalidLaps(trailer.invalidLaps);
}

} // namespace

std::unique_ptr<Session> SessionFileReader::read(const QString &path)
{
    auto bytes = readSessionFileBytes(path, "(SessionFileReader::read)");
    if (!bytes)
        return nullptr;
    return decode(std::move(*bytes), path);
}

// Scans before it decodes, so a file that is no session is turned down before a Session exists. A
// cut file only earns a warning: the layout's counts then limit what is read.
std::unique_ptr<Session> SessionFileReader::decode(std::vector<unsigned char> bytes,
                                                   const QString &path)
{
    const auto layout = SessionFileLayout::scan(bytes);
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::read)" << path << "is not a session file";
        return nullptr;
    }
    if (layout->isCut())
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::read)" << path << "is cut short; read as far as it goes";

    // The bytes are moved out here, so the scan above has to come first; from now on only offsets
    // in layout are used.
    Buffer buffer(std::move(bytes));
    auto session = std::make_unique<Session>(path);
    session->setRecording(readPoints(buffer, *layout));
    session->setFlagNew(layout->flagNew);
    if (layout->withSamples) {
        session->setHasLinearSensorData(true);
        session->setLinearSensorPointLists(
            readSamples(buffer, layout->frontOffset, layout->frontCount),
            readSamples(buffer, layout->rearOffset, layout->rearCount));
        // Comes after both the recording and the sample lists are set, since it works on what the
        // session already holds.
        session->setLinearSensorDataToAcquisitionPoints();
    }
    // Without a trailer the session keeps the values it was constructed with.
    if (layout->hasTrailer()) {
        buffer.setReadOffset(layout->trailerOffset);
        applyTrailer(*session, SessionTrailer::decode(buffer));
    }
    return session;
}

bool SessionFileReader::isNew(const QString &path)
{
    const SessionFileLock lock(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::isNew) cannot open" << path << ":" << file.errorString();
        return false;
    }
    // The scan stops at the flag, so the cost does not grow with the trailer.
    const auto layout = SessionFileLayout::scanUpToFlag(file);
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::isNew)" << path << "is not a session file";
        return false;
    }
    return layout->flagNew;
}

std::optional<SessionFileReader::Summary> SessionFileReader::readSummary(const QString &path)
{
    const SessionFileLock lock(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::readSummary) cannot open" << path << ":" << file.errorString();
        return std::nullopt;
    }
    const auto layout = SessionFileLayout::scan(file);
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::read)" << path << "is not a session file";
        return std::nullopt;
    }
    if (layout->isCut())
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::read)" << path << "is cut short; read as far as it goes";

    // The session gets no recording here, so the number of points travels beside it instead of
    // being counted from it.
    Summary summary{std::make_unique<Session>(path), layout->pointCount};
    summary.session->setFlagNew(layout->flagNew);
    summary.session->setHasLinearSensorData(layout->withSamples);
    if (layout->hasTrailer()) {
        // A failed seek gives an empty tail, not the bytes from wherever the position happened to
        // be.
        const QByteArray tail = file.seek(qint64(layout->trailerOffset)) ? file.readAll()
                                                                         : QByteArray();
        // This buffer starts at the trailer itself, so no read offset is set, unlike in decode(),
        // where the buffer holds the whole file.
        Buffer buffer(std::vector<unsigned char>(tail.cbegin(), tail.cend()));
        applyTrailer(*summary.session, SessionTrailer::decode(buffer));
    }
    return summary;
}
