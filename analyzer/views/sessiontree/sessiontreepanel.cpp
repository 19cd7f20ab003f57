/*
 * Shows one folder at a time in the tree view and translates between file paths and model indexes.
 * showFolder builds a fresh model and delegate on each call and must come before the current item
 * is asked for or cleared, since both go through the view's selection model. A path lookup before
 * it just fails.
 */
#include "sessiontreepanel.h"
#include "ui_sessiontreepanel.h"

#include <QEvent>

#include "customfilesystemmodeldelegate.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

SessionTreePanel::SessionTreePanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::SessionTreePanel)
{
    ui->setupUi(this);
    // The view starts no edit on a click or key. The model is writable, so a rename begins only
    // when code asks for it.
    ui->tw_arbo->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

SessionTreePanel::~SessionTreePanel()
{
    delete ui;
}

QTreeView *SessionTreePanel::tree() const
{
    return ui->tw_arbo;
}

void SessionTreePanel::showFolder(const QString &folder, const QMap<QString, bool> &newMarks)
{
    // Kept until the view has switched over, so that it never points at a deleted model or
    // delegate.
    QFileSystemModel *previous = m_model;
    CustomFileSystemModelDelegate *previousDelegate = m_delegate;

    m_delegate = new CustomFileSystemModelDelegate(this);
    m_delegate->setOpenFiles(newMarks);

    m_model = new SessionFileSystemModel(this);
    m_model->setReadOnly(false);
    m_model->setNameFilters({QStringLiteral("*.tq1")});
    // Files that do not match the filter are hidden; by default they would be shown greyed out.
    m_model->setNameFilterDisables(false);
    const QModelIndex root = m_model->setRootPath(folder);

    QTreeView *tree = ui->tw_arbo;
    tree->setModel(m_model);
    tree->setItemDelegate(m_delegate);
    // Setting the model's root path does not narrow its indexes, which still start at the file
    // system's root; this line is what confines the view to the folder.
    tree->setRootIndex(root);
    tree->setCurrentIndex(root);
    tree->header()->hide();
    // Column 0 holds the name; the other columns, such as size and date, are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        tree->hideColumn(column);
    // Whole names (a logger's custom name follows its own): the pane takes
    // their width, or scrolls.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    delete previous;
    delete previousDelegate;
}

QString SessionTreePanel::currentFilePath() const
{
    if (!m_model)
        return {};
    // Asked from the view each time, because setModel gives the view a new selection model.
    const QModelIndex current = ui->tw_arbo->selectionModel()->currentIndex();
    return current.isValid() ? m_model->filePath(current) : QString();
}

// The added slash keeps out sibling folders: with the root /data/run, the path /data/run2/a.tq1 is
// refused.
bool SessionTreePanel::selectPath(const QString &path)
{
    // Only what the tree shows: the file named by the settings may lie in
    // an acquisition folder used before.
    if (!m_model || !path.startsWith(QDir(m_model->rootPath()).absolutePath() + QLatin1Char('/')))
        return false;
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return false;
    QTreeView *tree = ui->tw_arbo;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree->expand(parent);
    tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                       | QItemSelectionModel::Rows);
    return true;
}

void SessionTreePanel::clearCurrent()
{
    // clear() drops the current item as well as the selection, so currentFilePath() is empty
    // afterwards.
    ui->tw_arbo->selectionModel()->clear();
}

void SessionTreePanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
