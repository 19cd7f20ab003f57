#include "orvikanalyzer.h"

#include "analyzersettings.h"
#include "customfilesystemmodeldelegate.h"
#include "newmarkwatch.h"
#include "onetimepass.h"
#include "session.h"
#include "sessionfileactions.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QTreeView>

void OrvikAnalyzer::loadAcquisitionsFolder(const QString &folder)
{
    m_treePanel->showFolder(folder, SessionTreeMarks::scan(folder));
    SessionFileSystemModel *model = m_treePanel->fileModel();
    connect(m_treePanel->tree()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &OrvikAnalyzer::onSessionDisplayedChange);
    connect(model, &QFileSystemModel::directoryLoaded, this, &OrvikAnalyzer::onLoaded);
    connect(model, &QFileSystemModel::rowsInserted, this, &OrvikAnalyzer::onAddNewFiles);
    connect(model, &QFileSystemModel::rowsAboutToBeRemoved, this, &OrvikAnalyzer::onRemoveFiles);
    connect(model, &QFileSystemModel::fileRenamed, this,
            [this](const QString &folderPath, const QString &oldName, const QString &newName) {
                const QDir parent(folderPath);
                m_fileActions->followFileMove(parent.filePath(oldName), parent.filePath(newName));
            });
    connect(model, &SessionFileSystemModel::fileMoved, m_fileActions,
            &SessionFileActions::followFileMove);
    connect(model, &SessionFileSystemModel::dropRefused, m_fileActions,
            &SessionFileActions::warnDropRefused);

    if (!m_newMarks) {
        m_newMarks = new NewMarkWatch(this);
        connect(m_newMarks, &NewMarkWatch::markRead, this, [this](const QString &path, bool isNew) {
            m_treePanel->marks()->insertOpenFiles(path, isNew);
            m_treePanel->tree()->viewport()->update();
        });
    }
    if (!m_oneTimePass)
        m_oneTimePass = new OneTimePass(m_treePanel, m_library, m_acquisitionFolder,
                                        m_configAnalyzerPath, m_progress, this);
    if (!AnalyzerSettings(m_configAnalyzerPath).isOneTimePassDone())
        m_oneTimePass->run();
}

void OrvikAnalyzer::onLoaded(const QString &path)
{
    Q_UNUSED(path)
    const QFileSystemModel *model = m_treePanel->fileModel();
    const QString last = AnalyzerSettings(m_configAnalyzerPath).lastFileSelected();
    const QString current = m_treePanel->currentFilePath();

    if (!last.isEmpty() && retreiveSessionByItsName(last)) {
        const bool onFileOrRoot = QFileInfo(current).isFile()
                                  || QDir(current) == QDir(model->rootPath());
        if (onFileOrRoot && current != last)
            m_treePanel->selectPath(last);
        return;
    }
    m_treePanel->clearCurrent();
    m_treePanel->selectPath(last);
}

void OrvikAnalyzer::onAddNewFiles(const QModelIndex &parent, int first, int last)
{
    const QFileSystemModel *model = m_treePanel->fileModel();
    if (!model)
        return;
    for (int row = first; row <= last; ++row) {
        const QString path = model->filePath(model->index(row, 0, parent));
        // An imported file is new whatever its own byte says.
        if (m_fileActions->takeImported(path))
            continue;
        // Its writer may still be at work: its mark follows the file.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            m_newMarks->follow(path);
    }
}

// Every removed row counts: a removed file drops its session, a removed
// folder the sessions of every file below it. A row whose file is still on
// disk is the model catching up with a listing older than a rename (the
// row comes back at once): its session stays.
void OrvikAnalyzer::onRemoveFiles(const QModelIndex &parent, int first, int last)
{
    const QFileSystemModel *model = m_treePanel->fileModel();
    if (!model)
        return;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const QString path = model->filePath(index);
        if (index.isValid() && !QFileInfo::exists(path))
            m_library->removeBelow(path);
    }
}

// Clicked again, the session shown is shown again only when its file is to
// be read again: the selection, which shows a session, did not change.
void OrvikAnalyzer::onTreeClicked()
{
    const Session *session = m_library->currentSession();
    if (session && session->isFileReplaced()
        && session->getFileSessionPath() == m_treePanel->currentFilePath())
        onSessionDisplayedChange();
}

// By the file's path: two loggers' folders may hold files of the same name.
void OrvikAnalyzer::goToSession(Session *sess)
{
    if (sess)
        m_treePanel->selectPath(sess->getFileSessionPath());
}
