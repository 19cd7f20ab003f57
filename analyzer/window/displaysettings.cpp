/*
 * Holds the display options with their default values and writes them to a settings file that does
 * not have them yet. The table's order matters, because its first key decides whether the file
 * counts as already filled.
 */
#include "displaysettings.h"

#include "windowlog.h"

#include <QSettings>

using namespace Qt::Literals::StringLiterals;

const std::array<DisplaySettings::Key, DisplaySettings::keyCount> &DisplaySettings::keys()
{
    // Sized by its entries: a key left out fails to compile rather than
    // becoming an empty one.
    static const auto table = std::to_array<Key>({
        {"showLapType"_L1, true},
        {"showCumulatedTime"_L1, true},
        {"showMinSpeed"_L1, true},
        {"showMaxSpeed"_L1, true},
        {"showAngleLeft"_L1, true},
        {"showAngleRight"_L1, true},
        {"showAccel"_L1, true},
        {"showDecel"_L1, true},
        {"showMinFrontSusp"_L1, false},
        {"showAvgFrontSusp"_L1, false},
        {"showMaxFrontSusp"_L1, false},
        {"showMinRearSusp"_L1, false},
        {"showAvgRearSusp"_L1, false},
        {"showMaxRearSusp"_L1, false},
        {"showPartiels"_L1, true},
        {"showLocalMinMax"_L1, true},
        {"showPartielsPoints"_L1, true},
        {"useGradientCompare"_L1, true},
        {"showMinFrontSpeedSusp"_L1, false},
        {"showAvgFrontSpeedSusp"_L1, false},
        {"showMaxFrontSpeedSusp"_L1, false},
        {"showMinRearSpeedSusp"_L1, false},
        {"showAvgRearSpeedSusp"_L1, false},
        {"showMaxRearSpeedSusp"_L1, false},
    });
    return table;
}

void DisplaySettings::writeDefaultsIfMissing(const QString &iniPath)
{
    QSettings settings(iniPath, QSettings::IniFormat);
    // The first key stands for the whole table: a file that holds it keeps the user's choices
    // untouched. With another key in front, a file lacking that key would have its choices
    // overwritten by the loop below.
    if (settings.contains(keys().front().name))
        return;
    for (const Key &key : keys())
        settings.setValue(key.name, key.defaultValue);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(lcWindow) << "(DisplaySettings::writeDefaultsIfMissing) Cannot write" << iniPath;
}
