// What a rider does in the main window is kept: laps invalidated stay
// invalid when another map of the same layout is chosen, and the status bar
// says which marks another map's laps could not keep; no ideal time is made
// of the sectors that have one when another has none; a session whose file
// a sync tool replaced is read again when clicked, so that its edits reach
// the file; and what another program writes into the file meanwhile is taken
// in and shown, the field both changed named.

#include "eventwait.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "map.h"
#include "mapchooser.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionfilelayout.h"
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
#include <QBrush>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

template<typename T>
T *widget(const OrvikAnalyzer &window, const char *name)
{
    return window.findChild<T *>(name);
}

QString noticeText(const OrvikAnalyzer &window)
{
    const QLabel *notice = widget<QLabel>(window, "lb_sessionNotice");
    return notice->isVisible() ? notice->text() : QString();
}

Session *shownSession(const OrvikAnalyzer &window)
{
    return partOf<SessionLibrary>(window)->currentSession();
}

// The rows of the laps table painted red, by lap number.
QList<int> redLaps(const OrvikAnalyzer &window)
{
    const LapsTableModel *model = partOf<LapsTable>(window)->model();
    QList<int> laps;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QVariant brush = model->index(row, 0).data(Qt::BackgroundRole);
        if (brush.canConvert<QBrush>() && brush.value<QBrush>().color() == Qt::red)
            laps.append(row + 1);
    }
    return laps;
}

QList<int> storedInvalidLaps(const QString &path)
{
    return SessionFileReader::read(path)->getStoredInvalidLaps();
}

void toggleValidity(OrvikAnalyzer &window, int lapNumber)
{
    QVERIFY(onLapsMenu(window, lapNumber - 1, [](QMenu *menu) {
        PopupMenu::choose(menu, PopupMenu::texts(menu).constFirst());
    }));
}

void chooseMap(OrvikAnalyzer &window, const QString &map)
{
    const ModalDialog dialog([&map](QWidget *maps) {
        chooseInList(maps->findChild<QComboBox *>("cb_otherMap"), map);
        QTest::mouseClick(maps->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    });
    window.menuBar()->actions().at(2)->trigger();
    QVERIFY(dialog.handled());
}

// Types the notes on the information page, then leaves the page, which
// saves them.
void typeNotes(OrvikAnalyzer &window, const QString &text)
{
    auto *tabs = widget<QTabWidget>(window, "tabWidget");
    tabs->setCurrentIndex(1);
    auto *notes = widget<QPlainTextEdit>(window, "te_infos");
    notes->setFocus();
    notes->selectAll();
    QTest::keyClicks(notes, text);
    tabs->setCurrentIndex(0);
}

void typeDriver(OrvikAnalyzer &window, const QString &text)
{
    widget<QTabWidget>(window, "tabWidget")->setCurrentIndex(1);
    auto *driver = widget<QLineEdit>(window, "le_driver");
    driver->setFocus();
    driver->selectAll();
    QTest::keyClicks(driver, text);
    QTest::keyClick(driver, Qt::Key_Return);
}

// A new file under the name, as sync tools put one: written beside the
// acquisition folder, then renamed over the session's file at once.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    const QString beside = QDir::home().filePath(QStringLiteral("sync.part"));
    return writeFileBytes(beside, bytes)
           && std::rename(QFile::encodeName(beside).constData(),
                          QFile::encodeName(path).constData())
                  == 0;
}

} // namespace

class TestRiderChoices : public QObject
{
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void invalidLapsFollowTheMap();
    void noIdealTimeWithoutEverySector();
    void replacedFileIsReadAgain_data();
    void replacedFileIsReadAgain();
    void otherProgramsChangesAreKept();
    void mapChosenByAnotherProgramIsShown();

private:
    QString writeSession(const QString &name, const TrackSimulator &ride = pacedRide()) const
    {
        return writeSessionFile(UserFolders::defaultAcquisitionFolder() + "/" + logger + "/" + name,
                                ride, false);
    }

    std::unique_ptr<TemporaryHome> m_home;
};

void TestRiderChoices::init()
{
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestRiderChoices::cleanup()
{
    m_home.reset();
}

// Laps 2 and 3 invalidated, then a copy of the track's map chosen: the same
// laps, still red and still stored. A map whose line lies elsewhere cuts
// other laps: the marks go, and the status bar says how many.
void TestRiderChoices::invalidLapsFollowTheMap()
{
    QVERIFY(!installDefaultMap("Copy of Oval.map").isEmpty());
    QVERIFY(!installMap(otherOval(), "Moved line.map").isEmpty());
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    toggleValidity(*window, 2);
    toggleValidity(*window, 3);
    QCOMPARE(redLaps(*window), (QList<int>{2, 3}));
    QCOMPARE(storedInvalidLaps(path), (QList<int>{2, 3}));
    const QString bestLap = shownSession(*window)->getBestLapStr();

    chooseMap(*window, "/Copy of Oval.map");
    QCOMPARE(shownSession(*window)->getMapInfos()->getMapName(), "Copy of Oval");
    QCOMPARE(redLaps(*window), (QList<int>{2, 3}));
    QCOMPARE(storedInvalidLaps(path), (QList<int>{2, 3}));
    QCOMPARE(shownSession(*window)->getBestLapStr(), bestLap);
    QCOMPARE(noticeText(*window), QString());

    chooseMap(*window, "/Moved line.map");
    QVERIFY(partOf<LapsTable>(*window)->model()->rowCount() > 0);
    QCOMPARE(redLaps(*window), QList<int>());
    QCOMPARE(storedInvalidLaps(path), QList<int>());
    QCOMPARE(noticeText(*window), "\"2026-05-01 at 09h05.tq1\": 2 invalidated lap(s) match no lap "
                                  "of the new map: their marks were dropped.");
    QVERIFY(window->grab().save(screenshotPath("mainwindow_lap_marks_dropped")));
}

// A ride cut short just after its first crossing of the line: no complete
// lap, and no time for the first sector. No ideal time anywhere; the whole
// ride keeps its figure.
void TestRiderChoices::noIdealTimeWithoutEverySector()
{
    const TrackSimulator ride = pacedRide();
    const QString whole = writeSession("2026-05-01 at 09h05.tq1", ride);
    const QByteArray bytes = readTestFile(whole);
    const auto layout = SessionFileLayout::scan(
        std::vector<unsigned char>(bytes.cbegin(), bytes.cend()));
    QVERIFY(layout);
    // Three seconds past the line, far from the first sector's end.
    const qsizetype points = qsizetype(ride.lineCrossings().constFirst() / 100.0) + 30;
    const QString cut = UserFolders::defaultAcquisitionFolder() + "/" + logger
                        + "/2026-05-01 at 10h30.tq1";
    QVERIFY(writeFileBytes(cut, bytes.left(qsizetype(layout->pointsOffset)
                                           + points * qsizetype(layout->pointRecordSize))));

    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, whole));
    const QString idealTime = shownSession(*window)->getIdealTimeStr();
    QVERIFY(!idealTime.isEmpty());
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime")->text(), "Ideal Time : " + idealTime);
    QVERIFY(clickTreeItem(*window, cut));
    QCOMPARE(shownSession(*window)->getLapList().size(), 2);
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime")->text(), "Ideal Time : ");
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime_2")->text(), QString());
    QVERIFY(window->grab().save(screenshotPath("mainwindow_no_ideal_time")));

    QStringList idealTimes;
    const ModalDialog stats(
        [&](QWidget *dialog) {
            const QAbstractItemModel *table = dialog->findChild<QTableView *>("tw_stats")->model();
            for (int row = 0; row < table->rowCount(); ++row)
                idealTimes << table->index(row, 3).data().toString();
            QVERIFY(clickButton(dialog, "Close"));
        },
        [](const QWidget *modal) { return qobject_cast<const SessionsStats *>(modal) != nullptr; });
    const QList<QAction *> actions = window->menuBar()->actions();
    const auto statistics = std::find_if(actions.cbegin(), actions.cend(), [](QAction *action) {
        return action->text().trimmed() == "Statistics";
    });
    QVERIFY(statistics != actions.cend());
    (*statistics)->trigger();
    QVERIFY(waitUntil([&] { return stats.handled() && !partOf<StatisticsRun>(*window)->worker(); },
                      60000));
    // The session cut short has neither a best lap nor an ideal time to show.
    QCOMPARE(idealTimes, QStringList{idealTime});
}

void TestRiderChoices::replacedFileIsReadAgain_data()
{
    QTest::addColumn<bool>("sameRecording");
    QTest::newRow("a copy of itself") << true;
    QTest::newRow("another recording") << false;
}

// A sync tool puts a new file under the session's name: an edit is refused
// once, with the notice; the session clicked again reads the file anew. A
// copy of the same recording takes the edit, and the next edit is saved; a
// file now holding another recording is shown as it is, and the notice says
// the edit was not saved.
void TestRiderChoices::replacedFileIsReadAgain()
{
    QFETCH(bool, sameRecording);
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    TrackSimulator::Ride shorter;
    shorter.laps = 1;
    SessionFileBuilder another = TrackSimulator({}, shorter).sessionFile();
    another.newFlag(0);
    const QByteArray replacement = sameRecording ? readTestFile(path) : another.bytes();
    QVERIFY(replaceFile(path, replacement));

    typeNotes(*window, "2.1 bar front");
    QCOMPARE(noticeText(*window), "\"2026-05-01 at 09h05.tq1\" could not be saved (the session's "
                                  "information): another file now has its name; show it again.");
    QCOMPARE(readTestFile(path), replacement);

    QVERIFY(clickTreeItem(*window, path));
    if (!sameRecording) {
        QCOMPARE(noticeText(*window),
                 "\"2026-05-01 at 09h05.tq1\" now holds another recording, shown as it is: your "
                 "changes to the one shown before were not saved.");
        QVERIFY(window->grab().save(screenshotPath("mainwindow_file_holds_another_recording")));
        QCOMPARE(partOf<LapsTable>(*window)->model()->rowCount(), 3);
        QCOMPARE(widget<QPlainTextEdit>(*window, "te_infos")->toPlainText(), QString());
        // Shown, the new file is saved as any other shown for the first time.
        QCOMPARE(readTestFile(path).left(replacement.size() - 40),
                 replacement.left(replacement.size() - 40));
        return;
    }
    QCOMPARE(noticeText(*window), QString());
    QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), "2.1 bar front");
    typeDriver(*window, "Ann");
    QCOMPARE(noticeText(*window), QString());
    const auto saved = SessionFileReader::read(path);
    QCOMPARE(saved->getInfosDriver(), "Ann");
    QCOMPARE(saved->getInfosNotes(), "2.1 bar front");
}

// Another program (a second Analyzer) invalidates lap 3 while the window
// shows the session: the window's next saves take it in and keep it, in
// the file and in red. Both then change the notes: the window's are saved,
// and the status bar names the field.
void TestRiderChoices::otherProgramsChangesAreKept()
{
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    const QList<MapPtr> maps = partOf<SessionLibrary>(*window)->maps();
    const auto otherProgram = [&](const std::function<void(Session &)> &change) {
        const std::unique_ptr<Session> other = SessionFileReader::read(path);
        QVERIFY(other);
        MapChooser().assignMap(other.get(), maps);
        change(*other);
        QVERIFY(other->encodeSessionToTQ1());
    };

    otherProgram([](Session &other) {
        other.getLapList().at(2)->setValidity(false);
        other.computeValidLapValues();
    });
    typeDriver(*window, "Ann");
    QCOMPARE(redLaps(*window), QList<int>{3});
    QCOMPARE(storedInvalidLaps(path), QList<int>{3});
    toggleValidity(*window, 2);
    QCOMPARE(redLaps(*window), (QList<int>{2, 3}));
    QCOMPARE(storedInvalidLaps(path), (QList<int>{2, 3}));
    QCOMPARE(noticeText(*window), QString());

    otherProgram([](Session &other) { other.setInfosNotes("2.3 bar front"); });
    typeNotes(*window, "2.1 bar front");
    QCOMPARE(noticeText(*window),
             "\"2026-05-01 at 09h05.tq1\": another program also changed the notes (it wrote "
             "\"2.3 bar front\"); your values, shown here, were kept.");
    QVERIFY(window->grab().save(screenshotPath("mainwindow_kept_over_another_program")));
    const auto saved = SessionFileReader::read(path);
    QCOMPARE(saved->getInfosNotes(), "2.1 bar front");
    QCOMPARE(saved->getInfosDriver(), "Ann");
    QCOMPARE(saved->getStoredInvalidLaps(), (QList<int>{2, 3}));
}

// Another program gives the session the other map of the track and
// invalidates lap 4 of its laps: the window's next save keeps both, and the
// window shows that map with its laps, lap 4 red.
void TestRiderChoices::mapChosenByAnotherProgramIsShown()
{
    QVERIFY(!installDefaultMap("Copy of Oval.map").isEmpty());
    const QString path = writeSession("2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    const MapPtr shown = shownSession(*window)->getMapInfos();
    QVERIFY(shown);
    MapPtr copy;
    for (const MapPtr &map : partOf<SessionLibrary>(*window)->maps()) {
        if (map != shown)
            copy = map;
    }
    QVERIFY(copy);
    const QString name = copy->getMapName();
    const std::unique_ptr<Session> other = SessionFileReader::read(path);
    MapChooser().assignMap(other.get(), {copy});
    other->getLapList().at(3)->setValidity(false);
    other->computeValidLapValues();
    QVERIFY(other->encodeSessionToTQ1());

    typeDriver(*window, "Ann");
    QCOMPARE(shownSession(*window)->getMapInfos(), copy);
    QCOMPARE(widget<QLabel>(*window, "lb_mapSelected")->text(), "Map : " + name + " ");
    QCOMPARE(redLaps(*window), QList<int>{4});
    QCOMPARE(widget<QLabel>(*window, "lb_bestLap")->text(), other->getBestLapStr());
    QCOMPARE(noticeText(*window), QString());
    const auto saved = SessionFileReader::read(path);
    QCOMPARE(saved->getInfosMapName(), name);
    QCOMPARE(saved->getStoredInvalidLaps(), QList<int>{4});
    QCOMPARE(saved->getInfosDriver(), "Ann");
}

QTEST_MAIN(TestRiderChoices)
#include "tst_riderchoices.moc"
