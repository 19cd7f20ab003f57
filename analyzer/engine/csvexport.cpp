#include "csvexport.h"

#include "lap.h"
#include "session.h"

#include <QIODevice>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int generalDigits = 6;
constexpr int coordinateDecimals = 7;
constexpr float sampleRowSeconds = 0.01f; // 100 Hz sample rows below a 10 Hz point

const QString shortHeader = u"TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat."_s;
const QString sessionLongHeader
    = shortHeader + u"; Front Susp.; Front Speed Sups.;  Rear Susp.; Rear Speed Susp."_s;
const QString lapLongHeader = shortHeader
                              + u"; Front Susp.; Front Speed Sups.; Rear Susp.; Rear Speed Susp."_s;

// The long header when the session's first point carries suspension
// samples. A session without points has none to show.
bool hasSampleColumns(const Session &session)
{
    const QList<PointAcquisition> points = session.getAcquisitionList();
    if (points.isEmpty())
        return false;
    const PointAcquisition &first = points.constFirst();
    return !first.getFrontSensorPoints().isEmpty() || !first.getRearSensorPoints().isEmpty();
}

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

// The locale prepared once for the many numbers of an export.
class NumberFormat
{
public:
    explicit NumberFormat(const QLocale &locale)
        : m_locale(locale)
        , m_exponent(locale.exponential())
    {
        m_locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    }

    QString text(double value, char format, int precision) const
    {
        QString text = m_locale.toString(value, format, precision);
        // printf's exponent mark, whatever the locale calls it.
        if (format == 'g' && m_exponent != u"e"_s)
            text.replace(m_exponent, u"e"_s);
        return text.replace(u'.', u',');
    }

private:
    QLocale m_locale;
    QString m_exponent;
};

class RecordWriter
{
public:
    RecordWriter(QTextStream &stream, const QLocale &locale)
        : m_stream(stream)
        , m_format(locale)
    {
    }

    // One record per point, or one per sample row of a point with samples.
    // The rows repeat the point's fields, with the time stepped by 10 ms and
    // "-" for a sensor whose list is shorter than the other's.
    void write(const PointAcquisition &point)
    {
        const QString fields = u';' + fixed(point.getDataCoordX()) + u';'
                               + fixed(point.getDataCoordY()) + u';' + general(point.getDataSpeed())
                               + u';' + general(point.getDataAccelXPHComputed()) + u';'
                               + general(point.getDataAngle()) + u';'
                               + general(point.getDataAccelYPH());
        const QList<LinearSensorPoint> front = point.getFrontSensorPoints();
        const QList<LinearSensorPoint> rear = point.getRearSensorPoints();
        if (front.isEmpty() && rear.isEmpty()) {
            m_stream << '\n' << general(point.getDataTimeSec()) << fields;
            return;
        }
        const qsizetype rows = std::max(front.size(), rear.size());
        for (qsizetype i = 0; i < rows; ++i) {
            const double time = point.getDataTimeSec() + double(float(i) * sampleRowSeconds);
            m_stream << '\n' << general(time) << fields;
            writeSample(front, i);
            writeSample(rear, i);
        }
    }

private:
    void writeSample(const QList<LinearSensorPoint> &samples, qsizetype i)
    {
        if (i < samples.size())
            m_stream << ';' << general(samples[i].position) << ';' << general(samples[i].speed);
        else
            m_stream << ";-;-";
    }

    QString general(double value) const { return m_format.text(value, 'g', generalDigits); }
    QString fixed(double value) const { return m_format.text(value, 'f', coordinateDecimals); }

    QTextStream &m_stream;
    const NumberFormat m_format;
};

bool finish(QTextStream &stream)
{
    stream.flush();
    return stream.status() == QTextStream::Ok;
}

} // namespace

bool CsvExport::writeSessionData(QIODevice &device, const Session &session, const QLocale &locale)
{
    QTextStream stream(&device);
    stream << (hasSampleColumns(session) ? sessionLongHeader : shortHeader);
    RecordWriter records(stream, locale);
    const QList<PointAcquisition> points = session.getAcquisitionList();
    for (const PointAcquisition &point : points)
        records.write(point);
    return finish(stream);
}

bool CsvExport::writeLap(QIODevice &device, const Session &session, const Lap &lap,
                         const QLocale &locale)
{
    QTextStream stream(&device);
    stream << u"Session : %1 \n"_s.arg(oneLine(session.getFileSessionName()))
           << u"Lap number : %1 \n"_s.arg(lap.getNumLap())
           // As in the session export, the session's first point decides.
           << (hasSampleColumns(session) ? lapLongHeader : shortHeader);
    RecordWriter records(stream, locale);
    const QList<PointAcquisition> points = lap.getLapPoints();
    for (const PointAcquisition &point : points)
        records.write(point);
    return finish(stream);
}

QString CsvExport::number(double value, char format, int precision, const QLocale &locale)
{
    return NumberFormat(locale).text(value, format, precision);
}
