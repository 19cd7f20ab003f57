// The interface language on its own, with the catalogues built beside the
// program: the texts, the framework's texts and the default locale a code
// gives, the one translator of each kind, and the manual of the language.

#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Checks InterfaceLanguage through what the application itself then answers: each text test loads
// a code and asks QCoreApplication::translate() for one known text per catalogue. Installed
// translators and the default locale belong to the whole process, so the tests share them. Each
// InterfaceLanguage is therefore local to its test, and cleanup() puts the locale back between
// data rows.
class TestInterfaceLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void load_data();
    void load();
    void oneTranslatorOfEachKind();
    void codeOfLocale_data();
    void codeOfLocale();
    void manualOfTheLanguage_data();
    void manualOfTheLanguage();

private:
    static QString programFolder() { return QCoreApplication::applicationDirPath(); }
    // The spaces are part of the lookup key. With no matching translation, translate() returns
    // this source text, so getting "   Help   " back means no catalogue answered.
    static QString help() { return QCoreApplication::translate("OrvikAnalyzer", "   Help   "); }
    // This context belongs to Qt's own texts, so it tests the second folder's catalogue apart from
    // the program's.
    static QString cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }
};

void TestInterfaceLanguage::cleanup()
{
    // Runs after every data row, so a French default left by one row can't decide the locale the
    // next one reads.
    QLocale::setDefault(QLocale::c());
}

void TestInterfaceLanguage::load_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QLocale::Language>("locale");

    QTest::newRow("fr") << "fr"
                        << "   Aide   "
                        << "Annuler" << QLocale::French;
    QTest::newRow("empty code") << ""
                                << "   Help   "
                                << "Cancel" << QLocale::C;
    // The locale follows the code even without a catalogue: "de" leaves both texts in English but
    // gives German.
    QTest::newRow("no such catalogue") << "de"
                                       << "   Help   "
                                       << "Cancel" << QLocale::German;
}

void TestInterfaceLanguage::load()
{
    QFETCH(QString, code);
    QFETCH(QString, help);
    QFETCH(QString, cancel);
    QFETCH(QLocale::Language, locale);

    InterfaceLanguage language(programFolder() + "/languages/", programFolder() + "/translations/");
    language.load(code);
    QCOMPARE(language.code(), code);
    // The class name is needed because the fetched local variable hides the function of the same
    // name.
    QCOMPARE(TestInterfaceLanguage::help(), help);
    QCOMPARE(TestInterfaceLanguage::cancel(), cancel);
    QCOMPARE(QLocale().language(), locale);
}

// Had a second copy of either translator stayed installed, the texts would
// stay French.
void TestInterfaceLanguage::oneTranslatorOfEachKind()
{
    InterfaceLanguage language(programFolder() + "/languages/", programFolder() + "/translations/");
    language.load("fr");
    language.load("fr");
    QCOMPARE(help(), "   Aide   ");
    language.load(QString());
    QCOMPARE(help(), "   Help   ");
    QCOMPARE(cancel(), "Cancel");

    // Gone with the language.
    {
        // The outer object has already gone back to the source texts, so French here comes from
        // this one alone and must end with its scope.
        InterfaceLanguage french(programFolder() + "/languages/",
                                 programFolder() + "/translations/");
        french.load("fr");
        QCOMPARE(help(), "   Aide   ");
    }
    QCOMPARE(help(), "   Help   ");
}

void TestInterfaceLanguage::codeOfLocale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");

    QTest::newRow("fr_FR") << "fr_FR"
                           << "fr";
    QTest::newRow("en_US") << "en_US"
                           << "en";
    // Only the territory is dropped: "zh_Hant_TW" keeps its script and gives "zh_Hant".
    QTest::newRow("script") << "zh_Hant_TW"
                            << "zh_Hant";
    QTest::newRow("no territory") << "C"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestInterfaceLanguage::codeOfLocale()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(InterfaceLanguage::codeOfLocale(name), code);
}

void TestInterfaceLanguage::manualOfTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("manual");

    QTest::newRow("fr") << "fr"
                        << "VrinAnalyzerMUL_fr.pdf";
    QTest::newRow("none of its own") << "de"
                                     << "VrinAnalyzerMUL_en.pdf";
    QTest::newRow("none chosen") << ""
                                 << "VrinAnalyzerMUL_en.pdf";
}

void TestInterfaceLanguage::manualOfTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, manual);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Empty files are enough, since only the chosen path is compared.
    for (const char *name : {"VrinAnalyzerMUL_en.pdf", "VrinAnalyzerMUL_fr.pdf"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // No catalogue exists in this folder, yet "fr" must still find its manual. path() has no
    // trailing slash, so one is added.
    InterfaceLanguage language(folder.path() + "/", folder.path() + "/");
    language.load(code);
    QCOMPARE(language.manualPath(), folder.filePath(manual));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
