// The session tree's menu and file operations on their own: a tree panel
// over a folder and the session library, without the main window.

#include "analyzersettings.h"
#include "customfilesystemmodeldelegate.h"
#include "modaldialog.h"
#include "popupmenu.h"
#include "session.h"
#include "sessionfileactions.h"
#include "sessionfilebuilder.h"
#include "sessionfilereader.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <memory>

// Tests drive SessionFileActions through a real tree panel and library, with handlers set up to
// answer the dialogs. A test writes its files, calls showTree, then clicks an item, because the
// operations act on the tree's current item or selection. The fixture connects no signals, so a
// test that needs the context menu or the rename notice connects it itself.
class TestSessionFileActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuAsksForTheExportsAndTheIdealTime();
    void importCopiesAndKeepsTheNewMark();
    void renameCarriesTheSessionAndItsSettings();
    void deleteAsksFirst();
    void newFolderInTheCurrentFolder();

private:
    // Returns the full path, or an empty string when the file could not be written.
    QString write(const QString &name) const;
    // The tree over the folder, shown; false when it never lists the files.
    bool showTree(const QStringList &paths);
    // Clicks the item of path, with Ctrl held when ctrl.
    void click(const QString &path, bool ctrl = false);
    // Opens the menu on the current item and acts on it.
    bool onMenu(const std::function<void(QMenu *)> &action);
    QFileSystemModel *model() const { return m_panel->fileModel(); }

    // Declared before m_parent, so the widgets are also destroyed before the folder they show if
    // cleanup has not run.
    std::unique_ptr<TemporaryHome> m_home;
    QString m_root;
    QString m_settings;
    std::unique_ptr<QWidget> m_parent;
    // The three plain pointers belong to m_parent, which deletes them. They are valid from init to
    // cleanup only.
    SessionTreePanel *m_panel = nullptr;
    SessionLibrary *m_library = nullptr;
    SessionFileActions *m_actions = nullptr;
};

void TestSessionFileActions::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_root = m_home->path() + "/RemoteDevice";
    QVERIFY(QDir().mkpath(m_root));
    // The settings file lies beside m_root, not in it, so it never shows up in the tree.
    m_settings = m_home->path() + "/ConfigAnalyzer.ini";
    m_parent = std::make_unique<QWidget>();
    m_panel = new SessionTreePanel(m_parent.get());
    m_panel->resize(360, 420);
    m_library = new SessionLibrary(m_parent.get());
    m_actions = new SessionFileActions(m_panel, m_library, m_settings, m_parent.get());
}

void TestSessionFileActions::cleanup()
{
    // The widgets go first: the panel's file model must not watch a folder that is being deleted.
    m_parent.reset();
    m_home.reset();
}

QString TestSessionFileActions::write(const QString &name) const
{
    const QString path = m_root + "/" + name;
    return SessionFileBuilder::ride(20, false).newFlag(0).writeTo(path) ? path : QString();
}

bool TestSessionFileActions::showTree(const QStringList &paths)
{
    // The marks are scanned at this moment, so files whose marks matter have to be written before
    // the call.
    m_panel->showFolder(m_root, SessionTreeMarks::scan(m_root));
    m_parent->resize(380, 440);
    m_parent->show();
    if (!QTest::qWaitForWindowExposed(m_parent.get()))
        return false;
    // The file model lists a folder in the background, and a valid index may not have its place in
    // the view yet. Waiting for a rectangle that is not empty makes sure click has something to
    // hit. A path inside a collapsed folder has no rectangle and would run into the timeout.
    return QTest::qWaitFor([&] {
        return std::all_of(paths.begin(), paths.end(), [&](const QString &path) {
            const QModelIndex index = model()->index(path);
            return index.isValid() && !m_panel->tree()->visualRect(index).isEmpty();
        });
    });
}

void TestSessionFileActions::click(const QString &path, bool ctrl)
{
    QTreeView *tree = m_panel->tree();
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the tree
    // itself. The item must already be visible.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, ctrl ? Qt::ControlModifier : Qt::NoModifier,
                      tree->visualRect(model()->index(path)).center());
}

bool TestSessionFileActions::onMenu(const std::function<void(QMenu *)> &action)
{
    // Made before the signal is emitted, so that it is in place when the menu opens.
    PopupMenu menu(action);
    QTreeView *tree = m_panel->tree();
    // Emits the signal directly in place of a right click, which leaves the selection made by
    // click untouched.
    emit tree->customContextMenuRequested(tree->visualRect(tree->currentIndex()).center());
    return menu.handled();
}

void TestSessionFileActions::menuAsksForTheExportsAndTheIdealTime()
{
    const QString first = write("2026-05-01 at 09h05.tq1");
    const QString second = write("2026-05-01 at 10h05.tq1");
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // Without this connection the signal emitted by onMenu would not reach the actions.
    connect(m_panel->tree(), &QWidget::customContextMenuRequested, m_actions,
            &SessionFileActions::slotCustomTreeViewMenuRequested);
    // Both sessions are loaded by hand, because the menu offers the exports for a file whose
    // session is in the library.
    m_library->add(SessionFileReader::read(first));
    m_library->add(SessionFileReader::read(second));
    QVERIFY(showTree({first, second}));

    // The actions only ask for exports and the ideal time by signal, so the spies stand in for
    // whoever does the work.
    QSignalSpy exportSession(m_actions, &SessionFileActions::exportSessionRequested);
    QSignalSpy exportData(m_actions, &SessionFileActions::exportSessionDataRequested);
    QSignalSpy idealTime(m_actions, &SessionFileActions::computeIdealTimeRequested);

    click(first);
    // A failed comparison leaves only the lambda. No entry is chosen then, and the spy check below
    // fails as well.
    QVERIFY(onMenu([](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu),
                 QStringList({"Rename", "Delete", "Export Session", "Export Session Data (CSV)"}));
        PopupMenu::choose(menu, "Export Session Data (CSV)");
    }));
    QTRY_COMPARE(exportData.size(), 1);
    QCOMPARE(m_actions->selectedSessions(), QList<Session *>{m_library->find(first)});
    QVERIFY(onMenu([](QMenu *menu) { PopupMenu::choose(menu, "Export Session"); }));
    QTRY_COMPARE(exportSession.size(), 1);

    // Ctrl adds the second file to the first, and with two sessions selected the menu has a single
    // entry.
    click(second, true);
    QVERIFY(onMenu([](QMenu *menu) {
        QCOMPARE(PopupMenu::texts(menu), QStringList{"Compute multisession ideal time"});
        PopupMenu::choose(menu, "Compute multisession ideal time");
    }));
    QTRY_COMPARE(idealTime.size(), 1);
    QCOMPARE(m_actions->selectedSessions().size(), 2);
    // A session dropped since the menu opened is left out.
    m_library->removeBelow(first);
    // The tree still has both files selected. The list is looked up in the library at each call,
    // so it shrinks from two sessions to one.
    QCOMPARE(m_actions->selectedSessions(), QList<Session *>{m_library->find(second)});
}

void TestSessionFileActions::importCopiesAndKeepsTheNewMark()
{
    const QString taken = write("2026-05-01 at 09h05.tq1");
    QVERIFY(showTree({taken}));
    const QString importFolder = m_root + "/Imported Sessions";
    QVERIFY(QDir().mkpath(importFolder));
    // This file makes the name clash happen in the import folder. The one in m_root only gives
    // showTree a row to wait for.
    QVERIFY(SessionFileBuilder::ride(20, false).writeTo(importFolder + "/2026-05-01 at 09h05.tq1"));
    QTemporaryDir elsewhere;
    const QString sameName = elsewhere.filePath("2026-05-01 at 09h05.tq1");
    const QString fresh = elsewhere.filePath("2026-06-02 at 14h30.tq1");
    QVERIFY(SessionFileBuilder::ride(20, false).newFlag(0).writeTo(sameName));
    QVERIFY(SessionFileBuilder::ride(20, false).newFlag(0).writeTo(fresh));

    QString caption;
    // Replaces the file dialog. A wrong parent gets an empty choice, so nothing would be imported
    // and the checks below would fail.
    m_actions->setOpenFilesDialog(
        [&](QWidget *parent, const QString &text, const QString &, const QString &filter) {
            caption = text + " " + filter;
            return parent == m_parent.get() ? QStringList{sameName, fresh} : QStringList{};
        });
    // One answer is enough: of the two chosen files only one is refused.
    MessageBoxAnswers answers({"OK"});
    m_actions->importSession();
    QCOMPARE(caption, "Select one or more session files to import TQ1 Files (*.tq1)");
    // The file of the same name stays as it was; the box names the refused one.
    QCOMPARE(answers.titles, QStringList{"Import"});
    QVERIFY(answers.texts.value(0).contains(
        "2026-05-01 at 09h05.tq1: a file of that name is already there."));
    // The refusal of the first file does not stop the second from being copied.
    const QString imported = importFolder + "/2026-06-02 at 14h30.tq1";
    QVERIFY(QFileInfo::exists(imported));
    // The source was written with newFlag(0), so the mark has to come from the import.
    QVERIFY(m_panel->marks()->isOpenFileNew(imported));
    // Its row's arrival keeps the mark, once.
    QVERIFY(m_actions->takeImported(imported));
    QVERIFY(!m_actions->takeImported(imported));
}

void TestSessionFileActions::renameCarriesTheSessionAndItsSettings()
{
    const QString path = write("2026-05-01 at 09h05.tq1");
    QVERIFY(showTree({path}));
    m_library->add(SessionFileReader::read(path));
    // Opened on the same ini file as the actions, so the test sees what they write.
    const AnalyzerSettings settings(m_settings);
    settings.setLastFileSelected(path);
    settings.rememberMap("2026-05-01 at 09h05.tq1", "Oval.map");
    // The model reports a folder and two bare names, while followFileMove takes full paths, so
    // they are joined here.
    connect(model(), &QFileSystemModel::fileRenamed, m_actions,
            [this](const QString &folder, const QString &oldName, const QString &newName) {
                m_actions->followFileMove(QDir(folder).filePath(oldName),
                                          QDir(folder).filePath(newName));
            });

    click(path);
    const ModalDialog input([](QWidget *dialog) { answerInput(dialog, "Morning"); });
    m_actions->renameFile();
    QVERIFY(input.handled());
    // The name is typed without extension: "Morning" becomes "Morning.tq1".
    const QString renamed = m_root + "/Morning.tq1";
    QTRY_VERIFY(QFileInfo::exists(renamed));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(m_library->find(renamed));
    QVERIFY(!m_library->find(path));
    QCOMPARE(settings.lastFileSelected(), renamed);
    // The last file is remembered by its full path, the map by the bare file name, so a rename has
    // to update both entries.
    QCOMPARE(settings.rememberedMap("Morning.tq1"), "Oval.map");

    // Onto a name already there: nothing changes, the rider is told.
    const QString other = write("2026-05-02 at 09h05.tq1");
    // This file was written after the tree was shown, so the model has to notice it before it can
    // be clicked.
    QTRY_VERIFY(model()->index(other).isValid());
    MessageBoxAnswers answers({"OK"});
    const ModalDialog again([](QWidget *dialog) { answerInput(dialog, "Morning"); });
    click(other);
    // renameFile acts on the current item. Going on too early would rename the first file again.
    QTRY_COMPARE(m_panel->currentFilePath(), other);
    m_actions->renameFile();
    QCOMPARE(answers.titles, QStringList{"Rename File"});
    QVERIFY(QFileInfo::exists(other));
}

void TestSessionFileActions::deleteAsksFirst()
{
    const QString path = write("2026-05-01 at 09h05.tq1");
    QVERIFY(showTree({path}));
    click(path);
    {
        // The block ends the first set of answers before the second is made, so the two never wait
        // for a box together.
        MessageBoxAnswers answers({"Cancel"});
        m_actions->removeFile();
        QCOMPARE(answers.titles, QStringList{"Delete"});
    }
    QVERIFY(QFileInfo::exists(path));
    MessageBoxAnswers answers({"Yes"});
    m_actions->removeFile();
    QCOMPARE(answers.titles, QStringList{"Delete"});
    QVERIFY(!QFileInfo::exists(path));
}

void TestSessionFileActions::newFolderInTheCurrentFolder()
{
    QVERIFY(QDir().mkpath(m_root + "/Track days"));
    QVERIFY(showTree({m_root + "/Track days"}));
    // The folder itself is the current item, so the new one is expected inside it and not beside
    // it.
    click(m_root + "/Track days");
    const ModalDialog input([](QWidget *dialog) { answerInput(dialog, "Spring"); });
    m_actions->newFolder();
    QVERIFY(input.handled());
    QTRY_VERIFY(QFileInfo(m_root + "/Track days/Spring").isDir());
}

QTEST_MAIN(TestSessionFileActions)
#include "tst_sessionfileactions.moc"
