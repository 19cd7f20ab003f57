// The two CSV exports of a session, on points whose values come from the
// input. Byte 0 chooses the locale, byte 1 where the lap starts and its
// number, then come the session file's name (a length byte and its UTF-8
// bytes) and the points: a byte with the counts of front (low four bits)
// and rear samples (high four bits), the point, then a position and a speed
// float for each sample.

#include "fuzzchecks.h"
#include "fuzzpoint.h"

#include "littleendian.h"

#include "csvexport.h"
#include "csvnumberformat.h"
#include "lap.h"
#include "session.h"

#include <QBuffer>

#include <cfloat>
#include <cmath>
#include <optional>

namespace {

const QString shortHeader = QStringLiteral("TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.");
const QString sessionLongHeader = shortHeader
                                  + QStringLiteral("; Front Susp.; Front Speed Sups.;  Rear "
                                                   "Susp.; Rear Speed Susp.");
const QString lapLongHeader = shortHeader
                              + QStringLiteral("; Front Susp.; Front Speed Sups.; Rear Susp.; "
                                               "Rear Speed Susp.");

// The interface languages' locales, and the C locale.
QLocale localeOf(unsigned char byte)
{
    switch (byte % 4) {
    case 0:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 1:
        return QLocale(QLocale::French, QLocale::France);
    case 2:
        return QLocale(QLocale::German, QLocale::Germany);
    default:
        return QLocale::c();
    }
}

constexpr qsizetype pointBytes = 1 + FuzzPoint::bytes;

QList<PointAcquisition> readPoints(FuzzInput &in)
{
    QList<PointAcquisition> points;
    while (in.has(pointBytes)) {
        const unsigned char counts = in.byte();
        PointAcquisition point = FuzzPoint::read(in);
        for (int i = 0; i < (counts & 0x0f); ++i)
            point.addFrontSensorPoint({unsigned(i), in.number<float>(), in.number<float>()});
        for (int i = 0; i < (counts >> 4); ++i)
            point.addRearSensorPoint({unsigned(i), in.number<float>(), in.number<float>()});
        points.append(point);
    }
    return points;
}

// A field read back as a reader of the format does: the decimal comma made
// the locale's decimal point again and the exponent mark the locale's own.
// Values that are not numbers are written as printf writes them.
std::optional<double> readNumber(QString field, const QLocale &locale)
{
    if (field == u"nan")
        return std::nan("");
    if (field == u"inf" || field == u"-inf")
        return field.startsWith(u'-') ? -INFINITY : INFINITY;
    if (field.contains(u'.'))
        return std::nullopt;
    field.replace(u',', locale.decimalPoint());
    field.replace(u'e', locale.exponential());
    bool ok = false;
    const double value = locale.toDouble(field, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

constexpr CsvNumberFormat::Form generalForm{'g', 6};
constexpr CsvNumberFormat::Form coordinateForm{'f', 7};

// Whether the text is the value in the form's precision: six significant
// digits, or seven decimals, or for a time those of its own form.
bool readsBack(const QString &field, double value, CsvNumberFormat::Form form,
               const QLocale &locale)
{
    const std::optional<double> read = readNumber(field, locale);
    if (!read)
        return false;
    if (!std::isfinite(value) || !std::isfinite(*read))
        return sameFloat(value, *read) || (std::isnan(value) && std::isnan(*read));
    const double error = std::fabs(*read - value);
    const double allowed = form.format == 'g'
                               ? 0.5 * std::pow(10.0, 1 - form.precision) * std::fabs(value)
                               : 0.5 * std::pow(10.0, -form.precision);
    return error <= allowed * (1 + 1e-9) + std::fabs(value) * DBL_EPSILON + DBL_TRUE_MIN;
}

bool breaksLine(QChar c)
{
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

// Whether the lap's first line names the session: its file name, where each
// character that would break the line is a blank.
bool namesTheSession(const QString &line, const QString &name)
{
    const QString prefix = QStringLiteral("Session : ");
    if (line.size() != prefix.size() + name.size() + 1 || !line.startsWith(prefix)
        || !line.endsWith(u' '))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar written = line.at(prefix.size() + i);
        if (written != (breaksLine(name.at(i)) ? QChar(u' ') : name.at(i)))
            return false;
    }
    return true;
}

// Row row of a point's rows, whose first is at time.
QString checkRecord(const QString &line, const PointAcquisition &point, qsizetype row, double time,
                    const QLocale &locale)
{
    const QList<LinearSensorPoint> front = point.getFrontSensorPoints();
    const QList<LinearSensorPoint> rear = point.getRearSensorPoints();
    const bool samples = !front.isEmpty() || !rear.isEmpty();
    const QStringList fields = line.split(u';');
    if (fields.size() != (samples ? 11 : 7))
        return QStringLiteral("a record of %1 fields: %2").arg(fields.size()).arg(line);

    const double general[] = {time, point.getDataSpeed(), point.getDataAccelXPHComputed(),
                              point.getDataAngle(), point.getDataAccelYPH()};
    const int generalFields[] = {0, 3, 4, 5, 6};
    for (int i = 0; i < 5; ++i) {
        const CsvNumberFormat::Form form = i == 0 ? CsvNumberFormat::timeForm(time) : generalForm;
        if (!readsBack(fields.at(generalFields[i]), general[i], form, locale))
            return QStringLiteral("field %1 \"%2\" does not read back as %3")
                .arg(generalFields[i] + 1)
                .arg(fields.at(generalFields[i]))
                .arg(general[i], 0, 'g', 17);
    }
    if (!readsBack(fields.at(1), point.getDataCoordX(), coordinateForm, locale)
        || !readsBack(fields.at(2), point.getDataCoordY(), coordinateForm, locale))
        return QStringLiteral("a coordinate does not read back: %1").arg(line);
    if (!samples)
        return {};
    const auto sampleFields = [&](const QList<LinearSensorPoint> &list, int first) {
        if (row >= list.size())
            return fields.at(first) == u"-" && fields.at(first + 1) == u"-";
        return readsBack(fields.at(first), list.at(row).position, generalForm, locale)
               && readsBack(fields.at(first + 1), list.at(row).speed, generalForm, locale);
    };
    if (!sampleFields(front, 7) || !sampleFields(rear, 9))
        return QStringLiteral("a sample does not read back: %1").arg(line);
    return {};
}

// The records of points, from line first of lines on, to the last line.
QString checkRecords(const QStringList &lines, qsizetype first,
                     const QList<PointAcquisition> &points, const QLocale &locale)
{
    qsizetype at = first;
    for (qsizetype p = 0; p < points.size(); ++p) {
        const PointAcquisition &point = points.at(p);
        const qsizetype rows = std::max<qsizetype>(
            1, std::max(point.getFrontSensorPoints().size(), point.getRearSensorPoints().size()));
        const std::optional<double> next = p + 1 < points.size()
                                               ? std::optional(points.at(p + 1).getDataTimeSec())
                                               : std::nullopt;
        for (qsizetype row = 0; row < rows; ++row, ++at) {
            if (at >= lines.size())
                return QStringLiteral("records missing");
            const double time = CsvExport::sampleRowTime(point.getDataTimeSec(), next, row, rows);
            if (const QString fault = checkRecord(lines.at(at), point, row, time, locale);
                !fault.isEmpty())
                return fault;
        }
    }
    return at == lines.size() ? QString() : QStringLiteral("lines after the last record");
}

QString check(const QByteArray &input)
{
    FuzzInput in(input);
    const QLocale locale = localeOf(in.byte());
    const unsigned char lapByte = in.byte();
    const QString fileName = in.text();
    Session session(QStringLiteral("/sessions/") + fileName);
    const QList<PointAcquisition> points = readPoints(in);
    session.setAcquisitionList(points);
    const bool longHeader = !points.isEmpty()
                            && (!points.constFirst().getFrontSensorPoints().isEmpty()
                                || !points.constFirst().getRearSensorPoints().isEmpty());

    QBuffer sessionData;
    sessionData.open(QIODevice::WriteOnly);
    if (!CsvExport::writeSessionData(sessionData, session, locale))
        return QStringLiteral("the session data was not written");
    const QByteArray text = sessionData.data();
    if (text.endsWith('\n') || text.contains('\r'))
        return QStringLiteral("a line break other than one LF between lines");
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    if (lines.constFirst() != (longHeader ? sessionLongHeader : shortHeader))
        return QStringLiteral("the header is %1").arg(lines.constFirst());
    if (const QString fault = checkRecords(lines, 1, points, locale); !fault.isEmpty())
        return QStringLiteral("session data: ") + fault;

    // The lap: the points from where byte 1 says on.
    const QList<PointAcquisition> lapPoints = points.mid(lapByte % (points.size() + 1));
    Lap lap(&session);
    lap.setLapPoints(lapPoints);
    lap.setNumLap(lapByte);
    QBuffer lapData;
    lapData.open(QIODevice::WriteOnly);
    if (!CsvExport::writeLap(lapData, session, lap, locale))
        return QStringLiteral("the lap was not written");
    const QByteArray lapText = lapData.data();
    if (lapText.endsWith('\n') || lapText.contains('\r'))
        return QStringLiteral("a line break other than one LF between the lap's lines");
    const QStringList lapLines = QString::fromUtf8(lapText).split(u'\n');
    if (lapLines.size() < 3 || !namesTheSession(lapLines.at(0), session.getFileSessionName())
        || lapLines.at(1) != QStringLiteral("Lap number : %1 ").arg(lapByte)
        || lapLines.at(2) != (longHeader ? lapLongHeader : shortHeader))
        return QStringLiteral("the lap's leading lines are %1").arg(lapLines.mid(0, 3).join(u'|'));
    if (const QString fault = checkRecords(lapLines, 3, lapPoints, locale); !fault.isEmpty())
        return QStringLiteral("lap: ") + fault;
    return {};
}

// A point with the time, coordinates, speed, filtered acceleration, angle
// and lateral acceleration given, and pairs of sample values.
QByteArray pointBytesOf(const QList<double> &values, const QList<float> &front,
                        const QList<float> &rear)
{
    QByteArray bytes(1, char((front.size() / 2) | ((rear.size() / 2) << 4)));
    bytes += FuzzPoint::bytesOf(7, 700,
                                {values.at(0), values.at(1), values.at(2), values.at(3),
                                 values.at(5), 0.0, values.at(4), values.at(6)});
    for (const float value : front + rear)
        bytes += littleEndianBytes(value);
    return bytes;
}

QList<QByteArray> seeds()
{
    const QByteArray name = "2024-05-17 at 14h05.tq1";
    const QByteArray plain = pointBytesOf({12.5, 2.35, 48.8566, 1234.5, -0.25, 0.0000123, 2.0}, {},
                                          {});
    const QByteArray sampled = pointBytesOf({12.6, 2.3500001, 48.85661, 120.0, 0.5, -41.3, 0.0},
                                            {10.5f, -250.25f, 11.5f, 3.0f}, {20.0f, 1500.0f});
    const QByteArray noFix = pointBytesOf(
        {0.1, double(FLT_MAX), double(FLT_MAX), NAN, INFINITY, -INFINITY, 1e-300}, {}, {});
    // Past 10,000 s, where the times keep their hundredths.
    const QByteArray late = pointBytesOf({10000.05, 2.35, 48.8566, 80.0, 0.1, 12.0, 0.0},
                                         {10.5f, -250.25f, 11.5f, 3.0f}, {20.0f, 1500.0f});
    return {
        QByteArray("\x00\x01", 2) + char(name.size()) + name + plain + sampled + plain,
        QByteArray("\x01\x01", 2) + char(name.size()) + name + late + late,
        QByteArray("\x01\x02", 2) + char(name.size()) + name + sampled + plain + noFix,
        QByteArray("\x02\x00", 2) + char(name.size()) + name,
        QByteArray("\x03\x05", 2) + char(3) + "a b" + noFix + sampled,
    };
}

} // namespace

FuzzTarget csvExportTarget()
{
    return {"csv_export", check, seeds};
}
