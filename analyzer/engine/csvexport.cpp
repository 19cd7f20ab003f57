#include "csvexport.h"

#include "csvnumberformat.h"
#include "lap.h"
#include "session.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int generalDigits = 6;
constexpr int coordinateDecimals = 7;
constexpr float sampleRowSeconds = 0.01f; // 100 Hz sample rows below a 10 Hz point
// Text gathered before each write to the device, and points between two
// progress reports.
constexpr qsizetype chunkBytes = 1 << 20;
constexpr qsizetype progressPoints = 4096;

const QString shortHeader = u"TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat."_s;
const QString sessionLongHeader
    = shortHeader + u"; Front Susp.; Front Speed Sups.;  Rear Susp.; Rear Speed Susp."_s;
const QString lapLongHeader = shortHeader
                              + u"; Front Susp.; Front Speed Sups.; Rear Susp.; Rear Speed Susp."_s;

// The long header when the session's first point carries suspension
// samples. A session without points has none to show.
bool hasSampleColumns(const Session &session)
{
    const PointRun points = session.getPoints();
    if (points.isEmpty())
        return false;
    const PointView first = points.at(0);
    return !first.front().empty() || !first.rear().empty();
}

// A point of a run as the records read it, where the run keeps it: what a
// point value gives them, without making one.
class RecordPoint
{
public:
    explicit RecordPoint(const PointView &point)
        : m_values(point.values())
        , m_front(point.front())
        , m_rear(point.rear())
    {
    }

    double getDataTimeSec() const { return m_values.dataTimeSec; }
    double getDataCoordX() const { return m_values.dataCoordX; }
    double getDataCoordY() const { return m_values.dataCoordY; }
    double getDataSpeed() const { return m_values.dataSpeed; }
    double getDataAccelXPHComputed() const { return m_values.dataAccelXPHComputed; }
    double getDataAngle() const { return m_values.dataAngle; }
    double getDataAccelYPH() const { return m_values.dataAccelYPH; }
    SampleSpan getFrontSensorPoints() const { return m_front; }
    SampleSpan getRearSensorPoints() const { return m_rear; }

private:
    const PointValues &m_values;
    SampleSpan m_front;
    SampleSpan m_rear;
};

// A text on one line: a line break in a file name would start a line of
// its own in the export.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = u' ';
    }
    return text;
}

// Bytes written at the end of a block that grows as needed.
class TextBuffer
{
public:
    explicit TextBuffer(qsizetype capacity) { m_bytes.resize(capacity); }

    // Room for count bytes at the end; advance() then takes what was written.
    char *room(qsizetype count)
    {
        if (m_used + count > m_bytes.size())
            m_bytes.resize(std::max(2 * m_bytes.size(), m_used + count));
        return m_bytes.data() + m_used;
    }
    void advance(qsizetype count) { m_used += count; }
    void append(const char *bytes, qsizetype count)
    {
        std::copy_n(bytes, count, room(count));
        m_used += count;
    }
    void append(char c) { append(&c, 1); }
    void append(const TextBuffer &other) { append(other.m_bytes.constData(), other.m_used); }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }

    qsizetype size() const { return m_used; }
    QByteArrayView view() const { return QByteArrayView(m_bytes.constData(), m_used); }
    void clear() { m_used = 0; }

private:
    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// The text in UTF-8, handed to the device a chunk at a time.
class RecordWriter
{
public:
    RecordWriter(QIODevice &device, const QLocale &locale)
        : m_device(device)
        , m_format(locale)
    {
    }

    void writeText(const QString &text) { m_text.append(text.toUtf8()); }

    void writePoints(const PointRun &points, const CsvExport::Progress &progress)
    {
        const qsizetype total = points.size();
        for (qsizetype done = 0; done < total && m_ok; ++done) {
            if (progress && done % progressPoints == 0)
                progress(done, total);
            const RecordPoint point(points.at(done));
            if (done + 1 < total) {
                const RecordPoint next(points.at(done + 1));
                write(point, &next);
            } else {
                write(point, nullptr);
            }
        }
        if (progress && m_ok)
            progress(total, total);
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    // One record per point, or one per sample row of a point with samples.
    // The rows repeat the point's fields, with the time stepped by 10 ms and
    // "-" for a sensor whose list is shorter than the other's. The rows of a
    // point stay before the next point's time: a lap's crossing, which lies
    // between two points, closes in on its neighbour.
    void write(const RecordPoint &point, const RecordPoint *next)
    {
        m_fields.clear();
        for (const double coordinate : {point.getDataCoordX(), point.getDataCoordY()}) {
            m_fields.append(';');
            fixed(m_fields, coordinate);
        }
        for (const double value : {point.getDataSpeed(), point.getDataAccelXPHComputed(),
                                   point.getDataAngle(), point.getDataAccelYPH()}) {
            m_fields.append(';');
            general(m_fields, value);
        }
        const SampleSpan front = point.getFrontSensorPoints();
        const SampleSpan rear = point.getRearSensorPoints();
        if (front.empty() && rear.empty()) {
            m_text.append('\n');
            seconds(m_text, point.getDataTimeSec());
            m_text.append(m_fields);
        } else {
            const qsizetype rows = qsizetype(std::max(front.size(), rear.size()));
            const std::optional<double> nextTime = next ? std::optional(next->getDataTimeSec())
                                                        : std::nullopt;
            for (qsizetype i = 0; i < rows; ++i) {
                const double time = CsvExport::sampleRowTime(point.getDataTimeSec(), nextTime, i,
                                                             rows);
                m_text.append('\n');
                seconds(m_text, time);
                m_text.append(m_fields);
                writeSample(front, i);
                writeSample(rear, i);
            }
        }
        if (m_text.size() >= chunkBytes)
            flush();
    }

    void writeSample(SampleSpan samples, qsizetype i)
    {
        if (std::size_t(i) < samples.size()) {
            m_text.append(';');
            general(m_text, samples[std::size_t(i)].position);
            m_text.append(';');
            general(m_text, samples[std::size_t(i)].speed);
        } else {
            m_text.append(";-;-", 4);
        }
    }

    void number(TextBuffer &out, double value, char format, int precision)
    {
        const int length = m_format.quickText(out.room(CsvNumberFormat::maxQuickLength), value,
                                              format, precision);
        if (length)
            out.advance(length);
        else
            out.append(m_format.localeUtf8(value, format, precision));
    }
    void general(TextBuffer &out, double value) { number(out, value, 'g', generalDigits); }
    void fixed(TextBuffer &out, double value) { number(out, value, 'f', coordinateDecimals); }
    void seconds(TextBuffer &out, double value)
    {
        const CsvNumberFormat::Form form = CsvNumberFormat::timeForm(value);
        number(out, value, form.format, form.precision);
    }

    void flush()
    {
        if (m_ok && m_text.size() > 0)
            m_ok = m_device.write(m_text.view().data(), m_text.size()) == m_text.size();
        m_text.clear();
    }

    QIODevice &m_device;
    const CsvNumberFormat m_format;
    TextBuffer m_text{chunkBytes + chunkBytes / 8};
    TextBuffer m_fields{CsvNumberFormat::maxQuickLength * 8};
    bool m_ok = true;
};

} // namespace

bool CsvExport::writeSessionData(QIODevice &device, const Session &session, const QLocale &locale,
                                 const Progress &progress)
{
    const QString &header = hasSampleColumns(session) ? sessionLongHeader : shortHeader;
    const PointRun points = session.getPoints();
    RecordWriter records(device, locale);
    records.writeText(header);
    records.writePoints(points, progress);
    return records.finish();
}

bool CsvExport::writeLap(QIODevice &device, const Session &session, const Lap &lap,
                         const QLocale &locale, const Progress &progress)
{
    // As in the session export, the session's first point decides.
    const QString head = u"Session : %1 \n"_s.arg(oneLine(session.getFileSessionName()))
                         + u"Lap number : %1 \n"_s.arg(lap.getNumLap())
                         + (hasSampleColumns(session) ? lapLongHeader : shortHeader);
    const PointRun points = lap.pointRun();
    RecordWriter records(device, locale);
    records.writeText(head);
    records.writePoints(points, progress);
    return records.finish();
}

double CsvExport::sampleRowTime(double start, std::optional<double> next, qsizetype row,
                                qsizetype rows)
{
    const double stepped = start + double(float(row) * sampleRowSeconds);
    const double last = start + double(float(rows - 1) * sampleRowSeconds);
    if (!next || !(last >= *next))
        return stepped;
    // A next point at the same time or before it (or a time that is no
    // number) leaves no room: the rows stay at the point's own time.
    const double room = *next - start;
    return room > 0.0 ? start + room * double(row) / double(rows) : start;
}

QString CsvExport::number(double value, char format, int precision, const QLocale &locale)
{
    return CsvNumberFormat(locale).text(value, format, precision);
}
