/*
 * Builds the context menu of the session tree and carries out its file operations through the file
 * system model, so that the tree and the disk change together. Opening the menu gathers the loaded
 * sessions of the selected rows, which selectedSessions then gives out until the next menu.
 * Rename, delete and new folder keep paths, not indexes, across their dialogs, and look the index
 * up again afterwards. An import leaves its paths in a set, which the window empties through
 * takeImported as the rows arrive. Renames come back from the model to followFileMove, which
 * updates the library and the settings.
 */
#include "sessionfileactions.h"

#include "analyzersettings.h"
#include "customfilesystemmodeldelegate.h"
#include "session.h"
#include "sessionfilehold.h"
#include "sessionfilenames.h"
#include "sessionimport.h"
#include "sessionlibrary.h"
#include "sessiontreemenu.h"
#include "sessiontreepanel.h"
#include "windowlog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>

namespace {

// A path below folder, or folder itself, moved with it to newFolder.
QString movedPath(const QString &path, const QString &folder, const QString &newFolder)
{
    // The folder itself, or a single file that was renamed: the new path replaces the whole of the
    // old one.
    if (path == folder)
        return newFolder;
    // The slash keeps siblings apart: with folder /logs/a, the path /logs/ab/x.tq1 does not match.
    // For /logs/a/x.tq1 and the new folder /logs/b, mid(7) leaves /x.tq1 and the result is
    // /logs/b/x.tq1.
    if (path.startsWith(folder + QLatin1Char('/')))
        return newFolder + path.mid(folder.size());
    // An empty result tells the caller that the move does not concern this path.
    return {};
}

} // namespace

SessionFileActions::SessionFileActions(SessionTreePanel *tree, SessionLibrary *library,
                                       QString configAnalyzerPath, QWidget *dialogParent)
    : QObject(dialogParent)
    , m_tree(tree)
    , m_library(library)
    , m_configAnalyzerPath(std::move(configAnalyzerPath))
    , m_dialogParent(dialogParent)
    , m_openFilesDialog(
          [](QWidget *parent, const QString &caption, const QString &start, const QString &filter) {
              // The default is Qt's own dialog; setOpenFilesDialog puts another function in its
              // place.
              return QFileDialog::getOpenFileNames(parent, caption, start, filter);
          })
{
}

void SessionFileActions::setOpenFilesDialog(OpenFilesDialog dialog)
{
    m_openFilesDialog = std::move(dialog);
}

QList<Session *> SessionFileActions::selectedSessions() const
{
    QList<Session *> sessions;
    // The guarded pointers turn null when a session is deleted after the menu was built, so the
    // list returned may be shorter than the selection was.
    for (const QPointer<Session> &session : m_selectedSessions) {
        if (session)
            sessions.append(session);
    }
    return sessions;
}

QModelIndex SessionFileActions::currentTreeItem() const
{
    const QItemSelectionModel *selection = m_tree->tree()->selectionModel();
    // Without a model or a selection model the index is invalid. The callers rely on this: a valid
    // index means that both pointers can be used.
    return m_tree->fileModel() && selection ? selection->currentIndex() : QModelIndex();
}

QMenu *SessionFileActions::treeMenu()
{
    const QFileSystemModel *model = m_tree->fileModel();
    const QItemSelectionModel *selection = m_tree->tree()->selectionModel();
    const QModelIndex current = currentTreeItem();
    if (!current.isValid())
        return nullptr;

    // Filled anew for each menu, before the entries are chosen from it. Rows without a session in
    // the library, such as folders, add nothing.
    m_selectedSessions.clear();
    const QModelIndexList rows = selection->selectedRows(0);
    for (const QModelIndex &row : rows) {
        const QString path = model->filePath(row);
        if (Session *session = path.isEmpty() ? nullptr : m_library->find(path))
            m_selectedSessions.append(session);
    }

    using Entry = SessionTreeMenu::Entry;
    // The caller deletes the menu; the dialog parent would do so only at its own end.
    auto *menu = new QMenu(m_dialogParent);
    const QList<Entry> entries = SessionTreeMenu::entries(
        model->data(current).toString(), model->isDir(current), selectedSessions());
    for (const Entry entry : entries) {
        switch (entry) {
        case Entry::ComputeIdealTime:
            // The action is connected to a signal of this class, as for the two exports below:
            // choosing it only passes the request on.
            menu->addAction(QIcon(QStringLiteral(":/Resources/compute.png")),
                            tr("Compute multisession ideal time"), this,
                            &SessionFileActions::computeIdealTimeRequested);
            break;
        case Entry::Rename:
            menu->addAction(QIcon(QStringLiteral(":/Resources/rename.png")), tr("Rename"), this,
                            &SessionFileActions::renameFile);
            break;
        case Entry::Delete:
            menu->addAction(QIcon(QStringLiteral(":/Resources/cross.png")), tr("Delete"), this,
                            &SessionFileActions::removeFile);
            break;
        case Entry::NewFolder:
            menu->addAction(QIcon(QStringLiteral(":/Resources/newfolder.ico")), tr("New folder"),
                            this, &SessionFileActions::newFolder);
            break;
        case Entry::ExportSession:
            menu->addAction(QIcon(QStringLiteral(":/Resources/export.png")), tr("Export Session"),
                            this, &SessionFileActions::exportSessionRequested);
            break;
        case Entry::ExportSessionData:
            menu->addAction(QIcon(QStringLiteral(":/Resources/export.png")),
                            tr("Export Session Data (CSV)"), this,
                            &SessionFileActions::exportSessionDataRequested);
            break;
        }
    }
    return menu;
}

void SessionFileActions::slotCustomTreeViewMenuRequested(const QPoint &pos)
{
    QMenu *menu = treeMenu();
    if (!menu)
        return;
    menu->exec(m_tree->tree()->viewport()->mapToGlobal(pos));
    // Without this, each opening would leave one more menu with the dialog parent.
    delete menu;
}

// Imported files go to the folder the tree shows, whatever Config.ini says
// by now, and appear as new sessions.
void SessionFileActions::importSession()
{
    qCDebug(lcWindow) << "IMPORT SESSION";
    const Session *current = m_library->currentSession();
    const QStringList files = m_openFilesDialog(
        m_dialogParent, tr("Select one or more session files to import"),
        current ? current->getFileSessionPath() : QString(), QStringLiteral("TQ1 Files (*.tq1)"));
    if (files.isEmpty() || !m_tree->fileModel())
        return;

    const SessionImport::Result result = SessionImport::copyInto(
        files, SessionFileNames::importFolder(m_tree->fileModel()->rootPath()));
    // The paths are noted before the warning below opens: its event loop may already deliver the
    // new rows, for which onAddNewFiles asks takeImported.
    for (const QString &path : result.imported) {
        m_importedFiles.insert(path);
        // Marked as new here, since onAddNewFiles passes over imported files and does not follow
        // their mark.
        m_tree->marks()->insertOpenFiles(path, true);
    }
    m_tree->tree()->viewport()->update();
    // The other files of the choice are already imported by now; only the refused ones are listed.
    if (!result.refused.isEmpty())
        QMessageBox::warning(m_dialogParent, tr("Import"),
                             tr("These session files were not imported:\n%1")
                                 .arg(result.refused.join(QLatin1Char('\n'))));
}

void SessionFileActions::removeFile()
{
    QFileSystemModel *model = m_tree->fileModel();
    const QItemSelectionModel *selection = m_tree->tree()->selectionModel();
    // An item can be current without being selected, and it is the selected rows that are deleted.
    if (!currentTreeItem().isValid() || selection->selectedRows(0).isEmpty())
        return;
    // By path: the model's rows change while the question is open (files
    // come and go), and removing a folder takes the rows of its files.
    QStringList paths;
    const QModelIndexList rows = selection->selectedRows(0);
    for (const QModelIndex &row : rows)
        paths.append(model->filePath(row));

    QMessageBox question(QMessageBox::NoIcon, tr("Delete"),
                         tr("Are you sure you want to delete the selected files PERMANENTLY (not "
                            "moved into the trash bin)?"),
                         QMessageBox::Yes | QMessageBox::Cancel);
    question.button(QMessageBox::Yes)->setText(tr("Yes"));
    question.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    // Cancel and closing the question both end here, with nothing deleted.
    if (question.exec() != QMessageBox::Yes)
        return;

    QStringList failed;
    for (const QString &path : std::as_const(paths)) {
        const QModelIndex index = model->index(path);
        // An item that went meanwhile is not a failure. With a folder and a file inside it both
        // selected, the file may already have gone with the folder.
        if (!index.isValid())
            continue;
        // One hold for each path, taken before the removal and ended with its turn of the loop.
        SessionFileHold hold(path, SessionFileHold::Purpose::Move);
        // Without the hold the model is not asked to remove anything, and the path counts as
        // failed.
        if (!hold.isHeld() || !model->remove(index))
            failed.append(path);
        else
            hold.removed();
    }
    // Failures are shown together after the loop, so one of them does not keep the remaining paths
    // from being deleted.
    if (!failed.isEmpty()) {
        qCWarning(lcWindow).noquote() << "(OrvikAnalyzer::removeFile) Cannot delete" << failed;
        QMessageBox::warning(
            m_dialogParent, tr("Delete"),
            tr("These could not be deleted:\n%1").arg(failed.join(QLatin1Char('\n'))));
    }
}

void SessionFileActions::renameFile()
{
    QFileSystemModel *model = m_tree->fileModel();
    const QModelIndex current = currentTreeItem();
    if (!current.isValid())
        return;
    // Read before the dialog opens, while the index is still good.
    const bool isFolder = model->isDir(current);
    const QString name = model->fileName(current);
    // The item is found again by its path once the dialog is closed: the
    // model's rows change while it is open.
    const QString path = model->filePath(current);

    QInputDialog dialog;
    dialog.setWindowTitle(tr("Rename File"));
    // The trailing spaces widen the label, and the dialog with it, to make room for long names.
    dialog.setLabelText(tr("New name :") + QString(60, QLatin1Char(' ')));
    dialog.setTextValue(SessionFileNames::renameStartText(name));
    dialog.setCancelButtonText(tr("Cancel"));
    // QInputDialog has no validator of its own for text, so it is set on the line edit inside. The
    // edit owns the validator.
    if (auto *edit = dialog.findChild<QLineEdit *>()) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(SessionFileNames::namePattern()), edit));
        edit->setToolTip(tr("Do not use [^\\/`~@#$%^&*:?\"<>|] characters"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;

    const QString newName = SessionFileNames::renamedName(dialog.textValue(), isFolder);
    const QModelIndex item = model->index(path);
    // An unchanged name, or an item that went while the dialog was open, ends the rename without a
    // message.
    if (newName.isEmpty() || newName == name || !item.isValid())
        return;
    // The item stays in its folder: /logs/a/x.tq1 renamed to y.tq1 gives /logs/a/y.tq1.
    const QString target = QFileInfo(path).dir().filePath(newName);
    if (QFileInfo::exists(target)) {
        QMessageBox::warning(m_dialogParent, tr("Rename File"),
                             tr("\"%1\" is already there: the name was not changed.").arg(newName));
        return;
    }
    // The model renames on disk and reports it (fileRenamed), which the
    // loaded sessions follow; the tree reads the file at its new name then.
    bool renamed = false;
    {
        // The inner block ends the hold before the failure warning opens, so the file is not held
        // while the user reads it.
        const SessionFileHold hold(path, SessionFileHold::Purpose::Move);
        renamed = hold.isHeld() && model->setData(item, newName);
    }
    if (!renamed) {
        qCWarning(lcWindow).noquote()
            << "(OrvikAnalyzer::renameFile) Cannot rename" << name << "to" << newName;
        QMessageBox::warning(m_dialogParent, tr("Rename File"),
                             tr("\"%1\" could not be renamed.").arg(name));
    }
}

void SessionFileActions::newFolder()
{
    QFileSystemModel *model = m_tree->fileModel();
    const QModelIndex current = currentTreeItem();
    if (!current.isValid())
        return;
    // Kept as a path for the same reason as in renameFile: the index may not outlast the dialog.
    const QString path = model->filePath(current);

    QInputDialog dialog;
    dialog.setWindowTitle(tr("Create new folder"));
    dialog.setLabelText(tr("Folder name :") + QString(54, QLatin1Char(' ')));
    dialog.setCancelButtonText(tr("Cancel"));
    if (dialog.exec() != QDialog::Accepted || dialog.textValue().isEmpty())
        return;
    const QModelIndex folder = model->index(path);
    if (!folder.isValid())
        return;
    // The folder is made below the current item. The model answers a failure with an invalid
    // index.
    if (!model->mkdir(folder, dialog.textValue()).isValid()) {
        qCWarning(lcWindow).noquote()
            << "(OrvikAnalyzer::newFolder) Cannot create" << dialog.textValue();
        QMessageBox::warning(m_dialogParent, tr("Create new folder"),
                             tr("The folder \"%1\" could not be created.").arg(dialog.textValue()));
    }
}

// The settings keep the last file displayed by path and the user's map
// choice by file name: both go with the file.
void SessionFileActions::followFileMove(const QString &oldPath, const QString &newPath)
{
    m_library->followRename(oldPath, newPath);
    const AnalyzerSettings settings(m_configAnalyzerPath);
    // With /logs/a moved to /logs/b, a last file /logs/a/x.tq1 becomes /logs/b/x.tq1. A last file
    // elsewhere gives an empty path and the setting stays as it is.
    const QString last = movedPath(settings.lastFileSelected(), oldPath, newPath);
    if (!last.isEmpty())
        settings.setLastFileSelected(last);
    const QString oldName = QFileInfo(oldPath).fileName();
    const QString newName = QFileInfo(newPath).fileName();
    const QString map = settings.rememberedMap(oldName);
    // A move to another folder keeps the file name, so the choice stored under that name still
    // applies and nothing is written.
    if (newName != oldName && !map.isEmpty())
        settings.rememberMap(newName, map);
}

bool SessionFileActions::takeImported(const QString &path)
{
    // True once for each import, since asking takes the path out of the set. The path must match
    // the noted one character for character.
    return m_importedFiles.remove(path);
}

void SessionFileActions::warnDropRefused(const QStringList &names, const QString &folder)
{
    // Both texts go in with one arg call, so a %2 within the folder's name is not taken for a
    // place to fill.
    QMessageBox::warning(m_dialogParent, tr("Move"),
                         tr("These were left where they were: %1 already holds a file or folder of "
                            "that name, or the move failed.\n%2")
                             .arg(folder, names.join(QLatin1Char('\n'))));
}
