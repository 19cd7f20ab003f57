/*
 * Runs the analyzer's window from start to close over real files. A case writes session files and
 * maps into a temporary home, starts the window, clicks files in the tree or answers a dialog,
 * then compares the labels, the session library, the settings and the files on disk. What the
 * window must find at its start has to be written before start(); later changes on disk reach it
 * through its folder watching, so the checks that depend on them wait. Files are checked through a
 * new reading, separate from the session the window holds. A modal dialog blocks the call that
 * opens it, so the object that answers it is created before that call.
 */
#include "analyzersettings.h"
#include "customfilesystemmodeldelegate.h"
#include "downloadinprogress.h"
#include "eventwait.h"
#include "lap.h"
#include "mapsfolderwatch.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "peerprocess.h"
#include "session.h"
#include "sessionfilereader.h"
#include "sessioninfos.h"
#include "sessionlibrary.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "trackmaps.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

// Folder names in the acquisition folder. The part in brackets is also the section name under
// which the Monitor's settings give this logger a custom name. With two folders, two files can
// have the same name and differ in their path alone.
const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");
const QString otherLogger = QStringLiteral("Vrin Oxa (0A.1B.2C.3D.4E.5F)");

// A track 300 km away from the simulated one: no session of it finds a map.
TrackSimulator farRide()
{
    // Only the start point is moved; the rest of the track and the ride keep their defaults.
    TrackSimulator::Track track;
    track.start = QGeoCoordinate(45.0, 4.5);
    return TrackSimulator(track, {});
}

// Finds a child by type and object name, at any depth. The callers use the result without testing
// it, so the warning is what tells which name was not found when it is null.
template<typename T>
T *widget(const OrvikAnalyzer &window, const char *name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qWarning() << "no widget" << name;
    return found;
}

} // namespace

// The main road end to end, offscreen in a home of its own: maps from the
// track simulator in the default maps folder, session files from it in the
// acquisition folder.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each case, and again for each row of
    // mapModes_data(), so no case sees the files or settings of another.
    void init();
    void cleanup();

    void firstStartRunsTheOneTimePass();
    void oneTimePassCancelled();
    void treeMarksAndLoggerNames();
    void selectingANewSessionShowsAndWritesIt();
    void selectingAgainNeitherFiltersNorWrites();
    void mapModes_data();
    void mapModes();
    void noMapFound();
    void editingTheInformationSavesIt();
    void notesTypedBeforeClosingAreKept();
    void fileAddedInAWatchedFolderAppears();
    void filesWrittenMeanwhileAreBold();
    void mapDialog();
    void mapDialogWithoutSession();
    void mapOfAnotherTrackEmptiesEveryFigure();
    void removingAnEarlierSessionKeepsTheDisplay();
    void removingAFolderDropsEverySessionBelow();
    void renamedFolderIsFollowed();
    void goToSessionFindsItsOwnFile();
    void burstOfMapChangesReloadsOnce();
    void mapsCopiedInAfterAnEmptyStart();
    void screenshotOfASession();

private:
    QString acquisition() const { return UserFolders::defaultAcquisitionFolder(); }
    // The path is relative to the acquisition folder, and the full path comes back, in the form
    // the cases compare with getFileSessionPath() and the "lastFileSelected" setting. isNew sets
    // the flag that the tree shows in bold and that showing the session clears.
    QString writeSession(const QString &relativePath, const TrackSimulator &simulator,
                         bool isNew = true) const;
    QString writeSession(const QString &relativePath) const
    {
        return writeSession(relativePath, m_simulator);
    }
    // The caller owns the window. Held in a local variable, it is destroyed at the end of the
    // case, before cleanup() lets the home go.
    std::unique_ptr<OrvikAnalyzer> start() const;
    static void setAnalyzerKey(const QString &key, const QVariant &value);
    // An absent key gives an invalid QVariant: isValid() tells whether a key was forgotten, while
    // toString() gives "" for it.
    static QVariant analyzerKey(const QString &key);

    std::unique_ptr<TemporaryHome> m_home;
    // Default track and default ride. The cases expect its sessions to be matched with
    // "/Oval.map", the default map init() installs.
    TrackSimulator m_simulator{{}, {}};
};

void TestMainRoad::init()
{
    // The home comes first: the maps and the settings written below go into folders inside it.
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    QVERIFY(!installDefaultMap("Oval.map").isEmpty());
    // A map far from the ride, in a subfolder. It gives detection a wrong candidate to turn down,
    // and its name, "/England/Far.map", shows that map names are kept relative to the maps folder,
    // with a leading slash.
    TrackSimulator::Track elsewhere;
    elsewhere.start = QGeoCoordinate(51.0, -1.0);
    QVERIFY(!installMap(TrackSimulator(elsewhere, {}), "England/Far.map").isEmpty());
    // Starts after the first: no one-time pass unless a case asks for it.
    setAnalyzerKey("v1400", true);
}

void TestMainRoad::cleanup()
{
    // Also reached when a check in the case failed: the failing macro returns from the case, which
    // destroys the window first.
    m_home.reset();
}

QString TestMainRoad::writeSession(const QString &relativePath, const TrackSimulator &simulator,
                                   bool isNew) const
{
    return writeSessionFile(acquisition() + "/" + relativePath, simulator, isNew);
}

std::unique_ptr<OrvikAnalyzer> TestMainRoad::start() const
{
    return startWindow();
}

void TestMainRoad::setAnalyzerKey(const QString &key, const QVariant &value)
{
    // The QSettings object lasts for this statement alone and writes its change to the file when
    // it is destroyed, so a window started next finds the value.
    QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).setValue(key, value);
}

QVariant TestMainRoad::analyzerKey(const QString &key)
{
    return QSettings(UserFolders::analyzerConfigPath(), QSettings::IniFormat).value(key);
}

void TestMainRoad::firstStartRunsTheOneTimePass()
{
    // Undoes what init() set: an invalid QVariant is read back as no value, as on a first start.
    setAnalyzerKey("v1400", QVariant());
    // The third file differs on purpose: its ride finds no map and it is not new from the outset.
    // For that one the new flag checked below proves nothing, and the trailer has to.
    const QStringList files{
        writeSession(logger + "/2026-05-01 at 09h05.tq1"),
        writeSession(logger + "/2026-05-01 at 10h30.tq1"),
        writeSession("Imported Sessions/2026-04-20 at 14h00.tq1", farRide(), false)};
    // The pass runs inside start(): the checks follow at once, with no wait.
    auto window = start();

    QCOMPARE(analyzerKey("v1400").toString(), "true");
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 3);
    for (const QString &file : files) {
        QVERIFY(!SessionFileReader::isNew(file));
        // Every file holds its trailer: it was written back.
        QVERIFY2(readTestFile(file).endsWith(QByteArray("\xAB\xCD\xEF")), qPrintable(file));
    }
    // The last file visited is the displayed one.
    const QString last = analyzerKey("lastFileSelected").toString();
    // The order in which the pass visits the files is left open, so whichever of the three came
    // last is accepted; the setting and the library must agree on it.
    QVERIFY(files.contains(last));
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getFileSessionPath(), last);
    const auto windows = QApplication::topLevelWidgets();
    // topLevelWidgets() lists hidden windows too, so a progress window that was closed but not
    // destroyed would fail here.
    for (const QWidget *each : windows)
        QVERIFY(!qobject_cast<const DownloadInProgress *>(each));

    // Only the displayed session keeps its recording; the others keep their
    // map and times, and showing one reads its file again.
    const QString other = files.at(last == files.at(0) ? 1 : 0);
    // other is files.at(0), or files.at(1) when files.at(0) is the displayed one. It is not
    // files.at(2), whose far ride has no map, as the checks below need a map and sector times.
    Session *passed = partOf<SessionLibrary>(*window)->find(other);
    QVERIFY(passed);
    QVERIFY(!passed->isValid());
    QVERIFY(passed->getMapInfos());
    QVERIFY(!passed->getBestPartielDuration().isEmpty());
    // The session without its recording must still give the same ideal time as its file.
    QCOMPARE(passed->getIdealTimeStr(), SessionFileReader::read(other)->getIdealTimeStr());
    QVERIFY(partOf<SessionLibrary>(*window)->find(last)->isValid());
    clickSessionFile(*window, other);
    // Asked of the library again: passed is not assumed to outlive the new reading of its file.
    Session *shown = partOf<SessionLibrary>(*window)->currentSession();
    QCOMPARE(shown->getFileSessionPath(), other);
    QVERIFY(shown->isValid());
    QVERIFY(!shown->getLapList().isEmpty());
}

void TestMainRoad::oneTimePassCancelled()
{
    setAnalyzerKey("v1400", QVariant());
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << writeSession(logger + QString("/2026-05-0%1 at 09h05.tq1").arg(i + 1));
    // Counts the files whose new flag is cleared on disk, so the progress of the pass is measured
    // by what it wrote and not by what its dialog says.
    const auto written = [&files] {
        return int(std::count_if(files.cbegin(), files.cend(), [](const QString &file) {
            return !SessionFileReader::isNew(file);
        }));
    };

    // Stays -1 if the dialog is not met, which then fails the checks below.
    int doneAtCancel = -1;
    QString title;
    // Set up before start(), since the dialog opens and closes within that call. The second
    // function is the condition to wait for: a progress bar that has reached 30, when some of the
    // six files are done and others should still be waiting.
    const ModalDialog cancel(
        [&](QWidget *dialog) {
            // Counted before the click, so that the file handled during the cancellation is not
            // included. The title is read after it, as the click is what changes it.
            doneAtCancel = written();
            QVERIFY(clickButton(dialog, "Cancel"));
            title = dialog->windowTitle();
        },
        [](const QWidget *modal) {
            const auto *bar = modal->findChild<QProgressBar *>("progressBar");
            return bar && bar->value() >= 30;
        });
    auto window = start();

    QVERIFY(cancel.handled());
    QCOMPARE(title, "Cancellation...");
    // With 2 files done at the click, 3 must be written in the end. The minimum covers a click
    // that comes when the 6 are done already, where there is no seventh to add.
    QVERIFY(doneAtCancel >= 2);
    // The file after the one being handled is still shown; the rest wait.
    QCOMPARE(written(), std::min(doneAtCancel + 1, int(files.size())));
    // A cancelled pass counts as done, though files are left that are still new.
    QCOMPARE(analyzerKey("v1400").toString(), "true");
}

void TestMainRoad::treeMarksAndLoggerNames()
{
    // Both files have the same name, so the widths compared below can differ through the weight of
    // the text and not through its length.
    const QString fresh = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString seen = writeSession(otherLogger + "/2026-05-01 at 09h05.tq1", m_simulator, false);
    // The section is the bracketed part of the first logger's folder name; the second logger has
    // no section and so no custom name.
    QVERIFY(TemporaryHome::write(UserFolders::monitorConfigPath(),
                                 "[00.11.22.33.44.55]\nCustomVrinName=Red bike of the team\n"));
    auto window = start();
    // The file that is not new is the one clicked: showing the other would write it back and clear
    // the flag this case looks at.
    clickSessionFile(*window, seen);

    const CustomFileSystemModelDelegate *marks = partOf<SessionTreePanel>(*window)->marks();
    QVERIFY(marks->isOpenFileNew(fresh));
    QVERIFY(!marks->isOpenFileNew(seen));
    QTreeView *tree = partOf<SessionTreePanel>(*window)->tree();
    const QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    QStyleOptionViewItem option;
    // Gives the option the tree's own font, with which the delegate measures the text. The
    // folder's width below is compared with a text measured in that font as well.
    option.initFrom(tree);
    // What the tree draws: the sizes differ with the weight of the text.
    const QModelIndex freshIndex = model->index(fresh);
    const QModelIndex seenIndex = model->index(seen);
    QVERIFY(tree->itemDelegate()->sizeHint(option, freshIndex).width()
            > tree->itemDelegate()->sizeHint(option, seenIndex).width());
    const QModelIndex folder = model->index(acquisition() + "/" + logger);
    // The row must be wider than the folder name, the dash and the custom name together, which the
    // folder name alone would not reach.
    QVERIFY(tree->itemDelegate()->sizeHint(option, folder).width()
            > tree->fontMetrics().horizontalAdvance(logger + " - Red bike of the team"));
}

void TestMainRoad::selectingANewSessionShowsAndWritesIt()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    // The spies are created after start() and before the click, so each counts what this one
    // display sends. Exactly one signal of each kind is expected: a second would mean the session
    // was shown or given its map twice.
    QSignalSpy displayed(partOf<SessionLibrary>(*window), &SessionLibrary::sessionDisplayed);
    QSignalSpy applied(partOf<SessionLibrary>(*window), &SessionLibrary::mapApplied);
    QSignalSpy reference(partOf<SessionLibrary>(*window), &SessionLibrary::referenceLapChanged);
    clickSessionFile(*window, path);

    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QVERIFY(session);
    QCOMPARE(session->getFileSessionPath(), path);
    QVERIFY(session->isKalmanFiltered());
    // The map is known here by its path within the maps folder; the labels and the session file
    // use the bare name, "Oval".
    QCOMPARE(session->getMapInfos()->getMapFileName(), "/Oval.map");
    QCOMPARE(displayed.size(), 1);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(reference.size(), 1);
    // The best lap becomes the reference lap without being chosen by anyone.
    const LapPtr best = partOf<SessionLibrary>(*window)->referenceLap();
    QVERIFY(best && best->isBestLap());
    QCOMPARE(best->getParentSession(), session);

    QCOMPARE(widget<QLabel>(*window, "lb_mapSelected")->text(), "Map : Oval ");
    // The length is cut to whole metres, not rounded: 1234.9 would be shown as 1234.
    QCOMPARE(widget<QLabel>(*window, "lb_mapLength")->text(),
             QString("Map length : %1 m").arg(qint64(session->getMapInfos()->getMapLength())));
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime")->text(),
             "Ideal Time : " + session->getIdealTimeStr());
    // isHidden() asks about the label itself, whether or not the page it stands on is in front.
    QVERIFY(widget<QLabel>(*window, "lb_errorMap")->isHidden());
    QCOMPARE(widget<QLabel>(*window, "lb_date")->text(), "2026-05-01 - 09h05");
    QCOMPARE(widget<QLabel>(*window, "lb_circuit")->text(), "Oval");
    QCOMPARE(widget<QLabel>(*window, "lb_bestLap")->text(), best->getDurationLapStr());

    // The file: no longer new, with its trailer, as the engine reads it.
    QVERIFY(!SessionFileReader::isNew(path));
    const auto read = SessionFileReader::read(path);
    QCOMPARE(read->getInfosMapName(), "Oval");
    QCOMPARE(read->getBestLapStr(), best->getDurationLapStr());
    QCOMPARE(read->getIdealTimeStr(), session->getIdealTimeStr());
    QCOMPARE(analyzerKey("lastFileSelected").toString(), path);
    QVERIFY(!partOf<SessionTreePanel>(*window)->marks()->isOpenFileNew(path));
    // Detection remembers nothing.
    QVERIFY(!analyzerKey("2026-05-01 at 09h05.tq1").isValid());
}

void TestMainRoad::selectingAgainNeitherFiltersNorWrites()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString second = writeSession(logger + "/2026-05-01 at 10h30.tq1");
    auto window = start();
    clickSessionFile(*window, first);
    // The pointer is kept to check that the second click shows this very object and not a new
    // reading of the file.
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    // A copy of the points as filtered once. Filtering the session again would change its own list
    // and leave this one as it is.
    const QList<PointAcquisition> filtered = session->getAcquisitionList();
    // Taken after the first display, so it holds what that display wrote. Any difference later
    // comes from a second write.
    const QByteArray written = readTestFile(first);
    // Another session is shown in between, so that the first is really selected anew and not
    // clicked while still current.
    clickSessionFile(*window, second);
    clickSessionFile(*window, first);

    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession(), session);
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 2);
    const QList<PointAcquisition> again = session->getAcquisitionList();
    // A sample of the points, 0, 97, 194 and so on: a second filtering would act along the ride,
    // so not each point has to be compared.
    for (qsizetype i = 0; i < filtered.size(); i += 97)
        QCOMPARE(again.at(i).getDataSpeed(), filtered.at(i).getDataSpeed());
    QCOMPARE(readTestFile(first), written);
    QCOMPARE(analyzerKey("lastFileSelected").toString(), first);
}

void TestMainRoad::mapModes_data()
{
    // remembered is the setting stored for the file before the start, empty for none. mapFile is
    // the map the session must get, and keyAfter the setting once it is shown, where "" stands for
    // a key that is not there.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("mapFile");
    QTest::addColumn<QString>("keyAfter");

    // "Other.map" is a second oval near the first (otherOval).
    QTest::newRow("the remembered map, kept (mode 2)") << "/Other.map"
                                                       << "/Other.map"
                                                       << "/Other.map";
    // A single candidate is assigned even when it cuts no lap.
    QTest::newRow("a remembered map far away still wins") << "/England/Far.map"
                                                          << "/England/Far.map"
                                                          << "/England/Far.map";
    // No case installs a map of this name, so the remembered one cannot be loaded.
    QTest::newRow("a remembered map gone: detection, forgotten (mode 0)") << "/Gone.map"
                                                                          << "/Oval.map"
                                                                          << "";
    QTest::newRow("nothing remembered: detection (mode 0)") << ""
                                                            << "/Oval.map"
                                                            << "";
}

void TestMainRoad::mapModes()
{
    QFETCH(QString, remembered);
    QFETCH(QString, mapFile);
    QFETCH(QString, keyAfter);

    // Detection now has two ovals near the ride to choose from, and the first row has a remembered
    // map that exists and differs from the one detection would give.
    QVERIFY(!installMap(otherOval(), "Other.map").isEmpty());
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    // The key is the file name with its extension and without its folder. With nothing remembered
    // no key is written at all, rather than an empty one.
    if (!remembered.isEmpty())
        setAnalyzerKey("2026-05-01 at 09h05.tq1", remembered);
    auto window = start();
    clickSessionFile(*window, path);
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QVERIFY(session->getMapInfos());
    QCOMPARE(session->getMapInfos()->getMapFileName(), mapFile);
    QCOMPARE(analyzerKey("2026-05-01 at 09h05.tq1").toString(), keyAfter);

    // Shown again, the session keeps its own map from the earlier display.
    const MapPtr own = session->getMapInfos();
    // This file is written while the window runs, then clicked, so that the click on the first
    // file below is a new selection.
    const QString second = writeSession(logger + "/2026-05-01 at 10h30.tq1");
    clickSessionFile(*window, second);
    // Changed behind the window's back to a map that does not exist. If showing the session looked
    // for its map again, this key would be forgotten, as in the third row. That it is still there
    // afterwards shows that no search took place.
    setAnalyzerKey("2026-05-01 at 09h05.tq1", "/Gone.map");
    clickSessionFile(*window, path);
    QCOMPARE(session->getMapInfos(), own);
    QCOMPARE(analyzerKey("2026-05-01 at 09h05.tq1").toString(), "/Gone.map");
}

void TestMainRoad::noMapFound()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1", farRide());
    // Both ways to a map fail: the remembered one does not exist, and neither installed map is
    // near the ride, which starts at 45.0, 4.5 while the far map starts at 51.0, -1.0.
    setAnalyzerKey("2026-05-01 at 09h05.tq1", "/Gone.map");
    auto window = start();
    clickSessionFile(*window, path);

    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    // A session without a map is displayed all the same; it has no reference lap, since no map
    // cuts its laps.
    QCOMPARE(session->getFileSessionPath(), path);
    QVERIFY(!session->getMapInfos());
    QVERIFY(!partOf<SessionLibrary>(*window)->referenceLap());
    auto *error = widget<QLabel>(*window, "lb_errorMap");
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(),
             "No map found, please try to select one from the Map configuraton panel");
    // These labels are hidden instead of being left with the figures of an earlier session.
    for (const char *name :
         {"lb_mapSelected", "lb_mapLength", "lb_idealTime", "lb_traveledDistance"})
        QVERIFY2(widget<QLabel>(*window, name)->isHidden(), name);
    // The key is forgotten even though detection had nothing to put in its place.
    QVERIFY(!analyzerKey("2026-05-01 at 09h05.tq1").isValid());
    // Written back all the same: it had no map.
    QVERIFY(!SessionFileReader::isNew(path));
}

void TestMainRoad::editingTheInformationSavesIt()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, path);
    auto *tabs = widget<QTabWidget>(*window, "tabWidget");
    // Index 1 is the information page, index 0 the page shown before it.
    tabs->setCurrentIndex(1);
    auto *event = widget<QLineEdit>(*window, "le_event");
    event->setFocus();
    // The spaces around the text are typed on purpose: the file must hold "Spring cup" without
    // them.
    QTest::keyClicks(event, "  Spring cup ");
    // Return saves at once, while the page is still open.
    QTest::keyClick(event, Qt::Key_Return);
    QCOMPARE(SessionFileReader::read(path)->getInfosEvent(), "Spring cup");

    // Leaving the page saves every field, the combo's new choice among them.
    auto *weather = widget<QComboBox>(*window, "cb_weather");
    // The third entry of this list is stored as the track condition, "Mixte", and read back
    // through getInfosTrackCondition().
    weather->setCurrentIndex(2);
    // setText() does not count as the end of an edit, unlike Return above, so it takes the change
    // of page below to save this field.
    widget<QLineEdit>(*window, "le_vehicle")->setText("R6");
    tabs->setCurrentIndex(0);
    const auto read = SessionFileReader::read(path);
    QCOMPARE(read->getInfosTrackCondition(), "Mixte");
    QCOMPARE(read->getInfosVehicle(), "R6");
}

void TestMainRoad::notesTypedBeforeClosingAreKept()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, path);
    widget<QTabWidget>(*window, "tabWidget")->setCurrentIndex(1);
    auto *notes = widget<QPlainTextEdit>(*window, "te_infos");
    notes->setFocus();
    QTest::keyClicks(notes, "2.1 bar front");
    // Shows that the notes are not written yet, so that close() has to be what writes them.
    QVERIFY(partOf<SessionInfos>(*window)->hasPendingSave());
    window->close();
    QCOMPARE(SessionFileReader::read(path)->getInfosNotes(), "2.1 bar front");
}

void TestMainRoad::fileAddedInAWatchedFolderAppears()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, first);
    const QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();

    // As the Monitor saves a download: a whole file renamed into place.
    const QString added = acquisition() + "/" + logger + "/2026-05-02 at 11h15.tq1";
    // Written under another name in the same folder, so that the rename is a single step on one
    // file system and the tree meets the session file complete.
    QVERIFY(writeSession(logger + "/download.part").size() > 0);
    QVERIFY(QFile::rename(acquisition() + "/" + logger + "/download.part", added));
    // The model learns of changes from the file system and adds them through the event loop, hence
    // the waiting check. Two rows are the first file and the added one; the temporary name must be
    // gone.
    QTRY_VERIFY(model->index(added).isValid()
                && model->rowCount(model->index(acquisition() + "/" + logger)) == 2);
    QTRY_VERIFY(partOf<SessionTreePanel>(*window)->marks()->isOpenFileNew(added));
}

// Three session files another program writes in steps while the window
// runs, each with its new flag set where the Monitor's writer sets it, one
// of them held by its writer from its first byte to its last: the tree
// lists each before its flag is written, and draws all three bold once
// they are written.
void TestMainRoad::filesWrittenMeanwhileAreBold()
{
    // The one file that is shown, and so written back, before the others arrive. It must not turn
    // bold with them.
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, first);
    const QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    const CustomFileSystemModelDelegate *marks = partOf<SessionTreePanel>(*window)->marks();
    // The model file is kept outside the acquisition folder, or the tree would list it too and
    // upset the count of rows.
    const QString source = writeSessionFile(m_home->path() + "/download.tq1", m_simulator, true);
    QVERIFY(!source.isEmpty());
    const QString folder = acquisition() + "/" + logger;
    const QStringList written{folder + "/2026-05-02 at 11h15.tq1",
                              folder + "/2026-05-02 at 11h40.tq1"};
    const QString held = folder + "/2026-05-02 at 12h05.tq1";
    // The first file is listed already. Each file begun adds one, so the count goes 2, 3 and then
    // 4 for the held one, the lambda keeping it across both calls.
    int listed = 1;

    // The writer reports "wrote 0 1" for the first step of its first file, then waits for a line
    // before each further step. Steps 2 and 3 are therefore released from here, after the tree was
    // checked in the state left by step 1. The number in the report starts from 0 again for each
    // writer.
    const auto writeInSteps = [&](PeerProcess &writer, const QStringList &files) {
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY(!writer.waitForLine(QString("wrote %1 1").arg(i)).isEmpty());
            // Listed while its flag is not written yet.
            ++listed;
            // The wait is raised to 10 seconds, above the 5 of the plain macro, since another
            // process and the file system watching both take part.
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(model->index(folder)), listed, 10000);
            // The question also makes the delegate answer before the flag exists. It must not hold
            // on to that answer, as the same file has to be new at the end.
            QVERIFY(!marks->isOpenFileNew(files.at(i)));
            for (int step = 2; step <= 3; ++step) {
                writer.process().write("\n");
                QVERIFY(!writer.waitForLine(QString("wrote %1 %2").arg(i).arg(step)).isEmpty());
            }
        }
    };
    // The arguments are the command, the file to copy from and the files to write, in the order in
    // which the reports number them.
    PeerProcess writer(QStringList{"write", source} + written);
    writeInSteps(writer, written);
    PeerProcess holder({"write", "--held", source, held});
    writeInSteps(holder, {held});

    // Asked repeatedly, since the change of flag in a file already listed is noticed some time
    // after the writer reports it.
    for (const QString &file : written + QStringList{held})
        QTRY_VERIFY2(marks->isOpenFileNew(file), qPrintable(file));
    QVERIFY(!marks->isOpenFileNew(first));
    QVERIFY(window->grab().save(screenshotPath("tree_files_written_meanwhile")));
}

void TestMainRoad::mapDialog()
{
    QVERIFY(!installMap(otherOval(), "Other.map").isEmpty());
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, path);
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QCOMPARE(session->getMapInfos()->getMapFileName(), "/Oval.map");

    QStringList entries;
    QString label;
    QString current;
    QString afterChoice;
    QString afterDetection;
    // Runs while trigger() below is blocked in the dialog. The values are carried out in variables
    // and compared once the dialog is closed, when its widgets are no longer needed.
    const ModalDialog dialog([&](QWidget *maps) {
        auto *combo = maps->findChild<QComboBox *>("cb_otherMap");
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        label = maps->findChild<QLabel *>("label")->text();
        current = combo->currentText();
        // The empty entry changes nothing.
        combo->setFocus();
        // Home selects the empty first entry and End the last one, through the keyboard as a rider
        // would do it.
        QTest::keyClick(combo, Qt::Key_Home);
        QTest::keyClick(combo, Qt::Key_End);
        afterChoice = combo->currentText();
        QTest::mouseClick(maps->findChild<QPushButton *>("pb_autoDetectMap"), Qt::LeftButton);
        // Detection must move the list back to the map it found, and not merely assign it to the
        // session.
        afterDetection = combo->currentText();
        QTest::mouseClick(maps->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    });
    // The third entry of the menu bar opens the Maps dialog; the call returns when the dialog
    // closes.
    window->menuBar()->actions().at(2)->trigger();
    QVERIFY(dialog.handled());

    // The order of the maps in the list is left open, so they are sorted before the comparison.
    // The first entry stays out of the sort, because the empty one must really come first.
    QStringList expected{"", "/England/Far.map", "/Other.map", "/Oval.map"};
    QStringList sorted = entries;
    std::sort(sorted.begin() + 1, sorted.end());
    QCOMPARE(sorted, expected);
    QCOMPARE(entries.constFirst(), "");
    QCOMPARE(label, "Choose other Map for session : 2026-05-01 at 09h05.tq1 ");
    QCOMPARE(current, "/Oval.map");
    // The last entry was chosen, assigned at once and remembered; the
    // detection then forgot it.
    QCOMPARE(afterChoice, entries.constLast());
    QCOMPARE(afterDetection, "/Oval.map");
    QCOMPARE(session->getMapInfos()->getMapFileName(), "/Oval.map");
    QVERIFY(!analyzerKey("2026-05-01 at 09h05.tq1").isValid());
}

void TestMainRoad::mapDialogWithoutSession()
{
    auto window = start();
    QString label;
    // Starts with the opposite of what is expected, so that a dialog that was not met cannot pass
    // the check.
    bool detectEnabled = true;
    QString current;
    const ModalDialog dialog([&](QWidget *maps) {
        label = maps->findChild<QLabel *>("label")->text();
        detectEnabled = maps->findChild<QPushButton *>("pb_autoDetectMap")->isEnabled();
        current = maps->findChild<QComboBox *>("cb_otherMap")->currentText();
        // Has to be closed here, or openMaps() would not return.
        maps->close();
    });
    // The Maps entry can be used before any session is shown; what is disabled is the detection
    // inside the dialog, which needs one.
    QVERIFY(window->menuBar()->actions().at(2)->isEnabled());
    window->openMaps();
    QVERIFY(dialog.handled());
    QCOMPARE(label, "No session loaded");
    QVERIFY(!detectEnabled);
    QCOMPARE(current, "");
}

// The map of another track chosen for a session shown with its own: no lap
// is cut, and no figure of the laps its own map cut stays anywhere, on
// screen or in the file. Its own map chosen again brings them back.
void TestMainRoad::mapOfAnotherTrackEmptiesEveryFigure()
{
    // Unequal paces give the laps different times. The table then has five rows, as many as there
    // are paces, although laps is 3.
    TrackSimulator::Ride ride;
    ride.laps = 3;
    ride.pace = {1.0, 1.0, 0.9, 1.05, 1.0};
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1", TrackSimulator({}, ride),
                                      false);
    auto window = start();
    // Set to a normal state first, as a maximized window would not keep the size given next. The
    // fixed size serves the screenshot.
    window->showNormal();
    window->resize(1366, 768);
    clickSessionFile(*window, path);
    SessionLibrary *library = partOf<SessionLibrary>(*window);
    Session *session = library->currentSession();
    QVERIFY(session && library->referenceLap());
    // The figures are kept for the return to the first map. They must not be empty, or finding
    // them again at the end would prove nothing.
    const QString bestLap = session->getBestLapStr();
    const QString idealTime = session->getIdealTimeStr();
    QVERIFY(!bestLap.isEmpty() && !idealTime.isEmpty());
    auto *table = widget<QTableView>(*window, "tw_tours");
    const int laps = table->model()->rowCount();
    QCOMPARE(laps, 5);
    QCOMPARE(widget<QLabel>(*window, "lb_bestLap")->text(), bestLap);

    // Opens the dialog, picks the map and closes with OK. The answering object is created anew on
    // each call, as each one deals with a single opening. An empty screenshot name takes no
    // picture.
    const auto choose = [&](const QString &map, const QString &screenshot) {
        const ModalDialog dialog([&](QWidget *maps) {
            chooseInList(maps->findChild<QComboBox *>("cb_otherMap"), map);
            if (!screenshot.isEmpty())
                QVERIFY(maps->grab().save(screenshotPath(screenshot)));
            QTest::mouseClick(maps->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
        });
        window->menuBar()->actions().at(2)->trigger();
        QVERIFY(dialog.handled());
    };
    choose("/England/Far.map", "map_dialog_other_track");

    // A map chosen by hand is kept even though it cuts no lap of this ride.
    QCOMPARE(session->getMapInfos()->getMapFileName(), "/England/Far.map");
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(!library->referenceLap());
    QCOMPARE(widget<QLabel>(*window, "lb_mapSelected")->text(), "Map : Far ");
    // The words before the figure stay, with nothing after them; the labels of the information
    // page below hold the figure alone and become empty.
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime")->text(), "Ideal Time : ");
    QCOMPARE(widget<QLabel>(*window, "lb_circuit")->text(), "Far");
    QCOMPARE(widget<QLabel>(*window, "lb_bestLap")->text(), QString());
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime_2")->text(), QString());
    // The chart is checked on its own: clearing the table does not by itself prove that the curves
    // are gone.
    QVERIFY(!lapChartShows(*window, "Speed (km/h)"));
    // The file says so too: the statistics read these figures from it.
    const std::unique_ptr<Session> stored = SessionFileReader::read(path);
    QVERIFY(stored);
    QCOMPARE(stored->getInfosMapName(), "Far");
    QCOMPARE(stored->getBestLapStr(), QString());
    QCOMPARE(stored->getIdealTimeStr(), QString());
    QVERIFY(window->grab().save(screenshotPath("mainwindow_map_of_another_track")));

    choose("/Oval.map", QString());
    QCOMPARE(table->model()->rowCount(), laps);
    QVERIFY(library->referenceLap());
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime")->text(), "Ideal Time : " + idealTime);
    QCOMPARE(widget<QLabel>(*window, "lb_bestLap")->text(), bestLap);
    QCOMPARE(widget<QLabel>(*window, "lb_idealTime_2")->text(), idealTime);
    // Read again after the second choice, since stored holds the file as it was with the far map.
    const std::unique_ptr<Session> again = SessionFileReader::read(path);
    QCOMPARE(again->getInfosMapName(), "Oval");
    QCOMPARE(again->getBestLapStr(), bestLap);
    QCOMPARE(again->getIdealTimeStr(), idealTime);
}

// The displayed session stays displayed, bound to the information page.
void TestMainRoad::removingAnEarlierSessionKeepsTheDisplay()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString second = writeSession(logger + "/2026-05-01 at 10h30.tq1");
    const QString third = writeSession(logger + "/2026-05-01 at 14h00.tq1");
    auto window = start();
    // Clicked in this order, the sessions take the places 0, 1 and 2, and the third is the
    // displayed one.
    for (const QString &path : {first, second, third})
        clickSessionFile(*window, path);
    SessionLibrary *library = partOf<SessionLibrary>(*window);
    Session *shown = library->currentSession();
    const LapPtr reference = library->referenceLap();
    // The first pick belongs to the session about to go, the second to the displayed one, so the
    // removal must drop one and keep the other.
    library->setPickedLaps(library->find(first)->getLapList().at(1), reference);
    QCOMPARE(library->currentIndex(), 2);

    QVERIFY(QFile::remove(first));
    // The file was deleted on disk and not through the window, which hears of it later.
    QTRY_COMPARE(library->count(), 2);
    QCOMPARE(library->currentSession(), shown);
    // The same session moves from place 2 to place 1 when the one before it goes. An index left at
    // 2 would be past the end of the two that remain.
    QCOMPARE(library->currentIndex(), 1);
    QCOMPARE(partOf<SessionInfos>(*window)->session(), shown);
    QCOMPARE(library->referenceLap(), reference);
    QVERIFY(!library->firstPickedLap());
    QCOMPARE(library->secondPickedLap(), reference);

    auto *driver = widget<QLineEdit>(*window, "le_driver");
    driver->setText("Sam");
    // setText() saves nothing by itself, so the page's slot is called directly. Finding the name
    // in the third file shows that the page still writes to the displayed session and not to its
    // neighbour.
    partOf<SessionInfos>(*window)->onValueChanged();
    QCOMPARE(SessionFileReader::read(third)->getInfosDriver(), "Sam");
}

void TestMainRoad::removingAFolderDropsEverySessionBelow()
{
    const QString kept = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString first = writeSession("Track days/2026-04-01 at 09h05.tq1");
    const QString second = writeSession("Track days/2026-04-01 at 10h30.tq1");
    auto window = start();
    // The session to keep is clicked last, so it is the displayed one when the folder goes.
    for (const QString &path : {first, second, kept})
        clickSessionFile(*window, path);
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 3);

    // Two sessions must go with one folder: the count falls from 3 to 1.
    QVERIFY(QDir(acquisition() + "/Track days").removeRecursively());
    QTRY_COMPARE(partOf<SessionLibrary>(*window)->count(), 1);
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getFileSessionPath(), kept);
}

void TestMainRoad::renamedFolderIsFollowed()
{
    const QString path = writeSession("Track days/2026-04-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, path);
    Session *session = partOf<SessionLibrary>(*window)->currentSession();

    QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    // Renames through the model, as an edit in the tree would, and moves the folder on disk as
    // well. The session's path is compared right after, with no wait: it has to be updated within
    // this call.
    QVERIFY(model->setData(model->index(acquisition() + "/Track days"), "Spring 2026"));
    const QString moved = acquisition() + "/Spring 2026/2026-04-01 at 09h05.tq1";
    QCOMPARE(session->getFileSessionPath(), moved);
    // Still one session: the old path was replaced, not joined by a second entry for the new one.
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 1);

    widget<QLineEdit>(*window, "le_event")->setText("Spring cup");
    // The save must go to the new folder; a session that kept its old path would write to a place
    // that no longer exists.
    partOf<SessionInfos>(*window)->onValueChanged();
    QCOMPARE(SessionFileReader::read(moved)->getInfosEvent(), "Spring cup");
}

// Two loggers recording in the same minute give files of the same name.
void TestMainRoad::goToSessionFindsItsOwnFile()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString second = writeSession(otherLogger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    // The second file is shown first and the other after it, so goToSession() has to leave a file
    // of the same name to reach its own.
    clickSessionFile(*window, second);
    clickSessionFile(*window, first);
    Session *secondSession = partOf<SessionLibrary>(*window)->find(second);

    window->goToSession(secondSession);
    // Compared by full path, as the names are equal. The tree, the library and the information
    // page must agree on the session.
    QCOMPARE(partOf<SessionTreePanel>(*window)->currentFilePath(), second);
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession(), secondSession);
    QCOMPARE(partOf<SessionInfos>(*window)->session(), secondSession);
}

// Copying maps into the folder is one reload, after the last of them.
void TestMainRoad::burstOfMapChangesReloadsOnce()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = start();
    clickSessionFile(*window, path);
    SessionLibrary *library = partOf<SessionLibrary>(*window);
    // Counted before the copies and not written as a number, so the case does not depend on what
    // init() installs.
    const qsizetype before = library->maps().size();
    QSignalSpy cleared(library, &SessionLibrary::sessionsAboutToBeCleared);
    QSignalSpy displayed(library, &SessionLibrary::sessionDisplayed);
    // Room for a loaded machine between the copies.
    partOf<TrackMaps>(*window)->watcher()->setSettleDelay(1000);

    for (int i = 0; i < 4; ++i)
        QVERIFY(!installDefaultMap(QString("Copy%1.map").arg(i)).isEmpty());
    QTRY_COMPARE(cleared.size(), 1);
    // If the reload had come after the first copies, the library would hold fewer than the four
    // new maps.
    QCOMPARE(library->maps().size(), before + 4);
    // The selected file is shown again, from a new reading.
    QCOMPARE(displayed.size(), 1);
    // The reload empties the library, and the selected file alone comes back.
    QCOMPARE(library->count(), 1);
    QVERIFY(library->currentSession()->getMapInfos());
}

// A first start in an empty home: the warning names the maps folder, which
// exists from then on and is watched. A map copied there while the program
// runs appears in the Maps dialog, open meanwhile, and gives the session on
// show its map and its laps, without a restart.
void TestMainRoad::mapsCopiedInAfterAnEmptyStart()
{
    // Takes away the maps init() installed. The session file is written after this, so that it is
    // not removed with them.
    QVERIFY(QDir(UserFolders::documentsFolder()).removeRecursively());
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString folder = UserFolders::defaultMapsFolder();
    std::unique_ptr<OrvikAnalyzer> window;
    {
        // Created before start(), which shows the warning, and ended with the block, so that it
        // does not stay to answer the Maps dialog opened later.
        MessageBoxAnswers warning({"OK"});
        window = start();
        QCOMPARE(warning.titles, QStringList{"Warning"});
        QVERIFY(warning.texts.constFirst().endsWith(folder));
    }
    QVERIFY(QDir(folder).exists());
    // The folder must be watched although it was just created and has no map in it; the copy made
    // below could not be noticed otherwise.
    QVERIFY(partOf<TrackMaps>(*window)->watcher()->watchedPaths().contains(folder));
    clickSessionFile(*window, path);
    SessionLibrary *library = partOf<SessionLibrary>(*window);
    QVERIFY(!library->currentSession()->getMapInfos());
    QVERIFY(widget<QLabel>(*window, "lb_errorMap")->isVisible());

    QStringList before;
    QStringList after;
    QString label;
    // The map is installed from inside the open dialog. The waiting checks keep the event loop
    // running there, so the watcher can report the copy while openMaps() is still blocked.
    const ModalDialog dialog([&](QWidget *maps) {
        auto *combo = maps->findChild<QComboBox *>("cb_otherMap");
        for (int i = 0; i < combo->count(); ++i)
            before << combo->itemText(i);
        QVERIFY(!installDefaultMap("Oval.map").isEmpty());
        // The list grows from the empty entry alone to that entry and the new map.
        QTRY_COMPARE(combo->count(), 2);
        for (int i = 0; i < combo->count(); ++i)
            after << combo->itemText(i);
        // The reload clears the sessions, and without one the button is disabled and the label
        // says so. Waiting for the button means the session is back, and only then is the label
        // read.
        QTRY_VERIFY(maps->findChild<QPushButton *>("pb_autoDetectMap")->isEnabled());
        label = maps->findChild<QLabel *>("label")->text();
        QTest::mouseClick(maps->findChild<QPushButton *>("pb_ok"), Qt::LeftButton);
    });
    window->openMaps();
    QVERIFY(dialog.handled());
    QCOMPARE(before, QStringList{""});
    QCOMPARE(after, (QStringList{"", "/Oval.map"}));
    QCOMPARE(label, "Choose other Map for session : 2026-05-01 at 09h05.tq1 ");

    // Fetched again after the reload, which reads the file into a new session.
    Session *session = library->currentSession();
    QVERIFY(session);
    QCOMPARE(session->getFileSessionPath(), path);
    QVERIFY(session->getMapInfos());
    QCOMPARE(session->getMapInfos()->getMapFileName(), "/Oval.map");
    // One lap would not show that the map cuts the ride, so more than one is asked for, here and
    // in the table below.
    QVERIFY(session->getLapList().size() > 1);
    QVERIFY(library->referenceLap());
    QVERIFY(!widget<QLabel>(*window, "lb_errorMap")->isVisible());
    QCOMPARE(widget<QLabel>(*window, "lb_mapSelected")->text(), "Map : Oval ");
    QVERIFY(widget<QTableView>(*window, "tw_tours")->model()->rowCount() > 1);
}

void TestMainRoad::screenshotOfASession()
{
    writeSession(otherLogger + "/2026-04-28 at 16h40.tq1", m_simulator, false);
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    writeSession(logger + "/2026-05-02 at 11h15.tq1");
    QVERIFY(TemporaryHome::write(UserFolders::monitorConfigPath(),
                                 "[00.11.22.33.44.55]\nCustomVrinName=Red bike\n"));
    auto window = start();
    clickSessionFile(*window, path);
    QTreeView *tree = partOf<SessionTreePanel>(*window)->tree();
    const QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    // The file model reads a folder when it is first opened, so expandAll() reaches only what is
    // loaded by then. Hence the wait for the rows of each logger and the separate expand() of the
    // second one before the picture is taken.
    tree->expandAll();
    QTRY_COMPARE(model->rowCount(model->index(acquisition() + "/" + logger)), 2);
    tree->expand(model->index(acquisition() + "/" + otherLogger));
    QTRY_COMPARE(model->rowCount(model->index(acquisition() + "/" + otherLogger)), 1);
    QVERIFY(window->grab().save(screenshotPath("mainwindow")));
    widget<QTabWidget>(*window, "tabWidget")->setCurrentIndex(1);
    QVERIFY(window->grab().save(screenshotPath("mainwindow_infos")));
}

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
