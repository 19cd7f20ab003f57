// The JSON texts the map page receives, on a lap whose points and map come
// from the input: byte 0 holds the number of landmarks (low three bits) and
// whether the lap is complete (bit 3); then each landmark (a name and two
// doubles), the three display options (texts), and the points.

#include "fuzzchecks.h"
#include "fuzzpoint.h"

#include "littleendian.h"

#include "lap.h"
#include "map.h"
#include "mappagemessages.h"
#include "session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>

namespace {

// A valid one-line JSON text holding one object.
std::optional<QJsonObject> parsed(const QString &text)
{
    // The parser takes a line break between tokens as blank space, so the one-line rule has to be
    // tested on the text itself.
    if (text.contains(u'\n'))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // fromJson also accepts a text whose top level is an array, hence the separate object test.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// A number read back as it was, or null for a value that is not finite.
bool readsBack(const QJsonValue &value, double expected)
{
    // JSON has no way to write NaN or infinity, so null is the expected form.
    if (!std::isfinite(expected))
        return value.isNull();
    // The comparison is exact, so the text must carry enough digits to give back the same double.
    // A missing member is not a double and fails here.
    return value.isDouble() && value.toDouble() == expected;
}

QString checkPoint(const QJsonValue &value, const PointAcquisition &point)
{
    const QJsonObject object = value.toObject();
    // Ten is the two integers, the speed and the seven numbers checked below, so an extra member
    // is caught by the count and a missing one by its own check.
    if (object.size() != 10)
        return QStringLiteral("a point of %1 members").arg(object.size());
    const auto integer = [&](const char *key, qint64 expected) {
        // The default is chosen to differ from the expected value: when 7 is expected, a missing,
        // fractional or non-numeric member yields 8 and fails.
        return object.value(QLatin1String(key)).toInteger(expected + 1) == expected;
    };
    if (!integer("acquisitionNumber", point.getAcquisitionNumber())
        || !integer("dataTimeStamp", point.getDataTimeStamp()))
        return QStringLiteral("a point's numbers do not read back");
    const QJsonValue speed = object.value(QLatin1String("dataSpeed"));
    // A finite speed is sent rounded to an integer, any other as null. The finite test comes
    // first, so the rounded speed is only asked for when there is one.
    if (std::isfinite(point.getDataSpeed()) ? !integer("dataSpeed", point.getDataSpeedRounded())
                                            : !speed.isNull())
        return QStringLiteral("the speed %1 is sent as %2")
            .arg(point.getDataSpeed())
            .arg(speed.toVariant().toString());
    const std::pair<const char *, double> numbers[] = {
        {"dataTimeSec", point.getDataTimeSec()},
        {"dataCoordX", point.getDataCoordX()},
        {"dataCoordY", point.getDataCoordY()},
        {"dataAngle", point.getDataAngle()},
        {"dataAccelXPH", point.getDataAccelXPH()},
        {"dataAccelXPHComputed", point.getDataAccelXPHComputed()},
        {"dataAccelYPH", point.getDataAccelYPH()},
    };
    for (const auto &[key, expected] : numbers) {
        if (!readsBack(object.value(QLatin1String(key)), expected))
            return QStringLiteral("%1 %2 does not read back").arg(QLatin1String(key)).arg(expected);
    }
    return {};
}

QString checkPoints(const QJsonValue &value, const QList<PointAcquisition> &points,
                    const char *what)
{
    const QJsonArray array = value.toArray();
    // toArray gives an empty array for anything that is not one, so without the isArray test a
    // missing member would pass for an empty list.
    if (!value.isArray() || array.size() != points.size())
        return QStringLiteral("%1: %2 points for %3")
            .arg(QLatin1String(what))
            .arg(array.size())
            .arg(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (const QString fault = checkPoint(array.at(i), points.at(i)); !fault.isEmpty())
            return QLatin1String(what) + QStringLiteral(": ") + fault;
    }
    return {};
}

QString checkLap(const Lap &lap, const Map &map)
{
    const std::optional<QJsonObject> object = parsed(LapJsObject::text(lap));
    // The seven are lapPoints, maxSpeeds, minSpeeds, landmarks, accelMax, decelMax and isComplete,
    // all compared below.
    if (!object || object->size() != 7)
        return QStringLiteral("the lap is not one JSON object of seven members");
    QList<PointAcquisition> drawn = lap.getLapPoints();
    // The lap is sent as a closed line with its first point repeated at the end, so 60 points
    // become 61. An empty lap has no first point and stays empty.
    if (!drawn.isEmpty())
        drawn.append(drawn.constFirst());
    for (const QString &fault :
         {checkPoints(object->value(u"lapPoints"), drawn, "lapPoints"),
          checkPoints(object->value(u"maxSpeeds"), lap.getMaxSpeeds(), "maxSpeeds"),
          checkPoints(object->value(u"minSpeeds"), lap.getMinSpeeds(), "minSpeeds")}) {
        if (!fault.isEmpty())
            return fault;
    }
    // The sent places are compared with what the map holds, not with the count in the input, since
    // the two can differ when names repeat.
    const QMap<QString, QGeoCoordinate> landmarks = map.getAllLandmarks();
    const QJsonArray sent = object->value(u"landmarks").toArray();
    if (sent.size() != landmarks.size())
        return QStringLiteral("%1 landmarks sent of %2").arg(sent.size()).arg(landmarks.size());
    qsizetype i = 0;
    // QMap iterates in key order, so the places must be sent in the order of the landmark names
    // although the names are not sent. The equal sizes tested above keep the index in range.
    for (const QGeoCoordinate &landmark : landmarks) {
        const QJsonObject place = sent.at(i++).toObject();
        if (place.size() != 2 || !readsBack(place.value(u"lat"), landmark.latitude())
            || !readsBack(place.value(u"lng"), landmark.longitude()))
            return QStringLiteral("landmark %1 does not read back").arg(i);
    }
    // The deceleration is compared by magnitude, so it may be sent with a minus sign, and null is
    // accepted only when the lap's value is not finite.
    if (!readsBack(object->value(u"accelMax"), lap.getAccelMax())
        || !(object->value(u"decelMax").isNull()
                 ? !std::isfinite(lap.getDecelMax())
                 : std::fabs(object->value(u"decelMax").toDouble()) == lap.getDecelMax())
        || object->value(u"isComplete") != QJsonValue(lap.isComplete()))
        return QStringLiteral("the lap's figures do not read back");
    return {};
}

QString check(const QByteArray &input)
{
    FuzzInput in(input);
    // A first byte of 10 (2 | 8) means two landmarks and a complete lap.
    const unsigned char flags = in.byte();
    auto map = std::make_shared<Map>();
    for (int i = 0; i < (flags & 7); ++i) {
        const QString name = in.text();
        // The latitude is read in its own statement because the order in which a call's arguments
        // are evaluated is not fixed, and two reads in one call could swap the values.
        const double latitude = in.number<double>();
        map->addRepereMark(name, QGeoCoordinate(latitude, in.number<double>()));
    }
    // A braced list is evaluated from left to right, so the three texts are taken in the order
    // they have in the input.
    const MapPageOptions options{in.text(), in.text(), in.text()};

    QList<PointAcquisition> points;
    // Only whole points are read; leftover bytes shorter than one point are ignored.
    while (in.has(FuzzPoint::bytes))
        points.append(FuzzPoint::read(in));

    // The lap is given the session's address, so the session is declared first and outlives it.
    Session session(QStringLiteral("/sessions/2024-05-17 at 14h05.tq1"));
    session.setMapInfos(map);
    Lap lap(&session);
    lap.setLapPoints(points);
    lap.setIsComplete((flags & 8) != 0);
    if (const QString fault = checkLap(lap, *map); !fault.isEmpty())
        return fault;

    // Each point is also sent alone as a cursor and must have the same ten members as within a
    // lap.
    for (const PointAcquisition &point : points) {
        const std::optional<QJsonObject> cursor = parsed(PointJsObject::text(point));
        if (!cursor)
            return QStringLiteral("a cursor is not one JSON object");
        if (const QString fault = checkPoint(*cursor, point); !fault.isEmpty())
            return QStringLiteral("cursor: ") + fault;
    }

    // The options are compared as texts, so "true" has to arrive as a JSON string and not as a
    // boolean.
    const std::optional<QJsonObject> sent = parsed(options.text());
    if (!sent || sent->size() != 3 || sent->value(u"minMax") != options.minMax
        || sent->value(u"landmarks") != options.landmarks
        || sent->value(u"compareGradient") != options.compareGradient)
        return QStringLiteral("the options do not read back");
    return {};
}

QList<QByteArray> seeds()
{
    QByteArray ride;
    for (quint32 i = 0; i < 60; ++i) {
        // The speed swings between 20 and 140 with a period of about 25 points, so the 60 points
        // pass through several maxima and minima.
        const double speed = 80.0 + 60.0 * std::sin(i / 4.0);
        ride += FuzzPoint::bytesOf(
            i, i * 100, {i / 10.0, 2.35 + i * 1e-5, 48.85, speed, -30.5 + i, 0.2, 0.25, 0.0});
    }
    const QByteArray landmarks = shortText("Start") + littleEndianBytes(48.85)
                                 + littleEndianBytes(2.35) + shortText("Time1")
                                 + littleEndianBytes(48.86) + littleEndianBytes(2.36);
    const QByteArray options = shortText("true") + shortText("false") + shortText({});
    // The second seed has no landmarks and feeds non-finite and extreme doubles to one point. The
    // third puts quotes, a backslash and control characters in the texts, and a NaN latitude with
    // a longitude of 200 in its landmark.
    return {
        char(2 | 8) + landmarks + options + ride,
        char(0) + options
            + FuzzPoint::bytesOf(7, 700, {NAN, INFINITY, -INFINITY, NAN, 1e308, -0.0, 5e-324, 1.0}),
        char(1) + shortText("start \"quoted\" \\ \xc3\xa9") + littleEndianBytes(NAN)
            + littleEndianBytes(200.0) + shortText("\x01\x1f\"") + shortText("\xe2\x80\xa8")
            + shortText("x") + ride.left(FuzzPoint::bytes * 3),
    };
}

} // namespace

FuzzTarget mapPageJsonTarget()
{
    return {"map_page_json", check, seeds};
}
