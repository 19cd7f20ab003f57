#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <optional>

// The numbers of the CSV exports: printf's "%g" form with a number of
// significant digits ('g') or a fixed number of decimals ('f'), written in
// a locale's digits and signs but never grouped, with printf's "e" for the
// exponent and every "." made a ",". Grouping first would turn 1234.5 into
// "1,234,5".
//
// An export writes millions of them, and the locale takes about a
// microsecond for each. Where the locale writes numbers in ASCII digits with
// "-" and "+", the text is made here from the value scaled to its digits,
// which is the locale's own text as long as the scaled value is not too
// near halfway between two integers. Near halfway (where the locale rounds
// an exact tie away from zero), zeros, what rounds to zero, values out of
// range and other locales take the locale's formatting.
class CsvNumberFormat
{
public:
    explicit CsvNumberFormat(const QLocale &locale);

    static constexpr int maxQuickLength = 48;

    // How the exports write a time in seconds: "%g" with six significant
    // digits, which keep hundredths up to 10,000 s, and hundredths ('f' with
    // two decimals) from there on, where six digits would give the rows of
    // a point 10 ms apart one time.
    struct Form
    {
        char format;
        int precision;
    };
    static Form timeForm(double seconds);

    QString text(double value, char format, int precision) const;
    // The text in ASCII at out, which has room for maxQuickLength bytes; its
    // length, or 0 when the locale must make it (localeUtf8).
    int quickText(char *out, double value, char format, int precision) const;
    // The text as the locale makes it, in UTF-8; valid until the next call.
    const QByteArray &localeUtf8(double value, char format, int precision) const;

private:
    struct LocaleText
    {
        double value;
        char format;
        int precision;
        QByteArray text;
    };

    QString localeText(double value, char format, int precision) const;

    QLocale m_locale;
    QString m_exponent;
    bool m_asciiDigits;
    // The last text the locale made, which the next value often repeats.
    mutable std::optional<LocaleText> m_lastLocaleText;
};
