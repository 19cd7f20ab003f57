/*
 * Works out the vertical axes of the charts in two independent parts. plan runs through one of the
 * two rule tables and returns a step for each checked quantity, with a flag that is true when none
 * of its blockers is checked. singleLapSetting takes the range, label format and title of one
 * quantity from a lap.
 */
#include "yaxisrules.h"

#include "lap.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

using Q = ChartQuantity;

// A figure range the lap actually holds: its extremes still carry their
// start values (minimum above maximum) when no sample was seen.
YAxisRules::Setting rangeOf(float a, float b, const QString &format, const QString &title)
{
    YAxisRules::Setting setting;
    // Equal extremes still count as a range. With a = 999 and b = -999, hasRange is false while
    // min and max are still put in order, -999 and 999.
    setting.hasRange = a <= b;
    setting.min = std::min(a, b);
    setting.max = std::max(a, b);
    setting.labelFormat = format;
    setting.title = title;
    return setting;
}

} // namespace

const QList<YAxisRules::Rule> &YAxisRules::singleLap()
{
    // Speed has no blockers, so its flag is true whenever it is checked. A blocker may stand later
    // in the table: front suspension blocks acceleration here, and not the reverse.
    static const QList<Rule> rules{
        {Q::Speed, {}},
        {Q::Angle, Q::Speed},
        {Q::Accel, Q::Speed | Q::Angle | Q::FrontSuspension | Q::RearSuspension},
        {Q::FrontSuspension, Q::Speed | Q::Angle | Q::RearSuspension},
        {Q::RearSuspension, Q::Speed | Q::Angle},
        {Q::FrontSpeedSuspension, Q::Speed | Q::Angle},
        {Q::RearSpeedSuspension, Q::Speed | Q::Angle},
    };
    return rules;
}

const QList<YAxisRules::Rule> &YAxisRules::positionComparison()
{
    // Here the blockers all stand in earlier rows. Acceleration therefore blocks front suspension,
    // the opposite of the single lap table.
    static const QList<Rule> rules{
        {Q::Speed, {}},
        {Q::Angle, Q::Speed},
        {Q::Accel, Q::Speed | Q::Angle},
        {Q::FrontSuspension, Q::Speed | Q::Angle | Q::Accel},
        {Q::RearSuspension, Q::Speed | Q::Angle | Q::Accel | Q::FrontSuspension},
        {Q::FrontSpeedSuspension, Q::Speed | Q::Angle | Q::Accel | Q::FrontSuspension},
        {Q::RearSpeedSuspension, Q::Speed | Q::Angle | Q::Accel | Q::FrontSuspension},
    };
    return rules;
}

QList<YAxisRules::Step> YAxisRules::plan(const QList<Rule> &rules, ChartQuantities checked)
{
    QList<Step> steps;
    for (const Rule &rule : rules) {
        // A blocked quantity still gets its step, with a false flag, and steps keep the table's
        // order. Speed and Angle checked give Speed with true, then Angle with false.
        if (checked.testFlag(rule.quantity))
            steps.append({rule.quantity, !(checked & rule.blockers)});
    }
    return steps;
}

YAxisRules::Setting YAxisRules::singleLapSetting(ChartQuantity quantity, const Lap &lap)
{
    // The titles are translated with the main window's texts.
    const QString integers = QStringLiteral("%d");
    Setting setting;
    switch (quantity) {
    case Q::Speed:
        setting = {true, double(lap.getVitesseMin()), double(lap.getVitesseMax()), integers,
                   QCoreApplication::translate("OrvikAnalyzer", "Speed (km/h)")};
        break;
    case Q::Angle:
        // The scale starts at 0 and ends at the larger side: 38 on the left and 42 on the right
        // give 0 to 42.
        setting = {true, 0.0, double(std::max(lap.getAngleMaxGauche(), lap.getAngleMaxDroit())),
                   integers, QCoreApplication::translate("OrvikAnalyzer", "Angle")};
        break;
    case Q::Accel:
        setting = {true, 0.0, std::max(lap.getAccelMax(), lap.getDecelMax()),
                   QStringLiteral("%.2f"), QCoreApplication::translate("OrvikAnalyzer", "Accel/Decel")};
        break;
    case Q::FrontSuspension:
        // The suspension cases go through rangeOf, so a lap without such samples returns hasRange
        // false; the cases above set it to true.
        setting = rangeOf(lap.getFrontSuspensionMin(), lap.getFrontSuspensionMax(), integers,
                          QCoreApplication::translate("OrvikAnalyzer", "Front suspension"));
        break;
    case Q::RearSuspension:
        setting = rangeOf(lap.getRearSuspensionMin(), lap.getRearSuspensionMax(), integers,
                          QCoreApplication::translate("OrvikAnalyzer", "Rear suspension"));
        break;
    case Q::FrontSpeedSuspension:
        setting = rangeOf(lap.getFrontSpeedSuspensionMin(), lap.getFrontSpeedSuspensionMax(),
                          integers, QString());
        break;
    case Q::RearSpeedSuspension:
        setting = rangeOf(lap.getRearSpeedSuspensionMin(), lap.getRearSpeedSuspensionMax(),
                          integers, QString());
        break;
    }
    return setting;
}
