// Every comparison of version texts, on three texts from the input (its
// lines): each "newer" or "before" is a strict order, so that no two
// versions are each newer than the other and no chain of updates loops.

#include "fuzzchecks.h"

#include "version.h"
#include "versiontext.h"

#include <functional>

namespace {

using Relation = std::function<bool(const QByteArray &, const QByteArray &)>;

// Invalid UTF-8 becomes U+FFFD here, so two different byte texts can turn into the same string;
// sortsBefore and Version are given the raw bytes instead.
QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

// Irreflexive, asymmetric and transitive on the three texts.
QString checkStrictOrder(const char *name, const Relation &before, const QList<QByteArray> &texts)
{
    // The loops may pick the same text more than once, so three texts give up to 27 triples and a
    // single text is still compared with itself.
    for (const QByteArray &a : texts) {
        if (before(a, a))
            return QStringLiteral("%1: \"%2\" before itself").arg(QLatin1String(name), text(a));
        for (const QByteArray &b : texts) {
            if (!before(a, b))
                continue;
            // One arg() call fills all the places in a single pass; chained calls would also
            // replace a "%2" that came in with a fuzzed text.
            if (before(b, a))
                return QStringLiteral("%1: \"%2\" and \"%3\" each before the other")
                    .arg(QLatin1String(name), text(a), text(b));
            for (const QByteArray &c : texts) {
                if (before(b, c) && !before(a, c))
                    return QStringLiteral("%1: \"%2\" before \"%3\" before \"%4\", but not "
                                          "\"%2\" before \"%4\"")
                        .arg(QLatin1String(name), text(a), text(b), text(c));
            }
        }
    }
    return {};
}

QString check(const QByteArray &input)
{
    // split() keeps empty lines and gives one empty text for empty input, so there are one to
    // three texts; the cap keeps the cubic loop small.
    const QList<QByteArray> texts = input.split('\n').mid(0, 3);
    const std::pair<const char *, Relation> relations[] = {
        {"isNewerRelease",
         [](const QByteArray &a, const QByteArray &b) {
             return VersionText::isNewerRelease(text(a), text(b));
         }},
        {"isNewerMajorMinor",
         [](const QByteArray &a, const QByteArray &b) {
             return VersionText::isNewerMajorMinor(text(a), text(b));
         }},
        {"compareFirmware",
         [](const QByteArray &a, const QByteArray &b) {
             // A positive result counts as "before". The direction does not matter here, as the
             // reverse of a strict order is strict too.
             return VersionText::compareFirmware(text(a), text(b)) > 0;
         }},
        {"sortsBefore",
         [](const QByteArray &a, const QByteArray &b) {
             return VersionText::sortsBefore(std::string_view(a.constData(), a.size()),
                                             std::string_view(b.constData(), b.size()));
         }},
        {"Version",
         [](const QByteArray &a, const QByteArray &b) {
             return Version(a.toStdString()) < Version(b.toStdString());
         }},
    };
    for (const auto &[name, before] : relations) {
        if (const QString fault = checkStrictOrder(name, before, texts); !fault.isEmpty())
            return fault;
    }

    // The three-way and the pairwise answers agree with each other.
    for (const QByteArray &a : texts) {
        // A text is also paired with itself, where the result must equal its own negative and so
        // be 0.
        for (const QByteArray &b : texts) {
            if (VersionText::compareFirmware(text(a), text(b))
                != -VersionText::compareFirmware(text(b), text(a)))
                return QStringLiteral("compareFirmware(\"%1\", \"%2\") is not the opposite of its "
                                      "reverse")
                    .arg(text(a), text(b));
            const Version va(a.toStdString());
            const Version vb(b.toStdString());
            // Exactly one of >= and < must hold, and == exactly when neither side is less: for
            // equal versions >= and == are true and < is false.
            if ((va >= vb) == (va < vb) || (va == vb) != (!(va < vb) && !(vb < va)))
                return QStringLiteral("Version's operators disagree on \"%1\" and \"%2\"")
                    .arg(text(a), text(b));
        }
    }
    return {};
}

QList<QByteArray> seeds()
{
    // Three different lines each, to give every loop something to do; the fourth seed has an empty
    // middle line, the fifth goes one past the signed 32-bit maximum.
    return {
        "1.6.0.0\n1.5.9.9\n2.0.0.0",
        "1.0.5.0\n2.0.0.0\n1.6",
        "1.2.0\n1.2.0.0.1\n01.2.0.0",
        "1.x.0.0\n\n1.10.0.0",
        "2147483647.0.0.0\n2147483648.1.0.0\n-1.0.0.0",
        "1.0.0.5\n1.0.0\n1.0.0.3",
    };
}

} // namespace

FuzzTarget versionOrderTarget()
{
    return {"version_order", check, seeds};
}
