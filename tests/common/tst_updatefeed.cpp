#include "updatefeed.h"

#include <QTest>

namespace {

const QString analyzer = QStringLiteral("Vrin Analyzer MacOS");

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
    void itemWithoutUrlRunsIntoTheNext();
    void onlyProvidedFieldsAreOverwritten();
    void severalNamesInOnePass();
};

void TestUpdateFeed::selection_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");

    QTest::newRow("own item among others")
        << QByteArray("<infos>"
                      "<item name=\"Vrin Monitor MacOS\"><name>m.pkg</name><version>9.0</version><url>https://h/m</url></item>"
                      "<item name=\"Vrin Analyzer MacOS\"><name>a.pkg</name><version>1.8.0.0</version><url>https://h/a</url></item>"
                      "<item name=\"Vrin Firmware\"><name>f</name><version>7.0</version><url>https://h/f</url></item>"
                      "</infos>")
        << "1.8.0.0" << "https://h/a" << "a.pkg";
    QTest::newRow("item at any depth")
        << QByteArray("<a><b><item name=\"Vrin Analyzer MacOS\"><x><version>2.0</version></x><url>u</url></item></b></a>")
        << "2.0" << "u" << "";
    QTest::newRow("name compared with its case")
        << QByteArray("<i><item name=\"vrin analyzer macos\"><version>2.0</version><url>u</url></item></i>")
        << "" << "" << "";
    QTest::newRow("url ends the item")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><url>u</url><version>2.0</version><name>n</name></item></i>")
        << "" << "u" << "";
    QTest::newRow("a later item of the same name wins")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.8</version><url>u1</url></item>"
                      "<item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>u2</url></item></i>")
        << "1.9" << "u2" << "";
    QTest::newRow("item without a name attribute")
        << QByteArray("<i><item><version>2.0</version><url>u</url></item></i>") << "" << "" << "";
    QTest::newRow("malformed document keeps what was read")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>u</url></item><broken")
        << "1.9" << "u" << "";
    QTest::newRow("broken before the url")
        << QByteArray("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><name>n</i>")
        << "1.9" << "" << "n";
    QTest::newRow("empty document") << QByteArray() << "" << "" << "";
    QTest::newRow("not XML") << QByteArray("<html><body>404</body>") << "" << "" << "";
}

void TestUpdateFeed::selection()
{
    QFETCH(QByteArray, xml);
    const UpdateItem item = readOne(xml);
    QTEST(item.version, "version");
    QTEST(item.url, "url");
    QTEST(item.name, "name");
}

void TestUpdateFeed::itemWithoutUrlRunsIntoTheNext()
{
    const QByteArray xml("<i><item name=\"BT Firmware\"><name>bt</name><version>1.0</version></item>"
                         "<item name=\"Display Firmware\"><name>disp</name><version>2.0</version><url>d</url></item></i>");
    QHash<QString, UpdateItem> items{{"BT Firmware", {}}, {"Display Firmware", {}}};
    UpdateFeed::read(xml, items);
    QCOMPARE(items["BT Firmware"].name, "disp");
    QCOMPARE(items["BT Firmware"].version, "2.0");
    QCOMPARE(items["BT Firmware"].url, "d");
    QVERIFY(items["Display Firmware"].url.isEmpty());
}

void TestUpdateFeed::onlyProvidedFieldsAreOverwritten()
{
    QHash<QString, UpdateItem> items{{analyzer, UpdateItem{"1.0", "old-url", "old.pkg"}}};
    UpdateFeed::read("<i><item name=\"Vrin Analyzer MacOS\"><version>1.9</version><url>new</url></item></i>", items);
    QCOMPARE(items[analyzer].version, "1.9");
    QCOMPARE(items[analyzer].url, "new");
    QCOMPARE(items[analyzer].name, "old.pkg");
}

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
