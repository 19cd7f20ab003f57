#include "sessionfilereader.h"

#include "buffer.h"
#include "enginelog.h"
#include "loggerclock.h"
#include "session.h"
#include "sessionfilelayout.h"
#include "sessionfilelock.h"
#include "sessiontrailer.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

namespace {

// Records decoded per read from the device.
constexpr quint64 chunkBytes = 64 * 1024;

template<typename T>
T littleEndianAt(const char *bytes)
{
    using Raw = std::conditional_t<sizeof(T) == 4, quint32, quint64>;
    Raw raw;
    std::memcpy(&raw, bytes, sizeof raw);
    return std::bit_cast<T>(qFromLittleEndian(raw));
}

// Reads `count` records of `size` bytes from `offset` on, a chunk at a
// time, and hands each to `decode`; false when the device gives less.
template<typename Decode>
bool readRecords(QIODevice &device, quint64 offset, quint64 count, quint64 size, Decode decode)
{
    if (count == 0)
        return true;
    if (!device.seek(qint64(offset)))
        return false;
    const quint64 perChunk = std::max<quint64>(chunkBytes / size, 1);
    std::vector<char> chunk(std::size_t(std::min(count, perChunk) * size));
    for (quint64 done = 0; done < count;) {
        const quint64 records = std::min(count - done, perChunk);
        const qint64 bytes = qint64(records * size);
        if (device.read(chunk.data(), bytes) != bytes)
            return false;
        for (quint64 r = 0; r < records; ++r)
            decode(chunk.data() + r * size);
        done += records;
    }
    return true;
}

// The stamps of a file whose records do not all step on from the one
// before, made again from every record's counter, read once more; damaged
// ones are told of.
bool repairTimeStamps(QIODevice &device, const SessionFileLayout &layout, SessionRecording &points,
                      const QString &path)
{
    std::vector<quint32> counters;
    counters.reserve(std::size_t(points.size()));
    if (!readRecords(
            device, layout.pointsOffset, layout.pointCount, SessionFileLayout::pointRecordSize,
            [&](const char *record) { counters.push_back(littleEndianAt<quint32>(record)); }))
        return false;
    const LoggerClock::Repair repair = LoggerClock::repaired(counters);
    for (qsizetype i = 0; i < points.size(); ++i)
        points.setTimeStamp(i, repair.stamps[std::size_t(i)]);
    if (repair.bridged > 0)
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::read)" << path << "holds" << repair.bridged
            << "damaged time stamps; bridged from their neighbours";
    return true;
}

std::optional<SessionRecording> readPoints(QIODevice &device, const SessionFileLayout &layout,
                                           const QString &path)
{
    SessionRecording points;
    points.reserve(layout.pointCount);
    LoggerClock clock;
    const bool read = readRecords(device, layout.pointsOffset, layout.pointCount,
                                  SessionFileLayout::pointRecordSize, [&](const char *record) {
                                      PointValues point;
                                      point.acquisitionNumber = quint32(points.size()) + 1;
                                      point.dataTimeStamp = clock.next(
                                          littleEndianAt<quint32>(record));
                                      // In seconds from the same corrected stamp: the raw one would
                                      // start again from 0 after an hour and 49 minutes.
                                      point.dataTimeSec = point.dataTimeStamp / 1000.0;
                                      point.dataCoordX = littleEndianAt<float>(record + 4);
                                      point.dataCoordY = littleEndianAt<float>(record + 8);
                                      point.dataSpeed = littleEndianAt<float>(record + 12);
                                      point.dataAngle = littleEndianAt<float>(record + 16);
                                      point.dataAccelXPH = littleEndianAt<float>(record + 20);
                                      point.dataAccelYPH = littleEndianAt<float>(record + 24);
                                      points.append(point);
                                  });
    if (!read)
        return std::nullopt;
    if (!clock.isSteady() && !repairTimeStamps(device, layout, points, path))
        return std::nullopt;
    return points;
}

// The samples of one side with their speeds, as
// Session::computeSuspensionSpeed gives them. They are decoded straight
// into the list's storage: QList(count) would first fill it with
// default samples, a pass over megabytes for nothing.
std::optional<QList<LinearSensorPoint>> readSamples(QIODevice &device, quint64 offset,
                                                    quint32 count)
{
    using Storage = QArrayDataPointer<LinearSensorPoint>;
    Storage storage(QTypedArrayData<LinearSensorPoint>::allocate(count));
    if (count > 0 && !storage.data())
        return std::nullopt; // no memory for them: not read
    float previous = 0.0f;
    const bool read = readRecords(
        device, offset, count, SessionFileLayout::sampleRecordSize, [&](const char *record) {
            const float position = float(littleEndianAt<double>(record + 4));
            new (storage.data() + storage.size)
                LinearSensorPoint{littleEndianAt<quint32>(record), position,
                                  Session::sampleSpeed(previous, position)};
            ++storage.size;
            previous = position;
        });
    if (!read)
        return std::nullopt;
    // The first sample takes the second's speed; a lone one has none.
    if (count >= 2)
        storage.data()[0].speed = storage.data()[1].speed;
    else if (count == 1)
        storage.data()[0].speed = 0.0f;
    return QList<LinearSensorPoint>(std::move(storage));
}

// The information trailer, read from its start to the end of the device.
void readTrailer(QIODevice &device, const SessionFileLayout &layout, Session &session)
{
    if (!layout.hasTrailer())
        return;
    const QByteArray tail = device.seek(qint64(layout.trailerOffset)) ? device.readAll()
                                                                      : QByteArray();
    Buffer buffer(std::vector<unsigned char>(tail.cbegin(), tail.cend()));
    session.takeTrailerFields(SessionTrailer::decode(buffer));
}

// The layout of the session file on the device, with the diagnostics of a
// file that is none or is cut short.
std::optional<SessionFileLayout> scanSessionFile(QIODevice &device, const QString &path,
                                                 const char *caller)
{
    const auto layout = SessionFileLayout::scan(device);
    if (!layout) {
        qCWarning(lcEngine).noquote() << caller << path << "is not a session file";
        return std::nullopt;
    }
    if (layout->isCut())
        qCWarning(lcEngine).noquote() << caller << path << "is cut short; read as far as it goes";
    return layout;
}

// The origin of what the session was read from, when it was read from a
// file of that inode.
void takeOrigin(QIODevice &device, const SessionFileLayout &layout, std::optional<quint64> inode,
                Session &session)
{
    if (!inode)
        return;
    if (std::optional<SessionFileOrigin> origin = SessionFileOrigin::of(device, layout, *inode))
        session.setFileOrigin(std::move(*origin));
}

// The session the device holds, its records read a chunk at a time into
// the session's recording; null (after a diagnostic) when it holds none or
// cannot be read.
std::unique_ptr<Session> readSession(QIODevice &device, const QString &path,
                                     std::optional<quint64> inode)
{
    constexpr const char *caller = "(SessionFileReader::read)";
    const auto layout = scanSessionFile(device, path, caller);
    if (!layout)
        return nullptr;
    auto session = std::make_unique<Session>(path);
    std::optional<SessionRecording> points = readPoints(device, *layout, path);
    std::optional<QList<LinearSensorPoint>> front;
    std::optional<QList<LinearSensorPoint>> rear;
    if (points && layout->withSamples) {
        front = readSamples(device, layout->frontOffset, layout->frontCount);
        rear = front ? readSamples(device, layout->rearOffset, layout->rearCount) : std::nullopt;
    }
    if (!points || (layout->withSamples && !rear)) {
        qCWarning(lcEngine).noquote()
            << caller << "cannot read" << path << ":" << device.errorString();
        return nullptr;
    }
    session->setRecording(std::move(*points));
    session->setFlagNew(layout->flagNew);
    if (layout->withSamples) {
        session->setHasLinearSensorData(true);
        session->setLinearSensorPointLists(std::move(*front), std::move(*rear));
        session->distributeLinearSensorData();
    }
    readTrailer(device, *layout, *session);
    takeOrigin(device, *layout, inode, *session);
    return session;
}

// Why the file could not be locked to be read, for the log.
void warnNotLocked(const char *caller, const QString &path, const SessionFileLock &lock)
{
    qCWarning(lcEngine).noquote() << caller << "cannot open" << path << ":" << lock.errorString();
}

} // namespace

std::unique_ptr<Session> SessionFileReader::read(const QString &path)
{
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        warnNotLocked("(SessionFileReader::read)", path, lock);
        return nullptr;
    }
    return readSession(lock.file(), path, lock.identity().inode);
}

std::unique_ptr<Session> SessionFileReader::decode(std::vector<unsigned char> bytes,
                                                   const QString &path)
{
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes.data()),
                                             qsizetype(bytes.size()));
    QBuffer device(&raw);
    device.open(QIODevice::ReadOnly);
    return readSession(device, path, std::nullopt);
}

bool SessionFileReader::isNew(const QString &path)
{
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        warnNotLocked("(SessionFileReader::isNew)", path, lock);
        return false;
    }
    const auto layout = SessionFileLayout::scanUpToFlag(lock.file());
    if (!layout) {
        qCWarning(lcEngine).noquote()
            << "(SessionFileReader::isNew)" << path << "is not a session file";
        return false;
    }
    return layout->flagNew;
}

SessionFilePeek SessionFileReader::peek(const QString &path)
{
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        SessionFilePeek cannotOpen;
        cannotOpen.failure = lock.failure();
        if (lock.failure().kind == FileFailure::Kind::InUse)
            cannotOpen.verdict = SessionFilePeek::Verdict::Busy;
        else if (lock.failure().kind == FileFailure::Kind::Unsettled)
            cannotOpen.verdict = SessionFilePeek::Verdict::Unfinished;
        return cannotOpen;
    }
    SessionFilePeek peek = SessionFilePeek::of(SessionFileLayout::scan(lock.file()));
    peek.unguarded = !lock.isLockedAcrossPrograms();
    return peek;
}

std::optional<SessionFileReader::Summary> SessionFileReader::readSummary(const QString &path)
{
    SessionFileLock lock(path, SessionFileLock::Purpose::Read);
    if (!lock.isLocked()) {
        warnNotLocked("(SessionFileReader::readSummary)", path, lock);
        return std::nullopt;
    }
    QFile &file = lock.file();
    const auto layout = scanSessionFile(file, path, "(SessionFileReader::read)");
    if (!layout)
        return std::nullopt;

    Summary summary{std::make_unique<Session>(path), layout->pointCount};
    summary.session->setFlagNew(layout->flagNew);
    summary.session->setHasLinearSensorData(layout->withSamples);
    readTrailer(file, *layout, *summary.session);
    takeOrigin(file, *layout, lock.identity().inode, *summary.session);
    return summary;
}
