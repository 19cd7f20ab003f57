/*
 * Runs the whole main window over session files that a simulator writes into a temporary home, and
 * checks that the tree, the library, the laps table, the settings and the disk agree after each
 * operation. A test writes its files, starts the window, clicks a tree item to display its
 * session, and then works through the menu, a key or a window method. Dialogs block the call that
 * opens them, so their handlers are created before that call and run inside it. The file model
 * notices disk changes later, so checks that depend on it wait, while results of the operation
 * itself are mostly read at once.
 */
#include "analyzersettings.h"
#include "configurationwidget.h"
#include "customfilesystemmodeldelegate.h"
#include "eventwait.h"
#include "lapcomparison.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "modaldialog.h"
#include "orvikanalyzer.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionexporter.h"
#include "sessionfileactions.h"
#include "sessionlibrary.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "testfiles.h"
#include "tracksimulator.h"
#include "userfolders.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <memory>

namespace {

// Folder below the acquisition folder that holds most sessions here. menuEntries expects only "New
// folder" on it, whereas "Imported Sessions" can also be renamed and deleted.
const QString logger = QStringLiteral("Vrin (00.11.22.33.44.55)");

QString readText(const QString &path)
{
    return QString::fromUtf8(readTestFile(path));
}

} // namespace

// The laps table, the session tree's menu and file operations, the exports
// and the multi-session ideal time in the main window, offscreen in a home
// of its own.
class TestSessionFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lapsTableShowsTheDisplayedSession();
    void columnsFollowTheSettingsDialog();
    void lapsTableLetsGoOfARemovedSession();
    void menuEntries();
    void importNeverReplacesAndMarksNew();
    void renameKeepsTheSessionAndItsSettings();
    void renameOntoAnExistingName();
    void folderChangesWhileADialogIsOpen();
    void deleteAsksAndRemoves();
    void dragMoveIsFollowedOrRefused();
    void newFolder();
    void exportsActOnTheCurrentSessionAndRow();
    void multiSessionIdealTime();
    void screenshotOfTheLapsArea();

private:
    // Stays the default folder even after importNeverReplacesAndMarksNew has changed the
    // acquisitionFolder setting, so paths built later in that test still match the folder shown.
    QString acquisition() const { return UserFolders::defaultAcquisitionFolder(); }
    // Returns the full path of the written file. With isNew false the file says that it was
    // already shown.
    QString writeSession(const QString &relativePath, bool isNew = true) const
    {
        return writeSessionFile(acquisition() + "/" + relativePath, m_simulator, isNew);
    }
    // Opens the tree's context menu on the current item and acts on it.
    static bool openTreeMenu(OrvikAnalyzer &window, const std::function<void(QMenu *)> &action);

    std::unique_ptr<TemporaryHome> m_home;
    // Shared by the tests and only read. Tests that need other content build a simulator of their
    // own.
    TrackSimulator m_simulator{{}, {}};
};

void TestSessionFiles::init()
{
    // The home has to exist before startWindow, since the window takes its folders and settings
    // from it.
    m_home = homeWithDefaultMap();
    QVERIFY(m_home);
}

void TestSessionFiles::cleanup()
{
    // The windows are locals of the tests, so they are already gone when their folder is removed.
    m_home.reset();
}

bool TestSessionFiles::openTreeMenu(OrvikAnalyzer &window,
                                    const std::function<void(QMenu *)> &action)
{
    // Has to exist before the signal is emitted, because the menu may open and close within the
    // emit.
    PopupMenu menu(action);
    QTreeView *tree = partOf<SessionTreePanel>(window)->tree();
    // The menu opens on the current item. After a Ctrl click that is the item clicked last, while
    // the selection holds all of them.
    const QRect item = tree->visualRect(tree->currentIndex());
    emit tree->customContextMenuRequested(item.center());
    return menu.handled();
}

void TestSessionFiles::lapsTableShowsTheDisplayedSession()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));

    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    QTableView *table = partOf<LapsPanel>(*window)->lapsTable();
    const LapsTableModel *model = partOf<LapsTable>(*window)->model();
    QCOMPARE(table->model(), model);
    // Rows and laps share one numbering: row n shows getLapList().at(n). The checks below rely on
    // it.
    QCOMPARE(model->rowCount(), session->getLapList().size());
    // Start, two sector landmarks: three section columns.
    QCOMPARE(model->columnCount(), 25);
    // The best lap is the reference lap, its row selected.
    const int best = session->getNumBestLap();
    // Used as a row number below, where the other row is 2 when the best is 1, and 1 otherwise.
    // With best at 3 the click goes to row 1, so the two rows always differ.
    QVERIFY(best > 0);
    QCOMPARE(partOf<SessionLibrary>(*window)->referenceLap(), session->getLapList().at(best));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), best);
    QVERIFY(model->index(best, 3).data(LapsTableModel::ExtremeHighlightRole).toBool());

    // A click on another row makes its lap the reference lap.
    const int other = best == 1 ? 2 : 1;
    // A plain click replaces the selection, so one row stays selected and the reference lap moves
    // with it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(model->index(other, 0)).center());
    QCOMPARE(partOf<SessionLibrary>(*window)->referenceLap(), session->getLapList().at(other));
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);

    // Two rows: the comparison takes the shorter lap as its reference, the
    // first row's on equal times.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      table->visualRect(model->index(best, 0)).center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 2);
    // The expected lap comes from LapComparison::order itself. This checks that the window follows
    // that rule, not which lap the rule prefers.
    QCOMPARE(partOf<SessionLibrary>(*window)->referenceLap(),
             LapComparison::order(session->getLapList().at(other), session->getLapList().at(best))
                 .first);
}

void TestSessionFiles::columnsFollowTheSettingsDialog()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    QTableView *table = partOf<LapsPanel>(*window)->lapsTable();
    // One column starts shown and the other hidden, so the dialog is tested in both directions: 4
    // goes from shown to hidden, 10 from hidden to shown.
    QVERIFY(!table->isColumnHidden(4));
    QVERIFY(table->isColumnHidden(10));

    // The boxes are found by object name. Renaming one in the dialog makes findChild return null,
    // and the handler would crash.
    const ModalDialog settings([](QWidget *dialog) {
        dialog->findChild<QCheckBox *>("cb_maxSpeed")->setChecked(false);
        dialog->findChild<QCheckBox *>("cb_minFrontSusp")->setChecked(true);
        QVERIFY(clickButton(dialog, "OK"));
    });
    window->openConfiguration();
    QVERIFY(settings.handled());
    QVERIFY(table->isColumnHidden(4));
    QVERIFY(!table->isColumnHidden(10));
}

void TestSessionFiles::lapsTableLetsGoOfARemovedSession()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    QVERIFY(partOf<LapsTable>(*window)->model()->rowCount() > 0);

    // Removed behind the window's back, so only the file model can report it, hence the wait on
    // the library's count.
    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(partOf<SessionLibrary>(*window)->count(), 0);
    // Read without waiting: the table has to be empty as soon as the library has dropped the
    // session, or it would still refer to laps that are gone.
    QCOMPARE(partOf<LapsTable>(*window)->model()->rowCount(), 0);
}

void TestSessionFiles::menuEntries()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString second = writeSession(logger + "/2026-05-01 at 10h30.tq1");
    const QString unloaded = writeSession("Imported Sessions/2026-04-01 at 08h00.tq1");
    auto window = startWindow();
    const QString fileEntries = "Rename|Delete|Export Session|Export Session Data (CSV)";

    QStringList shown;
    // Notes the entries as one string and closes the menu without choosing, so no step changes the
    // files for the next one.
    const auto record = [&shown](QMenu *menu) {
        shown.append(PopupMenu::texts(menu).join('|'));
        menu->close();
    };
    QVERIFY(clickTreeItem(*window, first));
    QVERIFY(openTreeMenu(*window, record));
    // Ctrl keeps the first file selected. The plain click on the folder afterwards ends this
    // double selection.
    QVERIFY(clickTreeItem(*window, second, Qt::ControlModifier));
    QVERIFY(openTreeMenu(*window, record));
    QVERIFY(clickTreeItem(*window, acquisition() + "/" + logger));
    QVERIFY(openTreeMenu(*window, record));
    QVERIFY(clickTreeItem(*window, acquisition() + "/Imported Sessions"));
    QVERIFY(openTreeMenu(*window, record));
    QVERIFY(clickTreeItem(*window, unloaded));
    // Dropped after the click, because clicking a file displays its session and so loads it.
    partOf<SessionLibrary>(*window)->removeBelow(unloaded); // a file whose session is not loaded
    QVERIFY(openTreeMenu(*window, record));
    // One string for each opened menu, in order: one loaded file, two loaded files, the logger
    // folder, the import folder, and a file without its session.
    QCOMPARE(shown, (QStringList{fileEntries, "Compute multisession ideal time", "New folder",
                                 "Rename|Delete|New folder", "Rename|Delete"}));
    // The menu's selected sessions: none of the last file.
    QVERIFY(partOf<SessionFileActions>(*window)->selectedSessions().isEmpty());
}

void TestSessionFiles::importNeverReplacesAndMarksNew()
{
    const QString already = writeSession("Imported Sessions/2026-04-01 at 08h00.tq1", false);
    // Kept to prove later that the refused import left this file unchanged to the byte.
    const QByteArray alreadyBytes = readTestFile(already);
    QTemporaryDir elsewhere;
    TrackSimulator::Ride ride;
    // Two laps only, so that the file to import differs from the one already there. With equal
    // content an overwrite would go unnoticed.
    ride.laps = 2;
    const TrackSimulator shorter({}, ride);
    const QString sameName = writeSessionFile(elsewhere.filePath("2026-04-01 at 08h00.tq1"),
                                              shorter, false);
    const QString fresh = writeSessionFile(elsewhere.filePath("2026-04-02 at 08h00.tq1"), shorter,
                                           false);
    auto window = startWindow();
    // The Monitor points elsewhere meanwhile: imports go to the folder shown.
    QSettings(UserFolders::configIniPath(), QSettings::IniFormat)
        .setValue("acquisitionFolder", elsewhere.path());

    QString caption;
    // Takes the place of the file dialog and always chooses both files: one whose name is taken
    // and one that is free.
    partOf<SessionFileActions>(*window)->setOpenFilesDialog(
        [&](QWidget *, const QString &text, const QString &, const QString &filter) {
            caption = text + " " + filter;
            return QStringList{sameName, fresh};
        });
    QString message;
    // Waits for the refusal box. The message is copied out, since the box is gone once the import
    // returns.
    const ModalDialog refused([&message](QWidget *box) {
        message = static_cast<QMessageBox *>(box)->text();
        QVERIFY(clickButton(box, "OK"));
    });
    // Import is the first entry of the menu bar itself, not of a submenu. Putting another entry
    // before it breaks this line.
    QAction *import = window->menuBar()->actions().at(0);
    QVERIFY(import->isEnabled());
    import->trigger();
    QCOMPARE(caption, "Select one or more session files to import TQ1 Files (*.tq1)");
    QVERIFY(refused.handled());
    QVERIFY(message.contains("2026-04-01 at 08h00.tq1"));

    QCOMPARE(readTestFile(already), alreadyBytes);
    const QString imported = acquisition() + "/Imported Sessions/2026-04-02 at 08h00.tq1";
    // The copy is exact, its own new byte included, so the mark checked below cannot come from the
    // file's content.
    QCOMPARE(readTestFile(imported), readTestFile(fresh));
    // Nothing was created in the folder that the changed setting names.
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("Imported Sessions")));
    // Bold although its own byte says it was shown, also once the tree has
    // its row.
    QVERIFY(clickTreeItem(*window, acquisition() + "/Imported Sessions"));
    QTreeView *tree = partOf<SessionTreePanel>(*window)->tree();
    // The file model reads a folder's content only when it is needed, so the row appears once the
    // folder is expanded.
    tree->expand(partOf<SessionTreePanel>(*window)->fileModel()->index(acquisition()
                                                                       + "/Imported Sessions"));
    // Once the tree has the row, its arrival has been handled.
    QTRY_VERIFY(partOf<SessionTreePanel>(*window)->fileModel()->index(imported).isValid());
    QVERIFY(partOf<SessionTreePanel>(*window)->marks()->isOpenFileNew(imported));
    // The file that was there before must not gain the mark just because its name was among the
    // imported ones.
    QVERIFY(!partOf<SessionTreePanel>(*window)->marks()->isOpenFileNew(already));
}

void TestSessionFiles::renameKeepsTheSessionAndItsSettings()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    // Held across both renames: the same object has to get the new path, not be replaced by a
    // newly loaded session.
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    const AnalyzerSettings settings(UserFolders::analyzerConfigPath());
    // Stored under the bare file name, so the rename has to move the entry to the new name.
    settings.rememberMap("2026-05-01 at 09h05.tq1", "Oval.map");

    QString start;
    const ModalDialog rename([&start](QWidget *dialog) {
        start = static_cast<QInputDialog *>(dialog)->textValue();
        QCOMPARE(dialog->windowTitle(), "Rename File");
        answerInput(dialog, "Morning/race*"); // refused characters cannot be typed
    });
    QVERIFY(openTreeMenu(*window, [](QMenu *menu) { PopupMenu::choose(menu, "Rename"); }));
    QVERIFY(rename.handled());
    // The dialog proposes the name without ".tq1", because the extension is added again after
    // typing.
    QCOMPARE(start, "2026-05-01 at 09h05");

    // The slash and the star are dropped while typing, so "Morning/race*" becomes "Morningrace",
    // and the file "Morningrace.tq1".
    const QString renamed = acquisition() + "/" + logger + "/Morningrace.tq1";
    QVERIFY(QFileInfo::exists(renamed));
    QVERIFY(!QFileInfo::exists(path));
    // A count of 2 would mean that the renamed file had been loaded a second time beside the old
    // session.
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 1);
    QCOMPARE(session->getFileSessionPath(), renamed);
    QCOMPARE(settings.lastFileSelected(), renamed);
    QCOMPARE(settings.rememberedMap("Morningrace.tq1"), "Oval.map");

    // Typed with its extension, it gets a second one.
    const ModalDialog again([](QWidget *dialog) { answerInput(dialog, "Evening.tq1"); });
    window->renameFile();
    QVERIFY(again.handled());
    // The extension is added whatever was typed: "Evening.tq1" becomes "Evening.tq1.tq1".
    QCOMPARE(session->getFileSessionPath(), acquisition() + "/" + logger + "/Evening.tq1.tq1");
}

void TestSessionFiles::renameOntoAnExistingName()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    const QString other = writeSession(logger + "/2026-05-01 at 10h30.tq1", false);
    // Read before the rename, to show that the file owning the name is not overwritten.
    const QByteArray otherBytes = readTestFile(other);
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));

    const ModalDialog rename([](QWidget *dialog) { answerInput(dialog, "2026-05-01 at 10h30"); });
    QString message;
    // Two dialogs follow each other, and both handlers are already waiting. The condition at the
    // end lets this one take only a message box, so it does not grab the name dialog that comes
    // first.
    const ModalDialog refused(
        [&message](QWidget *box) {
            message = static_cast<QMessageBox *>(box)->text();
            QVERIFY(clickButton(box, "OK"));
        },
        [](const QWidget *modal) { return qobject_cast<const QMessageBox *>(modal); });
    window->renameFile();
    QVERIFY(rename.handled());
    // The box may come after renameFile has returned, so this check waits.
    QTRY_VERIFY(refused.handled());
    QVERIFY(message.contains("2026-05-01 at 10h30.tq1"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(readTestFile(other), otherBytes);
    // The session must still point to its old path, since the file was not renamed.
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getFileSessionPath(), path);
}

// Files come and go while a dialog waits for the rider: the model's rows
// change under it, and the operation still acts on the item it was asked for.
void TestSessionFiles::folderChangesWhileADialogIsOpen()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    // These two files exist only to be deleted, one during the rename and one during the delete.
    const QString going = writeSession(logger + "/2026-04-01 at 08h00.tq1", false);
    const QString gone = writeSession(logger + "/2026-04-02 at 08h00.tq1", false);
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    const QFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    // Called from inside an open dialog. It returns only once the model has seen both the new file
    // and the missing one, so the rows have really changed before the dialog is answered.
    const auto changeTheFolder = [&](const QString &added, const QString &removed) {
        QVERIFY(!writeSession(logger + "/" + added, false).isEmpty());
        QVERIFY(QFile::remove(removed));
        QVERIFY(waitUntil([&] {
            return model->index(acquisition() + "/" + logger + "/" + added).isValid()
                   && !model->index(removed).isValid();
        }));
    };

    const ModalDialog rename([&](QWidget *dialog) {
        changeTheFolder("2026-03-01 at 08h00.tq1", going);
        answerInput(dialog, "Morning");
    });
    window->renameFile();
    QVERIFY(rename.handled());
    const QString renamed = acquisition() + "/" + logger + "/Morning.tq1";
    QVERIFY(QFileInfo::exists(renamed));
    QCOMPARE(partOf<SessionLibrary>(*window)->currentSession()->getFileSessionPath(), renamed);

    // Makes the renamed file the current item again, so that the delete has a definite target.
    QVERIFY(clickTreeItem(*window, renamed));
    const ModalDialog remove([&](QWidget *box) {
        changeTheFolder("2026-03-02 at 08h00.tq1", gone);
        QVERIFY(clickButton(box, "Yes"));
    });
    window->removeFile();
    QVERIFY(remove.handled());
    QVERIFY(!QFileInfo::exists(renamed));
    // The files added meanwhile must survive. A delete that went by an outdated row could have hit
    // one of them.
    QVERIFY(QFileInfo::exists(acquisition() + "/" + logger + "/2026-03-01 at 08h00.tq1"));
    QVERIFY(QFileInfo::exists(acquisition() + "/" + logger + "/2026-03-02 at 08h00.tq1"));

    QVERIFY(clickTreeItem(*window, acquisition() + "/" + logger));
    // The third round removes the file that the first one added, as the two spare files are used
    // up.
    const ModalDialog folder([&](QWidget *dialog) {
        changeTheFolder("2026-03-03 at 08h00.tq1",
                        acquisition() + "/" + logger + "/2026-03-01 at 08h00.tq1");
        answerInput(dialog, "Spring");
    });
    window->newFolder();
    QVERIFY(folder.handled());
    QVERIFY(QFileInfo(acquisition() + "/" + logger + "/Spring").isDir());
}

void TestSessionFiles::deleteAsksAndRemoves()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));

    QString text;
    // Cancel comes first, so the file is still there for the second try with the key. Title and
    // text are joined so that one comparison covers both.
    const ModalDialog cancel([&text](QWidget *box) {
        text = box->windowTitle() + ": " + static_cast<QMessageBox *>(box)->text();
        QVERIFY(clickButton(box, "Cancel"));
    });
    QVERIFY(openTreeMenu(*window, [](QMenu *menu) { PopupMenu::choose(menu, "Delete"); }));
    QVERIFY(cancel.handled());
    QCOMPARE(text, "Delete: Are you sure you want to delete the selected files PERMANENTLY (not "
                   "moved into the trash bin)?");
    QVERIFY(QFileInfo::exists(path));

    // The Delete key asks the same.
    const ModalDialog yes([](QWidget *box) { QVERIFY(clickButton(box, "Yes")); });
    // The key goes to the tree, and the question is answered before keyClick returns.
    QTest::keyClick(partOf<SessionTreePanel>(*window)->tree(), Qt::Key_Delete);
    QVERIFY(yes.handled());
    QVERIFY(!QFileInfo::exists(path));
    // The file is gone at once, but the library may hear of it only through the file model.
    QTRY_COMPARE(partOf<SessionLibrary>(*window)->count(), 0);
    QCOMPARE(partOf<LapsTable>(*window)->model()->rowCount(), 0);
}

void TestSessionFiles::dragMoveIsFollowedOrRefused()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    // Has the same name as the dragged file, so a move into "Track days" would have to replace it.
    const QString taken = writeSession("Track days/2026-05-01 at 09h05.tq1", false);
    const QByteArray takenBytes = readTestFile(taken);
    // Created before the window starts. It is empty, so the second move meets no file of that
    // name.
    QDir(acquisition()).mkdir("Spring");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    Session *session = partOf<SessionLibrary>(*window)->currentSession();
    SessionFileSystemModel *model = partOf<SessionTreePanel>(*window)->fileModel();
    // Carries the file as a local URL, which is how a drag in the tree hands over its items.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});

    QString message;
    const ModalDialog refused([&message](QWidget *box) {
        message = static_cast<QMessageBox *>(box)->text();
        QVERIFY(clickButton(box, "OK"));
    });
    // Calls the model as a drop would. Row -1 with the folder as parent means dropped onto the
    // folder itself, not between its rows. A refused move returns false.
    QVERIFY(!model->dropMimeData(&data, Qt::MoveAction, -1, 0,
                                 model->index(acquisition() + "/Track days")));
    QVERIFY(refused.handled());
    QVERIFY(message.contains("2026-05-01 at 09h05.tq1"));
    QCOMPARE(readTestFile(taken), takenBytes);
    QVERIFY(QFileInfo::exists(path));

    QVERIFY(
        model->dropMimeData(&data, Qt::MoveAction, -1, 0, model->index(acquisition() + "/Spring")));
    const QString moved = acquisition() + "/Spring/2026-05-01 at 09h05.tq1";
    QVERIFY(QFileInfo::exists(moved));
    // The session taken before the move has the new path at once, before the model has dropped the
    // old row.
    QCOMPARE(session->getFileSessionPath(), moved);
    QCOMPARE(AnalyzerSettings(UserFolders::analyzerConfigPath()).lastFileSelected(), moved);
    // The tree's own notice of the file gone drops nothing.
    QTRY_VERIFY(!model->index(path).isValid());
    // The old path disappears from the model as it would after a delete. The count stays 1 because
    // the session already goes by its new path.
    QCOMPARE(partOf<SessionLibrary>(*window)->count(), 1);
}

void TestSessionFiles::newFolder()
{
    // Needed only so that the logger folder exists and can be clicked.
    writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, acquisition() + "/" + logger));
    const ModalDialog name([](QWidget *dialog) {
        QCOMPARE(dialog->windowTitle(), "Create new folder");
        answerInput(dialog, "Spring 2026");
    });
    QVERIFY(openTreeMenu(*window, [](QMenu *menu) { PopupMenu::choose(menu, "New folder"); }));
    QVERIFY(name.handled());
    QVERIFY(QFileInfo(acquisition() + "/" + logger + "/Spring 2026").isDir());
}

void TestSessionFiles::exportsActOnTheCurrentSessionAndRow()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    QStringList proposed;
    QString answer;
    // Replaces the save dialog. The answer is captured by reference and read at each call, so
    // setting it before an export decides where that export goes. The proposed names are collected
    // for the check further down.
    partOf<SessionExporter>(*window)->setSaveDialog([&](QWidget *, const QString &,
                                                        const QString &name, const QString &,
                                                        QFileDialog::Options) {
        proposed.append(name);
        return answer;
    });

    answer = m_home->path() + "/session.csv";
    QVERIFY(openTreeMenu(
        *window, [](QMenu *menu) { PopupMenu::choose(menu, "Export Session Data (CSV)"); }));
    QVERIFY(readText(answer).startsWith("TimeSec;CoordX;CoordY;Vitesse;Accel;Angle;Accel Lat.\n"));
    answer = m_home->path() + "/copy.tq1";
    QVERIFY(openTreeMenu(*window, [](QMenu *menu) { PopupMenu::choose(menu, "Export Session"); }));
    // Exporting a session is a plain copy of its file, equal to the byte.
    QCOMPARE(readTestFile(answer), readTestFile(path));

    // The lap of the current row, not of the first selected one.
    QTableView *table = partOf<LapsPanel>(*window)->lapsTable();
    table->selectionModel()->select(table->model()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row to 3 and leaves row 1 selected, so the export can tell the
    // two apart.
    table->selectionModel()->setCurrentIndex(table->model()->index(3, 0),
                                             QItemSelectionModel::NoUpdate);
    answer = m_home->path() + "/lap.csv";
    window->exportLapCSV();
    // Lap numbers start at 1 and rows at 0, so row 3 is written as lap 4.
    QVERIFY(readText(answer).startsWith("Session : 2026-05-01 at 09h05.tq1 \nLap number : 4 \n"));
    // The proposed names are built on the full file name, extension included: ".csv" for the data,
    // no change for the copy, and "_LapNum4.csv" for row 3.
    QCOMPARE(proposed, (QStringList{"2026-05-01 at 09h05.tq1.csv", "2026-05-01 at 09h05.tq1",
                                    "2026-05-01 at 09h05.tq1_LapNum4.csv"}));

    // Without a current row nothing is asked.
    table->selectionModel()->clear();
    window->exportLapCSV();
    // Still the three names from before, so the save dialog was not opened again.
    QCOMPARE(proposed.size(), 3);
}

void TestSessionFiles::multiSessionIdealTime()
{
    const QString first = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    TrackSimulator::Ride faster;
    // A higher speed in the turns makes this ride the quicker one on the same track.
    faster.turnSpeed = 90.0;
    const QString second = writeSessionFile(
        acquisition() + "/" + logger + "/2026-05-01 at 10h30.tq1", TrackSimulator({}, faster));
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, first));
    QVERIFY(clickTreeItem(*window, second, Qt::ControlModifier));
    Session *slow = partOf<SessionLibrary>(*window)->find(first);
    Session *fast = partOf<SessionLibrary>(*window)->find(second);
    // Both sessions have to be loaded, not just the one clicked last, as the ideal time is made
    // from the two together.
    QVERIFY(slow && fast);

    QString shown;
    QString track;
    // The labels are read and the picture is taken while the dialog is open, as closing it ends
    // the call that showed it.
    const ModalDialog dialog([&](QWidget *ideal) {
        shown = ideal->findChild<QLabel *>("lb_idealTime")->text();
        track = ideal->findChild<QLabel *>("lb_mapName")->text();
        QVERIFY(ideal->grab().save(screenshotPath("ideal_time_in_window")));
        QVERIFY(clickButton(ideal, "Close"));
    });
    QVERIFY(openTreeMenu(
        *window, [](QMenu *menu) { PopupMenu::choose(menu, "Compute multisession ideal time"); }));
    QVERIFY(dialog.handled());
    QCOMPARE(track, "Oval");
    // Every sector is faster in the second session.
    QCOMPARE(shown, fast->getIdealTimeStr());
    // Compares text, not numbers. That orders the times correctly only while both have the same
    // format and number of digits.
    QVERIFY(shown < slow->getIdealTimeStr());
}

void TestSessionFiles::screenshotOfTheLapsArea()
{
    const QString path = writeSession(logger + "/2026-05-01 at 09h05.tq1");
    auto window = startWindow();
    QVERIFY(clickTreeItem(*window, path));
    // Only checks that the pictures can be saved. What they show is left to the eye.
    QVERIFY(window->grab().save(screenshotPath("mainwindow_laps")));
    QVERIFY(partOf<LapsPanel>(*window)->grab().save(screenshotPath("laps_panel")));
}

// Provides main with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared. The moc file is included because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestSessionFiles)
#include "tst_sessionfiles.moc"
