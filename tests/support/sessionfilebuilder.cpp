/*
 * Collects the parts of a session file through chained setters and turns them into bytes on
 * demand. items() does the encoding, one byte array per item; bytes() joins these and offsetOf()
 * adds up their sizes, so the two agree. Nothing is checked on the way: a count or length byte set
 * by the test changes the number written, while the records or text stay as given. ride() fills a
 * builder with a regular session that a test can then alter through the same setters.
 */
#include "sessionfilebuilder.h"

#include "littleendian.h"
#include "ovalride.h"
#include "testfiles.h"

namespace {

void appendText(QByteArray &out, const SessionFileBuilder::Text &text)
{
    appendShortText(out, text.bytes, text.lengthByte);
}

void appendSamples(QByteArray &out, const QList<SessionFileBuilder::Sample> &samples,
                   std::optional<quint32> count)
{
    // Three samples with a count of 5 write the number 5 and then 36 bytes, 12 for each of the
    // three.
    appendLittleEndian<quint32>(out, count.value_or(quint32(samples.size())));
    for (const auto &sample : samples) {
        appendLittleEndian<quint32>(out, sample.timeStamp);
        appendLittleEndian<double>(out, sample.position);
    }
}

} // namespace

SessionFileBuilder &SessionFileBuilder::magic(const QByteArray &text,
                                              std::optional<quint8> lengthByte)
{
    m_magic = text;
    m_magicLengthByte = lengthByte;
    return *this;
}

SessionFileBuilder &SessionFileBuilder::version(const QByteArray &text,
                                                std::optional<quint8> lengthByte)
{
    m_version = text;
    m_versionLengthByte = lengthByte;
    return *this;
}

SessionFileBuilder &SessionFileBuilder::point(const Point &point)
{
    m_points.append(point);
    return *this;
}
SessionFileBuilder &SessionFileBuilder::points(const QList<Point> &points)
{
    // Adds to the points already given, as point() does.
    m_points += points;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::pointCount(quint32 count)
{
    m_pointCount = count;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::chrono(quint32 timeStamp)
{
    m_chronos.append(timeStamp);
    return *this;
}
SessionFileBuilder &SessionFileBuilder::chronoCount(quint32 count)
{
    m_chronoCount = count;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::filePath(const Text &text)
{
    m_filePath = text;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::chronoType(quint8 value)
{
    m_chronoType = value;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::videoFilePath(const Text &text)
{
    m_videoFilePath = text;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::videoOffset(double value)
{
    m_videoOffset = value;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::newFlag(quint8 byte)
{
    m_newFlag = byte;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::frontSamples(const QList<Sample> &samples)
{
    // Replaces the earlier samples, unlike points(), which appends.
    m_front = samples;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::rearSamples(const QList<Sample> &samples)
{
    m_rear = samples;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::suspensionLeadByte(quint8 byte)
{
    m_suspensionLeadByte = byte;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::frontCount(quint32 count)
{
    m_frontCount = count;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::rearCount(quint32 count)
{
    m_rearCount = count;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::trailer(const Trailer &trailer)
{
    // Encoded at once and kept in the same member as rawTrailer(), so the later of the two calls
    // wins.
    m_trailer = trailerBytes(trailer);
    return *this;
}
SessionFileBuilder &SessionFileBuilder::rawTrailer(const QByteArray &bytes)
{
    m_trailer = bytes;
    return *this;
}
SessionFileBuilder &SessionFileBuilder::endAfter(Item item)
{
    m_lastItem = item;
    return *this;
}

QByteArray SessionFileBuilder::trailerBytes(const Trailer &trailer)
{
    QByteArray out;
    // The order of the fields is the file's order; the temperature byte sits between the track
    // condition and the tires. Pointers spare a copy of each text.
    for (const Text *text : {&trailer.mapName, &trailer.event, &trailer.driver, &trailer.bestLap,
                             &trailer.idealTime, &trailer.vehicle, &trailer.trackCondition})
        appendText(out, *text);
    out.append(char(trailer.trackTemperature));
    appendText(out, trailer.tires);
    appendText(out, trailer.notes);
    // The count is a single byte, so a list of 256 laps would write 0 unless the test sets the
    // byte itself.
    out.append(char(trailer.invalidLapCountByte.value_or(quint8(trailer.invalidLaps.size()))));
    for (qint8 lap : trailer.invalidLaps)
        out.append(char(lap));
    if (trailer.endMarker)
        out.append("\xAB\xCD\xEF", 3);
    return out;
}

QList<QByteArray> SessionFileBuilder::items() const
{
    // Item numbers start at 1, so item n lives at index n - 1, and the last number, 11, is also
    // the number of slots.
    QList<QByteArray> items(InfoTrailer);

    appendText(items[Magic - 1], {m_magic, m_magicLengthByte});
    appendText(items[Version - 1], {m_version, m_versionLengthByte});

    QByteArray &points = items[Points - 1];
    // Four bytes for the count, then 28 for each point: a 4-byte time stamp and six 4-byte floats.
    // Ten points take 284 bytes.
    points.reserve(4 + 28 * m_points.size());
    appendLittleEndian<quint32>(points, m_pointCount.value_or(quint32(m_points.size())));
    for (const Point &p : m_points) {
        appendLittleEndian<quint32>(points, p.timeStamp);
        // The list fixes the order on disk, longitude before latitude.
        for (float value : {p.longitude, p.latitude, p.speed, p.angle, p.accelX, p.accelY})
            appendLittleEndian<float>(points, value);
    }

    appendLittleEndian<quint32>(items[Chronos - 1],
                                m_chronoCount.value_or(quint32(m_chronos.size())));
    for (quint32 stamp : m_chronos)
        appendLittleEndian<quint32>(items[Chronos - 1], stamp);

    appendText(items[FilePath - 1], m_filePath);
    items[ChronoType - 1].append(char(m_chronoType));
    appendText(items[VideoFilePath - 1], m_videoFilePath);
    appendLittleEndian<double>(items[VideoOffset - 1], m_videoOffset);
    items[NewFlag - 1].append(char(m_newFlag));

    QByteArray &suspension = items[Suspension - 1];
    // Nine bytes are the lead byte and two 4-byte counts; each sample adds a 4-byte time stamp and
    // an 8-byte position.
    suspension.reserve(9 + 12 * (m_front.size() + m_rear.size()));
    const bool anySample = !m_front.isEmpty() || !m_rear.isEmpty();
    // The lead byte does not govern what follows: both counts are written even without samples, so
    // an empty block is 0 and two zero counts, nine bytes.
    suspension.append(char(m_suspensionLeadByte.value_or(anySample ? 1 : 0)));
    appendSamples(suspension, m_front, m_frontCount);
    appendSamples(suspension, m_rear, m_rearCount);

    // With no trailer set the slot stays empty and the file ends after the suspension block.
    if (m_trailer)
        items[InfoTrailer - 1] = *m_trailer;

    // The slots are emptied, not removed, so the indexes in offsetOf() stay valid.
    // endAfter(Chronos) makes m_lastItem 4 and clears items 5 to 11.
    for (int item = m_lastItem + 1; item <= InfoTrailer; ++item)
        items[item - 1].clear();
    return items;
}

QByteArray SessionFileBuilder::bytes() const
{
    const QList<QByteArray> parts = items();
    qsizetype size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    QByteArray out;
    out.reserve(size);
    for (const QByteArray &part : parts)
        out += part;
    return out;
}

qsizetype SessionFileBuilder::offsetOf(Item item) const
{
    const QList<QByteArray> parts = items();
    qsizetype offset = 0;
    // Points adds up items 1 and 2, and Magic gives 0. An item left out starts at the end of the
    // file, because the cleared ones before it add nothing.
    for (int i = Magic; i < item; ++i)
        offset += parts[i - 1].size();
    return offset;
}

bool SessionFileBuilder::writeTo(const QString &path) const
{
    return writeFileBytes(path, bytes());
}

SessionFileBuilder SessionFileBuilder::ride(int pointCount, bool withSuspension)
{
    QList<Point> points;
    points.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        const OvalRide::Point ride = OvalRide::point(i);
        Point p;
        // Time stamps count milliseconds, so point 10 is at 1000.
        p.timeStamp = quint32(i) * 100;
        p.longitude = float(ride.longitude);
        p.latitude = float(ride.latitude);
        p.speed = float(ride.speed);
        p.angle = float(ride.angle);
        p.accelX = float(ride.accelX);
        p.accelY = 0.0f;
        points.append(p);
    }
    SessionFileBuilder builder;
    builder.points(points);
    if (withSuspension) {
        const int sampleCount = pointCount * OvalRide::samplesPerPoint;
        QList<Sample> front;
        QList<Sample> rear;
        front.reserve(sampleCount);
        rear.reserve(sampleCount);
        for (int i = 0; i < sampleCount; ++i) {
            // Sample 25 gets time stamp 250, halfway between points 2 and 3 at 200 and 300.
            front.append({quint32(i) * 10, OvalRide::frontPosition(i)});
            rear.append({quint32(i) * 10, OvalRide::rearPosition(i)});
        }
        builder.frontSamples(front).rearSamples(rear);
    }
    return builder;
}
