#include "pointvalues.h"

#include <cmath>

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
