/*
 * Checks the functions that read and rewrite the stored list of paired loggers, a string of "name
 * (address)" entries joined by "/". They are called directly on strings, with no settings, link or
 * device involved. Each test takes its rows from the slot of the same name ending in _data.
 * Reading turns the string into entries, while adding or removing a logger gives back a new
 * string, compared whole so that entries which must stay untouched are checked too. The round-trip
 * test feeds the writer's output to the reader, which ties the escaping of the one to the
 * unescaping of the other.
 */
#include "pairedvrinlist.h"

#include <QTest>

// Lets a QVariant carry the list, which the "entries" column and its QFETCH rely on. The macro has
// to stand at global scope, so it stays outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<PairedVrinList::Entry>)

namespace {

// The type defaults to the standard one, so a row names it only where it expects an Oxa.
PairedVrinList::Entry entry(const QString &name, const QString &mac,
                            deviceType type = DEVICE_STANDARD)
{
    return {name, mac, type};
}

} // namespace

// Keeps no state between rows: the functions tested get all they need as arguments, so rows can be
// added or reordered freely.
class TestPairedVrinList : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void withPeer_data();
    void withPeer();
    void nameWithSeparatorsRoundTrips_data();
    void nameWithSeparatorsRoundTrips();
    void withoutLogger_data();
    void withoutLogger();
};

void TestPairedVrinList::parse_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<PairedVrinList::Entry>>("entries");

    QTest::newRow("two loggers") << "Vrin 12 (00:11:22:33:44:55)/Vrin Oxa 7 (66:77:88:99:AA:BB)"
                                 << QList{entry("Vrin 12", "00:11:22:33:44:55"),
                                          entry("Vrin Oxa 7", "66:77:88:99:AA:BB", DEVICE_OXA)};
    QTest::newRow("empty") << "" << QList<PairedVrinList::Entry>();
    QTest::newRow("empty entries")
        << "//Vrin 12 (00:11:22:33:44:55)//" << QList{entry("Vrin 12", "00:11:22:33:44:55")};
    // The stored text has no field for the type; it is told from the name, whatever the case and
    // even when the word is not at the start.
    QTest::newRow("oxa in any case")
        << "my OXA (00:11:22:33:44:55)" << QList{entry("my OXA", "00:11:22:33:44:55", DEVICE_OXA)};
    // The address comes out as written, not in upper case, so code that compares parsed addresses
    // has to ignore case itself.
    QTest::newRow("lower-case address")
        << "Vrin 12 (00:1a:7d:da:71:13)" << QList{entry("Vrin 12", "00:1a:7d:da:71:13")};
    // Only the last parenthesis holds the address; an earlier one belongs to the name.
    QTest::newRow("parenthesis in the name")
        << "Vrin (left) (00:11:22:33:44:55)" << QList{entry("Vrin (left)", "00:11:22:33:44:55")};
    QTest::newRow("no name") << "(00:11:22:33:44:55)" << QList{entry("", "00:11:22:33:44:55")};
    // The split on "/" has to come before the unescaping, or this name would be cut in two.
    QTest::newRow("escaped separator")
        << "Vrin A%2FB (00:11:22:33:44:55)" << QList{entry("Vrin A/B", "00:11:22:33:44:55")};
    QTest::newRow("escaped percent")
        << "Vrin 100%25 (00:11:22:33:44:55)" << QList{entry("Vrin 100%", "00:11:22:33:44:55")};
    // A "%" that starts no escape is plain text and does not make the entry malformed.
    QTest::newRow("lone percent kept")
        << "Vrin 5% (00:11:22:33:44:55)" << QList{entry("Vrin 5%", "00:11:22:33:44:55")};

    // Malformed entries go; the sound ones around them stay.
    const QString good = QStringLiteral("/Vrin 9 (66:77:88:99:AA:BB)");
    // The sound entry follows the malformed one in the rows below, so they also show that reading
    // goes on after a bad entry.
    const QList<PairedVrinList::Entry> goodOnly{entry("Vrin 9", "66:77:88:99:AA:BB")};
    QTest::newRow("no parenthesis") << "Vrin 12 00:11:22:33:44:55" + good << goodOnly;
    QTest::newRow("short address") << "Vrin 12 (00:11:22:33:44)" + good << goodOnly;
    QTest::newRow("address cut by the end") << "Vrin 12 (00:11:22:33:44:5" + good << goodOnly;
    QTest::newRow("not hexadecimal") << "Vrin 12 (00:11:22:33:44:GG)" + good << goodOnly;
    QTest::newRow("dashes") << "Vrin 12 (00-11-22-33-44-55)" + good << goodOnly;
    // The last parenthesis holds "x", which is no address; the valid one before it is not used
    // instead.
    QTest::newRow("text after the last parenthesis")
        << "Vrin 12 (00:11:22:33:44:55) (x)" + good << goodOnly;
    // A raw "/" in an old entry splits it: the part with the address stays.
    QTest::newRow("unescaped separator in a name")
        << "Vrin A/B (00:11:22:33:44:55)" << QList{entry("B", "00:11:22:33:44:55")};
}

void TestPairedVrinList::parse()
{
    QFETCH(QString, stored);
    QFETCH(QList<PairedVrinList::Entry>, entries);

    const QList<PairedVrinList::Entry> parsed = PairedVrinList::parse(stored);
    // QCOMPARE leaves the function on a mismatch, so the loop never indexes past the end of the
    // shorter list.
    QCOMPARE(parsed.size(), entries.size());
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        QCOMPARE(parsed.at(i).name, entries.at(i).name);
        QCOMPARE(parsed.at(i).macAddress, entries.at(i).macAddress);
        QCOMPARE(int(parsed.at(i).type), int(entries.at(i).type));
    }
}

void TestPairedVrinList::withPeer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("peerName");
    QTest::addColumn<QString>("peerAddress");
    QTest::addColumn<QString>("updated");

    QTest::newRow("first logger") << ""
                                  << "Vrin 12"
                                  << "00:11:22:33:44:55"
                                  << "Vrin 12 (00:11:22:33:44:55)";
    // Adding a logger already stored under the same name and address changes nothing, so repeated
    // links do not make the list grow.
    QTest::newRow("known logger") << "Vrin 12 (00:11:22:33:44:55)"
                                  << "Vrin 12"
                                  << "00:11:22:33:44:55"
                                  << "Vrin 12 (00:11:22:33:44:55)";
    QTest::newRow("second logger") << "Vrin 12 (00:11:22:33:44:55)"
                                   << "Vrin Oxa 7"
                                   << "66:77:88:99:AA:BB"
                                   << "Vrin 12 (00:11:22:33:44:55)/Vrin Oxa 7 (66:77:88:99:AA:BB)";
    QTest::newRow("name in any case") << ""
                                      << "VRIN"
                                      << "00:11:22:33:44:55"
                                      << "VRIN (00:11:22:33:44:55)";
    // Renamed logger: alone, its old entry stays; beside another logger's
    // entry, the new one is added too.
    QTest::newRow("renamed, alone") << "Vrin 9 (00:11:22:33:44:55)"
                                    << "Vrin 12"
                                    << "00:11:22:33:44:55"
                                    << "Vrin 9 (00:11:22:33:44:55)";
    // The address ending in 55 is now stored twice, as "Vrin 9" and "Vrin 12"; removing that
    // logger later has to take out both.
    QTest::newRow("renamed, beside another")
        << "Vrin 9 (00:11:22:33:44:55)/Vrin 3 (66:77:88:99:AA:BB)"
        << "Vrin 12"
        << "00:11:22:33:44:55"
        << "Vrin 9 (00:11:22:33:44:55)/Vrin 3 (66:77:88:99:AA:BB)/Vrin 12 (00:11:22:33:44:55)";
    // The peer's name keeps it out, yet the list is still tidied: the empty entries go and the two
    // identical ones become one.
    QTest::newRow("not a logger, list cleaned")
        << "/Vrin 12 (00:11:22:33:44:55)//Vrin 12 (00:11:22:33:44:55)"
        << "Headset"
        << "66:77:88:99:AA:BB"
        << "Vrin 12 (00:11:22:33:44:55)";
    QTest::newRow("name with a separator")
        << "Vrin 12 (00:11:22:33:44:55)"
        << "Vrin A/B"
        << "66:77:88:99:AA:BB"
        << "Vrin 12 (00:11:22:33:44:55)/Vrin A%2FB (66:77:88:99:AA:BB)";
    // Reading would skip "junk", but rewriting must not lose it, so the update cannot simply write
    // back the parsed entries.
    QTest::newRow("malformed entries are kept") << "junk"
                                                << "Vrin 12"
                                                << "00:11:22:33:44:55"
                                                << "junk/Vrin 12 (00:11:22:33:44:55)";
}

void TestPairedVrinList::withPeer()
{
    QFETCH(QString, stored);
    QFETCH(QString, peerName);
    QFETCH(QString, peerAddress);
    QFETCH(QString, updated);

    QCOMPARE(PairedVrinList::withPeer(stored, peerName, peerAddress), updated);
}

void TestPairedVrinList::nameWithSeparatorsRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("slash") << "Vrin A/B";
    QTest::newRow("slashes and dots") << "Vrin/../../x";
    QTest::newRow("percent") << "Vrin 100%";
    // The percent signs need escaping too: written as they stand, they would be read back as "Vrin
    // /%".
    QTest::newRow("escape-like text") << "Vrin %2F%25";
    QTest::newRow("trailing slash") << "Vrin/";
}

void TestPairedVrinList::nameWithSeparatorsRoundTrips()
{
    QFETCH(QString, name);

    // The list starts with another logger, so the new entry lands at index 1, and a name split at
    // a raw "/" could not pass for the only entry.
    const QString stored = PairedVrinList::withPeer(QStringLiteral("Vrin 3 (66:77:88:99:AA:BB)"),
                                                    name, QStringLiteral("00:11:22:33:44:55"));
    const QList<PairedVrinList::Entry> entries = PairedVrinList::parse(stored);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(1).name, name);
    QCOMPARE(entries.at(1).macAddress, QStringLiteral("00:11:22:33:44:55"));
}

void TestPairedVrinList::withoutLogger_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("updated");

    const QString other = QStringLiteral("Vrin 3 (66:77:88:99:AA:BB)");
    QTest::newRow("alone") << "Vrin 12 (00:11:22:33:44:55)"
                           << "00:11:22:33:44:55" << true << "";
    QTest::newRow("beside another")
        << "Vrin 12 (00:11:22:33:44:55)/" + other << "00:11:22:33:44:55" << true << other;
    // No separator is left at either end or doubled where an entry was taken out.
    QTest::newRow("empty entries dropped") << "/" + other + "//Vrin 12 (00:11:22:33:44:55)/"
                                           << "00:11:22:33:44:55" << true << other;
    // A logger renamed beside another has an entry under each name, and the
    // link renames an Oxa logger's record: it is forgotten by its address.
    QTest::newRow("stored under two names")
        << "Vrin 9 (00:11:22:33:44:55)/" + other + "/Vrin 12 (00:11:22:33:44:55)"
        << "00:11:22:33:44:55" << true << other;
    // Addresses are matched without regard to case, since the list keeps them as they were
    // written.
    QTest::newRow("address in another case") << "Vrin 12 (00:1a:7d:da:71:13)"
                                             << "00:1A:7D:DA:71:13" << true << "";
    // The entry that stays must keep its "%2F"; written back unescaped, it would split in two at
    // the next reading.
    QTest::newRow("escaped name kept as written")
        << "Vrin A%2FB (66:77:88:99:AA:BB)/Vrin 12 (00:11:22:33:44:55)"
        << "00:11:22:33:44:55" << true << "Vrin A%2FB (66:77:88:99:AA:BB)";
    QTest::newRow("not stored") << other << "00:11:22:33:44:55" << false << other;
    QTest::newRow("malformed entries kept") << "junk/Vrin 12 (00:11:22:33:44:55)"
                                            << "00:11:22:33:44:55" << true << "junk";
    // A missing address matches no entry, not even "junk", which has none either.
    QTest::newRow("no address") << "junk/" + other << "" << false << "junk/" + other;
    QTest::newRow("empty") << ""
                           << "00:11:22:33:44:55" << false << "";
}

// QTEST compares with the named column directly, so "held" and "updated" need no QFETCH.
void TestPairedVrinList::withoutLogger()
{
    QFETCH(QString, stored);
    QFETCH(QString, mac);
    QTEST(PairedVrinList::holdsLogger(stored, mac), "held");
    QTEST(PairedVrinList::withoutLogger(stored, mac), "updated");
}

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestPairedVrinList)
#include "tst_pairedvrinlist.moc"
