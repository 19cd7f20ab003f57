/*
 * Builds the real tray window on a temporary home and program folder and checks what a language
 * choice leaves in the window, the tray, the config file and Res.xml. init() prepares the folders
 * and cleanup() drops the rig and the default locale, so one test's language doesn't reach the
 * next. A window test stores a language code if it needs one, then calls makeWindow(); the order
 * matters because the window picks up the stored code while it is built. The tests of name parsing
 * and of the Res.xml swap call LanguageFiles directly, without a window.
 */
#include "aboutpanel.h"
#include "devicelistpanel.h"
#include "languagefiles.h"
#include "logcapture.h"
#include "modaldialog.h"
#include "monitortestkit.h"
#include "qtraymonitorwindow.h"
#include "settingspanel.h"
#include "suitebuild.h"
#include "testfiles.h"
#include "ui_aboutpanel.h"
#include "ui_devicelistpanel.h"
#include "ui_settingspanel.h"
#include "userfolders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Opens the settings anew on each call, so it reports what the window has stored by then. A
// missing key comes back as an empty string, which the first-start test relies on.
QString configLanguage()
{
    return QSettings(UserFolders::configIniPath(), QSettings::IniFormat)
        .value("language")
        .toString();
}

void setConfigLanguage(const QString &code)
{
    // The temporary QSettings is destroyed at the end of this statement, which writes the value
    // out before a window is built on it.
    QSettings(UserFolders::configIniPath(), QSettings::IniFormat).setValue("language", code);
}

// Copies the files of folder (non-recursive) into target.
bool copyFolder(const QString &folder, const QString &target)
{
    if (!QDir().mkpath(target))
        return false;
    // Folders inside the source are not listed and so not copied.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files) {
        // QFile::copy never overwrites: a file of the same name already in target makes the whole
        // copy fail, so target should be a new folder.
        if (!QFile::copy(folder + '/' + file, target + '/' + file))
            return false;
    }
    // An empty or missing source lists no files and counts as a failure, so init() stops there
    // instead of letting tests run without translations.
    return !files.isEmpty();
}

// Finds the action by its place in the menu, as its text changes with the language. The tests use
// 0 for show or hide, 5 for pause and 7 for quit; separators count as places too, so a new menu
// entry shifts these numbers.
QAction *trayAction(QtrayMonitorWindow &window, int index)
{
    return window.getTrayIconMenu()->actions().at(index);
}

} // namespace

// The Monitor's languages, help and start at login, on a program folder of
// its own holding the built translations and manuals beside "Res.xml".
class TestMonitorLanguages : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this by its name, so it must stay a slot that takes one QUrl, and a
    // rename has to be made in initTestCase() too.
    void openUrl(const QUrl &url) { m_openedUrls << url; }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codes_data();
    void codes();
    void languagesOffered();
    void firstStartWithoutSystemLanguage();
    void storedLanguageLoaded();
    void switchingAsTheUserDoes();
    void sameLanguageAgainChangesNothing();
    void languageWithoutTranslation();
    void systemLocaleWithoutLanguageKeepsTheChoice();
    void resourceFile_data();
    void resourceFile();
    void helpOpensTheManual_data();
    void helpOpensTheManual();
    void startAtLogin();
    void startAtLoginNotRewrittenAtStart();

private:
    std::unique_ptr<QtrayMonitorWindow> makeWindow();
    // Lies inside the rig's temporary home, so ticking the box in a test leaves the user's own
    // login entries alone.
    QString startAtLoginFolder() const { return m_rig->home.path() + "/autostart"; }

    std::unique_ptr<MonitorRig> m_rig;
    std::unique_ptr<QTemporaryDir> m_program;
    std::unique_ptr<ModalDialog> m_noMapsBox;
    QList<QUrl> m_openedUrls;
};

void TestMonitorLanguages::initTestCase()
{
    MonitorTestKit::useOwnTemporaryFolder();
    // From here on, file URLs come to openUrl() instead of starting a PDF viewer on the machine
    // that runs the tests.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
}

void TestMonitorLanguages::init()
{
    m_rig = std::make_unique<MonitorRig>();
    m_program = std::make_unique<QTemporaryDir>();
    // Tests add files to these copies, so the built folders must not be used in place.
    QVERIFY(copyFolder(VRIN_MONITOR_DIR "/languages", m_program->filePath("languages")));
    QVERIFY(copyFolder(VRIN_MONITOR_DIR "/translations", m_program->filePath("translations")));
    // Each file holds its own name, so the content of Res.xml tells which copy it came from: after
    // a switch to French it reads "<res>Res_fr.xml</res>".
    for (const char *name : {"Res.xml", "Res_en.xml", "Res_fr.xml"})
        QVERIFY(writeFileBytes(m_program->filePath(name), QByteArray("<res>") + name + "</res>"));
    m_openedUrls.clear();
}

void TestMonitorLanguages::cleanup()
{
    // The translators go with the window; the next test starts in English.
    QLocale::setDefault(QLocale::c());
    m_rig.reset();
}

std::unique_ptr<QtrayMonitorWindow> TestMonitorLanguages::makeWindow()
{
    MonitorPlatform platform = m_rig->platform();
    platform.programFolder = m_program->path();
    platform.startAtLogin = StartAtLogin::autostartEntry(startAtLoginFolder(), "/opt/VrinMonitor");
    auto window = std::make_unique<QtrayMonitorWindow>(std::move(platform));
    // The language-change events come from the event queue, and the layout
    // requests of the texts they set after them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return window;
}

// Each text goes through both functions. The file code is what follows the first underscore,
// without the extension, or the whole base name if there is none. The locale code is what precedes
// the last underscore, or empty if there is none.
void TestMonitorLanguages::codes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ofFile");
    QTest::addColumn<QString>("ofLocale");
    QTest::newRow("translation") << "vrinmonitor_fr.qm"
                                 << "fr"
                                 << "vrinmonitor";
    QTest::newRow("locale") << "fr_FR"
                            << "FR"
                            << "fr";
    // With two underscores the rows show which one counts: the file code cuts at the first and
    // gives "Hant_TW", the locale code cuts at the last and gives "zh_Hant".
    QTest::newRow("locale with script") << "zh_Hant_TW"
                                        << "Hant_TW"
                                        << "zh_Hant";
    QTest::newRow("no underscore") << "vrinmonitor.qm"
                                   << "vrinmonitor"
                                   << "";
    QTest::newRow("C locale") << "C"
                              << "C"
                              << "";
}

void TestMonitorLanguages::codes()
{
    QFETCH(QString, text);
    QTEST(LanguageFiles::codeOfFile(text), "ofFile");
    QTEST(LanguageFiles::codeOfLocale(text), "ofLocale");
}

// A file is offered by its name alone. The German one counts although its prefix is in capitals
// and its content is no translation; the Italian one is left out for its other prefix.
void TestMonitorLanguages::languagesOffered()
{
    QVERIFY(
        writeFileBytes(m_program->filePath("languages/VRINMONITOR_de.qm"), "not a translation"));
    QVERIFY(writeFileBytes(m_program->filePath("languages/other_it.qm"), "not ours"));
    const QList<LanguageFiles::Language> languages = LanguageFiles::available(
        m_program->filePath("languages"));
    QStringList offered;
    for (const LanguageFiles::Language &language : languages)
        offered << language.name + '=' + language.code;
    // File-name order ignoring case.
    QCOMPARE(offered, (QStringList{"German=de", "English=en", "French=fr"}));
}

void TestMonitorLanguages::firstStartWithoutSystemLanguage()
{
    // The test's system locale is "C": no language part, nothing stored.
    auto window = makeWindow();
    // Starting up must not store a language by itself: the key stays missing until one is chosen.
    QCOMPARE(configLanguage(), QString());
    QCOMPARE(window->getCurrentLanguage(), QString());
    QComboBox *box = window->settingsPanel()->form()->cb_languages;
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), "English");
    QCOMPARE(box->itemText(1), "French");
    // The box stands on English although the current language is empty, so its selection alone
    // doesn't tell whether a language was chosen.
    QCOMPARE(box->currentIndex(), 0);
    // Each with the flag beside the translation.
    QVERIFY(!box->itemIcon(0).isNull());
    QVERIFY(!box->itemIcon(1).isNull());
    QCOMPARE(trayAction(*window, 5)->text(), "&Pause Vrin communications");
}

void TestMonitorLanguages::storedLanguageLoaded()
{
    setConfigLanguage("fr");
    auto window = makeWindow();
    QCOMPARE(window->getCurrentLanguage(), "fr");
    QCOMPARE(window->settingsPanel()->form()->cb_languages->currentText(), "French");
    // Loading a language also sets the default locale, which is why cleanup() has to put it back.
    QCOMPARE(QLocale().language(), QLocale::French);
    // The window, its panels, the tray and the framework's own texts.
    auto *tabs = window->findChild<QTabWidget *>("tw_Monitor");
    QCOMPARE(tabs->tabText(0), "Liste Vrin");
    QCOMPARE(window->settingsPanel()->form()->cb_startWithWindows->text(),
             "Lancer Vrin Monitor au démarrage du PC");
    QCOMPARE(window->deviceListPanel()->form()->tw_devices->horizontalHeaderItem(2)->text(),
             " Nom ");
    QCOMPARE(trayAction(*window, 0)->text(), "&Afficher");
    QCOMPARE(trayAction(*window, 7)->text(), "&Quitter");
    // No logger is paired: the tray says how to pair one, in French too.
    QCOMPARE(m_rig->tray->toolTip(),
             "VrinMonitor recherche les appareils Bluetooth Vrin\nAucun Vrin n'est appairé à cet "
             "ordinateur : appairez-en un dans les réglages Bluetooth de votre ordinateur.");
    QCOMPARE(window->deviceListPanel()->information(),
             "Aucun Vrin n'est appairé à cet ordinateur : appairez-en un dans les réglages "
             "Bluetooth de votre ordinateur.");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    // The web site's French page.
    QVERIFY(window->aboutPanel()->form()->webSite->text().contains(SuiteBuild::webSiteFrench));
    // Res.xml is the French copy.
    QCOMPARE(readTestFile(m_program->filePath("Res.xml")), QByteArray("<res>Res_fr.xml</res>"));
    MonitorTestKit::saveScreenshot(window.get(), "monitor_window_french");
    tabs->setCurrentIndex(2);
    // Lets the newly selected tab lay itself out before the picture is taken.
    QCoreApplication::processEvents();
    MonitorTestKit::saveScreenshot(window.get(), "monitor_settings_french");
}

void TestMonitorLanguages::switchingAsTheUserDoes()
{
    setConfigLanguage("fr");
    auto window = makeWindow();
    // Shown from the tray: the first action now hides it.
    m_rig->tray->activate(QSystemTrayIcon::Trigger);
    QComboBox *box = window->settingsPanel()->form()->cb_languages;
    box->setFocus();
    // The items are English at 0 and French at 1, so Up moves from 1 to 0. A real key press also
    // emits the box's activated signal, which setCurrentIndex() would not.
    QTest::keyClick(box, Qt::Key_Up); // French to English
    QCoreApplication::processEvents();

    QCOMPARE(box->currentText(), "English");
    QCOMPARE(window->getCurrentLanguage(), "en");
    QCOMPARE(configLanguage(), "en");
    QCOMPARE(window->findChild<QTabWidget *>("tw_Monitor")->tabText(0), "Vrin List");
    // The window is visible, so the new text must be "&Hide" and not "&Show": translating the menu
    // again has to keep to the window's state.
    QCOMPARE(trayAction(*window, 0)->text(), "&Hide");
    QCOMPARE(m_rig->tray->toolTip(),
             "VrinMonitor is scanning for Vrin bluetooth devices\nNo Vrin paired on this "
             "machine, please pair one via bluetooth parameters of your machine.");
    QCOMPARE(window->deviceListPanel()->information(),
             "No Vrin paired on this machine, please pair one via bluetooth parameters of your "
             "machine.");
    // The English text equals the source text, so this fails if the French translator is still
    // installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    QVERIFY(window->aboutPanel()->form()->webSite->text().contains(SuiteBuild::webSiteEnglish));
    QCOMPARE(readTestFile(m_program->filePath("Res.xml")), QByteArray("<res>Res_en.xml</res>"));

    // And back, the window hidden: the first action shows it again.
    QTest::keyClick(box, Qt::Key_Down);
    QCoreApplication::processEvents();
    QCOMPARE(configLanguage(), "fr");
    QCOMPARE(trayAction(*window, 0)->text(), "&Masquer");
    // Hides the window while the language is French. The switch to English that follows must then
    // give "&Show", the other half of the check made above with "&Hide".
    trayAction(*window, 0)->trigger();
    QCOMPARE(trayAction(*window, 0)->text(), "&Afficher");
    QTest::keyClick(box, Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(trayAction(*window, 0)->text(), "&Show");
    QCOMPARE(trayAction(*window, 5)->text(), "&Pause Vrin communications");
}

// Plants values the window would never write, "xx" in the config and "edited" in Res.xml, so that
// a write by loadLanguage() would show.
void TestMonitorLanguages::sameLanguageAgainChangesNothing()
{
    setConfigLanguage("fr");
    auto window = makeWindow();
    // Written by hand since: the same language again must write neither.
    setConfigLanguage("xx");
    QVERIFY(writeFileBytes(m_program->filePath("Res.xml"), "edited"));
    window->loadLanguage("fr");
    QCoreApplication::processEvents();
    QCOMPARE(configLanguage(), "xx");
    QCOMPARE(readTestFile(m_program->filePath("Res.xml")), QByteArray("edited"));
    QCOMPARE(trayAction(*window, 7)->text(), "&Quitter");
}

void TestMonitorLanguages::languageWithoutTranslation()
{
    // Stored, shown in English, the box on its first item.
    setConfigLanguage("de");
    auto window = makeWindow();
    // The code is kept as chosen even though no translation exists for it and the box has no item
    // to show it.
    QCOMPARE(window->getCurrentLanguage(), "de");
    QCOMPARE(configLanguage(), "de");
    QCOMPARE(window->settingsPanel()->form()->cb_languages->currentIndex(), 0);
    QCOMPARE(trayAction(*window, 7)->text(), "&Quit");
    // Res.xml has no German copy: it stays as it was.
    QCOMPARE(readTestFile(m_program->filePath("Res.xml")), QByteArray("<res>Res.xml</res>"));
}

// The system locale here is "C", which has no language part. The event must not replace the stored
// French with an empty code.
void TestMonitorLanguages::systemLocaleWithoutLanguageKeepsTheChoice()
{
    setConfigLanguage("fr");
    auto window = makeWindow();
    QEvent localeChange(QEvent::LocaleChange);
    // sendEvent() delivers at once; the processEvents() after it handles what the window may have
    // queued in reply.
    QCoreApplication::sendEvent(window.get(), &localeChange);
    QCoreApplication::processEvents();
    QCOMPARE(window->getCurrentLanguage(), "fr");
    QCOMPARE(configLanguage(), "fr");
}

void TestMonitorLanguages::resourceFile_data()
{
    // In "present" a trailing slash asks for a folder instead of a file. "resXml" is the expected
    // content, which is the name of the source file, or "dir" if Res.xml must still be a folder.
    // "switched" is the expected return value.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QByteArray>("resXml"); // null: no Res.xml afterwards
    QTest::addColumn<bool>("switched");

    const QStringList all{"Res.xml", "Res_en.xml", "Res_fr.xml"};
    QTest::newRow("English") << "en" << all << QByteArray("Res_en.xml") << true;
    QTest::newRow("French") << "fr" << all << QByteArray("Res_fr.xml") << true;
    // German counts as success with nothing copied, while French without its copy in the next row
    // is a failure: the result is false where a copy was due and could not be put in place.
    QTest::newRow("other language keeps it") << "de" << all << QByteArray("Res.xml") << true;
    QTest::newRow("no copy keeps it")
        << "fr" << QStringList{"Res.xml", "Res_en.xml"} << QByteArray("Res.xml") << false;
    QTest::newRow("no Res.xml, none made")
        << "fr" << QStringList{"Res_fr.xml"} << QByteArray() << true;
    // As in a program folder that cannot be written.
    QTest::newRow("cannot be replaced")
        << "fr" << QStringList{"Res.xml/", "Res_fr.xml"} << QByteArray("dir") << false;
}

void TestMonitorLanguages::resourceFile()
{
    QFETCH(QString, code);
    QFETCH(QStringList, present);
    QFETCH(QByteArray, resXml);
    QFETCH(bool, switched);
    QTemporaryDir program;
    for (const QString &name : present) {
        if (name.endsWith('/'))
            QVERIFY(QDir().mkpath(program.filePath(name)));
        else
            QVERIFY(writeFileBytes(program.filePath(name), name.toUtf8()));
    }
    // Has to be announced before the call. The test also fails if the message never comes, so this
    // checks that a failed switch is logged.
    if (!switched)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Res.xml kept"));
    QCOMPARE(LanguageFiles::switchResourceFile(program.path(), code), switched);
    // isNull() and not isEmpty(): the default-built QByteArray in the data row stands for "no
    // file", which differs from an empty file.
    if (resXml.isNull())
        QVERIFY(!QFile::exists(program.filePath("Res.xml")));
    else if (resXml == "dir")
        QVERIFY(QFileInfo(program.filePath("Res.xml")).isDir());
    else
        QCOMPARE(readTestFile(program.filePath("Res.xml")), resXml);
    // Nothing left behind beside it.
    QCOMPARE(QDir(program.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                 .size(),
             present.size());
}

void TestMonitorLanguages::helpOpensTheManual_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("manual");
    QTest::newRow("French") << "fr"
                            << "VrinMonitorMUL_fr.pdf";
    QTest::newRow("English") << "en"
                             << "VrinMonitorMUL_en.pdf";
    // German has no manual in the languages folder, so help falls back to the English one.
    QTest::newRow("no manual of its own") << "de"
                                          << "VrinMonitorMUL_en.pdf";
}

void TestMonitorLanguages::helpOpensTheManual()
{
    QFETCH(QString, language);
    QFETCH(QString, manual);
    setConfigLanguage(language);
    auto window = makeWindow();
    window->show();
    QTest::mouseClick(window->aboutPanel()->form()->pb_help, Qt::LeftButton);
    // init() empties the list, so an equal list means that the click opened exactly one URL, the
    // copy in this test's program folder.
    QCOMPARE(m_openedUrls,
             QList<QUrl>{QUrl::fromLocalFile(m_program->filePath("languages/" + manual))});
}

void TestMonitorLanguages::startAtLogin()
{
    auto window = makeWindow();
    window->show();
    QCheckBox *box = window->settingsPanel()->form()->cb_startWithWindows;
    const QString entry = startAtLoginFolder() + "/com.Tarquell.VrinMonitor.desktop";
    QVERIFY(!box->isChecked());

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(QFile::exists(entry));
    // The path is the one makeWindow() passes in, and it must stand in quotes in the entry.
    QVERIFY(readTestFile(entry).contains("Exec=\"/opt/VrinMonitor\""));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!QFile::exists(entry));
    // Partly ticked changes nothing.
    box->setCheckState(Qt::PartiallyChecked);
    QVERIFY(!QFile::exists(entry));
    box->setCheckState(Qt::Checked);
    QVERIFY(QFile::exists(entry));
    // Never a macOS folder here.
    QVERIFY(!QFileInfo::exists(m_rig->home.path() + "/Library"));
}

// The box is ticked because the entry exists. Setting it at start must not count as a user's
// change, or the entry's content would be replaced.
void TestMonitorLanguages::startAtLoginNotRewrittenAtStart()
{
    const QString entry = startAtLoginFolder() + "/com.Tarquell.VrinMonitor.desktop";
    QVERIFY(TemporaryHome::write(entry, "written by an earlier version"));
    auto window = makeWindow();
    QVERIFY(window->settingsPanel()->form()->cb_startWithWindows->isChecked());
    QCOMPARE(readTestFile(entry), QByteArray("written by an earlier version"));
}

// Widgets need a QApplication, which this macro creates. The .moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMonitorLanguages)
#include "tst_monitorlanguages.moc"
