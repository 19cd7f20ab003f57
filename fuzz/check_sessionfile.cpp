// The Analyzer's session-file reader and its new-flag peek.

#include "fuzzchecks.h"

#include "loggerclock.h"
#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"

#include <QBuffer>
#include <QtEndian>

namespace {

constexpr qsizetype samplesPerPoint = 10;
// Records on either side of a damaged one that the clock needs undamaged to
// keep them all: one more than a run of damage it bridges.
constexpr qsizetype cleanSide = LoggerClock::damagedRunReach + 1;

// Whether the counter reads `to` `intervals` record intervals after `from`,
// across its top too.
bool stepsOn(quint32 from, quint32 to, quint32 intervals)
{
    return from <= LoggerClock::top && to <= LoggerClock::top
           && (quint64(from) + quint64(intervals) * LoggerClock::recordInterval)
                      % LoggerClock::period
                  == to;
}

// A record amid records whose counters step on by the record interval, five
// on either side, moves none of them whatever its own counter (a damaged
// one, a counter standing still, one past the top): each of them reads as
// many intervals after the first as it lies records after it.
QString checkDamagedRecord(const QByteArray &input, const SessionFileLayout &layout,
                           const QList<PointAcquisition> &points)
{
    const qsizetype count = points.size();
    const auto counter = [&](qsizetype i) {
        return qFromLittleEndian<quint32>(input.constData() + layout.pointsOffset
                                          + quint64(i) * SessionFileLayout::pointRecordSize);
    };
    // cleanBefore[i]: how many records before i, in a row, each step on by
    // one interval from the one before them, record i included.
    QList<qsizetype> cleanBefore(count, 0);
    for (qsizetype i = 1; i < count; ++i)
        cleanBefore[i] = stepsOn(counter(i - 1), counter(i), 1) ? cleanBefore[i - 1] + 1 : 0;
    for (qsizetype d = cleanSide; d + cleanSide < count; ++d) {
        if (cleanBefore[d - 1] < cleanSide - 1 || cleanBefore[d + cleanSide] < cleanSide - 1
            || !stepsOn(counter(d - 1), counter(d + 1), 2))
            continue;
        const quint64 first = points[d - cleanSide].getDataTimeStamp();
        for (qsizetype j = d - cleanSide; j <= d + cleanSide; ++j) {
            const quint64 stamp = points[j].getDataTimeStamp();
            if (stamp == 0xFFFFFFFFu)
                break;
            if (j != d && stamp != first + quint64(j - d + cleanSide) * LoggerClock::recordInterval)
                return QStringLiteral("record %1 beside record %2 reads %3 ms")
                    .arg(j)
                    .arg(d)
                    .arg(stamp);
        }
    }
    return {};
}

QString check(const QByteArray &input)
{
    const std::vector<unsigned char> bytes(input.cbegin(), input.cend());
    const auto layout = SessionFileLayout::scan(bytes);
    const auto session = SessionFileReader::decode(bytes,
                                                   QStringLiteral("2024-05-14 at 09h05.tq1"));
    if (!layout)
        return session ? QStringLiteral("read a file its layout refuses") : QString();
    if (!session)
        return QStringLiteral("refused a file its layout accepts");

    // Output bounded by the input: every point, sample and lap number is a
    // record of the file.
    const QList<PointAcquisition> points = session->getAcquisitionList();
    const auto size = qsizetype(input.size());
    if (points.size() * qsizetype(SessionFileLayout::pointRecordSize) > size)
        return QStringLiteral("%1 points from %2 bytes").arg(points.size()).arg(size);
    const qsizetype front = session->getFrontLinearSensorPointList().size();
    const qsizetype rear = session->getRearLinearSensorPointList().size();
    if ((front + rear) * qsizetype(SessionFileLayout::sampleRecordSize) > size)
        return QStringLiteral("%1 samples from %2 bytes").arg(front + rear).arg(size);
    if (session->getStoredInvalidLaps().size() > size)
        return QStringLiteral("more invalid laps than bytes");
    qsizetype frontHeld = 0;
    qsizetype rearHeld = 0;
    for (const PointAcquisition &p : points) {
        const qsizetype f = p.getFrontSensorPoints().size();
        const qsizetype r = p.getRearSensorPoints().size();
        if ((f != 0 && f != samplesPerPoint) || (r != 0 && r != samplesPerPoint))
            return QStringLiteral("a point holds %1 front and %2 rear samples").arg(f).arg(r);
        frontHeld += f;
        rearHeld += r;
    }
    if (frontHeld > front || rearHeld > rear)
        return QStringLiteral("the points hold samples the file does not");
    // Whatever the stamps of a damaged file, they never go back.
    for (qsizetype i = 1; i < points.size(); ++i) {
        if (points[i].getDataTimeStamp() < points[i - 1].getDataTimeStamp())
            return QStringLiteral("the stamps go back at point %1").arg(i);
    }

    if (const QString fault = checkDamagedRecord(input, *layout, points); !fault.isEmpty())
        return fault;

    // The peek reads only up to the flag, and agrees with the full read.
    QBuffer device;
    device.setData(input);
    if (!device.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot open the bytes as a device");
    const auto peeked = SessionFileLayout::scanUpToFlag(device);
    if (!peeked)
        return QStringLiteral("the peek refuses a file the reader accepts");
    if (peeked->flagNew != session->getFlagNew())
        return QStringLiteral("the peek and the reader disagree on the new flag");

    // What the import and the load road are told agrees with what is read.
    const SessionFilePeek told = SessionFilePeek::of(layout);
    if (told.canShow() != session->isValid() || qsizetype(told.pointCount) != points.size())
        return QStringLiteral("told %1 points to show, read %2")
            .arg(told.canShow() ? told.pointCount : 0)
            .arg(points.size());
    return {};
}

QList<QByteArray> seeds()
{
    using Builder = SessionFileBuilder;
    Builder::Trailer trailer;
    trailer.mapName.bytes = "Circuit";
    trailer.event.bytes = "Coupe d'\xe9t\xe9";
    trailer.notes.bytes = QByteArray(40, 'n');
    trailer.invalidLaps = {2, 5};
    const QByteArray withSuspension = Builder::ride(30, true).bytes();
    // Beyond the counter's top, back where no wrap explains it, and wraps.
    Builder damaged;
    for (const quint32 stamp : {1102522981u, 0u, 100u, 6553400u, 0u, 100u, 50u, 300u, 200u, 300u})
        damaged.point({stamp, 2.35f, 48.85f, 100.0f, 0.0f, 0.0f, 0.0f});
    const QByteArray damagedStamps = damaged.bytes();
    // Stamps repeated as a standing counter, and zeroed records, amid good
    // ones.
    Builder standing;
    for (quint32 i = 0; i < 48; ++i) {
        const quint32 stamp = 97000u + 100u * (i % 12 == 5 ? i - 2 : i);
        standing.point({i % 12 == 11 ? 0u : stamp, 2.35f, 48.85f, 100.0f, 0.0f, 0.0f, 0.0f});
    }
    // Lone stamps near either end of the counter, two in a row, a wrap.
    Builder lone;
    for (const quint32 stamp : {99900u, 100000u, 6000000u, 100200u, 5899900u, 5900000u, 0u, 0u,
                                5900300u, 6553400u, 6553500u, 17u, 0u, 100u})
        lone.point({stamp, 2.35f, 48.85f, 100.0f, 0.0f, 0.0f, 0.0f});
    return {
        QByteArray::fromHex("0354513107312e302e302e3000000000"), // the smallest file
        withSuspension,
        withSuspension.left(withSuspension.size() / 2),
        Builder::ride(40, false).trailer(trailer).bytes(),
        Builder::ride(3, false).endAfter(Builder::NewFlag).bytes()
            + Builder::trailerBytes(trailer), // an old file without suspension block
        Builder::ride(20, false).chrono(500).chrono(1500).suspensionLeadByte(1).bytes(),
        damagedStamps,
        lone.bytes(),
        standing.bytes(),
    };
}

} // namespace

FuzzTarget sessionFileTarget()
{
    return {"session_file", check, seeds};
}
