/*
 * Splits version texts at the dots and compares them as numbers, leftmost first, so "1.10" is
 * above "1.9". The rules differ in how many numbers they hand to compareNumbers() and in whether
 * short texts are turned away first. sortsBefore() stands apart: it compares raw bytes, and there
 * "1.10" sorts before "1.9".
 */
#include "versiontext.h"

#include <algorithm>

namespace {

constexpr int releaseNumbers = 4;
constexpr int firmwareNumbers = 3;

QStringList split(const QString &text)
{
    // An empty text gives one empty part, not an empty list.
    return text.split(QLatin1Char('.'));
}

} // namespace

int VersionText::number(const QStringList &parts, qsizetype index)
{
    // toInt() gives 0 for a part that is not a number or is out of range.
    return index < parts.size() ? parts.at(index).toInt() : 0;
}

int VersionText::compareNumbers(const QStringList &a, const QStringList &b, int count)
{
    for (int i = 0; i < count; ++i) {
        const int left = number(a, i);
        const int right = number(b, i);
        if (left != right)
            return left > right ? 1 : -1;
    }
    return 0;
}

bool VersionText::isNewerRelease(const QString &candidate, const QString &installed)
{
    return compareNumbers(split(candidate), split(installed), releaseNumbers) > 0;
}

bool VersionText::isNewerMajorMinor(const QString &candidate, const QString &installed)
{
    const QStringList a = split(candidate);
    const QStringList b = split(installed);
    return a.size() >= 2 && b.size() >= 2 && compareNumbers(a, b, 2) > 0;
}

int VersionText::compareFirmware(const QString &candidate, const QString &logger)
{
    const QStringList a = split(candidate);
    const QStringList b = split(logger);
    if (a.size() < firmwareNumbers || b.size() < firmwareNumbers)
        return 0;
    const bool bothHaveFourth = a.size() > firmwareNumbers && b.size() > firmwareNumbers;
    return compareNumbers(a, b, bothHaveFourth ? firmwareNumbers + 1 : firmwareNumbers);
}

bool VersionText::isAtLeast(const QString &version, int major, int minor)
{
    return compareNumbers(split(version), {QString::number(major), QString::number(minor)}, 2) >= 0;
}

bool VersionText::sortsBefore(std::string_view version, std::string_view oldest)
{
    return std::lexicographical_compare(
        version.begin(), version.end(), oldest.begin(), oldest.end(), [](char a, char b) {
            // Where plain char is signed, a byte above 127 would be negative and sort before the
            // digits.
            return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
        });
}
