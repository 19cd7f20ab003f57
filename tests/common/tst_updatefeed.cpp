/*
 * Feeds small XML documents to UpdateFeed::read and checks which fields end up in a hash of
 * UpdateItem records keyed by item name. The caller puts the wanted names into the hash first;
 * read fills in those records and adds no others. The tables of cases fix the rules: where an item
 * starts and ends, which of two values wins, and what survives a broken document. One table looks
 * for a single name, the other for five at once, and two closing tests cover records that already
 * hold values and several names found in one pass.
 */
#include "updatefeed.h"

#include <QTest>

namespace {

const QString analyzer = QStringLiteral("Vrin Analyzer MacOS");
const QStringList monitorNames{"Vrin Monitor MacOS", "Vrin Firmware", "BT Firmware",
                               "Display Firmware", "Vrin Oxa Firmware"};

// Runs the reader for one wanted name and returns its record. The empty record has to be in the
// hash beforehand, because read looks up the names it finds and ignores those without a key. An
// item that is not found therefore comes back with three empty strings.
UpdateItem readOne(const QByteArray &xml, const QString &name = analyzer)
{
    QHash<QString, UpdateItem> items{{name, UpdateItem{}}};
    UpdateFeed::read(xml, items);
    return items.value(name);
}

} // namespace

class TestUpdateFeed : public QObject
{
    Q_OBJECT

private slots:
    void selection_data();
    void selection();
    void monitorItems_data();
    void monitorItems();
    void onlyProvidedFieldsAreOverwritten();
    void severalNamesInOnePass();
};

// Each row gives a document and the version, url and name expected for the analyzer item. An empty
// expected text means the field was never stored, since readOne starts from an empty record.
void TestUpdateFeed::selection_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");

    // Adjacent literals join into one string, so the attribute split over two source lines still
    // reads "Vrin Monitor MacOS". The wanted item stands between two others, so a reader taking
    // the first or the last item would fail.
    QTest::newRow("own item among others") << QByteArray(
        "<infos>"
        "<item name=\"Vrin Monitor "
        "MacOS\"><name>m.pkg</name><version>9.0</version><url>https://h/m</url></item>"
        "<item name=\"Vrin Analyzer "
        "MacOS\"><name>a.pkg</name><version>1.8.0.0</version><url>https://h/a</url></item>"
        "<item name=\"Vrin "
        "Firmware\"><name>f</name><version>7.0</version><url>https://h/f</url></item>"
        "</infos>") << "1.8.0.0"
                                           << "https://h/a"
                                           << "a.pkg";
    // Neither the item nor its fields need a fixed parent: the item lies two levels down and its
    // version sits inside an extra element.
    QTest::newRow("item at any depth")
        << QByteArray("<a><b><item name=\"Vrin Analyzer "
                      "MacOS\"><x><version>2.0</version></x><url>u</url></item></b></a>")
        << "2.0"
        << "u"
        << "";
    QTest::newRow("name compared with its case") << QByteArray(
        "<i><item name=\"vrin analyzer macos\"><version>2.0</version><url>u</url></item></i>")
                                                 << ""
                                                 << ""
                                                 << "";
    // Reading the url closes the record, so the version and name behind it are dropped although
    // they are still inside the item element. In a feed the url has to come last.
    QTest::newRow("url ends the item")
        << QByteArray("<i><item name=\"Vrin Analyzer "
                      "MacOS\"><url>u</url><version>2.0</version><name>n</name></item></i>")
        << ""
        << "u"
        << "";
    // The reader does not stop at the first match: 1.8 and u1 are stored first, then replaced by
    // 1.9 and u2.
    QTest::newRow("a later item of the same name wins") << QByteArray(
        "<i><item name=\"Vrin Analyzer MacOS\"><version>1.8</version><url>u1</url></item>"
        "<item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>u2</url></item></i>")
                                                        << "1.9"
                                                        << "u2"
                                                        << "";
    QTest::newRow("item without a name attribute")
        << QByteArray("<i><item><version>2.0</version><url>u</url></item></i>") << ""
        << ""
        << "";
    // The parse error comes after the item is complete. What was stored before it stays, and
    // nothing is rolled back.
    QTest::newRow("malformed document keeps what was read") << QByteArray(
        "<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>u</url></item><broken")
                                                            << "1.9"
                                                            << "u"
                                                            << "";
    // Fields are stored as they are read, not when the item closes. The version is in place before
    // the error, and even the name, whose element is cut off by the wrong end tag, keeps its text
    // "n". Only the url stays empty.
    QTest::newRow("broken before the url")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><name>n</i>")
        << "1.9"
        << ""
        << "n";
    QTest::newRow("empty document") << QByteArray() << ""
                                    << ""
                                    << "";
    QTest::newRow("not XML") << QByteArray("<html><body>404</body>") << ""
                             << ""
                             << "";
}

void TestUpdateFeed::selection()
{
    QFETCH(QByteArray, xml);
    const UpdateItem item = readOne(xml);
    QTEST(item.version, "version");
    QTEST(item.url, "url");
    QTEST(item.name, "name");
}

void TestUpdateFeed::monitorItems_data()
{
    // Each record as "name|version|url", in the order of monitorNames.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("records");

    // The record of a name that received nothing: three empty fields and the two separators.
    const QString none = "||";
    // The document order differs from monitorNames, which shows that records are found by name and
    // not by position. "Display Firmware" has its url before its name, so the name is lost and the
    // record is "||d".
    QTest::newRow("all five, any order") << QByteArray(
        "<infos><item name=\"Vrin Oxa "
        "Firmware\"><name>Oxa</name><version>5</version><url>o</url></item>"
        "<item name=\"Display Firmware\"><url>d</url><name>Disp</name></item>"
        "<item name=\"BT Firmware\"><version>3</version><name>Bt</name><url>b</url></item>"
        "<item name=\"Vrin Firmware\"><name>Vrin</name><version>2</version><url>f</url></item>"
        "<item name=\"Vrin Monitor "
        "MacOS\"><name>m.pkg</name><version>1.8</version><url>m</url></item></infos>")
                                         << QStringList{"m.pkg|1.8|m", "Vrin|2|f", "Bt|3|b", "||d",
                                                        "Oxa|5|o"};
    // Without a url the end tag has to close the record; otherwise the name and version of the
    // next item would land in the "BT Firmware" record.
    QTest::newRow("an item without url ends at its end tag")
        << QByteArray("<i><item name=\"BT Firmware\"><name>bt</name><version>1.0</version></item>"
                      "<item name=\"Display "
                      "Firmware\"><name>disp</name><version>2.0</version><url>d</url></item></i>")
        << QStringList{none, none, "bt|1.0|", "disp|2.0|d", none};
    // The stray name and version stand between two items, after one that nobody asked for. They
    // belong to no record and must not leak into the next item either.
    QTest::newRow("an unknown item without url takes nothing")
        << QByteArray(
               "<i><item name=\"Other\"><name>x</name></item><name>stray</name><version>9</version>"
               "<item name=\"Vrin Firmware\"><version>2</version><url>f</url></item></i>")
        << QStringList{none, "|2|f", none, none, none};
    // The end tags of a and b must not close the record: the version after them still counts,
    // while the 9 after the item's own end tag does not.
    QTest::newRow("fields deeper inside the item") << QByteArray(
        "<i><item name=\"Vrin Firmware\"><a><b><name>deep</name></b></a><version>2</version></item>"
        "<version>9</version></i>") << QStringList{none, "deep|2|", none, none, none};
    QTest::newRow("names keep their letter case") << QByteArray(
        "<i><item name=\"bt firmware\"><name>x</name><url>u</url></item>"
        "<item name=\"Vrin Firmware\"><NAME>X</NAME><Version>9</Version><url>f</url></item></i>")
                                                  << QStringList{none, "||f", none, none, none};
    // A later item does not clear the record first. The second one brings no name, so "one"
    // survives next to version 2 and u2.
    QTest::newRow("a later item of the same name wins field by field") << QByteArray(
        "<i><item name=\"Vrin Firmware\"><name>one</name><version>1</version><url>u1</url></item>"
        "<item name=\"Vrin Firmware\"><version>2</version><url>u2</url></item></i>")
                                                                       << QStringList{
                                                                              none, "one|2|u2",
                                                                              none, none, none};
    QTest::newRow("a field twice in one item: the later")
        << QByteArray("<i><item name=\"Vrin "
                      "Firmware\"><version>1</version><version>2</version><url>u</url></item></i>")
        << QStringList{none, "|2|u", none, none, none};
    // Reading stops at the end tag of the root element. The items behind it would otherwise
    // overwrite the record with version 9 and a url on another host.
    QTest::newRow("nothing after the document is read")
        << QByteArray(
               "<i><item name=\"Vrin Firmware\"><version>2</version><url>f</url></item></i>"
               "<item name=\"BT Firmware\"><version>9</version><url>https://other/b</url></item>"
               "<item name=\"Vrin Firmware\"><version>9</version><url>https://other/f</url></item>")
        << QStringList{none, "|2|f", none, none, none};
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop measuring. The XML takes 111 bytes and the tail 9, together 120; a change to
    // the text needs a new count.
    QTest::newRow("bytes of no text after the document")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><i><item name=\"Vrin Firmware\">"
                      "<version>2</version><url>f</url></item></i>\n\0\xff\xfe junk",
                      120)
        << QStringList{none, "|2|f", none, none, none};
    // Here the item is itself the root element, so its end tag ends both the record and the
    // document, and the url behind it is not taken.
    QTest::newRow("a document that is one item") << QByteArray(
        "<item name=\"Vrin Firmware\"><version>2</version></item><url>https://other/f</url>")
                                                 << QStringList{none, "|2|", none, none, none};
    // The inner start tag replaces the current record, and the inner end tag does not bring the
    // outer one back. The 7 is therefore dropped and only "f", read before the inner item,
    // remains.
    QTest::newRow("an item inside another starts its own record")
        << QByteArray("<i><item name=\"Vrin Firmware\"><name>f</name>"
                      "<item name=\"Ud\"><name>stray</name></item><version>7</version></item></i>")
        << QStringList{none, "f||", none, none, none};
}

void TestUpdateFeed::monitorItems()
{
    QFETCH(QByteArray, xml);
    QHash<QString, UpdateItem> items;
    for (const QString &name : monitorNames)
        items.insert(name, UpdateItem{});
    UpdateFeed::read(xml, items);

    QStringList records;
    for (const QString &name : monitorNames) {
        // value() returns an empty record for a missing key, so a key that read had removed would
        // look like an item without data. The size check at the end tells the two apart.
        const UpdateItem item = items.value(name);
        records << item.name + '|' + item.version + '|' + item.url;
    }
    QTEST(records, "records");
    // Names such as "Other" or "bt firmware" appear in the rows but must not become keys.
    QCOMPARE(items.size(), monitorNames.size());
}

// The initial values show the member order of UpdateItem: version, url, name. The feed item has no
// name element, so "old.pkg" has to stay instead of being cleared.
void TestUpdateFeed::onlyProvidedFieldsAreOverwritten()
{
    QHash<QString, UpdateItem> items{{analyzer, UpdateItem{"1.0", "old-url", "old.pkg"}}};
    UpdateFeed::read(
        "<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>new</url></item></i>",
        items);
    QCOMPARE(items[analyzer].version, "1.9");
    QCOMPARE(items[analyzer].url, "new");
    QCOMPARE(items[analyzer].name, "old.pkg");
}

// The items come in the opposite order to the initialiser, and the url of the first must not end
// the search for the second.
void TestUpdateFeed::severalNamesInOnePass()
{
    QHash<QString, UpdateItem> items{{"Vrin Firmware", {}}, {"Vrin Oxa Firmware", {}}};
    UpdateFeed::read("<i><item name=\"Vrin Oxa Firmware\"><version>3</version><url>o</url></item>"
                     "<item name=\"Vrin Firmware\"><version>4</version><url>f</url></item></i>",
                     items);
    QCOMPARE(items["Vrin Firmware"].url, "f");
    QCOMPARE(items["Vrin Oxa Firmware"].url, "o");
    QCOMPARE(items.size(), 2);
}

QTEST_GUILESS_MAIN(TestUpdateFeed)
#include "tst_updatefeed.moc"
