#include "pointacquisition.h"

#include <QDateTime>

#include <climits>
#include <cmath>

namespace {
constexpr float statisticsResetMin = 250000.0f;
constexpr float statisticsResetMax = -250000.0f;
constexpr unsigned int oneHourMs = 3600000;
} // namespace

int roundHalfAwayFromZero(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= double(INT_MIN)))
        return INT_MIN;
    if (rounded > double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

PointAcquisition::PointAcquisition() = default;

PointAcquisition::PointAcquisition(const PointAcquisition &other)
    : QObject()
{
    copyValues(other);
}

PointAcquisition &PointAcquisition::operator=(const PointAcquisition &other)
{
    if (this != &other)
        copyValues(other);
    return *this;
}

void PointAcquisition::copyValues(const PointAcquisition &other)
{
    acquisitionNumber = other.acquisitionNumber;
    dataTimeStamp = other.dataTimeStamp;
    dataTimeSec = other.dataTimeSec;
    dataCoordX = other.dataCoordX;
    dataCoordY = other.dataCoordY;
    dataSpeed = other.dataSpeed;
    dataAngle = other.dataAngle;
    dataAccelXPH = other.dataAccelXPH;
    dataAccelXPHComputed = other.dataAccelXPHComputed;
    dataAccelYPH = other.dataAccelYPH;
    rearSensorPoints = other.rearSensorPoints;
    frontSensorPoints = other.frontSensorPoints;
    frontSensorMoy = other.frontSensorMoy;
    frontSensorMin = other.frontSensorMin;
    frontSensorMax = other.frontSensorMax;
    rearSensorMoy = other.rearSensorMoy;
    rearSensorMin = other.rearSensorMin;
    rearSensorMax = other.rearSensorMax;
    frontSensorSpeedMin = other.frontSensorSpeedMin;
    frontSensorSpeedMax = other.frontSensorSpeedMax;
    rearSensorSpeedMin = other.rearSensorSpeedMin;
    rearSensorSpeedMax = other.rearSensorSpeedMax;
    frontSensorSum = other.frontSensorSum;
    rearSensorSum = other.rearSensorSum;
}

bool PointAcquisition::operator==(const PointAcquisition &other) const
{
    return acquisitionNumber == other.acquisitionNumber && dataAccelXPH == other.dataAccelXPH
           && dataAccelXPHComputed == other.dataAccelXPHComputed
           && dataAccelYPH == other.dataAccelYPH && dataAngle == other.dataAngle
           && dataCoordX == other.dataCoordX && dataCoordY == other.dataCoordY
           && dataSpeed == other.dataSpeed && dataTimeSec == other.dataTimeSec
           && dataTimeStamp == other.dataTimeStamp && frontSensorPoints == other.frontSensorPoints
           && rearSensorPoints == other.rearSensorPoints && frontSensorMoy == other.frontSensorMoy
           && frontSensorMin == other.frontSensorMin && frontSensorMax == other.frontSensorMax
           && rearSensorMoy == other.rearSensorMoy && rearSensorMin == other.rearSensorMin
           && rearSensorMax == other.rearSensorMax;
}

void PointAcquisition::addSensorPoints(QList<LinearSensorPoint> &list, SensorStatistics stats,
                                       const LinearSensorPoint *samples, qsizetype count)
{
    if (count <= 0)
        return;
    // Same result as recomputing over the whole list from the reset values:
    // the sum is accumulated in list order and the extremes only tighten.
    if (list.isEmpty()) {
        stats.sum = 0.0f;
        stats.min = statisticsResetMin;
        stats.max = statisticsResetMax;
        stats.speedMin = statisticsResetMin;
        stats.speedMax = statisticsResetMax;
    }
    if (count > 1) // a single sample grows the list geometrically, as append does
        list.reserve(list.size() + count);
    for (qsizetype i = 0; i < count; ++i) {
        const LinearSensorPoint &sample = samples[i];
        list.append(sample);
        stats.sum += sample.position;
        if (sample.position < stats.min)
            stats.min = sample.position;
        if (sample.position > stats.max)
            stats.max = sample.position;
        stats.speedMin = std::min(stats.speedMin, sample.speed);
        stats.speedMax = std::max(stats.speedMax, sample.speed);
    }
    stats.moy = stats.sum / float(LinearSensorPoint::perMotionPoint);
}

PointAcquisition::SensorStatistics PointAcquisition::frontStatistics()
{
    return {frontSensorSum, frontSensorMoy,      frontSensorMin,
            frontSensorMax, frontSensorSpeedMin, frontSensorSpeedMax};
}

PointAcquisition::SensorStatistics PointAcquisition::rearStatistics()
{
    return {rearSensorSum, rearSensorMoy,      rearSensorMin,
            rearSensorMax, rearSensorSpeedMin, rearSensorSpeedMax};
}

void PointAcquisition::addFrontSensorPoint(LinearSensorPoint sample)
{
    addSensorPoints(frontSensorPoints, frontStatistics(), &sample, 1);
}

void PointAcquisition::addRearSensorPoint(LinearSensorPoint sample)
{
    addSensorPoints(rearSensorPoints, rearStatistics(), &sample, 1);
}

void PointAcquisition::addFrontSensorPoints(const LinearSensorPoint *samples, qsizetype count)
{
    addSensorPoints(frontSensorPoints, frontStatistics(), samples, count);
}

void PointAcquisition::addRearSensorPoints(const LinearSensorPoint *samples, qsizetype count)
{
    addSensorPoints(rearSensorPoints, rearStatistics(), samples, count);
}

int PointAcquisition::getDataSpeedRounded() const
{
    return roundHalfAwayFromZero(dataSpeed);
}

int PointAcquisition::getDataAngleRounded() const
{
    return roundHalfAwayFromZero(dataAngle);
}

QString PointAcquisition::getDataTimeStampToString() const
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(dataTimeStamp, Qt::UTC);
    return time.toString(dataTimeStamp < oneHourMs ? QStringLiteral("mm:ss.zzz")
                                                   : QStringLiteral("hh:mm:ss.zzz"));
}

QString PointAcquisition::getDataCoordXToString(int decimals) const
{
    return QString::number(dataCoordX, 'f', decimals);
}

QString PointAcquisition::getDataCoordYToString(int decimals) const
{
    return QString::number(dataCoordY, 'f', decimals);
}

QString PointAcquisition::getDataAccelXPHToString(int digits) const
{
    return QString::number(dataAccelXPH, 'g', digits);
}

QString PointAcquisition::getDataAccelXPHComputedToString(int digits) const
{
    return QString::number(dataAccelXPHComputed, 'g', digits);
}

QJsonObject PointAcquisition::toJSObject() const
{
    return QJsonObject{
        {QStringLiteral("acquisitionNumber"), qint64(acquisitionNumber)},
        {QStringLiteral("dataTimeStamp"), qint64(dataTimeStamp)},
        {QStringLiteral("dataTimeSec"), dataTimeSec},
        {QStringLiteral("dataCoordX"), dataCoordX},
        {QStringLiteral("dataCoordY"), dataCoordY},
        // A speed that is not a number has no rounded value: null, as JSON
        // writes every other value that is not finite.
        {QStringLiteral("dataSpeed"),
         std::isfinite(dataSpeed) ? QJsonValue(getDataSpeedRounded()) : QJsonValue()},
        {QStringLiteral("dataAngle"), dataAngle},
        {QStringLiteral("dataAccelXPH"), dataAccelXPH},
        {QStringLiteral("dataAccelXPHComputed"), dataAccelXPHComputed},
        {QStringLiteral("dataAccelYPH"), dataAccelYPH},
    };
}
