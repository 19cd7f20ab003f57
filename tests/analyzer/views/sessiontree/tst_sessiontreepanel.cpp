/*
 * Drives a SessionTreePanel over a temporary device folder and checks what its tree, file model
 * and delegate then report. A test writes small session files below m_root through write(), has
 * the panel show that folder, and compares indexes, selection or item texts. showAndLoad() waits
 * for the file model, which fills in the background, so tests that count rows or read item texts
 * go through it first. Item drawing is examined through DelegateProbe, a separate delegate, and
 * not through the one installed in the tree. init() builds a new home and panel for each data row,
 * so no state passes from one to the next.
 */
#include "customfilesystemmodeldelegate.h"
#include "devicefolder.h"
#include "loggernames.h"
#include "screenshots.h"
#include "sessionfilebuilder.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
#include "temporaryhome.h"
#include "userfolders.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

namespace {

// Reaches the drawing options the tree's delegate fills.
class DelegateProbe : public CustomFileSystemModelDelegate
{
public:
    // Runs initStyleOption() on a default option, so the text, font and icon can be read without
    // painting anything.
    QStyleOptionViewItem optionFor(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option;
    }
};

} // namespace

class TestSessionTreePanel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two around each data row, not just once around a test function.
    void init();
    void cleanup();

    void showFolder();
    void itemTexts_data();
    void itemTexts();
    void selectPath();
    void secondFolderReplacesTheModel();
    void loggerFoldersOfEveryName_data();
    void loggerFoldersOfEveryName();

private:
    // Writes a short session file below m_root and returns its full path, or an empty string if
    // that failed.
    QString write(const QString &relativePath, bool isNew);
    // The panel over the acquisition folder, its logger folders expanded and
    // loaded.
    void showAndLoad();

    // Members are destroyed in reverse order, so the panel, whose model watches the folder, goes
    // before the home that holds it.
    std::unique_ptr<TemporaryHome> m_home;
    QString m_root;
    std::unique_ptr<SessionTreePanel> m_panel;
};

void TestSessionTreePanel::init()
{
    m_home = std::make_unique<TemporaryHome>();
    QVERIFY(m_home->isValid());
    m_root = m_home->path() + "/RemoteDevice";
    // A failed check in init() makes Qt Test skip the test function, so the tests can rely on the
    // folder being there.
    QVERIFY(QDir().mkpath(m_root));
    m_panel = std::make_unique<SessionTreePanel>();
    m_panel->resize(320, 420);
}

void TestSessionTreePanel::cleanup()
{
    // The panel and its model go now, so no model still points into the old home when the next
    // init() replaces it.
    m_panel.reset();
}

QString TestSessionTreePanel::write(const QString &relativePath, bool isNew)
{
    const QString path = m_root + "/" + relativePath;
    // mkpath() also succeeds for folders that exist, so several sessions can be written into one
    // logger folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // isNew becomes the file's new flag, which SessionTreeMarks::scan() later reports as the mark
    // of this path.
    return SessionFileBuilder::ride(20, false).newFlag(isNew ? 1 : 0).writeTo(path) ? path
                                                                                    : QString();
}

void TestSessionTreePanel::showAndLoad()
{
    // The scan runs here, so the session files have to be written before this helper is called.
    m_panel->showFolder(m_root, SessionTreeMarks::scan(m_root));
    m_panel->show();
    QFileSystemModel *model = m_panel->fileModel();
    // The model lists a folder in a background thread and delivers the rows through the event
    // loop, which QTRY_VERIFY keeps running. With an empty root this would wait until the timeout
    // and fail.
    QTRY_VERIFY(model->rowCount(model->index(m_root)) > 0);
    const QModelIndex root = model->index(m_root);
    for (int row = 0; row < model->rowCount(root); ++row)
        m_panel->tree()->expand(model->index(row, 0, root));
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex folder = model->index(row, 0, root);
        // canFetchMore() turns false as soon as a fetch begins, before its rows arrive, so the row
        // count is needed too. Each folder in the root must therefore hold at least one entry that
        // the filter lets through.
        QTRY_VERIFY(!model->canFetchMore(folder) && model->rowCount(folder) > 0);
    }
}

void TestSessionTreePanel::showFolder()
{
    // One session, one subfolder and one text file: the name filter has to drop only the last,
    // which gives the two rows checked at the end.
    QVERIFY(!write("Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1", true).isEmpty());
    QVERIFY(QDir().mkpath(m_root + "/Vrin (00.11.22.33.44.55)/notes"));
    QFile other(m_root + "/Vrin (00.11.22.33.44.55)/readme.txt");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();
    showAndLoad();

    QTreeView *tree = m_panel->tree();
    QFileSystemModel *model = m_panel->fileModel();
    QCOMPARE(tree->objectName(), "tw_arbo");
    QCOMPARE(tree->model(), model);
    QCOMPARE(model->rootPath(), m_root);
    // A read-only QFileSystemModel refuses renames and drops, so moving files by dragging needs
    // this.
    QVERIFY(!model->isReadOnly());
    QCOMPARE(model->nameFilters(), QStringList({"*.tq1"}));
    // If this were true, files that miss the filter would be greyed out but still be rows of the
    // model.
    QVERIFY(!model->nameFilterDisables());
    QCOMPARE(tree->rootIndex(), model->index(m_root));
    QCOMPARE(tree->currentIndex(), model->index(m_root));
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(tree->header()->isHidden());
    // Column 0 holds the name; the others are the size, type and date.
    for (int column = 1; column < model->columnCount(); ++column)
        QVERIFY(tree->isColumnHidden(column));
    QCOMPARE(tree->itemDelegate(), m_panel->marks());
    QCOMPARE(tree->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(tree->defaultDropAction(), Qt::MoveAction);

    // Session files and folders only.
    const QModelIndex logger = model->index(m_root + "/Vrin (00.11.22.33.44.55)");
    QCOMPARE(model->rowCount(logger), 2);
    QVERIFY(m_panel->grab().save(screenshotPath("sessiontreepanel")));
}

void TestSessionTreePanel::itemTexts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("icon");

    QTest::newRow("new session in a logger folder")
        << "Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1"
        << "2026-05-01 at 09h05" << true << false;
    QTest::newRow("logger folder with its custom name")
        << "Vrin (00.11.22.33.44.55)"
        << "Vrin (00.11.22.33.44.55) - Red bike" << false << true;
    // The folder name has colons in its address, while the configuration section written in
    // itemTexts() has dots. The custom name there is empty, so no " - " and name may be added.
    QTest::newRow("logger folder written with colons, no custom name")
        << "Vrin Oxa (0A:1B:2C:3D:4E:5F)"
        << "Vrin Oxa (0A:1B:2C:3D:4E:5F)" << false << true;
    // The first logger has a new session of the same file name, so the mark has to be looked up by
    // the full path.
    QTest::newRow("same name in another logger, not new")
        << "Vrin Oxa (0A:1B:2C:3D:4E:5F)/2026-05-01 at 09h05.tq1"
        << "2026-05-01 at 09h05" << false << false;
    QTest::newRow("taken name with a number") << "Imported Sessions/2026-05-01 at 09h05 (1).tq1"
                                              << "2026-05-01 at 09h05 (1)" << true << false;
    // Its own mark counts, not that of a file whose name contains its name.
    QTest::newRow("a.tq1 beside a shown ba.tq1") << "Imported Sessions/a.tq1"
                                                 << "a" << true << false;
    QTest::newRow("ba.tq1, shown") << "Imported Sessions/ba.tq1"
                                   << "ba" << false << false;
    QTest::newRow("plain folder") << "Imported Sessions"
                                  << "Imported Sessions" << false << false;
}

void TestSessionTreePanel::itemTexts()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, icon);

    // The whole set is written for every row, because some rows depend on a neighbour, such as
    // a.tq1 beside ba.tq1.
    write("Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1", true);
    write("Vrin Oxa (0A:1B:2C:3D:4E:5F)/2026-05-01 at 09h05.tq1", false);
    write("Imported Sessions/2026-05-01 at 09h05 (1).tq1", true);
    write("Imported Sessions/a.tq1", true);
    write("Imported Sessions/ba.tq1", false);
    QVERIFY(TemporaryHome::write(UserFolders::monitorConfigPath(),
                                 "[00.11.22.33.44.55]\nCustomVrinName=Red bike\n"
                                 "[0A.1B.2C.3D.4E.5F]\nCustomVrinName=\n"));
    showAndLoad();

    DelegateProbe probe;
    // The probe is not the tree's delegate, so it has to be given the marks itself.
    probe.setOpenFiles(SessionTreeMarks::scan(m_root));
    const QModelIndex index = m_panel->fileModel()->index(m_root + "/" + file);
    QVERIFY(index.isValid());
    const QStyleOptionViewItem option = probe.optionFor(index);
    QCOMPARE(option.text, text);
    QCOMPARE(option.font.weight(), bold ? QFont::Bold : QFont::Normal);
    // Checked in both directions: sessions and plain folders must not have the logger icon's size.
    QCOMPARE(option.decorationSize == QSize(20, 20), icon);
    if (icon)
        QVERIFY(!option.icon.isNull());

    // A displayed session is drawn in normal weight at once.
    probe.insertOpenFiles(m_panel->fileModel()->filePath(index), false);
    QCOMPARE(probe.optionFor(index).font.weight(), QFont::Normal);
}

void TestSessionTreePanel::selectPath()
{
    const QString file = write("Vrin (00.11.22.33.44.55)/2026-05-01 at 09h05.tq1", true);
    // The panel is neither shown nor given time to load, so selectPath() has to find a file in a
    // folder the model has not listed yet.
    m_panel->showFolder(m_root, {});
    // Made after showFolder(), because a view gets a new selection model along with a new model.
    QSignalSpy selection(m_panel->tree()->selectionModel(), &QItemSelectionModel::selectionChanged);

    QVERIFY(m_panel->selectPath(file));
    QCOMPARE(m_panel->currentFilePath(), file);
    // Listeners see a single change, not a cleared selection followed by a new one.
    QCOMPARE(selection.size(), 1);
    QVERIFY(
        m_panel->tree()->isExpanded(m_panel->fileModel()->index(QFileInfo(file).absolutePath())));
    QCOMPARE(m_panel->tree()->selectionModel()->selectedRows(),
             QModelIndexList{m_panel->fileModel()->index(file)});

    // A missing file, a path outside the root and an empty path are refused, and none of them
    // disturbs the current session.
    QVERIFY(!m_panel->selectPath(m_root + "/missing.tq1"));
    QVERIFY(!m_panel->selectPath(m_home->path() + "/elsewhere.tq1"));
    QVERIFY(!m_panel->selectPath(QString()));
    QCOMPARE(m_panel->currentFilePath(), file);

    // Qt keeps the current index and the selection apart, so both are checked.
    m_panel->clearCurrent();
    QCOMPARE(m_panel->currentFilePath(), QString());
    QVERIFY(m_panel->tree()->selectionModel()->selectedRows().isEmpty());
}

void TestSessionTreePanel::secondFolderReplacesTheModel()
{
    m_panel->showFolder(m_root, {});
    // QPointer turns null when its object is deleted. No event loop runs before the check, so the
    // second showFolder() has to delete the old model at once, and a pointer from fileModel() must
    // not be kept across that call.
    const QPointer<QFileSystemModel> first = m_panel->fileModel();
    const QString other = m_home->path() + "/Other";
    QVERIFY(QDir().mkpath(other));
    m_panel->showFolder(other, {});
    QVERIFY(!first);
    QCOMPARE(m_panel->fileModel()->rootPath(), other);
    QCOMPARE(m_panel->tree()->model(), m_panel->fileModel());
}

// The folder the Monitor makes for a logger, whatever the logger's name, is
// shown as that logger's, with its sessions, and the new-session walk finds
// them.
void TestSessionTreePanel::loggerFoldersOfEveryName_data()
{
    LoggerNames::addRows(LoggerNames::longNames() + LoggerNames::awkwardNames());
}

void TestSessionTreePanel::loggerFoldersOfEveryName()
{
    QFETCH(QString, name);
    const QString folder = DeviceFolder::locate(m_root, name, "00.11.22.33.44.55");
    // Only the last part of the located path is passed on, since write() puts m_root in front
    // itself.
    const QString file = write(QFileInfo(folder).fileName() + "/2026-05-01 at 09h05.tq1", true);
    QVERIFY(!file.isEmpty());
    QCOMPARE(SessionTreeMarks::sessionFiles(m_root), QStringList{file});
    // A path absent from the scan would give the default, false, so this also shows that the path
    // is spelled alike on both sides.
    QVERIFY(SessionTreeMarks::scan(m_root).value(file));

    showAndLoad();
    QVERIFY(m_panel->fileModel()->index(file).isValid());
    // This probe gets no marks: a logger folder has to be recognised without them.
    DelegateProbe probe;
    const QStyleOptionViewItem option = probe.optionFor(m_panel->fileModel()->index(folder));
    QCOMPARE(option.decorationSize, QSize(20, 20));
    // The address has to remain readable from the shown text, however long or odd the name before
    // it is.
    QCOMPARE(SessionTreeMarks::loggerAddress(option.text), "00.11.22.33.44.55");
}

QTEST_MAIN(TestSessionTreePanel)
#include "tst_sessiontreepanel.moc"
