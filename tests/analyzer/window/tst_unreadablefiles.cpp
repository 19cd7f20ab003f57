// Files named ".tq1" that are no sessions, or are cut short, in the main
// window: the import refuses those with nothing to show and says why; a
// selected file that cannot be read empties every view of the session shown
// before and the window says why; a file cut short after its first point
// opens what it holds, with a notice.

#include "customchartview.h"
#include "eventwait.h"
#include "lapchart.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "session.h"
#include "sessionfileactions.h"
#include "sessionlibrary.h"
#include "sessionnotice.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QChart>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

} // namespace

class TestUnreadableFiles : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void importRefusesWhatHasNothingToShow();
    void unreadableFileEmptiesTheViews_data();
    void unreadableFileEmptiesTheViews();
    void cutShortFileOpensWithItsNotice();

private:
    QString acquisition() const { return UserFolders::defaultAcquisitionFolder(); }
    // The bytes of the simulated ride, whole.
    QByteArray rideBytes() const { return m_simulator.sessionFile().bytes(); }
    int pointCount() const
    {
        const SessionFileBuilder ride = m_simulator.sessionFile();
        return int((ride.offsetOf(SessionFileBuilder::Chronos)
                    - ride.offsetOf(SessionFileBuilder::Points) - 4)
                   / 28);
    }
    // The ride cut inside its points, after the given number of them.
    QByteArray rideCutAfter(int points) const;
    QString writeFile(const QString &relativePath, const QByteArray &bytes) const;
    // The main window at a laptop's size, as a rider sees it; null when it
    // never took that size.
    static std::unique_ptr<OrvikAnalyzer> startOnALaptop();
    QLabel *noticeLine(const OrvikAnalyzer &window) const
    {
        return window.findChild<QLabel *>("lb_sessionNotice");
    }
    // The session information page's widgets, by their form names.
    template<typename T>
    T *infoField(const OrvikAnalyzer &window, const char *name) const
    {
        return window.findChild<T *>(name);
    }

    std::unique_ptr<TemporaryHome> m_home;
    TrackSimulator m_simulator = pacedRide();
};

void TestUnreadableFiles::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestUnreadableFiles::cleanup()
{
    m_home.reset();
}

QByteArray TestUnreadableFiles::rideCutAfter(int points) const
{
    const SessionFileBuilder ride = m_simulator.sessionFile();
    return ride.bytes().left(ride.offsetOf(SessionFileBuilder::Points) + 4 + 28 * points + 11);
}

QString TestUnreadableFiles::writeFile(const QString &relativePath, const QByteArray &bytes) const
{
    const QString path = acquisition() + "/" + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeFileBytes(path, bytes) ? path : QString();
}

std::unique_ptr<OrvikAnalyzer> TestUnreadableFiles::startOnALaptop()
{
    auto window = startWindow();
    window->showNormal();
    window->resize(1366, 768);
    if (!waitUntil([&] { return window->size() == QSize(1366, 768); }))
        window.reset();
    return window;
}

void TestUnreadableFiles::importRefusesWhatHasNothingToShow()
{
    QTemporaryDir elsewhere;
    const QString notes = writeTestFile(elsewhere, "notes.tq1", "Lap times: 1:31.2, 1:29.8\n");
    const QString early = writeTestFile(elsewhere, "2026-04-02 at 08h00.tq1", rideCutAfter(0));
    const QString good = writeTestFile(elsewhere, "2026-04-03 at 08h00.tq1", rideBytes());
    auto window = startWindow();
    partOf<SessionFileActions>(*window)->setOpenFilesDialog(
        [&](QWidget *, const QString &, const QString &, const QString &) {
            return QStringList{notes, early, good};
        });

    MessageBoxAnswers answers({"OK"});
    window->menuBar()->actions().at(0)->trigger();
    // One message names each file refused, with why.
    QCOMPARE(answers.titles, QStringList{"Import"});
    QCOMPARE(answers.texts,
             QStringList{"These session files were not imported:\n"
                         "notes.tq1: it is not a session file.\n"
                         "2026-04-02 at 08h00.tq1: it ends before its first point."});

    const QString imported = acquisition() + "/Imported Sessions";
    QCOMPARE(QDir(imported).entryList(QDir::Files | QDir::Hidden),
             QStringList{"2026-04-03 at 08h00.tq1"});
    QCOMPARE(readTestFile(imported + "/2026-04-03 at 08h00.tq1"), rideBytes());
    QVERIFY(clickTreeItem(*window, imported + "/2026-04-03 at 08h00.tq1"));
    QVERIFY(partOf<LapsTable>(*window)->model()->rowCount() > 0);
    QVERIFY(!noticeLine(*window)->isVisible());
}

void TestUnreadableFiles::unreadableFileEmptiesTheViews_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");

    QTest::newRow("text file") << QByteArray("Lap times: 1:31.2, 1:29.8\n")
                               << "it is not a session file.";
    QTest::newRow("cut before its first point")
        << rideCutAfter(0) << "it ends before its first point.";
    QTest::newRow("no point") << SessionFileBuilder().bytes() << "it holds no recorded point.";
}

void TestUnreadableFiles::unreadableFileEmptiesTheViews()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);

    const QString good = writeFile(logger + "/2026-05-01 at 09h05.tq1", rideBytes());
    const QString bad = writeFile(logger + "/2026-05-02 at 10h00.tq1", bytes);
    const auto window = startOnALaptop();
    QVERIFY(window);
    QVERIFY(clickTreeItem(*window, good));
    const LapsTableModel *laps = partOf<LapsTable>(*window)->model();
    QChart *chart = partOf<LapChart>(*window)->lapsChart();
    auto *date = infoField<QLabel>(*window, "lb_date");
    auto *condition = infoField<QComboBox>(*window, "cb_weather");
    auto *mapName = infoField<QLabel>(*window, "lb_mapSelected");
    auto *idealTime = infoField<QLabel>(*window, "lb_idealTime");
    QVERIFY(laps->rowCount() > 0);
    QVERIFY(!chart->series().isEmpty());
    QCOMPARE(date->text(), "2026-05-01 - 09h05");
    QVERIFY(mapName->isVisible() && idealTime->isVisible());
    QVERIFY(!noticeLine(*window)->isVisible());
    QTest::keyClicks(infoField<QLineEdit>(*window, "le_driver"), "Ann");

    QVERIFY(clickTreeItem(*window, bad));
    QCOMPARE(laps->rowCount(), 0);
    QVERIFY(chart->series().isEmpty());
    QVERIFY(chart->axes().isEmpty());
    QVERIFY(date->text().isEmpty());
    QVERIFY(infoField<QLabel>(*window, "lb_bestLap")->text().isEmpty());
    QVERIFY(infoField<QLineEdit>(*window, "le_driver")->text().isEmpty());
    QVERIFY(infoField<QPlainTextEdit>(*window, "te_infos")->toPlainText().isEmpty());
    QCOMPARE(condition->currentIndex(), -1);
    QVERIFY(!mapName->isVisible() && !idealTime->isVisible());
    QVERIFY(!infoField<QLabel>(*window, "lb_errorMap")->isVisible());
    QVERIFY(!partOf<SessionLibrary>(*window)->currentSession());
    QVERIFY(!partOf<SessionLibrary>(*window)->referenceLap());
    // The window says why, in a line every tab shows.
    QLabel *notice = noticeLine(*window);
    QVERIFY(notice->isVisible());
    QVERIFY(window->statusBar()->isAncestorOf(notice));
    QCOMPARE(notice->text(), "\"2026-05-02 at 10h00.tq1\" cannot be shown: " + why);
    QVERIFY(window->grab().save(screenshotPath(
        "mainwindow_unreadable_" + QString(QTest::currentDataTag()).replace(' ', '_'))));
    // Its file is left as it was.
    QCOMPARE(readTestFile(bad), bytes);
    // What was typed for the session shown before went into its file.
    QCOMPARE(partOf<SessionLibrary>(*window)->find(good)->getInfosDriver(), "Ann");

    // A readable session shown again: the notice goes.
    QVERIFY(clickTreeItem(*window, good));
    QVERIFY(laps->rowCount() > 0);
    QVERIFY(!chart->series().isEmpty());
    QCOMPARE(date->text(), "2026-05-01 - 09h05");
    QVERIFY(!notice->isVisible());
}

void TestUnreadableFiles::cutShortFileOpensWithItsNotice()
{
    const QByteArray whole = rideBytes();
    const int points = pointCount() / 2;
    const QString cut = writeFile(logger + "/2026-05-02 at 10h00.tq1", rideCutAfter(points));
    const QString good = writeFile(logger + "/2026-05-01 at 09h05.tq1", whole);
    const auto window = startOnALaptop();
    QVERIFY(window);
    QVERIFY(clickTreeItem(*window, cut));

    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QVERIFY(session);
    QCOMPARE(session->getAcquisitionList().size(), points);
    QVERIFY(partOf<LapsTable>(*window)->model()->rowCount() > 0);
    QVERIFY(!partOf<LapChart>(*window)->lapsChart()->series().isEmpty());
    // The chart drawn whole (axes, sector marks) before its picture is taken.
    QTRY_VERIFY(partOf<LapChart>(*window)->lapsChartView()->currentLap());
    QLabel *notice = noticeLine(*window);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), "\"2026-05-02 at 10h00.tq1\" is cut short: it is shown as far as it "
                             "goes, and what you change in it cannot be saved to the file.");
    QVERIFY(window->grab().save(screenshotPath("mainwindow_cut_short")));
    // Shown again from the loaded session, it still says so.
    QVERIFY(clickTreeItem(*window, good));
    QVERIFY(!notice->isVisible());
    QVERIFY(clickTreeItem(*window, cut));
    QVERIFY(notice->isVisible());
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession(), session);
    // Nothing was written into it.
    QCOMPARE(readTestFile(cut), rideCutAfter(points));
}

QTEST_MAIN(TestUnreadableFiles)
#include "tst_unreadablefiles.moc"
