// The Analyzer's session-file reader and its new-flag peek.

#include "fuzzchecks.h"

#include "session.h"
#include "sessionfilebuilder.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"

#include <QBuffer>

namespace {

constexpr qsizetype samplesPerPoint = 10;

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
    };
}

} // namespace

FuzzTarget sessionFileTarget()
{
    return {"session_file", check, seeds};
}
