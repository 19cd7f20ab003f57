/*
 * Builds tables of awkward logger names and turns them into rows of a data-driven test. The long
 * names come from one helper that repeats a piece of text up to the byte limit, the short ones are
 * written out as they are.
 */
#include "loggernames.h"

#include <QTest>

namespace {

// piece repeated after head for as long as the whole stays within maxBytes.
QString filled(const QString &head, const QString &piece)
{
    QString text = head;
    // Sizes are counted in UTF-8 bytes and only whole pieces are added, so no character is split:
    // the 15-byte CJK piece fits 16 times (240 bytes), as a 17th would make 255. An empty piece
    // would loop for ever.
    while ((text + piece).toUtf8().size() <= LoggerNames::maxBytes)
        text += piece;
    return text;
}

} // namespace

QList<LoggerNames::Name> LoggerNames::longNames()
{
    // One family is 25 bytes, four 4-byte emoji and three 3-byte joiners, so nine follow "Vrin"
    // (229 bytes) and a tenth would make 254.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D"
                                          "\U0001F466");
    return {
        {"ASCII", filled(QStringLiteral("Vrin "), QStringLiteral("x"))},
        {"CJK", filled({}, QStringLiteral("\u8D5B\u8F66\u8BB0\u5F55\u4EEA"))},
        {"Cyrillic", filled(QStringLiteral("\u041C\u043E\u0442\u043E "),
                            QStringLiteral("\u0433\u043E\u043D\u043A\u0430"))},
        {"emoji, four bytes each", filled({}, QStringLiteral("\U0001F3CD\U0001F3C1"))},
        {"emoji sequences across the cut", filled(QStringLiteral("Vrin"), family)},
        {"combining accents", filled(QStringLiteral("E"), QStringLiteral("e\u0301\u0323"))},
        {"Devanagari syllables",
         filled({}, QStringLiteral("\u0915\u094D\u0937\u093F \u0930\u0947\u0938"))},
        {"Hangul from its letters", filled({}, QStringLiteral("\u1100\u1161\u11A8"))},
        {"Arabic", filled(QStringLiteral("\u0633\u0628\u0627\u0642 "),
                          QStringLiteral("\u062F\u0631\u0627\u062C\u0629"))},
        {"mixed, leading dot",
         filled(QStringLiteral(".Vrin \u00E9t\u00E9 "), QStringLiteral("\u8D5B\u0433\U0001F3CD"))},
    };
}

QList<LoggerNames::Name> LoggerNames::awkwardNames()
{
    return {
        {"leading dot", QStringLiteral(".Vrin")},
        {"dots only", QStringLiteral("...")},
        {"leading blanks and dot", QStringLiteral("  .Vrin 12")},
        {"separators", QStringLiteral("../Vrin\\12")},
        {"blank", QStringLiteral("   ")},
    };
}

void LoggerNames::addRows(const QList<Name> &names)
{
    // The column has to exist before a row can be filled.
    QTest::addColumn<QString>("name");
    for (const Name &name : names)
        QTest::newRow(name.label) << name.text;
}
