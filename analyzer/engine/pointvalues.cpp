#include "pointvalues.h"

#include <climits>
#include <cmath>

int roundHalfAwayFromZero(double value)
{
    const double rounded = std::round(value);
    if (!(rounded >= double(INT_MIN)))
        return INT_MIN;
    if (rounded > double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(rounded);
}

int PointValues::speedRounded() const
{
    return roundHalfAwayFromZero(dataSpeed);
}

int PointValues::angleRounded() const
{
    return roundHalfAwayFromZero(dataAngle);
}

QJsonObject PointValues::toJSObject() const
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
         std::isfinite(dataSpeed) ? QJsonValue(speedRounded()) : QJsonValue()},
        {QStringLiteral("dataAngle"), dataAngle},
        {QStringLiteral("dataAccelXPH"), dataAccelXPH},
        {QStringLiteral("dataAccelXPHComputed"), dataAccelXPHComputed},
        {QStringLiteral("dataAccelYPH"), dataAccelYPH},
    };
}
