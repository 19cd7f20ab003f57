/*
 * Encodes a lap, a point or the display options as the JSON texts for the map page, all through
 * the same compact helper.
 */
#include "mappagemessages.h"

#include "lap.h"
#include "pointacquisition.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

QString LapJsObject::text(const Lap &lap)
{
    return compact(lap.toJSObject());
}

QString PointJsObject::text(const PointAcquisition &point)
{
    return compact(point.toJSObject());
}

MapPageOptions MapPageOptions::read(const QString &settingsPath)
{
    const QSettings settings(settingsPath, QSettings::IniFormat);
    // The values fill the members in their declared order, so swapping two of these lines would
    // still compile but exchange two options on the page.
    return {settings.value(QStringLiteral("showLocalMinMax")).toString(),
            settings.value(QStringLiteral("showPartielsPoints")).toString(),
            settings.value(QStringLiteral("useGradientCompare")).toString()};
}

QString MapPageOptions::text() const
{
    return compact({{QStringLiteral("minMax"), minMax},
                    {QStringLiteral("landmarks"), landmarks},
                    {QStringLiteral("compareGradient"), compareGradient}});
}
