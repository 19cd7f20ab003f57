#include "csvnumberformat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Digits kept by the quick forms: the value scaled to that many digits is
// within 1e-6 of its true scaled value, well inside the guard below.
constexpr int maxQuickDigits = 9;
// A scaled value this close to halfway between two integers may be a tie,
// or round either way: the locale, which works exactly, decides.
constexpr double halfwayGuard = 1e-5;
// The fixed form's whole part is kept exactly below this.
constexpr double fixedWholeLimit = 1e15;

// The digits of a time, and from which time on six of them would drop its
// hundredths: where "%.6g" would read 10000 or more.
constexpr int timeDigits = 6;
constexpr int timeDecimals = 2;
constexpr double hundredthsDropped = 9999.995; // s

// Decimal powers 10^-30 .. 10^22 as doubles (exact from 10^0 up).
constexpr int lowestPower = -30;
constexpr int highestPower = 22;
constexpr std::array<double, highestPower - lowestPower + 1> powersOfTen{
    1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20,
    1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
    1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,
    1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,
    1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22};

constexpr double powerOfTen(int n)
{
    return powersOfTen[size_t(n - lowestPower)];
}

// The integer nearest to a non-negative scaled value, or -1 when the value
// lies too near halfway for its error.
std::int64_t roundedOrMinusOne(double scaled)
{
    const auto whole = std::int64_t(scaled);
    const double fraction = scaled - double(whole);
    if (std::fabs(fraction - 0.5) < halfwayGuard)
        return -1;
    return whole + (fraction > 0.5 ? 1 : 0);
}

// The binary exponent of a normal value.
int binaryExponent(double value)
{
    return int((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7ff) - 1023;
}

// "00" to "99", two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Writes the count digits of value (leading zeros kept) at out.
char *writeDigits(char *out, std::uint64_t value, int count)
{
    int i = count;
    while (i >= 2) {
        const auto pair = size_t(value % 100);
        value /= 100;
        i -= 2;
        out[i] = digitPairs[2 * pair];
        out[i + 1] = digitPairs[2 * pair + 1];
    }
    if (i == 1)
        out[0] = char('0' + value % 10);
    return out + count;
}

int digitCount(std::uint64_t value)
{
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

// printf's "%.{precision}g" of a value that is not 0, with "," for the
// point; 0 when the quick way cannot be sure of it.
int generalText(char *out, double value, int precision)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= powerOfTen(lowestPower) && magnitude < powerOfTen(highestPower)))
        return 0;
    // The decimal exponent from the binary one (times log10(2) as
    // 78913 / 2^18), at most one too low, then from the powers; up to one
    // off right at a power of ten, where the rounding below carries it right.
    int exponent = std::max(lowestPower, (binaryExponent(magnitude) * 78913) >> 18);
    if (exponent < highestPower && powerOfTen(exponent + 1) <= magnitude)
        ++exponent;
    const int shift = precision - 1 - exponent;
    if (shift < lowestPower || shift > highestPower)
        return 0;
    const double scaled = shift >= 0 ? magnitude * powerOfTen(shift)
                                     : magnitude / powerOfTen(-shift);
    std::int64_t digits = roundedOrMinusOne(scaled);
    const auto first = std::int64_t(powerOfTen(precision - 1));
    if (digits < 0)
        return 0;
    if (digits >= 10 * first) {
        digits /= 10;
        ++exponent;
    } else if (digits < first) {
        return 0;
    }
    std::array<char, maxQuickDigits> text;
    writeDigits(text.data(), std::uint64_t(digits), precision);
    // Trailing zeros go, and with them a point left bare.
    int kept = precision;
    while (kept > 1 && text[size_t(kept - 1)] == '0')
        --kept;

    char *at = out;
    if (value < 0)
        *at++ = '-';
    if (exponent < -4 || exponent >= precision) {
        *at++ = text[0];
        if (kept > 1) {
            *at++ = ',';
            for (int i = 1; i < kept; ++i)
                *at++ = text[size_t(i)];
        }
        *at++ = 'e';
        *at++ = exponent < 0 ? '-' : '+';
        const int power = std::abs(exponent);
        at = writeDigits(at, std::uint64_t(power), std::max(2, digitCount(std::uint64_t(power))));
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            *at++ = i < kept ? text[size_t(i)] : '0';
        if (kept > exponent + 1) {
            *at++ = ',';
            for (int i = exponent + 1; i < kept; ++i)
                *at++ = text[size_t(i)];
        }
    } else {
        *at++ = '0';
        *at++ = ',';
        for (int i = exponent + 1; i < 0; ++i)
            *at++ = '0';
        for (int i = 0; i < kept; ++i)
            *at++ = text[size_t(i)];
    }
    return int(at - out);
}

// printf's "%.{precision}f" of a value that does not round to 0, with ","
// for the point; 0 when the quick way cannot be sure of it.
int fixedText(char *out, double value, int precision)
{
    const double magnitude = std::fabs(value);
    // Below one unit of the last decimal a value may round to a signed 0.
    if (!(magnitude >= powerOfTen(-precision) && magnitude < fixedWholeLimit))
        return 0;
    // The whole part and the fraction are both exact.
    auto whole = std::uint64_t(magnitude);
    const double fraction = magnitude - double(whole);
    std::int64_t decimals = roundedOrMinusOne(fraction * powerOfTen(precision));
    if (decimals < 0)
        return 0;
    if (decimals == std::int64_t(powerOfTen(precision))) {
        decimals = 0;
        ++whole;
    }
    char *at = out;
    if (value < 0)
        *at++ = '-';
    at = writeDigits(at, whole, digitCount(whole));
    if (precision > 0) {
        *at++ = ',';
        at = writeDigits(at, std::uint64_t(decimals), precision);
    }
    return int(at - out);
}

} // namespace

CsvNumberFormat::CsvNumberFormat(const QLocale &locale)
    : m_locale(locale)
    , m_exponent(locale.exponential())
    , m_asciiDigits(locale.zeroDigit() == u"0"_s && locale.negativeSign() == u"-"_s
                    && locale.positiveSign() == u"+"_s
                    && (locale.decimalPoint() == u"."_s || locale.decimalPoint() == u","_s))
{
    m_locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
}

CsvNumberFormat::Form CsvNumberFormat::timeForm(double seconds)
{
    return seconds >= hundredthsDropped ? Form{'f', timeDecimals} : Form{'g', timeDigits};
}

QString CsvNumberFormat::text(double value, char format, int precision) const
{
    std::array<char, maxQuickLength> ascii;
    const int length = quickText(ascii.data(), value, format, precision);
    return length ? QString::fromLatin1(ascii.data(), length)
                  : localeText(value, format, precision);
}

const QByteArray &CsvNumberFormat::localeUtf8(double value, char format, int precision) const
{
    // The same value often comes again (the coordinates of points without
    // a fix).
    if (!m_lastLocaleText.has_value() || m_lastLocaleText->value != value
        || std::signbit(m_lastLocaleText->value) != std::signbit(value)
        || m_lastLocaleText->format != format || m_lastLocaleText->precision != precision) {
        m_lastLocaleText = LocaleText{value, format, precision,
                                      localeText(value, format, precision).toUtf8()};
    }
    return m_lastLocaleText->text;
}

QString CsvNumberFormat::localeText(double value, char format, int precision) const
{
    QString text = m_locale.toString(value, format, precision);
    // printf's exponent mark, whatever the locale calls it.
    if (format == 'g' && m_exponent != u"e"_s)
        text.replace(m_exponent, u"e"_s);
    return text.replace(u'.', u',');
}

int CsvNumberFormat::quickText(char *out, double value, char format, int precision) const
{
    if (!m_asciiDigits || value == 0.0 || precision > maxQuickDigits)
        return 0;
    if (format == 'g' && precision >= 1)
        return generalText(out, value, precision);
    if (format == 'f' && precision >= 0)
        return fixedText(out, value, precision);
    return 0;
}
