#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

// Every comparison of version texts in the suite. A version text is decimal
// numbers separated by "."; where the rules differ (how many numbers count,
// what a short text means) each rule has its own name below.
namespace VersionText {

// Number index of a text split at "." (empty parts kept): 0 when the part is
// missing, is not a decimal number or does not fit a signed 32-bit integer.
int number(const QStringList &parts, qsizetype index);

// -1, 0 or 1 as the first count numbers of a against b, the first that
// differs deciding; missing numbers count as 0.
int compareNumbers(const QStringList &a, const QStringList &b, int count);

// Update feed against what is installed (a program, a firmware file kept
// for the logger): the four numbers, the first that differs deciding; a
// missing number counts as 0, so an empty installed version is older than
// any release.
bool isNewerRelease(const QString &candidate, const QString &installed);

// The Analyzer's own program item: only the major and minor numbers count,
// and a text of fewer than two parts never is newer or older.
bool isNewerMajorMinor(const QString &candidate, const QString &installed);

// Firmware kept by the Monitor against what the logger reports: 1 newer, -1
// older, 0 equal or either of fewer than three parts. The fourth number
// counts only when both texts have one.
int compareFirmware(const QString &candidate, const QString &logger);

// Whether a logger's firmware is at least major.minor (a missing minor
// counts as 0).
bool isAtLeast(const QString &version, int major, int minor);

// The version texts of file formats and of the link's protocol: byte by
// byte as unsigned values, a proper prefix sorting first, so that "1.0.0"
// passes "1.0" and "1" does not.
bool sortsBefore(std::string_view version, std::string_view oldest);

} // namespace VersionText
