// Saves that fail in the main window are said where the rider looks: the
// status bar names the file and why, the edits stay on screen. A file
// another program holds is said busy within a glance, with a button to try
// again, and nothing freezes. A statistics run ends by saying how many
// sessions it could not update, and why.

#include "eventwait.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "peerprocess.h"
#include "popupmenu.h"
#include "readonlyfile.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "statisticsrun.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

QLabel *noticeLine(const OrvikAnalyzer &window)
{
    return window.findChild<QLabel *>("lb_sessionNotice");
}

QPushButton *tryAgainButton(const OrvikAnalyzer &window)
{
    return window.findChild<QPushButton *>("pb_sessionNoticeRetry");
}

// What the rider changes, whose save another program holds up.
enum class Change { Information, LapValidity, MapChoice, FirstShowing };

// Types the event's name on the information page and leaves the field.
void typeEvent(OrvikAnalyzer &window, const QString &text)
{
    window.findChild<QTabWidget *>("tabWidget")->setCurrentIndex(1);
    auto *event = window.findChild<QLineEdit *>("le_event");
    event->setFocus();
    QTest::keyClicks(event, text);
    QTest::keyClick(event, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestFailedSaves : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void notesSavedIntoAReadOnlyFile();
    void lapInvalidatedInAReadOnlyFile();
    void mapChosenForAReadOnlyFile();
    void heldTornFileIsBusyUntilLetGo();
    void statisticsSayWhatTheyCouldNotUpdate();
    void busySaveTriedAgain_data();
    void busySaveTriedAgain();
    void busySaveThenSavedByAnotherAction();

private:
    QString writeSession(const QString &name, bool isNew = false) const
    {
        return writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger + "/" + name,
                                pacedRide(), isNew);
    }

    std::unique_ptr<TemporaryHome> m_home;
};

void TestFailedSaves::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestFailedSaves::cleanup()
{
    m_home.reset();
}

// Notes typed into a session whose file became read-only: leaving the page
// saves, the save fails, and the status bar says so; the notes stay typed.
void TestFailedSaves::notesSavedIntoAReadOnlyFile()
{
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    QVERIFY(!noticeLine(*window)->isVisible());
    const ReadOnlyFile readOnly(path);
    if (!readOnly.isActive())
        QSKIP("this file system cannot make a file read-only for root");
    const QByteArray before = readTestFile(path);

    auto *tabs = window->findChild<QTabWidget *>("tabWidget");
    tabs->setCurrentIndex(1);
    auto *notes = window->findChild<QPlainTextEdit *>("te_infos");
    notes->setFocus();
    QTest::keyClicks(notes, "2.1 bar front");
    tabs->setCurrentIndex(0);

    QLabel *notice = noticeLine(*window);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(), "\"2026-05-01 at 09h05.tq1\" could not be saved (the session's "
                             "information): it is read-only.");
    QVERIFY(window->grab().save(screenshotPath("mainwindow_save_failed")));
    QCOMPARE(notes->toPlainText(), "2.1 bar front");
    QCOMPARE(readTestFile(path), before);
}

// A lap invalidated in a session whose file became read-only: the views
// follow, the file cannot, and the status bar says so.
void TestFailedSaves::lapInvalidatedInAReadOnlyFile()
{
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    const ReadOnlyFile readOnly(path);
    if (!readOnly.isActive())
        QSKIP("this file system cannot make a file read-only for root");
    const QByteArray before = readTestFile(path);

    QVERIFY(onLapsMenu(*window, 2, [](QMenu *menu) {
        PopupMenu::choose(menu, QStringLiteral("Invalidate lap"));
    }));
    QTRY_VERIFY(noticeLine(*window)->isVisible());
    const LapPtr lap = partOf<SessionLibrary>(*window)->currentSession()->getLapList().at(2);
    QCOMPARE(noticeLine(*window)->text(),
             QString("\"2026-05-01 at 09h05.tq1\" could not be saved (lap %1 invalidated): it is "
                     "read-only.")
                 .arg(lap->getNumLap()));
    QVERIFY(!lap->isValid());
    QCOMPARE(readTestFile(path), before);
}

// Another map chosen in the Maps dialog for a session whose file became
// read-only: the views take the map, the file cannot, and the status bar
// says so.
void TestFailedSaves::mapChosenForAReadOnlyFile()
{
    QVERIFY(!installDefaultMap("Other.map").isEmpty());
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    const ReadOnlyFile readOnly(path);
    if (!readOnly.isActive())
        QSKIP("this file system cannot make a file read-only for root");
    const QByteArray before = readTestFile(path);

    const ModalDialog dialog([](QWidget *maps) {
        chooseInList(maps->findChild<QComboBox *>("cb_otherMap"), "/Other.map");
        QTest::mouseClick(maps->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    });
    window->menuBar()->actions().at(2)->trigger();
    QVERIFY(dialog.handled());
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getMapInfos()->getMapFileName(),
             "/Other.map");
    QTRY_VERIFY(noticeLine(*window)->isVisible());
    QCOMPARE(noticeLine(*window)->text(),
             "\"2026-05-01 at 09h05.tq1\" could not be saved (the map chosen): it is read-only.");
    QCOMPARE(readTestFile(path), before);
}

// A file torn by a program killed in its rewrite, and held by another
// program: a click on it comes back at once and says it is busy, with a
// button to try again; once the other program lets go, trying again puts it
// back and shows it.
void TestFailedSaves::heldTornFileIsBusyUntilLetGo()
{
    const QString good = writeSession("2026-05-01 at 09h05.tq1");
    const QString torn = writeSession("2026-05-02 at 10h00.tq1");
    const QByteArray original = readTestFile(torn);
    QVERIFY(PeerProcess::tear(torn));
    QVERIFY(readTestFile(torn) != original);
    auto holder = std::make_unique<PeerProcess>(QStringList{"hold", torn});
    QVERIFY(!holder->waitForLine("held").isEmpty());

    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, good));
    const LapsTableModel *laps = partOf<LapsTable>(*window)->model();
    QVERIFY(laps->rowCount() > 0);
    QVERIFY(clickTreeItem(*window, torn));
    QLabel *notice = noticeLine(*window);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             "\"2026-05-02 at 10h00.tq1\" cannot be shown: another program is using it; try "
             "again.");
    auto *retry = window->findChild<QPushButton *>("pb_sessionNoticeRetry");
    QVERIFY(retry && retry->isVisible());
    QCOMPARE(retry->text(), "Try again");
    QCOMPARE(laps->rowCount(), 0);
    QVERIFY(window->grab().save(screenshotPath("mainwindow_file_busy")));

    holder.reset();
    QTest::mouseClick(retry, Qt::LeftButton);
    QTRY_VERIFY(laps->rowCount() > 0);
    QVERIFY(!notice->isVisible());
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getFileSessionPath(), torn);
    QCOMPARE(readTestFile(torn).left(original.size() - 40), original.left(original.size() - 40));
}

// Two new sessions, one in a read-only file: the statistics show both, and
// the status bar then says that one could not be updated, which, and why.
void TestFailedSaves::statisticsSayWhatTheyCouldNotUpdate()
{
    const QString fresh = writeSession("2026-05-01 at 09h05.tq1", true);
    const QString locked = writeSession("2026-05-02 at 10h00.tq1", true);
    const ReadOnlyFile readOnly(locked);
    if (!readOnly.isActive())
        QSKIP("this file system cannot make a file read-only for root");
    auto window = startWindow();
    const ModalDialog close(
        [](QWidget *dialog) { QVERIFY(clickButton(dialog, "Close")); },
        [](const QWidget *modal) { return qobject_cast<const SessionsStats *>(modal) != nullptr; });
    const QList<QAction *> actions = window->menuBar()->actions();
    const auto statistics = std::find_if(actions.cbegin(), actions.cend(), [](QAction *action) {
        return action->text().trimmed() == "Statistics";
    });
    QVERIFY(statistics != actions.cend());
    (*statistics)->trigger();
    QVERIFY(waitUntil([&] { return close.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));

    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 2);
    QLabel *notice = noticeLine(*window);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             "1 session(s) could not be updated (\"2026-05-02 at 10h00.tq1\"): it is read-only.");
    QVERIFY(window->grab().save(screenshotPath("mainwindow_statistics_not_updated")));
    QVERIFY(!SessionFileReader::read(fresh)->getBestLapStr().isEmpty());
}

void TestFailedSaves::busySaveTriedAgain_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("unsaved");
    QTest::newRow("information page") << Change::Information << "the session's information";
    QTest::newRow("laps menu") << Change::LapValidity << "lap 3 invalidated";
    QTest::newRow("maps dialog") << Change::MapChoice << "the map chosen";
    QTest::newRow("first showing")
        << Change::FirstShowing << "the track and times found; that it is no longer new";
}

// Another program reads the session's file while the rider changes what the
// file stores: the save is refused at once, the status bar names what was
// not saved with a button to try again; once the other program lets go,
// trying again stores the change and the notice goes.
void TestFailedSaves::busySaveTriedAgain()
{
    QFETCH(Change, change);
    QFETCH(QString, unsaved);
    if (change == Change::MapChoice)
        QVERIFY(!installDefaultMap("Other.map").isEmpty());
    const QString path = writeSession("2026-05-01 at 09h05.tq1", change == Change::FirstShowing);
    auto window = startWindow();
    auto holder = std::make_unique<PeerProcess>(QStringList{"hold", path});
    if (change != Change::FirstShowing) {
        holder.reset();
        QVERIFY(clickTreeItem(*window, path));
        holder = std::make_unique<PeerProcess>(QStringList{"hold", path});
    }
    QVERIFY(!holder->waitForLine("held").isEmpty());
    const QByteArray before = readTestFile(path);

    const ModalDialog maps([](QWidget *dialog) {
        chooseInList(dialog->findChild<QComboBox *>("cb_otherMap"), "/Other.map");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    switch (change) {
    case Change::Information:
        typeEvent(*window, "Club day");
        break;
    case Change::LapValidity:
        QCOMPARE(partOf<LapsTable>(*window)->model()->lapAt(2)->getNumLap(), 3u);
        QVERIFY(onLapsMenu(*window, 2, [](QMenu *menu) {
            PopupMenu::choose(menu, QStringLiteral("Invalidate lap"));
        }));
        break;
    case Change::MapChoice:
        window->menuBar()->actions().at(2)->trigger();
        QVERIFY(maps.handled());
        break;
    case Change::FirstShowing:
        QVERIFY(clickTreeItem(*window, path));
        break;
    }
    QLabel *notice = noticeLine(*window);
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QString("\"2026-05-01 at 09h05.tq1\" could not be saved (%1): "
                                     "another program is using it; try again.")
                                 .arg(unsaved));
    QVERIFY(tryAgainButton(*window)->isVisible());
    QCOMPARE(readTestFile(path), before);
    if (change == Change::Information)
        QVERIFY(window->grab().save(screenshotPath("mainwindow_save_busy")));

    holder.reset();
    QTest::mouseClick(tryAgainButton(*window), Qt::LeftButton);
    QTRY_VERIFY(!notice->isVisible());
    const std::unique_ptr<Session> stored = SessionFileReader::read(path);
    QVERIFY(stored);
    switch (change) {
    case Change::Information:
        QCOMPARE(stored->getInfosEvent(), "Club day");
        break;
    case Change::LapValidity:
        QCOMPARE(stored->getStoredInvalidLaps(), QList<int>{3});
        break;
    case Change::MapChoice:
        QCOMPARE(stored->getInfosMapName(), "Other");
        break;
    case Change::FirstShowing:
        QCOMPARE(stored->getInfosMapName(), "Oval");
        QVERIFY(!stored->getBestLapStr().isEmpty());
        QVERIFY(!SessionFileReader::isNew(path));
        break;
    }
}

// A save refused while another program read the file, then, once it let
// go, a save by another action (a map chosen in the Maps dialog, over the
// information page): the file holds both changes and the notice is gone.
void TestFailedSaves::busySaveThenSavedByAnotherAction()
{
    QVERIFY(!installDefaultMap("Other.map").isEmpty());
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    auto holder = std::make_unique<PeerProcess>(QStringList{"hold", path});
    QVERIFY(!holder->waitForLine("held").isEmpty());
    typeEvent(*window, "Club day");
    QLabel *notice = noticeLine(*window);
    QTRY_VERIFY(notice->isVisible());

    holder.reset();
    const ModalDialog maps([](QWidget *dialog) {
        chooseInList(dialog->findChild<QComboBox *>("cb_otherMap"), "/Other.map");
        QTest::mouseClick(dialog->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    });
    window->menuBar()->actions().at(2)->trigger();
    QVERIFY(maps.handled());
    QVERIFY(!notice->isVisible());
    QVERIFY(!tryAgainButton(*window)->isVisible());
    const std::unique_ptr<Session> stored = SessionFileReader::read(path);
    QVERIFY(stored);
    QCOMPARE(stored->getInfosEvent(), "Club day");
    QCOMPARE(stored->getInfosMapName(), "Other");
}

QTEST_MAIN(TestFailedSaves)
#include "tst_failedsaves.moc"
