/*
 * Exercises the settings, about, download progress and Maps dialogs as a user would, and checks
 * the result in the widgets, the settings file, the log and the signals sent. Before each test,
 * and each data row, a new temporary home and a default map are put in place. Where a call on the
 * main window opens a dialog, the handler is set up first, acts on the dialog from inside that
 * call, and is asked afterwards whether it ran. Other tests build the dialog directly and read its
 * child widgets by object name, so those names are part of what is tested.
 */
#include "aboutwidget.h"
#include "configurationwidget.h"
#include "darkstyle.h"
#include "downloadinprogress.h"
#include "logcapture.h"
#include "mappagesettings.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "popupmenu.h"
#include "suitebuild.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// The keys an accepted settings dialog writes, one for each of its 22 check boxes. A new box needs
// its key here and a new count in settingsDialogReadsKeys. Keys that have no box, such as
// showAvgFrontSpeedSusp, stay out, because settingsAcceptedWritesAllKeys expects exactly this set.
const QStringList dialogKeys{"showLapType",
                             "showCumulatedTime",
                             "showMaxSpeed",
                             "showMinSpeed",
                             "showAngleLeft",
                             "showAngleRight",
                             "showAccel",
                             "showDecel",
                             "showMinFrontSusp",
                             "showAvgFrontSusp",
                             "showMaxFrontSusp",
                             "showMinRearSusp",
                             "showAvgRearSusp",
                             "showMaxRearSusp",
                             "showMinFrontSpeedSusp",
                             "showMaxFrontSpeedSusp",
                             "showMinRearSpeedSusp",
                             "showMaxRearSpeedSusp",
                             "showPartiels",
                             "showLocalMinMax",
                             "showPartielsPoints",
                             "useGradientCompare"};

} // namespace

// QTest runs the private slots in declaration order and pairs a slot with the one of the same name
// ending in _data, which supplies its rows. Renaming one of the two without the other breaks the
// pair.
class TestAnalyzerDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void settingsDialogReadsKeys();
    void settingsAcceptedWritesAllKeys();
    void settingsAcceptedUnchangedStillWrites();
    void settingsCancelledWritesNothing_data();
    void settingsCancelledWritesNothing();
    void settingsMapServiceRoundTrip();
    void aboutVersion();
    void aboutWebSite_data();
    void aboutWebSite();
    void aboutFromMenu();
    void progressCancel();
    void progressTexts();
    void mapsDialogEscapedLeavesTheLapsMenu();

private:
    // Stays alive after a test ends, until the next init or the end of the run, so everything a
    // test does happens while its home exists.
    std::unique_ptr<TemporaryHome> m_home;
};

void TestAnalyzerDialogs::init()
{
    // The old home goes before the new one is built. Assignment alone would build the new one
    // first and destroy the old one last, so any cleanup by the old one would come after the new
    // setup.
    m_home.reset();
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    // A failed check in init makes QTest skip the test function itself.
    QVERIFY(!installDefaultMap().isEmpty());
}

void TestAnalyzerDialogs::settingsDialogReadsKeys()
{
    {
        // The inner scope destroys the QSettings object, which writes its pending values to disk
        // before the dialog is built.
        QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
        settings.setValue("showLapType", true);
        settings.setValue("showMaxRearSpeedSusp", true);
        settings.setValue("useGradientCompare", false);
    }
    ConfigurationWidget dialog;
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowTitle(), "Vrin Analyzer settings");
    QVERIFY(dialog.findChild<QCheckBox *>("cb_lapType")->isChecked());
    QVERIFY(dialog.findChild<QCheckBox *>("cb_maxRearSpeedSusp")->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox *>("cb_gradientCompare")->isChecked());
    // A missing key reads as false.
    QVERIFY(!dialog.findChild<QCheckBox *>("cb_accel")->isChecked());
    QCOMPARE(dialog.findChildren<QCheckBox *>().size(), 22);
}

void TestAnalyzerDialogs::settingsAcceptedWritesAllKeys()
{
    OrvikAnalyzer window;
    // Removed after the window is built, since the file already has content by then, as
    // settingsCancelledWritesNothing checks. The keys found later therefore come from accepting
    // the dialog.
    QFile::remove(UserFolders::analyzerConfigPath());

    // Set up before openConfiguration, which returns only once the dialog has been dealt with. A
    // QVERIFY that fails in the lambda leaves just the lambda, so the test goes on to the
    // handled() check.
    ModalDialog done([](QWidget *dialog) {
        dialog->findChild<QCheckBox *>("cb_maxSpeed")->setChecked(true);
        dialog->findChild<QCheckBox *>("cb_showPartiels")->setChecked(true);
        QVERIFY(clickButton(dialog, "OK"));
    });
    window.openConfiguration();
    QVERIFY(done.handled());

    const QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
    QStringList written = settings.allKeys();
    // Both lists are sorted because QStringList compares element by element and dialogKeys is not
    // in alphabetical order.
    written.sort();
    QStringList expected = dialogKeys;
    expected.sort();
    QCOMPARE(written, expected);
    for (const QString &key : dialogKeys) {
        // The box cb_showPartiels stands for showPartielsPoints, not for showPartiels, which is
        // expected to be false here.
        const bool on = key == "showMaxSpeed" || key == "showPartielsPoints";
        // Compared as text so that a missing value, which gives an empty string, is not taken for
        // false as toBool would do.
        QCOMPARE(settings.value(key).toString(), on ? "true" : "false");
    }
}

void TestAnalyzerDialogs::settingsAcceptedUnchangedStillWrites()
{
    OrvikAnalyzer window;
    {
        QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
        // With the key gone its box starts unchecked, and nothing is touched before OK. Finding
        // "false" afterwards shows that accepting writes the boxes even when none was changed.
        settings.remove("showDecel");
    }
    ModalDialog done([](QWidget *dialog) { QVERIFY(clickButton(dialog, "OK")); });
    window.openConfiguration();
    QVERIFY(done.handled());
    const QSettings settings(UserFolders::analyzerConfigPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("showDecel").toString(), "false");
    QCOMPARE(settings.value("showLapType").toString(), "true");
    // The two keys without a box keep their values.
    QCOMPARE(settings.value("showAvgFrontSpeedSusp").toString(), "false");
}

void TestAnalyzerDialogs::settingsCancelledWritesNothing_data()
{
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Cancel") << false;
    QTest::newRow("window closed") << true;
}

void TestAnalyzerDialogs::settingsCancelledWritesNothing()
{
    QFETCH(bool, closeButton);
    OrvikAnalyzer window;
    // Taken after the window is built, so what its start writes is already included. Comparing raw
    // bytes also catches a rewrite that keeps the values but changes their order or layout.
    const QByteArray before = readTestFile(UserFolders::analyzerConfigPath());
    QVERIFY(!before.isEmpty());

    ModalDialog done([closeButton](QWidget *dialog) {
        // showLapType is true in the file at this point, as settingsAcceptedUnchangedStillWrites
        // shows, so clearing its box is a real change that would be seen if it were saved.
        dialog->findChild<QCheckBox *>("cb_lapType")->setChecked(false);
        dialog->findChild<QCheckBox *>("cb_minRearSusp")->setChecked(true);
        if (closeButton)
            dialog->close();
        else
            QVERIFY(clickButton(dialog, "Cancel"));
    });
    window.openConfiguration();
    QVERIFY(done.handled());
    QCOMPARE(readTestFile(UserFolders::analyzerConfigPath()), before);
}

// The map service set up as a rider does: the address typed (a plain HTTP
// one is refused at once), the key in a password field; both come back in
// the next dialog, the file that holds the key is its owner's alone, and
// the key is never in the log.
void TestAnalyzerDialogs::settingsMapServiceRoundTrip()
{
    const QString key = QStringLiteral("rider-key-3f9c");
    // On loopback, where nothing answers: the page that loads again with it
    // reaches no outside address.
    const QString address = QStringLiteral("https://127.0.0.1:9/maps/api/js");
    // The style applies to the whole application, which takes ownership of the object. The last
    // line of the test sets Fusion again for the tests that follow.
    QApplication::setStyle(new DarkStyle(DarkStyle::Variant::Analyzer));
    // Created before the window so that messages from its construction are searched for the key
    // too.
    LogCapture log;
    OrvikAnalyzer window;

    ModalDialog setUp([&](QWidget *dialog) {
        auto *addressField = dialog->findChild<QLineEdit *>("le_mapScriptAddress");
        auto *keyField = dialog->findChild<QLineEdit *>("le_mapsApiKey");
        const QLabel *refused = dialog->findChild<QLabel *>("lb_mapScriptAddressRefused");
        QVERIFY(addressField && keyField && refused);
        QCOMPARE(addressField->text(), QString());
        QCOMPARE(keyField->echoMode(), QLineEdit::Password);
        // isHidden tells whether the label itself was hidden, whatever the visibility of its
        // parents.
        QVERIFY(refused->isHidden());
        QTest::keyClicks(addressField, "http://127.0.0.1:9/maps/api/js");
        QVERIFY(!refused->isHidden());
        QVERIFY(dialog->grab().save(screenshotPath("settings_dialog_address_refused")));
        // keyClicks inserts at the cursor, so without this the second address would be added to
        // the first.
        addressField->clear();
        QTest::keyClicks(addressField, address);
        QVERIFY(refused->isHidden());
        QTest::keyClicks(keyField, key);
        QVERIFY(dialog->grab().save(screenshotPath("settings_dialog")));
        QVERIFY(clickButton(dialog, "OK"));
    });
    window.openConfiguration();
    QVERIFY(setUp.handled());

    const QString ini = UserFolders::analyzerConfigPath();
    const MapPageSettings stored = MapPageSettings::read(ini);
    QCOMPARE(stored.scriptAddress(), address);
    QCOMPARE(stored.apiKey(), key);
    // The mask picks out read and write access for group and others. Mode 0600 leaves nothing
    // after the AND, while 0644 would leave ReadGroup and ReadOther and fail.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                      | QFile::WriteOther;
    QCOMPARE(QFile::permissions(ini) & others, QFile::Permissions());

    // Shown again; a display option changed, the file stays its owner's.
    ModalDialog again([&](QWidget *dialog) {
        QCOMPARE(dialog->findChild<QLineEdit *>("le_mapScriptAddress")->text(), address);
        auto *keyField = dialog->findChild<QLineEdit *>("le_mapsApiKey");
        QCOMPARE(keyField->text(), key);
        QCOMPARE(keyField->echoMode(), QLineEdit::Password);
        dialog->findChild<QCheckBox *>("cb_accel")->setChecked(false);
        QVERIFY(clickButton(dialog, "OK"));
    });
    window.openConfiguration();
    QVERIFY(again.handled());
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value("showAccel").toString(), "false");
    QCOMPARE(MapPageSettings::read(ini).apiKey(), key);
    // Checked again after the second save, because saving may replace the file, and a new file
    // could come with wider permissions.
    QCOMPARE(QFile::permissions(ini) & others, QFile::Permissions());

    // A key typed, then cancelled, is not kept.
    ModalDialog cancelled([](QWidget *dialog) {
        auto *keyField = dialog->findChild<QLineEdit *>("le_mapsApiKey");
        // Selected first so that the typed text replaces the stored key instead of extending it.
        keyField->selectAll();
        QTest::keyClicks(keyField, "other-key");
        QVERIFY(clickButton(dialog, "Cancel"));
    });
    window.openConfiguration();
    QVERIFY(cancelled.handled());
    QCOMPARE(MapPageSettings::read(ini).apiKey(), key);

    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(key) && !line.contains("other-key"), qPrintable(line));
    QApplication::setStyle(QStringLiteral("Fusion"));
}

void TestAnalyzerDialogs::aboutVersion()
{
    AboutWidget about;
    QVERIFY(about.isModal());
    QCOMPARE(about.windowTitle(), "About Vrin Analyzer");
    QCOMPARE(about.findChild<QLabel *>("versionLbl")->text(), "Version : 1.7.0.0");
    // The constant and the label are each held to the literal, so a version change has to be made
    // here and in aboutFromMenu.
    QCOMPARE(QString(SuiteBuild::version), "1.7.0.0");
    QVERIFY(!about.findChild<QLabel *>("image")->pixmap().isNull());
    const QLabel *mail = about.findChild<QLabel *>("mail");
    QVERIFY(
        mail->text().contains(QStringLiteral("href=\"mailto:%1\"").arg(SuiteBuild::contactEmail)));
    // Without this property a click on the link would only emit linkActivated and open nothing.
    QVERIFY(mail->openExternalLinks());
}

void TestAnalyzerDialogs::aboutWebSite_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("link");
    const QString english = QString::fromUtf8(SuiteBuild::webSiteEnglish);
    const QString french = QString::fromUtf8(SuiteBuild::webSiteFrench);
    QTest::newRow("en") << QByteArray("language=en") << english << true;
    QTest::newRow("fr") << QByteArray("language=fr") << french << true;
    // Only en and fr give a link. Another language, or none at all, shows the English address as
    // plain text.
    QTest::newRow("de") << QByteArray("language=de") << english << false;
    QTest::newRow("no language") << QByteArray() << english << false;
}

void TestAnalyzerDialogs::aboutWebSite()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, address);
    QFETCH(bool, link);

    // Written before the widget is built, because the label is read straight after construction.
    QVERIFY(TemporaryHome::write(UserFolders::configIniPath(), "[General]\n" + config + "\n"));

    AboutWidget about;
    const QLabel *webSite = about.findChild<QLabel *>("webSite");
    QCOMPARE(webSite->text().contains("href=\"" + address + "\""), link);
    QVERIFY(webSite->text().contains(address));
    QVERIFY(webSite->openExternalLinks());
}

void TestAnalyzerDialogs::aboutFromMenu()
{
    OrvikAnalyzer window;
    QString version;
    ModalDialog done([&version](QWidget *dialog) {
        // Copied out while the dialog exists, since it may be gone once openContact returns.
        version = dialog->findChild<QLabel *>("versionLbl")->text();
        QVERIFY(clickButton(dialog, "OK"));
    });
    window.openContact();
    QVERIFY(done.handled());
    QCOMPARE(version, "Version : 1.7.0.0");
}

void TestAnalyzerDialogs::progressCancel()
{
    DownloadInProgress dialog;
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog.windowTitle(), "Download Vrin Analyzer update");
    QSignalSpy cancel(&dialog, &DownloadInProgress::cancelUpdate);
    // show() returns at once, unlike exec(), so the test can click the button itself without a
    // handler.
    dialog.show();

    auto *button = dialog.findChild<QPushButton *>("pb_cancel");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(cancel.size(), 1);
    QCOMPARE(cancel[0][0].toBool(), true);
    QCOMPARE(dialog.windowTitle(), "Cancellation...");
    QCOMPARE(dialog.findChild<QLabel *>("lb_nbToConvert")->text(),
             "Cancellation in progress... Please wait");
    QVERIFY(!button->isEnabled());
    // The button is disabled by now, so a second click sends nothing and the count stays at 1.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(cancel.size(), 1);
}

void TestAnalyzerDialogs::progressTexts()
{
    DownloadInProgress dialog;
    auto *bar = dialog.findChild<QProgressBar *>("progressBar");
    QCOMPARE(bar->value(), 0);
    dialog.updateProgress(42);
    QCOMPARE(bar->value(), 42);
    // A value beyond the bar's maximum is ignored, not clamped: after 42, an update to 140 still
    // reads 42.
    dialog.updateProgress(140);
    QCOMPARE(bar->value(), 42);
    dialog.setAdditionnelText("Loading statisitics information");
    QCOMPARE(dialog.findChild<QLabel *>("lb_nbToConvert")->text(),
             "Loading statisitics information");

    // Escape closes the dialog without cancelling.
    QSignalSpy cancel(&dialog, &DownloadInProgress::cancelUpdate);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(cancel.size(), 0);
}

// The Maps dialog closed with Escape: nothing holds the input afterwards,
// and a right click in the laps table opens its menu.
void TestAnalyzerDialogs::mapsDialogEscapedLeavesTheLapsMenu()
{
    // The temporary QSettings is destroyed at the end of this statement, so the value is on disk
    // before the window starts.
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue("v1400", true);
    const QString path = writeSessionFile(UserFolders::defaultAcquisitionFolder()
                                              + "/Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1",
                                          pacedRide(), false);
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    auto *table = window->findChild<QTableView *>("tw_tours");
    // At least three rows are needed, because the right click below aims at row index 2.
    QVERIFY(table->model()->rowCount() > 2);

    const ModalDialog maps([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Clicks through the window system, which holds back those a modal
    // window blocks.
    QMenuBar *bar = window->menuBar();
    // The click goes to the window, so the position is mapped from the menu bar into window
    // coordinates. Index 2 is the third entry of the bar and must follow any change in its order.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(window.get(), bar->actionGeometry(bar->actions().at(2)).center()));
    QVERIFY(maps.handled());
    // Retried while events are processed, as the dialog may take a moment to go. A popup or
    // grabber left behind would take the right click meant for the table.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!QWidget::keyboardGrabber());

    QStringList entries;
    // The texts are copied before the menu closes, and closing it from the handler lets the test
    // go on.
    const PopupMenu menu([&entries](QMenu *shown) {
        entries = PopupMenu::texts(shown);
        shown->close();
    });
    // visualRect is relative to the viewport, so the mapping starts there. Starting from the table
    // would miss the offset of its headers.
    const QPoint row = table->viewport()->mapTo(
        window.get(), table->visualRect(table->model()->index(2, 0)).center());
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, row);
    QTRY_VERIFY(menu.handled());
    QCOMPARE(entries.first(), "Invalidate lap");
}

// Supplies a main() that creates the QApplication and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAnalyzerDialogs)
#include "tst_analyzerdialogs.moc"
