/*
 * Decides which checked quantities set the lap chart's Y axis and what they put on it. A rule
 * table lists the quantities in drawing order with their blockers, and plan turns it into steps
 * for the boxes that are checked. For a step that sets the axis, the caller then asks the matching
 * setting method for range, format and title. The tables and plan know nothing of the laps; only
 * the setting methods read them, from extremes the laps already hold.
 */
#include "yaxisrules.h"

#include "lap.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using Q = ChartQuantity;

// The range over the laps' extremes (minimum, maximum) that hold a value: a
// lap's extremes still carry their start values (minimum above maximum) when
// it has no sample of the quantity.
YAxisRules::Setting rangeOver(std::initializer_list<std::pair<double, double>> extremes,
                              bool cutTowardZero, const QString &format, const QString &title)
{
    // Format and title are filled in even when no pair holds a value; hasRange then stays false,
    // and min and max are not to be used.
    YAxisRules::Setting setting;
    setting.labelFormat = format;
    setting.title = title;
    for (const auto &[low, high] : extremes) {
        // Tested on the raw values, before any cutting, since cutting could make a reversed pair
        // equal. Equal extremes pass, because a single value is still a range.
        if (low > high)
            continue;
        // Cutting goes toward zero at both ends, so -3.7 to 12.9 becomes -3 to 12.
        const double min = cutTowardZero ? std::trunc(low) : low;
        const double max = cutTowardZero ? std::trunc(high) : high;
        // The first pair that counts replaces the initial 0 instead of being merged with it;
        // otherwise extremes of 40 to 90 would give a range from 0.
        setting.min = setting.hasRange ? std::min(setting.min, min) : min;
        setting.max = setting.hasRange ? std::max(setting.max, max) : max;
        setting.hasRange = true;
    }
    return setting;
}

} // namespace

// Here accel gives way to the suspensions, although it comes before them: with accel and front
// suspension checked, only front suspension sets the axis. Suspension speeds block nothing, so
// accel with front suspension speed yields two steps that set it, and the later one wins. The
// table is built on the first call and the reference stays valid afterwards.
const QList<YAxisRules::Rule> &YAxisRules::singleLap()
{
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

// Unlike in the single-lap table, a quantity is blocked only by ones listed before it, so accel
// keeps the axis when a suspension is checked too. Rear suspension blocks nothing: checked with
// rear suspension speed, both set the axis and the speed, coming last, wins.
const QList<YAxisRules::Rule> &YAxisRules::positionComparison()
{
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

// The steps keep the order of the rules, which matters because a later step overwrites the axis of
// an earlier one. Blockers are tested against everything checked, not only against the quantities
// already planned.
QList<YAxisRules::Step> YAxisRules::plan(const QList<Rule> &rules, ChartQuantities checked)
{
    QList<Step> steps;
    for (const Rule &rule : rules) {
        if (checked.testFlag(rule.quantity))
            steps.append({rule.quantity, !(checked & rule.blockers)});
    }
    return steps;
}

// Speed, angle and accel always report a range; the suspension quantities go through rangeOver,
// which reports none when the lap's minimum is above its maximum.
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
        // Both lean sides are drawn as positive numbers, so one axis from 0 to the larger of the
        // two maxima holds them: 41 left and 38 right give 0 to 41.
        setting = {true, 0.0, double(std::max(lap.getAngleMaxGauche(), lap.getAngleMaxDroit())),
                   integers, QCoreApplication::translate("OrvikAnalyzer", "Angle")};
        break;
    case Q::Accel:
        // Braking is drawn as a positive curve as well, so the axis starts at 0 and ends at the
        // stronger of the two.
        setting = {true, 0.0, std::max(lap.getAccelMax(), lap.getDecelMax()),
                   QStringLiteral("%.2f"),
                   QCoreApplication::translate("OrvikAnalyzer", "Accel/Decel")};
        break;
    case Q::FrontSuspension:
        setting = rangeOver({{lap.getFrontSuspensionMin(), lap.getFrontSuspensionMax()}}, false,
                            integers,
                            QCoreApplication::translate("OrvikAnalyzer", "Front suspension"));
        break;
    case Q::RearSuspension:
        setting = rangeOver({{lap.getRearSuspensionMin(), lap.getRearSuspensionMax()}}, false,
                            integers,
                            QCoreApplication::translate("OrvikAnalyzer", "Rear suspension"));
        break;
    case Q::FrontSpeedSuspension:
        // The title is left null so that the caller can put the series' name in its place.
        setting = rangeOver({{lap.getFrontSpeedSuspensionMin(), lap.getFrontSpeedSuspensionMax()}},
                            false, integers, QString());
        break;
    case Q::RearSpeedSuspension:
        setting = rangeOver({{lap.getRearSpeedSuspensionMin(), lap.getRearSpeedSuspensionMax()}},
                            false, integers, QString());
        break;
    }
    return setting;
}

// Each lap contributes one pair of extremes and rangeOver merges them: speeds of 60 to 210 and 55
// to 198 give 55 to 210. A lap whose pair is reversed drops out, and the other lap alone sets the
// range.
YAxisRules::Setting YAxisRules::positionComparisonSetting(ChartQuantity quantity,
                                                          const Lap &reference, const Lap &compared)
{
    const QString integers = QStringLiteral("%d");
    const Lap &a = reference;
    const Lap &b = compared;
    switch (quantity) {
    case Q::Speed:
        return rangeOver(
            {{a.getVitesseMin(), a.getVitesseMax()}, {b.getVitesseMin(), b.getVitesseMax()}}, false,
            integers, QCoreApplication::translate("OrvikAnalyzer", "Speed (km/h)"));
    case Q::Angle:
        // The low end is fixed at 0 for each lap, as lean is drawn positive on both sides; the
        // laps can differ only in the high end.
        return rangeOver({{0.0, std::max(a.getAngleMaxDroit(), a.getAngleMaxGauche())},
                          {0.0, std::max(b.getAngleMaxDroit(), b.getAngleMaxGauche())}},
                         false, integers, QCoreApplication::translate("OrvikAnalyzer", "Angle"));
    case Q::Accel:
        return rangeOver({{0.0, std::max(a.getAccelMax(), a.getDecelMax())},
                          {0.0, std::max(b.getAccelMax(), b.getDecelMax())}},
                         false, QStringLiteral("%.2f"),
                         QCoreApplication::translate("OrvikAnalyzer", "Accel/Decel"));
    case Q::FrontSuspension:
        return rangeOver({{a.getFrontSuspensionMin(), a.getFrontSuspensionMax()},
                          {b.getFrontSuspensionMin(), b.getFrontSuspensionMax()}},
                         true, integers,
                         QCoreApplication::translate("OrvikAnalyzer", "Front Suspension"));
    case Q::RearSuspension:
        return rangeOver({{a.getRearSuspensionMin(), a.getRearSuspensionMax()},
                          {b.getRearSuspensionMin(), b.getRearSuspensionMax()}},
                         true, integers,
                         QCoreApplication::translate("OrvikAnalyzer", "Rear Suspension"));
    case Q::FrontSpeedSuspension:
        return rangeOver({{a.getFrontSpeedSuspensionMin(), a.getFrontSpeedSuspensionMax()},
                          {b.getFrontSpeedSuspensionMin(), b.getFrontSpeedSuspensionMax()}},
                         true, integers, QString());
    case Q::RearSpeedSuspension:
        return rangeOver({{a.getRearSpeedSuspensionMin(), a.getRearSpeedSuspensionMax()},
                          {b.getRearSpeedSuspensionMin(), b.getRearSpeedSuspensionMax()}},
                         true, integers, QString());
    }
    return {};
}
