/*
 * Splits a version text into four numbers and compares versions by those numbers. The three
 * comparisons use the same order of fields, so they agree with each other.
 */
#include "version.h"

#include "versiontext.h"

#include <QStringList>

#include <tuple>

namespace {

constexpr int versionParts = 4;

} // namespace

Version::Version(const QString &text)
    : text(text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // The text member keeps what was given even when the numbers stay 0, as for "1.2.0".
    if (parts.size() != versionParts)
        return;
    major = VersionText::number(parts, 0);
    minor = VersionText::number(parts, 1);
    release = VersionText::number(parts, 2);
    build = VersionText::number(parts, 3);
}

Version::Version(const std::string &text)
    : Version(QString::fromUtf8(text.data(), qsizetype(text.size())))
{
}

Version::Version(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build)
    : major(major)
    , minor(minor)
    , release(release)
    , build(build)
{
}

bool Version::operator==(const Version &other) const
{
    return std::tie(major, minor, release, build)
           == std::tie(other.major, other.minor, other.release, other.build);
}

bool Version::operator>=(const Version &other) const
{
    return !(*this < other);
}

bool Version::operator<(const Version &other) const
{
    return std::tie(major, minor, release, build)
           < std::tie(other.major, other.minor, other.release, other.build);
}
