#pragma once

#include <QString>

#include <cstdint>
#include <string>

// A dotted four-number version text ("1.2.0.0") and its numbers, compared
// number by number from the left. A text that is not four dot-separated parts
// gives 0.0.0.0; a part that is not a 32-bit decimal number gives 0.
class Version
{
public:
    explicit Version(const QString &text);
    explicit Version(const std::string &text);
    Version(std::int32_t major, std::int32_t minor, std::int32_t release, std::int32_t build);
    Version(const Version &other) = default;
    Version &operator=(const Version &other) = default;

    // The numbers alone decide; the text is not compared.
    bool operator==(const Version &other) const;
    bool operator>=(const Version &other) const;
    bool operator<(const Version &other) const;

    QString text;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t release = 0;
    std::int32_t build = 0;
};
