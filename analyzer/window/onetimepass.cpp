/*
 * Selects the session files one after another in the session tree while a progress dialog counts
 * along. run counts the files, opens the dialog, walks them through iterateSessions and then
 * records the pass as done. The cancel slot shares m_visited and m_total with the walk and ends it
 * by changing the count.
 */
#include "onetimepass.h"

#include "analyzersettings.h"
#include "downloadinprogress.h"
#include "progressdialogowner.h"
#include "sessionfilesystemmodel.h"
#include "sessionlibrary.h"
#include "sessiontreemarks.h"
#include "sessiontreepanel.h"
#include "windowlog.h"

#include <QCoreApplication>
#include <QFileInfo>

OneTimePass::OneTimePass(SessionTreePanel *tree, SessionLibrary *library, QString acquisitionFolder,
                         QString configAnalyzerPath, ProgressDialogOwner &progress, QObject *parent)
    : QObject(parent)
    , m_tree(tree)
    , m_library(library)
    , m_acquisitionFolder(std::move(acquisitionFolder))
    , m_configAnalyzerPath(std::move(configAnalyzerPath))
    , m_progress(progress)
{
}

// Runs outside the event loop (the window is being built), which the pass
// turns now and then for the dialog and the tree.
void OneTimePass::run()
{
    qCDebug(lcWindow).noquote()
        << "(OrvikAnalyzer::loadAcquisitionsFolder) Parse all session files to add "
           "the session information";
    m_visited = 0;
    m_total = int(SessionTreeMarks::sessionFiles(m_acquisitionFolder).size());

    DownloadInProgress *dialog = m_progress.open(
        tr("Adding additionnal infos to sessions - for version 1.4.0.0 "),
        QString::number(m_total)
            + tr(" sessions to parse \nIn order to have access to all your statistics with this "
                 "new version of Analyzer, let this analysis finish "));
    connect(dialog, &DownloadInProgress::cancelUpdate, this, &OneTimePass::parse1400Cancel);
    dialog->show();

    const QFileSystemModel *model = m_tree->fileModel();
    iterateSessions(model->index(model->rootPath()), model);

    m_progress.destroy();
    // Also reached after a cancel, so a pass cut short is recorded as done too.
    AnalyzerSettings(m_configAnalyzerPath).setOneTimePassDone();
}

void OneTimePass::iterateSessions(const QModelIndex &index, const QAbstractItemModel *model)
{
    const auto *files = qobject_cast<const QFileSystemModel *>(model);
    const QString path = files ? files->filePath(index) : QString();
    qCDebug(lcWindow).noquote() << "Iterate on sessions : " + path;
    // The root folder is counted as a visit too, hence > and not >=: with 4 files, the last one
    // arrives with m_visited at 4.
    if (!index.isValid() || m_visited > m_total)
        return;
    if (QFileInfo(path).isFile()) {
        Session *previous = m_library->currentSession();
        // With no current entry, the selection below is a change even if this file was already
        // selected.
        m_tree->clearCurrent();
        m_tree->selectPath(path);
        // Only the session on show keeps its recording: the pass may go
        // over hundreds of them. Showing another one again reads its file.
        if (previous && previous != m_library->currentSession())
            m_library->releaseRecording(previous);
    }

    // With 4 files the root shows 0, the first file 25 and the last 100. The test avoids dividing
    // by zero in an empty folder.
    double percent = 0.0;
    if (m_total > 0)
        percent = double(m_visited) / m_total * 100.0;
    ++m_visited;
    // A click on Cancel can be handled here and close the dialog, so the dialog is asked for again
    // afterwards.
    QCoreApplication::processEvents();
    if (DownloadInProgress *dialog = m_progress.dialog())
        dialog->updateProgress(int(percent));

    if (model->hasChildren(index)) {
        // Listed by sessionFiles and not from the model's rows, which QFileSystemModel fills in
        // the background and may not have yet.
        const QStringList children = SessionTreeMarks::sessionFiles(path);
        for (const QString &child : children)
            iterateSessions(files->index(child), model);
    }
}

void OneTimePass::parse1400Cancel()
{
    // For a cancel handled in processEvents with m_total at 10, the next file still passes the >
    // test; the count then becomes 11 and the remaining calls return at once.
    m_visited = m_total;
    m_progress.close();
}
