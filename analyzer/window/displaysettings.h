#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>

// The display options of ConfigAnalyzer.ini: which laps-table columns, map
// page markers and comparison style are shown.
class DisplaySettings
{
public:
    struct Key
    {
        QLatin1StringView name;
        bool defaultValue;
    };

    static constexpr std::size_t keyCount = 24;

    // The keys in the order their defaults are written.
    static const std::array<Key, keyCount> &keys();

    // Writes every key with its default when the file has no "showLapType"
    // (a first start, or a removed file). An existing file is never completed
    // or corrected.
    static void writeDefaultsIfMissing(const QString &iniPath);
};
