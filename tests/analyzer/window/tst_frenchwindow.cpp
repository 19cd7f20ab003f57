// The main window as a French rider sees it: the language comes from
// Config.ini and the program's French catalogue from beside the program. The
// statistics dialog, the laps table's menu, the read-out under the lap chart
// and the panels speak French, and each is saved as a screenshot to be looked
// at.

#include "customchartview.h"
#include "detailedlineseries.h"
#include "lap.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparisonview.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionfileactions.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessionsstats.h"
#include "statisticsrun.h"
#include "temporaryhome.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {

// Name of the logger's folder under the acquisition folder. The session files of these tests are
// written inside it, and clickTreeItem then finds them by that full path.
const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

// Tells the statistics dialog by its type, since its texts change with the language. The cast
// gives null for another kind of widget and for a null pointer, and both count as no match.
bool isStatistics(const QWidget *modal)
{
    return qobject_cast<const SessionsStats *>(modal) != nullptr;
}

} // namespace

// Each test gets a fresh home with French settings from init() and starts its own window, mostly
// through showSession(), which also selects a session of five laps. The checks compare the exact
// words on the widgets, so a changed translation fails here. Helpers take rows counted from 0,
// while lap numbers are read from the model.
class TestFrenchWindow : public QObject
{
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it builds the application object, which is the only time this
    // attribute may be set.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void panelsInFrench();
    void lapsMenuInFrench();
    void readoutInFrench();
    void statisticsInFrench();
    void trackConditionOutlivesTheLanguage();
    void whyAFileIsRefusedInFrench();

private:
    void showSession();
    QLabel *label(const char *name) const { return m_window->findChild<QLabel *>(name); }
    void clickRow(int row, bool ctrl = false) { clickLapsRow(*m_window, row, ctrl); }
    void hover(int x) { hoverLapChart(*m_window, x); }
    bool sceneShows(const QString &text) const { return lapChartShows(*m_window, text); }

    // Declared before the window so that, even without cleanup(), the window is destroyed first
    // and its home after it.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<OrvikAnalyzer> m_window;
};

// Runs before each test. The home comes first, then the map and both settings files, all before
// any window exists: the tests expect "fr" from languageCode() as soon as startWindow() returns.
void TestFrenchWindow::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(!installDefaultMap().isEmpty());
    QVERIFY(TemporaryHome::write(UserFolders::configIniPath(), "[General]\nlanguage=fr\n"));
    QVERIFY(TemporaryHome::write(UserFolders::analyzerConfigPath(), "[General]\nv1400=true\n"));
}

// Runs after each test, also one that failed before it had a window, hence the null check. The
// language is reset while the window still exists to do it, and the window goes before the home it
// was started on.
void TestFrenchWindow::cleanup()
{
    if (m_window)
        m_window->loadLanguage(QString());
    m_window.reset();
    m_home.reset();
}

void TestFrenchWindow::showSession()
{
    const QString path = writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger
                                              + "/2026-05-01 at 09h05.tq1",
                                          pacedRide(), false);
    QVERIFY(!path.isEmpty());
    m_window = startWindow();
    QCOMPARE(m_window->languageCode(), "fr");
    // The window as a rider sees it on a desktop screen.
    m_window->showNormal();
    // A maximised window would not keep a size given to it, so showNormal() comes first. The
    // window system may apply the size later, hence the wait on the width before anything is
    // clicked.
    m_window->resize(1600, 900);
    QTRY_COMPARE(m_window->width(), 1600);
    QVERIFY(clickTreeItem(*m_window, path));
    // Waits for the session to reach the table. With five rows, rows 1, 2 and 3 used by the tests
    // exist.
    QTRY_COMPARE(partOf<LapsTable>(*m_window)->model()->rowCount(), 5);
}

void TestFrenchWindow::panelsInFrench()
{
    showSession();
    QStringList commands;
    for (const QAction *action : m_window->menuBar()->actions())
        commands << action->text().trimmed();
    QVERIFY(commands.contains("Statistiques"));
    QVERIFY(commands.contains("Aide"));
    auto *tabs = m_window->findChild<QTabWidget *>("tabWidget");
    QTRY_COMPARE(tabs->tabText(0), "Cartes et tours");
    QCOMPARE(m_window->findChild<QCheckBox *>("cb_compareTime")->text(), "Comparer les temps");
    QCOMPARE(partOf<LapsTable>(*m_window)->model()->headerData(0, Qt::Horizontal).toString(),
             "Tour");
    // Only the start is compared, because the time itself follows the words.
    QVERIFY(label("lb_idealTime")->text().startsWith("Temps idéal : "));
    // The single lap's chart: its series and its time axis.
    QCOMPARE(partOf<LapChart>(*m_window)->lapSeries(1)->name(), "Vitesse");
    QCOMPARE(partOf<LapChart>(*m_window)->lapsAxisX()->titleText(), "Temps (min)");
}

void TestFrenchWindow::lapsMenuInFrench()
{
    showSession();
    QStringList first;
    bool iconsDrawn = true;
    // The callback works on the open menu and must end it, here by choosing an entry. Texts and
    // icons are only collected inside and compared afterwards, because a failed check in a lambda
    // returns from the lambda, not from the test.
    QVERIFY(onLapsMenu(*m_window, 1, [&](QMenu *menu) {
        first = PopupMenu::texts(menu);
        for (const QAction *action : menu->actions())
            iconsDrawn = iconsDrawn && !action->icon().isNull();
        // The menu over the window, where the rider sees it.
        QImage shot = m_window->grab().toImage();
        QPainter painter(&shot);
        // The menu is a window of its own, so grabbing the main window leaves it out and it is
        // painted on top. Its position is in screen coordinates: with the window's contents at
        // (100, 50) and the menu at (400, 300), it is drawn at (300, 250).
        painter.drawPixmap(m_window->mapFromGlobal(menu->pos()), menu->grab());
        // Painting must be finished before the image is saved.
        painter.end();
        QVERIFY(shot.save(screenshotPath("laps_menu_french")));
        PopupMenu::choose(menu, "Comparer ce tour avec...");
    }));
    QCOMPARE(first,
             (QStringList{"Invalider le tour", "Comparer ce tour avec...", "Exporter le tour"}));
    QVERIFY(iconsDrawn);
    QVERIFY(label("lb_firstLapSelected")->text().startsWith("Premier tour choisi : Carte : "));

    QStringList second;
    // The lap chosen in the first menu is remembered, so this menu, on another row, offers to
    // compare with it or to choose the first lap again. It is closed without a choice, which
    // leaves the laps uncompared.
    QVERIFY(onLapsMenu(*m_window, 2, [&second](QMenu *menu) {
        second = PopupMenu::texts(menu);
        menu->close();
    }));
    QCOMPARE(second, (QStringList{"Invalider le tour", "Comparer à ce tour",
                                  "Choisir à nouveau le premier tour", "Exporter le tour"}));
}

void TestFrenchWindow::readoutInFrench()
{
    showSession();
    clickRow(3);
    // Taken before the comparisons and used again at the end, so the test relies on the same view
    // serving all three kinds of chart.
    CustomChartView *view = partOf<LapChart>(*m_window)->lapsChartView();
    hover(0);
    const QRectF plot = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    // The middle of the plot lies well inside the lap, so every read-out has a value to show. A
    // plot starting at 60 and 801 wide has its centre at 460.5, which is cut to 460. The area is
    // read again after each change of chart, since other axis labels can move it.
    hover(int(plot.center().x()));
    QVERIFY(label("infoLabel")->text().startsWith("Temps depuis le début du tour : "));
    QVERIFY(label("vitesse")->text().startsWith("Vitesse : "));
    QVERIFY(label("angle")->text().contains(" degrés"));
    QVERIFY(label("accel")->text().startsWith("Accélération : "));
    QVERIFY(label("frontSusp")->text().startsWith("Suspension avant : "));
    QVERIFY(label("rearSusp")->text().startsWith("Suspension arrière : "));
    QVERIFY(partOf<LapChartPanel>(*m_window)->grab().save(screenshotPath("chart_readout_french")));

    // Two laps by position: their rows and the differences.
    clickRow(2, true);
    // The Ctrl click adds row 2 to row 3, already selected, and two selected laps switch the view
    // to comparison.
    QVERIFY(partOf<LapComparisonView>(*m_window)->compareMode());
    hover(0);
    const QRectF plot2 = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    hover(int(plot2.center().x()));
    // The lap clicked first is the one the read-out names. Its number comes from the model because
    // a row is not a lap number: row 2 of such a ride is lap 3.
    const unsigned int reference = partOf<LapsTable>(*m_window)->model()->lapAt(3)->getNumLap();
    QVERIFY(label("vitesse")->text().startsWith(QString("Tour %1\tVitesse : ").arg(reference)));
    QVERIFY(label("diffSpeed")->text().startsWith(QString("Tour %1\tÉcart : ").arg(reference)));
    QCOMPARE(partOf<LapChart>(*m_window)->lapsAxisX()->titleText(), "Distance du tour (m)");
    // The single lap's time axis leaves the scene once the chart has redrawn.
    QTRY_VERIFY(!sceneShows(QStringLiteral("Temps (min)")));
    QVERIFY(sceneShows(QStringLiteral("Distance du tour (m)")));
    QVERIFY(partOf<LapChartPanel>(*m_window)->grab().save(
        screenshotPath("chart_readout_comparison_french")));

    // By time: the gap and its curves.
    m_window->findChild<QCheckBox *>("cb_compareTime")->click();
    hover(0);
    const QRectF plot3 = partOf<LapChart>(*m_window)->lapsChart()->plotArea();
    hover(int(plot3.center().x()));
    QVERIFY(label("diffTime")
                ->text()
                .startsWith(QString("Écart de temps avec le tour %1 : ").arg(reference)));
    // The same series index held the speed for a single lap; in the comparison by time it holds
    // the lead over the reference lap.
    QVERIFY(partOf<LapChart>(*m_window)->lapSeries(1)->name().startsWith(
        QString("Avance sur le tour %1 (").arg(reference)));
    QCOMPARE(partOf<LapChart>(*m_window)->lapsAxisY()->titleText(), "Écart de temps (s)");
    QCOMPARE(partOf<LapChart>(*m_window)->lapsAxisX()->titleText(), "Temps au tour (min)");
    QTRY_VERIFY(!sceneShows(QStringLiteral("Distance du tour (m)")));
    QVERIFY(view->isVisible());
    QVERIFY(partOf<LapChartPanel>(*m_window)->grab().save(screenshotPath("chart_gap_french")));
}

void TestFrenchWindow::statisticsInFrench()
{
    showSession();
    QStringList headers;
    // Set up before the click, so that it is ready when the modal dialog opens. It reads the
    // headers while the dialog exists, then closes it with its French button; a missing "Fermer"
    // would leave the dialog open.
    const ModalDialog stats(
        [&headers](QWidget *dialog) {
            const auto *statsTable = dialog->findChild<QTableView *>("tw_stats");
            for (int column = 0; column < statsTable->model()->columnCount(); ++column)
                headers << statsTable->model()->headerData(column, Qt::Horizontal).toString();
            dialog->resize(1084, 418);
            QVERIFY(dialog->grab().save(screenshotPath("statistics_french")));
            QVERIFY(clickButton(dialog, "Fermer"));
        },
        isStatistics);
    QMenuBar *bar = m_window->menuBar();
    // Kept in a variable because actions() returns a new list at each call, and both iterators
    // must come from the same one.
    const auto actions = bar->actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [](const QAction *action) {
        return action->text().trimmed() == "Statistiques";
    });
    QVERIFY(found != actions.cend());
    // A real click on the bar, at the place of the entry in the bar's own coordinates, instead of
    // triggering the action directly.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(*found).center());
    // Allows 60 seconds, as the statistics are worked out in the background. The next wait is for
    // the worker to be gone, which is separate from the dialog closing, so that cleanup() does not
    // destroy the window during a run.
    QTRY_VERIFY_WITH_TIMEOUT(stats.handled(), 60000);
    QTRY_VERIFY(!partOf<StatisticsRun>(*m_window)->worker());
    // Compares the columns' order as well as their words.
    QCOMPARE(headers, (QStringList{"Date", "Circuit", "Meilleur tour", "Temps idéal", "Véhicule",
                                   "Pilote", "Événement", "État de la piste",
                                   "Température de la piste", "Pneus", "Notes"}));
}

// Saved under English, opened in French, its notes edited and saved there,
// opened in English again: the file's trailer still says "Dry", and each
// language shows it in its own words.
void TestFrenchWindow::trackConditionOutlivesTheLanguage()
{
    const QString path = writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger
                                              + "/2026-05-01 at 09h05.tq1",
                                          pacedRide(), false);
    QVERIFY(!path.isEmpty());
    // Reads the file again at each call, so the checks see what was saved and not what the window
    // holds in memory.
    const auto stored = [&path] { return SessionFileReader::read(path); };
    // The window in a language, the session shown on its information page.
    const auto open = [&](const QString &language) -> QComboBox * {
        const QString config = "[General]\nlanguage=" + language + "\n";
        if (!TemporaryHome::write(UserFolders::configIniPath(), config.toUtf8()))
            return nullptr;
        m_window = startWindow();
        if (m_window->languageCode() != language || !clickTreeItem(*m_window, path))
            return nullptr;
        QTabBar *tabs = m_window->findChild<QTabWidget *>("tabWidget")->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        return m_window->findChild<QComboBox *>("cb_weather");
    };
    // Must run between two calls of open(): assigning a new window to m_window would otherwise
    // start it while the old one still lives. The last window is left to cleanup().
    const auto close = [this] {
        m_window->close();
        m_window->loadLanguage(QString());
        m_window.reset();
    };

    QComboBox *condition = open("en");
    QVERIFY(condition);
    QVERIFY(condition->isVisible());
    QCOMPARE(condition->currentText(), "Dry");
    // The rider chooses "Wet", then "Dry" again.
    condition->setFocus();
    // On a closed list the Down key moves to the next entry, from "Dry" to "Wet". The file is read
    // straight after, so a choice here has to be saved at once, without leaving the page as the
    // notes need.
    QTest::keyClick(condition, Qt::Key_Down);
    QCOMPARE(stored()->getInfosTrackCondition(), "Wet");
    QTest::keyClick(condition, Qt::Key_Up);
    QCOMPARE(condition->currentText(), "Dry");
    QCOMPARE(stored()->getInfosTrackCondition(), "Dry");
    close();

    condition = open("fr");
    QVERIFY(condition);
    QCOMPARE(condition->currentText(), "Sèche");
    // The entries keep their order in both languages: "Mouillée" stands where "Wet" does.
    QCOMPARE(condition->itemText(1), "Mouillée");
    auto *notes = m_window->findChild<QPlainTextEdit *>("te_infos");
    notes->setFocus();
    QTest::keyClicks(notes, "2.1 bar front");
    QVERIFY(m_window->grab().save(screenshotPath("session_infos_french")));
    // Leaving the page saves it.
    QTabBar *tabs = m_window->findChild<QTabWidget *>("tabWidget")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(stored()->getInfosNotes(), "2.1 bar front");
    QCOMPARE(stored()->getInfosTrackCondition(), "Dry");
    close();

    condition = open("en");
    QVERIFY(condition);
    QCOMPARE(condition->currentText(), "Dry");
    QCOMPARE(m_window->findChild<QPlainTextEdit *>("te_infos")->toPlainText(), "2.1 bar front");
    QCOMPARE(stored()->getInfosTrackCondition(), "Dry");
    // The session in memory must hold the same untranslated word as the file.
    QCOMPARE(partOf<SessionLibrary>(*m_window)->currentSession()->getInfosTrackCondition(), "Dry");
}

// Files the import refuses, and one that cannot be shown: the whole of what
// the rider reads is French, why included, and none of the system's own
// (English) words about the file is shown.
void TestFrenchWindow::whyAFileIsRefusedInFrench()
{
    const QTemporaryDir elsewhere;
    // Never created, so opening it fails for want of a file.
    const QString gone = elsewhere.filePath("2026-04-01 at 08h00.tq1");
    const QString pipe = elsewhere.filePath("tube.tq1");
    // A named pipe with no writer would block a plain open for reading, so this also shows that
    // the import does not hang on one. mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString notes = elsewhere.filePath("notes.tq1");
    // Plain text under a session's extension: it opens, and is refused for its content.
    QVERIFY(TemporaryHome::write(notes, "Lap times: 1:31.2, 1:29.8\n"));
    m_window = startWindow();
    QCOMPARE(m_window->languageCode(), "fr");
    // Stands in for the file dialog and returns the three paths, whose order is that of the lines
    // in the message. It holds them by reference, so it may be called only while this test runs.
    partOf<SessionFileActions>(*m_window)->setOpenFilesDialog(
        [&](QWidget *, const QString &, const QString &, const QString &) {
            return QStringList{gone, pipe, notes};
        });

    // Ready before the import starts, to answer the message box that would otherwise wait for a
    // click. A single title and a single text are expected: the three refusals share one box.
    MessageBoxAnswers answers({"OK"});
    m_window->menuBar()->actions().at(0)->trigger();
    QCOMPARE(answers.titles, QStringList{"Importer"});
    QCOMPARE(answers.texts,
             QStringList{"Ces fichiers de session n'ont pas été importés :\n"
                         "2026-04-01 at 08h00.tq1 : il ne peut pas être ouvert (aucun fichier ou "
                         "dossier de ce nom).\n"
                         "tube.tq1 : il ne peut pas être ouvert (pas un fichier ordinaire).\n"
                         "notes.tq1 : ce n'est pas un fichier de session."});

    // A file gone once it was selected: the status bar says why, in French.
    SessionNotice *notice = partOf<SessionNotice>(*m_window);
    // The reason is worded as in the import's message, but inside another sentence, so both the
    // sentence and the reason must be translated.
    notice->showPeek(gone, SessionFileReader::peek(gone));
    QCOMPARE(notice->text(), "\"2026-04-01 at 08h00.tq1\" ne peut pas être affiché : il ne peut "
                             "pas être ouvert (aucun fichier ou dossier de ce nom).");
    QVERIFY(m_window->grab().save(screenshotPath("file_refused_french")));
}

QTEST_MAIN(TestFrenchWindow)
#include "tst_frenchwindow.moc"
