// The session tree's menu and file operations: the window's names for
// SessionFileActions, whose requests for the exports and the multi-session
// ideal time it answers.

#include "orvikanalyzer.h"

#include "sessionfileactions.h"
#include "sessiontreepanel.h"

#include <QTreeView>

void OrvikAnalyzer::createFileActions()
{
    // The tree panel must exist before this runs, since the next statement asks it for its tree;
    // the order in which the constructor calls the create methods matters.
    m_fileActions = new SessionFileActions(m_treePanel, m_library, m_configAnalyzerPath, this);
    // Qt emits this signal only while the tree's context menu policy is CustomContextMenu, and for
    // an item view the position is in viewport coordinates.
    connect(m_treePanel->tree(), &QWidget::customContextMenuRequested, this,
            &OrvikAnalyzer::slotCustomTreeViewMenuRequested);
    connect(this, &OrvikAnalyzer::removeFilesRequested, this, &OrvikAnalyzer::removeFile);
    // The slot takes its sessions back from m_fileActions through selectedSessions(), whereas the
    // two exports below write the library's current session.
    connect(m_fileActions, &SessionFileActions::computeIdealTimeRequested, this,
            &OrvikAnalyzer::computeIdealTime);
    connect(m_fileActions, &SessionFileActions::exportSessionRequested, this,
            &OrvikAnalyzer::exportSessionTQ1);
    connect(m_fileActions, &SessionFileActions::exportSessionDataRequested, this,
            &OrvikAnalyzer::exportSessionCSV);
}

void OrvikAnalyzer::slotCustomTreeViewMenuRequested(const QPoint &pos)
{
    m_fileActions->slotCustomTreeViewMenuRequested(pos);
}

void OrvikAnalyzer::importSession()
{
    m_fileActions->importSession();
}

void OrvikAnalyzer::removeFile()
{
    m_fileActions->removeFile();
}

void OrvikAnalyzer::renameFile()
{
    m_fileActions->renameFile();
}

void OrvikAnalyzer::newFolder()
{
    m_fileActions->newFolder();
}
