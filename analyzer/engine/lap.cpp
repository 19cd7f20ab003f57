/*
 * Holds a lap's points and figures, and turns them into texts and into JSON for the map page.
 * Points come in through setPointRun() or addLapPoint(), which run computeLapInfos() to refresh
 * the figures, the sectors and the places of the local speed extremes. Those places are indexes
 * into lapPoints, so points and places must change together. The text getters read the stored
 * figures and compute none; a suspension extreme still at its start value reads as no value. The
 * session is reached through a guarded pointer and may be gone.
 */
#include "lap.h"

#include "map.h"
#include "session.h"

#include <QJsonArray>

#include <cmath>

namespace {

// From here two decimals can round up to 1.00, whose last two digits would read 00 without the
// second being counted.
constexpr unsigned int carryFromMs = 995;
constexpr unsigned int msPerSecond = 1000;
constexpr unsigned int msPerMinute = 60 * msPerSecond;
constexpr unsigned int msPerHour = 60 * msPerMinute;

const QString noValue = QStringLiteral(" - ");

QString valueText(double value, int decimals, const char *unit, bool shown)
{
    return shown ? QString::number(value, 'f', decimals) + QLatin1String(unit) : noValue;
}

// A suspension position: none without data or while it holds its start value.
QString positionText(float value, int decimals, bool available, float startValue)
{
    // The comparison is exact and made in float: a figure no sample has changed still holds the
    // very start value its field was given.
    return valueText(value, decimals, " mm", available && value != startValue);
}

// A suspension speed: none without data, at its start value or at exactly 0.
QString speedText(float value, int decimals, bool available, float startValue)
{
    return valueText(value, decimals, " mm/s", available && value != startValue && value != 0.0f);
}

QString twoDigits(unsigned int value)
{
    // Two is a least width, not a limit: 7 gives "07" and 100 gives "100".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

Lap::Lap(Session *session)
    : parentSession(session)
{
    // The sensor flags are taken once, here; later changes in the session reach the lap only
    // through the setters.
    if (session) {
        frontSuspensionAvailable = session->getHasFrontSensorData();
        rearSuspensionAvailable = session->getHasRearSensorData();
    }
}

Lap::Lap(const Lap *other)
{
    // A null other leaves a lap with its default values.
    if (other)
        *this = *other;
    // Assignment copies the marks too, so they are cleared after it.
    bestPartiels.clear();
}

Session *Lap::getParentSession() const
{
    return parentSession.data();
}

int Lap::getAngleMaxGauche() const
{
    // Left leans are stored as negative degrees, starting from 0: -48 is given as 48.
    return std::abs(angleMaxGauche);
}

double Lap::getDecelMax() const
{
    return std::fabs(decelMax);
}

void Lap::setLapPoints(const QList<PointAcquisition> &points)
{
    setPointRun(PointRun::of(points));
}

void Lap::setPointRun(PointRun points)
{
    // The points must be in place first, as both computations read lapPoints. Extremes already
    // held are only widened: a lap with a top speed of 200 keeps it when the new points reach 180.
    lapPoints = std::move(points);
    computeLapInfos();
    computeLapLength();
}

void Lap::addLapPoint(const PointAcquisition &point)
{
    // The whole run is copied out and rebuilt for each point, so a long lap is better set in one
    // go.
    QList<PointAcquisition> points = lapPoints.toList();
    points.append(point);
    lapPoints = PointRun::of(points);
    computeLapInfos();
}

QMap<int, QList<PointAcquisition>> Lap::getPartiels() const
{
    QMap<int, QList<PointAcquisition>> sectors;
    // A sector without points keeps its key with an empty list, so later sectors keep their
    // numbers.
    for (auto it = partiels.cbegin(); it != partiels.cend(); ++it)
        sectors.insert(it.key(), it->toList());
    return sectors;
}

QList<PointAcquisition> Lap::pointsAt(const QList<qsizetype> &places) const
{
    QList<PointAcquisition> points;
    points.reserve(places.size());
    // Places must come from the current points; computeLapInfos() clears them before it looks for
    // new ones, even when the lap is empty.
    for (const qsizetype i : places)
        points.append(lapPoints.point(i));
    return points;
}

unsigned int Lap::getDurationPartiel(int j) const
{
    if (j < 0 || j >= partiels.size())
        return noDuration;
    const auto sector = partiels.constFind(j);
    // A first sector that was not ridden whole is stored as an empty run and ends here.
    if (sector == partiels.cend() || sector->isEmpty())
        return noDuration;
    // Points from 61500 to 95000 ms give 33500. A sector of a single point gives 0, which is a
    // time and not noDuration.
    return sector->at(sector->size() - 1).timeStamp() - sector->at(0).timeStamp();
}

QString Lap::getDurationPartielStr(int j) const
{
    const unsigned int ms = getDurationPartiel(j);
    // Without this test noDuration would be written as a time of more than 1193 hours.
    return ms == noDuration ? QString() : getStrValue(ms);
}

QString Lap::getStrValue(unsigned int ms)
{
    const unsigned int rest = ms % msPerSecond;
    // 59996 ms has a rest of 996 and becomes 60000, giving "01:00.00"; uncarried it would read
    // "00:59.00". 1234 ms stays as it is and gives "00:01.23".
    if (rest >= carryFromMs)
        ms = ms - rest + msPerSecond;
    // The hundredths are the millisecond digits rounded to two decimals.
    const QString hundredths = QString::number(double(ms % msPerSecond) / msPerSecond, 'f', 2)
                                   .right(2);
    QString text;
    // Tested after the carry, so 3599996 ms already shows its hour: "01:00:00.00".
    if (ms >= msPerHour)
        text = twoDigits(ms / msPerHour) + QLatin1Char(':');
    return text + twoDigits(ms / msPerMinute % 60) + QLatin1Char(':')
           + twoDigits(ms / msPerSecond % 60) + QLatin1Char('.') + hundredths;
}

QString Lap::getAccelMaxToString(int decimals) const
{
    // Accelerations have no start value that means "none": a lap without points shows zero.
    return valueText(accelMax, decimals, " g", true);
}

QString Lap::getDecelMaxToString(int decimals) const
{
    return valueText(getDecelMax(), decimals, " g", true);
}

QString Lap::getFrontSuspensionMinToString(int decimals) const
{
    // The last argument must equal the start value of the field in the class, or a lap without
    // samples would show that huge number.
    return positionText(frontSuspensionMin, decimals, frontSuspensionAvailable, FLT_MAX);
}

QString Lap::getFrontSuspensionMaxToString(int decimals) const
{
    return positionText(frontSuspensionMax, decimals, frontSuspensionAvailable, -FLT_MAX);
}

QString Lap::getFrontSuspensionAvgToString(int decimals) const
{
    // An average of 0 is shown, since only missing sensor data hides it.
    return valueText(frontSuspensionAverage, decimals, " mm", frontSuspensionAvailable);
}

QString Lap::getRearSuspensionMinToString(int decimals) const
{
    return positionText(rearSuspensionMin, decimals, rearSuspensionAvailable, FLT_MAX);
}

QString Lap::getRearSuspensionMaxToString(int decimals) const
{
    return positionText(rearSuspensionMax, decimals, rearSuspensionAvailable, -FLT_MAX);
}

QString Lap::getRearSuspensionAvgToString(int decimals) const
{
    return valueText(rearSuspensionAverage, decimals, " mm", rearSuspensionAvailable);
}

QString Lap::getFrontSpeedSuspensionMinToString(int decimals) const
{
    return speedText(frontSpeedSuspensionMin, decimals, frontSuspensionAvailable, noSpeedMin);
}

QString Lap::getFrontSpeedSuspensionAvgToString(int decimals) const
{
    // The average starts at 0, which speedText() hides anyway.
    return speedText(frontSpeedSuspensionAvg, decimals, frontSuspensionAvailable, 0.0f);
}

QString Lap::getFrontSpeedSuspensionMaxToString(int decimals) const
{
    return speedText(frontSpeedSuspensionMax, decimals, frontSuspensionAvailable, noSpeedMax);
}

QString Lap::getRearSpeedSuspensionMinToString(int decimals) const
{
    return speedText(rearSpeedSuspensionMin, decimals, rearSuspensionAvailable, noSpeedMin);
}

QString Lap::getRearSpeedSuspensionAvgToString(int decimals) const
{
    return speedText(rearSpeedSuspensionAvg, decimals, rearSuspensionAvailable, 0.0f);
}

QString Lap::getRearSpeedSuspensionMaxToString(int decimals) const
{
    return speedText(rearSpeedSuspensionMax, decimals, rearSuspensionAvailable, noSpeedMax);
}

QJsonObject Lap::toJSObject() const
{
    QJsonArray points;
    for (qsizetype i = 0; i < lapPoints.size(); ++i)
        points.append(lapPoints.at(i).values().toJSObject());
    if (!lapPoints.isEmpty())
        points.append(lapPoints.at(0).values().toJSObject());
    const auto pointArray = [this](const QList<qsizetype> &places) {
        QJsonArray array;
        for (const qsizetype i : places)
            array.append(lapPoints.at(i).values().toJSObject());
        return array;
    };

    QJsonArray landmarks;
    // Without a session or a map the array stays empty but is still written. Landmarks follow the
    // order of their map keys, and the keys themselves are left out.
    if (const MapPtr map = parentSession ? parentSession->getMapInfos() : nullptr) {
        const QMap<QString, QGeoCoordinate> all = map->getAllLandmarks();
        for (const QGeoCoordinate &landmark : all)
            landmarks.append(QJsonObject{{QStringLiteral("lat"), landmark.latitude()},
                                         {QStringLiteral("lng"), landmark.longitude()}});
    }

    // The page finds the values by these names. decelMax goes out with its stored sign, so braking
    // at 1.2 g is -1.2 here and 1.2 from getDecelMax().
    return QJsonObject{
        {QStringLiteral("lapPoints"), points},
        {QStringLiteral("maxSpeeds"), pointArray(maxSpeeds)},
        {QStringLiteral("minSpeeds"), pointArray(minSpeeds)},
        {QStringLiteral("landmarks"), landmarks},
        {QStringLiteral("accelMax"), accelMax},
        {QStringLiteral("decelMax"), decelMax},
        {QStringLiteral("isComplete"), complete},
    };
}
