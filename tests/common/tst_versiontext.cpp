/*
 * Runs pairs of version texts through five comparison rules and checks the split into numbers
 * behind them. A row names its rule, apply calls the matching VersionText function and turns the
 * answer into an int, and rules compares that with the expected result. The rules disagree on
 * purpose about missing parts, about how many parts count and about numbers against bytes, so a
 * change to one must not be carried over to another without looking at its rows.
 */
#include "versiontext.h"

#include <QTest>

enum class Rule { Release, MajorMinor, Firmware, AtLeast15, FormatSortsBefore };
// Lets Rule travel through the test table as a column type.
Q_DECLARE_METATYPE(Rule)

// Every rule by which the suite compares version texts, in one table: the
// rows of one rule against those of another show where the rules differ.
class TestVersionText : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void numbers_data();
    void numbers();
};

namespace {

// Brings the rules to one result type. The yes-or-no rules give 1 or 0, where 0 also covers
// "older" and "cannot be compared"; compareFirmware gives -1, 0 or 1.
int apply(Rule rule, const QString &a, const QString &b)
{
    switch (rule) {
    case Rule::Release:
        return VersionText::isNewerRelease(a, b);
    case Rule::MajorMinor:
        return VersionText::isNewerMajorMinor(a, b);
    case Rule::Firmware:
        return VersionText::compareFirmware(a, b);
    case Rule::AtLeast15:
        // This rule looks at one text against the fixed version 1.5, so b is unused and left empty
        // in its rows.
        return VersionText::isAtLeast(a, 1, 5);
    case Rule::FormatSortsBefore: {
        // The comparison receives pointers and lengths into these two arrays, so both must live
        // until it returns.
        const QByteArray left = a.toLatin1();
        const QByteArray right = b.toLatin1();
        return VersionText::sortsBefore({left.constData(), size_t(left.size())},
                                        {right.constData(), size_t(right.size())});
    }
    }
    // Reached by none of the cases above. No row expects -2, so a rule added without its case
    // would fail.
    return -2;
}

} // namespace

void TestVersionText::rules_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");

    // The update feed against the installed program or firmware file.
    const Rule release = Rule::Release;
    QTest::newRow("release: minor newer") << release << "1.6.0.0"
                                          << "1.5.9.9" << 1;
    // Compared from the left: 1 against 2 settles it, and the larger third part 5 no longer
    // matters.
    QTest::newRow("release: the first difference decides") << release << "1.0.5.0"
                                                           << "2.0.0.0" << 0;
    QTest::newRow("release: build newer") << release << "1.6.0.1"
                                          << "1.6.0.0" << 1;
    QTest::newRow("release: patch counts") << release << "1.7.5.0"
                                           << "1.7.0.0" << 1;
    QTest::newRow("release: missing parts are 0") << release << "1.6"
                                                  << "1.6.0.0" << 0;
    QTest::newRow("release: a letter is 0") << release << "1.6.x.0"
                                            << "1.6.0.0" << 0;
    QTest::newRow("release: equal") << release << "1.6.0.0"
                                    << "1.6.0.0" << 0;
    QTest::newRow("release: empty installed") << release << "1.0.0.0"
                                              << "" << 1;
    QTest::newRow("release: empty candidate") << release << ""
                                              << "1.0.0.0" << 0;
    // As text "1.10" would sort before "1.9"; as numbers 10 is greater than 9.
    QTest::newRow("release: numbers, not texts") << release << "1.10.0.0"
                                                 << "1.9.0.0" << 1;
    QTest::newRow("release: fifth part ignored") << release << "1.6.0.0.9"
                                                 << "1.6.0.0" << 0;
    // 2147483648 is one more than a 32-bit int can hold. The part becomes 0, which is less than 1,
    // so the candidate is not newer.
    QTest::newRow("release: beyond 32 bits is 0") << release << "2147483648.0.0.0"
                                                  << "1.0.0.0" << 0;
    QTest::newRow("release: older") << release << "1.5.0.0"
                                    << "1.6.0.0" << 0;

    // The Analyzer's own item: major and minor only.
    const Rule majorMinor = Rule::MajorMinor;
    QTest::newRow("major-minor: minor newer") << majorMinor << "1.8"
                                              << "1.7.0.0" << 1;
    QTest::newRow("major-minor: major newer") << majorMinor << "2.0"
                                              << "1.7.0.0" << 1;
    QTest::newRow("major-minor: patch ignored") << majorMinor << "1.7.5.0"
                                                << "1.7.0.0" << 0;
    QTest::newRow("major-minor: the first difference decides") << majorMinor << "1.9"
                                                               << "2.0.0.0" << 0;
    // Unlike the release rule, this one does not fill up a missing minor. A text of one part on
    // either side gives 0, even though 2 is greater than 1.
    QTest::newRow("major-minor: one part") << majorMinor << "2"
                                           << "1.7.0.0" << 0;
    QTest::newRow("major-minor: installed of one part") << majorMinor << "9.9"
                                                        << "1" << 0;
    QTest::newRow("major-minor: empty") << majorMinor << ""
                                        << "1.7.0.0" << 0;
    // Two parts are present, so the comparison goes ahead. The letter counts as 0, and 2.0 is
    // newer than 1.7.
    QTest::newRow("major-minor: 2.x is 2.0") << majorMinor << "2.x"
                                             << "1.7.0.0" << 1;

    // Firmware kept by the Monitor against the logger's.
    const Rule firmware = Rule::Firmware;
    QTest::newRow("firmware: older") << firmware << "1.0.5"
                                     << "2.0.0" << -1;
    // The fourth part counts only if both texts have one. Here the second has three, so the first
    // three decide and the result is equal.
    QTest::newRow("firmware: fourth only when both") << firmware << "2.0.0.1"
                                                     << "2.0.0" << 0;
    QTest::newRow("firmware: fourth when both") << firmware << "2.0.0.1"
                                                << "2.0.0.0" << 1;
    QTest::newRow("firmware: third decides") << firmware << "2.0.1"
                                             << "2.0.0.9" << 1;
    // With fewer than three parts on one side the result is 0, although 1.2 is greater than 1.1. A
    // caller cannot tell this 0 from real equality.
    QTest::newRow("firmware: fewer than three parts") << firmware << "1.2"
                                                      << "1.1.0" << 0;
    QTest::newRow("firmware: equal") << firmware << "1.0.0.1"
                                     << "1.0.0.1" << 0;
    // Each x counts as 0, so a known version is newer than an unknown one.
    QTest::newRow("firmware: unknown logger") << firmware << "2.0.0.0"
                                              << "x.x.x.x" << 1;
    QTest::newRow("firmware: empty local") << firmware << ""
                                           << "1.0.0.0" << 0;

    // Loggers that take a firmware update.
    const Rule atLeast = Rule::AtLeast15;
    QTest::newRow("at least 1.5: 1.5.0.0") << atLeast << "1.5.0.0"
                                           << "" << 1;
    QTest::newRow("at least 1.5: 2.0") << atLeast << "2.0"
                                       << "" << 1;
    // The minor is compared as a number: 10 is at least 5, where a text comparison would put "10"
    // before "5".
    QTest::newRow("at least 1.5: 1.10") << atLeast << "1.10"
                                        << "" << 1;
    QTest::newRow("at least 1.5: 1.4.9.9") << atLeast << "1.4.9.9"
                                           << "" << 0;
    QTest::newRow("at least 1.5: 0.9") << atLeast << "0.9"
                                       << "" << 0;
    QTest::newRow("at least 1.5: 1") << atLeast << "1"
                                     << "" << 0;
    // An unknown version reads as 0.0 and does not reach 1.5.
    QTest::newRow("at least 1.5: unknown") << atLeast << "x.x.x.x"
                                           << "" << 0;

    // File formats and the link's protocol: bytes, not numbers.
    const Rule format = Rule::FormatSortsBefore;
    QTest::newRow("format: equal") << format << "1.0"
                                   << "1.0" << 0;
    QTest::newRow("format: longer passes") << format << "1.0.0"
                                           << "1.0" << 0;
    // When one text is the beginning of the other, the shorter sorts first. "1" and "1.0" are
    // therefore different here, while the release rule would fill up the missing part.
    QTest::newRow("format: prefix sorts first") << format << "1"
                                                << "1.0" << 1;
    QTest::newRow("format: older") << format << "0.9.0.0"
                                   << "1.0.0.0" << 1;
    // The first bytes decide: the character 1 sorts before the character 9, so "10.0" comes before
    // "9.0".
    QTest::newRow("format: texts, not numbers") << format << "10.0"
                                                << "9.0" << 1;
    QTest::newRow("format: high bytes sort last") << format << "\xe9"
                                                  << "1.0" << 0;
    QTest::newRow("format: empty") << format << ""
                                   << "1.0" << 1;
}

void TestVersionText::rules()
{
    QFETCH(Rule, rule);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QTEST(apply(rule, a, b), "result");
}

void TestVersionText::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");

    QTest::newRow("four") << "1.2.3.4" << QList<int>{1, 2, 3, 4};
    QTest::newRow("short") << "7" << QList<int>{7, 0, 0, 0};
    // The split keeps empty parts, so the 3 stays in third place and the gap reads as 0.
    QTest::newRow("empty parts") << "1..3" << QList<int>{1, 0, 3, 0};
    // Hexadecimal and letters give 0, while a sign is accepted: "-2" is -2 and "+3" is 3.
    QTest::newRow("not decimal") << "0x1.a.-2.+3" << QList<int>{0, 0, -2, 3};
    // 2147483647 is the largest value that is kept; a greater one gives 0.
    QTest::newRow("beyond 32 bits") << "4294967296.2147483647" << QList<int>{0, 2147483647, 0, 0};
}

void TestVersionText::numbers()
{
    QFETCH(QString, text);
    const QStringList parts = text.split('.');
    QList<int> numbers;
    // Asks for four parts whatever the text holds. Indexes past the end of the list are part of
    // the test and must give 0.
    for (int i = 0; i < 4; ++i)
        numbers << VersionText::number(parts, i);
    QTEST(numbers, "numbers");
}

QTEST_GUILESS_MAIN(TestVersionText)
#include "tst_versiontext.moc"
