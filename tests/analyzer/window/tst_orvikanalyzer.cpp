/*
 * Starts the complete main window in a temporary home and checks what it reads, writes and shows.
 * Each case prepares the settings files on disk first, because the window reads them while it is
 * being constructed, and then inspects its widgets by object name and its ini files through
 * QSettings. Translators, the default locale and URL handlers belong to the application rather
 * than to a window, so cases that change the language or the handler have to put them back.
 */
#include "customchartview.h"
#include "displaysettings.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapstablemodel.h"
#include "mappagesettings.h"
#include "mapviewcontroller.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QWebEngineView>

namespace {

// The texts come in menu bar order and untrimmed, so the padding spaces count in comparisons.
QStringList actionTexts(const OrvikAnalyzer &window)
{
    QStringList texts;
    const auto actions = window.menuBar()->actions();
    for (const QAction *action : actions)
        texts << action->text();
    return texts;
}

// Compared as a whole with the text of the box, line break and spacing included; %1 takes the maps
// folder that the window looked in.
const QString noMapWarning
    = "The map directory is currently empty. Please ensure to install the maps in the following "
      "directory:  :\n %1";

// Answers the critical box shown when no map is installed; its text.
class NoMapWarning
{
public:
    // The first callback answers the box, the second picks which modal widget counts: a dialog
    // that is not a QMessageBox gives a null cast and is not taken for the warning.
    NoMapWarning()
        : m_dialog(
            [this](QWidget *box) {
                m_title = box->windowTitle();
                // The static cast relies on the filter below letting only message boxes through.
                // Title and text are copied before the click on OK, which closes the box.
                m_text = static_cast<QMessageBox *>(box)->text();
                clickButton(box, "OK");
            },
            [](const QWidget *modal) { return qobject_cast<const QMessageBox *>(modal); })
    {
    }
    bool shown() const { return m_dialog.handled(); }
    QString title() const { return m_title; }
    QString text() const { return m_text; }

private:
    QString m_title;
    QString m_text;
    // Declared last on purpose: members are built in declaration order and destroyed in reverse,
    // so both strings exist for as long as the callback may write to them.
    ModalDialog m_dialog;
};

} // namespace

// Each case starts the window in a home of its own.
class TestOrvikAnalyzer : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by its name, so renaming it means changing the string given
    // to setUrlHandler() too. Qt Test runs only private slots as tests, so it is not taken for
    // one.
    void openUrl(const QUrl &url) { m_openedUrls << url; }

private slots:
    // Qt Test runs this before each case and again before each data row, so rows do not share a
    // home.
    void init();
    void cleanup();

    void firstStartWritesDefaults_data();
    void firstStartWritesDefaults();
    void existingSettingsLeftUntouched();
    void layout();
    void splittersSavedAndRestored();
    void loadLanguage_data();
    void loadLanguage();
    void startsInTheLanguageOfConfig();
    void sameLanguageTwice();
    void localeChangeFollowsSystem();
    void helpOpensManualOfLanguage_data();
    void helpOpensManualOfLanguage();
    void deleteKeyInSessionTree();

private:
    // Stays alive after cleanup(), until the next init() or the end of the test object.
    std::unique_ptr<TemporaryHome> m_home;
    QList<QUrl> m_openedUrls;
};

void TestOrvikAnalyzer::init()
{
    // The old home goes before the new one is made. Assignment alone would build the new one first
    // and destroy the old one after it.
    m_home.reset();
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // With a map in the default folder a window starts without the warning box; cases that want
    // the box take the map away or configure another folder.
    QVERIFY(!installDefaultMap().isEmpty());
    m_openedUrls.clear();
}

void TestOrvikAnalyzer::cleanup()
{
    // Done here rather than at the end of the help case, because cleanup() also runs after a
    // failed check, which leaves the case early.
    QDesktopServices::unsetUrlHandler("file");
}

void TestOrvikAnalyzer::firstStartWritesDefaults_data()
{
    QTest::addColumn<bool>("documentsMap");
    QTest::newRow("Documents holds Map") << true;
    QTest::newRow("no Map in Documents") << false;
}

void TestOrvikAnalyzer::firstStartWritesDefaults()
{
    QFETCH(bool, documentsMap);
    // Undoes the map installed by init(), folder included, so the check at the end that the folder
    // exists shows that the start made it again.
    if (!documentsMap)
        QVERIFY(QDir(UserFolders::defaultMapsFolder()).removeRecursively());

    // Must exist before the window: the box comes up inside the window's constructor, and shown()
    // is read right after it.
    const NoMapWarning warning;
    OrvikAnalyzer window;
    QCOMPARE(warning.shown(), !documentsMap);
    if (!documentsMap) {
        QCOMPARE(warning.title(), "Warning");
        QCOMPARE(warning.text(), noMapWarning.arg(UserFolders::defaultMapsFolder()));
    }

    // The display keys, the map page's (empty), and the one-time pass over
    // the (no) session files.
    const QSettings analyzer(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
    // An exact count, so a key added to or lost from the defaults fails here even if all the keys
    // named below are present.
    QCOMPARE(analyzer.allKeys().size(), 30);
    for (QLatin1StringView key :
         {MapPageSettings::scriptAddressKey, MapPageSettings::apiKeyKey,
          MapPageSettings::cursorTargetKey, MapPageSettings::cursorRabbitKey,
          MapPageSettings::cursorTurtleKey}) {
        // Presence is checked separately, since a missing key would also read as an empty string.
        QVERIFY2(analyzer.contains(key), key.data());
        QCOMPARE(analyzer.value(key).toString(), QString());
    }
    QCOMPARE(analyzer.value("v1400").toString(), "true");
    int trueCount = 0;
    for (const DisplaySettings::Key &key : DisplaySettings::keys()) {
        QVERIFY2(analyzer.contains(key.name), key.name.data());
        QCOMPARE(analyzer.value(key.name).toString(), key.defaultValue ? "true" : "false");
        // A bool adds 0 or 1, so this counts the display keys that are on by default.
        trueCount += key.defaultValue;
    }
    // The loop only compares the file with the table in DisplaySettings. This count and the two
    // keys below pin the table itself, so a changed default cannot pass by agreeing with itself.
    QCOMPARE(trueCount, 12);
    QCOMPARE(analyzer.value("showLapType").toString(), "true");
    QCOMPARE(analyzer.value("showAvgRearSpeedSusp").toString(), "false");

    const QSettings config(UserFolders::configIniPath(), QSettings::IniFormat);
    QCOMPARE(config.value("acquisitionFolder").toString(), UserFolders::defaultAcquisitionFolder());
    QVERIFY(QDir(UserFolders::defaultAcquisitionFolder()).exists());
    // The maps folder the warning names exists, so that maps copied there
    // are seen at once.
    QCOMPARE(config.value("mapFiles").toString(), UserFolders::defaultMapsFolder());
    QVERIFY(QDir(UserFolders::defaultMapsFolder()).exists());
    // A first start leaves the language unset rather than storing a default.
    QVERIFY(!config.contains("language"));
}

void TestOrvikAnalyzer::existingSettingsLeftUntouched()
{
    // A file that has showLapType but lacks other keys is neither completed
    // nor rewritten, even with a splitter state that does not restore.
    const QByteArray analyzerBytes("[General]\nshowLapType=false\nshowAccel=true\nv1400=true\n"
                                   "splitter0Sizes=@ByteArray(not a state)\n; kept comment\n");
    QVERIFY(TemporaryHome::write(UserFolders::analyzerConfigPath(), analyzerBytes));
    const QString sessions = m_home->path() + "/sessions";
    QVERIFY(TemporaryHome::write(UserFolders::configIniPath(),
                                 "[General]\nacquisitionFolder=" + sessions.toUtf8()
                                     + "\nmapFiles=/no/such/maps\n"));

    {
        // The inner block destroys the window before the file is compared, so anything written on
        // closing would be noticed too.
        const NoMapWarning warning;
        OrvikAnalyzer window;
        QVERIFY(warning.shown());
        // The map installed by init() lies in the default folder and does not help: the configured
        // folder is the one searched and named.
        QCOMPARE(warning.text(), noMapWarning.arg("/no/such/maps"));
    }

    // Compared byte for byte. QSettings does not keep comments, so even a rewrite with the same
    // values would lose the last line and fail.
    QCOMPARE(readTestFile(UserFolders::analyzerConfigPath()), analyzerBytes);
    const QSettings config(UserFolders::configIniPath(), QSettings::IniFormat);
    QCOMPARE(config.value("acquisitionFolder").toString(), sessions);
    QCOMPARE(config.value("mapFiles").toString(), "/no/such/maps");
    // Nothing above created this folder; a configured acquisition folder is made at the start, as
    // the default one is.
    QVERIFY(QDir(sessions).exists());
}

void TestOrvikAnalyzer::layout()
{
    OrvikAnalyzer window;
    QVERIFY(window.isMaximized());
    QCOMPARE(window.windowTitle(), "Vrin Analyzer");

    QCOMPARE(actionTexts(window), QStringList({"   Import   ", "   Settings   ", "   Maps   ",
                                               "   Statistics   ", "   Help   ", "   ?   "}));

    // The outermost splitter is the central widget, with the session tree as its first part.
    auto *window3 = qobject_cast<QSplitter *>(window.centralWidget());
    QVERIFY(window3);
    QCOMPARE(window3->objectName(), "splitter3");
    QCOMPARE(window3->widget(0), partOf<SessionTreePanel>(window));
    QCOMPARE(partOf<SessionTreePanel>(window)->tree(), window.findChild<QTreeView *>("tw_arbo"));

    auto *tabs = window.findChild<QTabWidget *>("tabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 0);
    // The odd spaces belong to the titles of a fresh start; after a language change the tabs carry
    // other titles, as startsInTheLanguageOfConfig() shows.
    QCOMPARE(tabs->tabText(0), "Maps and Laps  ");
    QCOMPARE(tabs->tabText(1), " Session infos  ");
    QCOMPARE(tabs->widget(0), window.findChild<QSplitter *>("splitter1"));
    QCOMPARE(tabs->widget(1), window.findChild<QWidget *>("infos"));

    auto *laps = window.findChild<QSplitter *>("splitter0");
    QCOMPARE(laps->orientation(), Qt::Horizontal);
    QCOMPARE(laps->widget(0)->objectName(), "tableWidget");
    QCOMPARE(laps->widget(1)->objectName(), "googleWidget");
    QCOMPARE(window.findChild<QSplitter *>("splitter1")->orientation(), Qt::Vertical);
    // Polled rather than checked once, so the line may also disappear only when the event loop
    // runs.
    QTRY_VERIFY(!window.findChild<QWidget *>("line_2"));

    QCOMPARE(window.findChild<QLabel *>("infoLabel"), partOf<LapChartPanel>(window)->infoLabel());
    auto *grid = window.findChild<QGridLayout *>("gridLayout_2");
    // The start values differ from the expected position, so a label missing from the grid cannot
    // pass. Expected is row 0, column 0, one row high and two columns wide.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(partOf<LapChartPanel>(window)->infoLabel()), &row, &column,
                          &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 0, 1, 2}));

    // Every widget the views and their Parts name is reachable by name.
    for (const char *name : {"tw_tours",
                             "lb_firstLapSelected",
                             "lb_idealTime",
                             "lb_traveledDistance",
                             "lb_mapSelected",
                             "lb_errorMap",
                             "lb_mapLength",
                             "cb_speed",
                             "cb_angleLandR",
                             "cb_accel",
                             "cb_frontSuspension",
                             "cb_rearSuspension",
                             "cb_frontSpeedSuspension",
                             "cb_rearSpeedSuspension",
                             "w_compare",
                             "cb_comparePositions2",
                             "cb_compareTime",
                             "diffTime",
                             "vitesse",
                             "rearSusp2",
                             "diffRearSusp",
                             "lb_date",
                             "lb_circuit",
                             "le_event",
                             "le_driver",
                             "lb_bestLap",
                             "lb_idealTime_2",
                             "le_vehicle",
                             "cb_weather",
                             "sb_trackTemp",
                             "le_tires",
                             "te_infos",
                             "tw_arbo"})
        QVERIFY2(window.findChild<QWidget *>(name), name);
    // Layouts are not widgets, so the search above cannot find them and they need one of their
    // own.
    for (const char *name :
         {"layout_chartLaps", "verticalLayout_6", "gridLayout_2", "webview_layout"})
        QVERIFY2(window.findChild<QLayout *>(name), name);

    // The laps table is empty until a session is shown; the lap chart is
    // there, with nothing on it; the map area stays empty.
    const auto *lapsModel = qobject_cast<LapsTableModel *>(
        window.findChild<QTableView *>("tw_tours")->model());
    QVERIFY(lapsModel);
    QCOMPARE(lapsModel->rowCount(), 0);
    QLayout *chartLayout = window.findChild<QLayout *>("layout_chartLaps");
    QCOMPARE(chartLayout->count(), 1);
    QCOMPARE(chartLayout->itemAt(0)->widget(), partOf<LapChart>(window)->lapsChartView());
    QVERIFY(partOf<LapChart>(window)->lapsChart()->series().isEmpty());
    QVERIFY(partOf<LapChart>(window)->lapsChart()->axes().isEmpty());
    // The map page is in its place.
    QLayout *webView = window.findChild<QLayout *>("webview_layout");
    QCOMPARE(webView->count(), 1);
    QCOMPARE(webView->itemAt(0)->widget(), partOf<MapViewController>(window)->getWebView());
    QCOMPARE(partOf<MapViewController>(window)->getWebView()->minimumWidth(), 500);
}

void TestOrvikAnalyzer::splittersSavedAndRestored()
{
    // Sizes of splitter0 to splitter3 in that order, kept beyond the first window to compare with
    // the second.
    QList<QList<int>> moved;
    {
        OrvikAnalyzer window;
        // Sizes are meaningful only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *splitter = window.findChild<QSplitter *>("splitter3");
        const QList<int> before = splitter->sizes();
        // Handle 1 lies between the first and second widgets; QSplitter keeps handle 0 hidden.
        QSplitterHandle *handle = splitter->handle(1);
        const QPoint start = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + QPoint(80, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(80, 0));
        QVERIFY(splitter->sizes() != before);

        // Read while the window is still open: the drag itself must have saved the sizes, not the
        // closing. All four states are expected, though only splitter3 was dragged.
        const QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
        for (int i = 0; i < 4; ++i) {
            const auto *each = window.findChild<QSplitter *>(QStringLiteral("splitter%1").arg(i));
            QCOMPARE(settings.value(QStringLiteral("splitter%1Sizes").arg(i)).toByteArray(),
                     each->saveState());
            moved << each->sizes();
        }
    }

    // Same case, same home: the second window reads what the first one saved.
    OrvikAnalyzer again;
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    for (int i = 0; i < 4; ++i)
        QTRY_COMPARE(again.findChild<QSplitter *>(QStringLiteral("splitter%1").arg(i))->sizes(),
                     moved[i]);
}

void TestOrvikAnalyzer::loadLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("french");
    QTest::newRow("fr") << "fr" << true;
    QTest::newRow("empty code") << "" << false;
    QTest::newRow("no such translation") << "de" << false;
}

void TestOrvikAnalyzer::loadLanguage()
{
    QFETCH(QString, code);
    QFETCH(bool, french);

    OrvikAnalyzer window;
    window.loadLanguage(code);
    // The code is kept as given, even for "de", which has no translation.
    QCOMPARE(window.languageCode(), code);

    const QString settings = QCoreApplication::translate("OrvikAnalyzer", "   Settings   ");
    // This context belongs to Qt's own texts, so it shows that Qt's translation is loaded beside
    // the application's.
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCOMPARE(settings != "   Settings   ", french);
    QCOMPARE(cancel, french ? "Annuler" : "Cancel");
    // The locale follows the code, not the translation found: "fr" gives French, "de" gives German
    // although the texts stay English, and an empty code gives the C locale.
    QCOMPARE(QLocale().language(),
             french ? QLocale::French : (code.isEmpty() ? QLocale::C : QLocale::German));
    // The menu is polled because its texts may change only after the event loop has run; the
    // translate() calls above see the translators at once.
    QTRY_COMPARE(window.menuBar()->actions().at(1)->text(), settings);
    QVERIFY(!QSettings(UserFolders::configIniPath(), QSettings::IniFormat).contains("language"));
    // Translators and default locale outlive the window, so English is restored for the following
    // cases.
    window.loadLanguage(QString());
}

void TestOrvikAnalyzer::startsInTheLanguageOfConfig()
{
    QVERIFY(TemporaryHome::write(UserFolders::configIniPath(), "[General]\nlanguage=fr\n"));
    // A start after the first: no one-time pass handles the language change
    // before the tabs exist.
    QVERIFY(TemporaryHome::write(UserFolders::analyzerConfigPath(), "[General]\nv1400=true\n"));
    OrvikAnalyzer window;
    QCOMPARE(window.languageCode(), "fr");
    auto *tabs = window.findChild<QTabWidget *>("tabWidget");
    // The titles a language change gives, translated.
    QTRY_COMPARE(tabs->tabText(0), QCoreApplication::translate("OrvikAnalyzer", "Maps and Laps"));
    QCOMPARE(tabs->tabText(1), QCoreApplication::translate("OrvikAnalyzer", "Infos"));
    // Without this, the comparisons above would also pass if nothing were translated, both sides
    // being the same English text.
    QVERIFY(tabs->tabText(0) != "Maps and Laps");
    QCOMPARE(window.findChild<QCheckBox *>("cb_speed")->text(),
             QCoreApplication::translate("LapChartPanel", "Speed"));
    QCOMPARE(window.windowTitle(), "Vrin Analyzer");
    window.loadLanguage(QString());
    QTRY_COMPARE(tabs->tabText(0), "Maps and Laps");
}

void TestOrvikAnalyzer::sameLanguageTwice()
{
    OrvikAnalyzer window;
    window.loadLanguage("fr");
    window.loadLanguage("fr");
    QVERIFY(QCoreApplication::translate("OrvikAnalyzer", "   Help   ") != "   Help   ");
    // Had a second copy of either translator stayed installed, texts would
    // stay French here.
    window.loadLanguage(QString());
    QCOMPARE(QCoreApplication::translate("OrvikAnalyzer", "   Help   "), "   Help   ");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

void TestOrvikAnalyzer::localeChangeFollowsSystem()
{
    OrvikAnalyzer window;
    window.loadLanguage("fr");
    // sendEvent() delivers directly, so the new code can be read on the next line without waiting.
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&window, &change);

    const QString system = QLocale::system().name();
    const qsizetype underscore = system.lastIndexOf('_');
    // The part before the underscore is the language: "fr_FR" gives "fr", while "C" has no
    // underscore and gives an empty code.
    QCOMPARE(window.languageCode(), underscore < 0 ? QString() : system.left(underscore));
    QVERIFY(!QSettings(UserFolders::configIniPath(), QSettings::IniFormat).contains("language"));
    window.loadLanguage(QString());
}

void TestOrvikAnalyzer::helpOpensManualOfLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("manual");
    QTest::newRow("fr") << "fr"
                        << "VrinAnalyzerMUL_fr.pdf";
    QTest::newRow("en") << "en"
                        << "VrinAnalyzerMUL_en.pdf";
    // No language chosen in the Monitor, or one without a manual: the
    // English manual rather than a name that does not exist.
    QTest::newRow("empty code") << ""
                                << "VrinAnalyzerMUL_en.pdf";
    QTest::newRow("no manual of its own") << "de"
                                          << "VrinAnalyzerMUL_en.pdf";
}

void TestOrvikAnalyzer::helpOpensManualOfLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, manual);

    // Takes over file URLs, so the manual's address lands in m_openedUrls and no viewer starts.
    QDesktopServices::setUrlHandler("file", this, "openUrl");
    OrvikAnalyzer window;
    window.loadLanguage(code);
    window.openHelp();
    QCOMPARE(m_openedUrls.size(), 1);
    const QString path = QCoreApplication::applicationDirPath() + "/languages/" + manual;
    QCOMPARE(m_openedUrls[0], QUrl::fromLocalFile(path));
    // The URL alone would match even if the manual were absent; reading its first bytes proves
    // that a PDF lies there.
    QVERIFY(readTestFile(path).startsWith("%PDF-"));
    window.loadLanguage(QString());
}

void TestOrvikAnalyzer::deleteKeyInSessionTree()
{
    OrvikAnalyzer window;
    QSignalSpy remove(&window, &OrvikAnalyzer::removeFilesRequested);
    // The tree may already hold the restored item, whose deletion is asked.
    const MessageBoxAnswers answers({QStringLiteral("Cancel")});
    auto *tree = window.findChild<QTreeView *>("tw_arbo");
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(remove.size(), 1);
    // Neither another key in the tree nor Delete in the laps table may ask for a removal, so the
    // count stays at 1.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(window.findChild<QTableView *>("tw_tours"), Qt::Key_Delete);
    QCOMPARE(remove.size(), 1);
}

// One QApplication serves all cases, which is why language and URL handler must not leak from one
// to the next.
QTEST_MAIN(TestOrvikAnalyzer)
#include "tst_orvikanalyzer.moc"
