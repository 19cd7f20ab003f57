// The logger's raw-file decoders (`.tkd`, `.kpw`) and the Monitor's
// session-file writer, read back by the Analyzer's reader. The first input
// byte chooses the format (even: `.tkd`), the rest is the file.

#include "fuzzchecks.h"

#include "buffer.h"
#include "kpwfilebuilder.h"
#include "loggerclock.h"
#include "rawsession.h"
#include "session.h"
#include "sessionfilelayout.h"
#include "sessionfilereader.h"
#include "testfiles.h"
#include "tkdfilebuilder.h"
#include "tq1file.h"

#include <algorithm>

namespace {

constexpr std::int32_t fileNumber = 9;
constexpr qsizetype samplesPerRecord = 10;

// Works out the fewest bytes the decoded records can have taken up, and reports a decoder that
// returns more than the file could hold.
QString checkBound(const RawSession &raw, bool tkd, qsizetype size)
{
    const qsizetype motions = raw.motionList.size();
    const qsizetype chronos = raw.chronoList.size();
    const qsizetype front = raw.frontList.size();
    const qsizetype rear = raw.rearList.size();
    // Whole records are required first, because the division below would drop a remainder.
    if (front % samplesPerRecord != 0 || rear % samplesPerRecord != 0)
        return QStringLiteral("suspension samples not in records of ten");
    // In a .tkd file ten samples share one suspension record and a chrono is counted as at least
    // one byte. In a .kpw file each sample is counted as at least one byte, so 20 samples count as
    // two records in the one and 20 bytes in the other.
    const qsizetype least = tkd ? motions * TkdFileBuilder::motionRecordSize
                                      + (front + rear) / samplesPerRecord
                                            * TkdFileBuilder::suspensionRecordSize
                                      + chronos
                                : motions * KpwFileBuilder::motionRecordSize
                                      + chronos * KpwFileBuilder::chronoRecordSize + front + rear;
    if (least > size)
        return QStringLiteral("records of %1 bytes from %2 bytes").arg(least).arg(size);
    return {};
}

// Reads the stamps straight from the file bytes at the place the layout gives, independently of
// the decoded session. The layout must come from a scan of these same bytes.
QList<quint32> chronoStamps(const std::vector<unsigned char> &bytes,
                            const SessionFileLayout &layout)
{
    Buffer buffer(bytes);
    buffer.setReadOffset(layout.chronoOffset);
    QList<quint32> stamps;
    for (quint32 i = 0; i < layout.chronoCount; ++i)
        stamps.append(buffer.readUInt32_LE());
    return stamps;
}

bool sameSamples(const QList<LinearSensorPoint> &read, const QList<CLinearSensorMeasurement> &raw)
{
    // The lengths are compared first because the loop indexes both lists by the same number.
    if (read.size() != raw.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (read[i].timeStamp != raw[i].time || !sameFloat(read[i].position, raw[i].value))
            return false;
    }
    return true;
}

QString checkReadBack(const RawSession &raw, const QString &path)
{
    const std::vector<unsigned char> bytes = toByteVector(readTestFile(path));
    const auto layout = SessionFileLayout::scan(bytes);
    const auto session = SessionFileReader::decode(bytes, path);
    // Both results are dereferenced further down, so this return also guards those uses.
    if (!layout || layout->isCut() || !session)
        return QStringLiteral("the written file does not read back whole");
    if (!session->getFlagNew())
        return QStringLiteral("the written file is not marked new");

    const QList<PointAcquisition> points = session->getAcquisitionList();
    // Equal lengths are needed before the stamps and points are compared index by index.
    if (points.size() != raw.motionList.size())
        return QStringLiteral("%1 points written, %2 read")
            .arg(raw.motionList.size())
            .arg(points.size());
    // The stamps read back as written up to the first one that does not step
    // on from the one before by a step or so (a wrap of the logger's
    // counter, a jump, or damage) or lies beyond the counter's top, but for
    // the one before it, which may be the damaged one. They never go back,
    // and the time in seconds always follows the stamp read.
    const auto stepsOn = [&raw](qsizetype i) {
        const quint32 stamp = raw.motionList[i].timeStamp;
        if (stamp > LoggerClock::top)
            return false;
        if (i == 0)
            return true;
        const quint32 previous = raw.motionList[i - 1].timeStamp;
        // The order test comes first because the stamps are unsigned: subtracting a later stamp
        // from an earlier one would wrap to a huge number.
        return stamp >= previous
               && stamp - previous <= LoggerClock::recordInterval + LoggerClock::stepSlack;
    };
    qsizetype asWritten = 0;
    while (asWritten < points.size() && stepsOn(asWritten))
        ++asWritten;
    // When the run breaks off, its last point may be the damaged one and is excused too. With the
    // first break at point 5, points 0 to 3 must match exactly; a break at point 0 or 1 leaves
    // none.
    if (asWritten < points.size())
        asWritten = std::max<qsizetype>(asWritten - 1, 0);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const PointAcquisition &p = points[i];
        const CMotionMeasurement &m = raw.motionList[i];
        // From asWritten on, a stamp may differ from the raw one but must not go back. The seconds
        // and the other values are checked for every point.
        if ((i < asWritten && p.getDataTimeStamp() != m.timeStamp)
            || (i > 0 && p.getDataTimeStamp() < points[i - 1].getDataTimeStamp())
            || p.getDataTimeSec() != p.getDataTimeStamp() / 1000.0
            || !sameFloat(p.getDataCoordX(), m.coordX) || !sameFloat(p.getDataCoordY(), m.coordY)
            || !sameFloat(p.getDataSpeed(), m.speed) || !sameFloat(p.getDataAngle(), m.angle)
            || !sameFloat(p.getDataAccelXPH(), m.accelXPH)
            || !sameFloat(p.getDataAccelYPH(), m.accelYPH))
            return QStringLiteral("point %1 reads back different").arg(i);
    }
    // The chrono stamps get no such allowance and must all read back exactly as decoded.
    QList<quint32> written;
    for (const CMotionMeasurement &chrono : raw.chronoList)
        written.append(chrono.timeStamp);
    if (chronoStamps(bytes, *layout) != written)
        return QStringLiteral("the chrono stamps read back different");
    if (!sameSamples(session->getFrontLinearSensorPointList(), raw.frontList)
        || !sameSamples(session->getRearLinearSensorPointList(), raw.rearList))
        return QStringLiteral("the suspension samples read back different");
    return {};
}

QString check(const QByteArray &input)
{
    // An empty input has no first byte to choose the format.
    if (input.isEmpty())
        return {};
    const bool tkd = (input.at(0) & 1) == 0;
    const QByteArray file = input.mid(1);
    QList<std::int32_t> kpwNumbers;
    const auto raw = RawSession::decode(tkd ? QStringLiteral("TKD") : QStringLiteral("KPW"),
                                        toByteVector(file), QStringLiteral("fuzz"), fileNumber,
                                        kpwNumbers);
    // A .tkd file may be refused, but the .kpw decoder must return a session for any bytes, even
    // for none.
    if (!raw)
        return tkd ? QString() : QStringLiteral("a .kpw file was refused");
    // The size passed is that of the file alone, without the byte that chose the format.
    const QString bound = checkBound(*raw, tkd, file.size());
    if (!bound.isEmpty())
        return bound;

    TQ1File session;
    raw->fill(session);
    // The flag is set before saving because checkReadBack expects to find it in the written file.
    session.setFlagNew(true);
    const QString path = fuzzScratchPath(QStringLiteral("2024-05-14 at 09h05.tq1"));
    if (!session.saveAs(path))
        return QStringLiteral("the session file was not written: %1").arg(session.getLastError());
    return checkReadBack(*raw, path);
}

QList<QByteArray> seeds()
{
    // The tick is the largest 16-bit value, and the third seed uses this motion twice with stray
    // bytes between the two.
    TkdFileBuilder::Motion motion;
    motion.tick = 65535;
    motion.latitude = 47.0f;
    TkdFileBuilder old = TkdFileBuilder::ride(10, true);
    old.version("1.1.0.0");
    // The leading byte picks the decoder: 0 is even and means .tkd, 1 means .kpw. The last seed
    // puts a record of another kind before its chrono.
    return {
        '\x00' + TkdFileBuilder::ride(30, true).bytes(),
        '\x00' + old.bytes(),
        '\x00' + TkdFileBuilder().motion(motion).raw("\x7f\x55").motion(motion).bytes(),
        '\x01' + KpwFileBuilder::ride(40).bytes(),
        '\x01' + KpwFileBuilder().record(0x33, 3, "abc").chrono(1200).bytes(),
    };
}

} // namespace

// check and seeds are local to this file, so the target returned here is how other code reaches
// them.
FuzzTarget rawFilesTarget()
{
    return {"raw_files", check, seeds};
}
