#include "lapstable.h"

#include "customtableviewdelegate.h"
#include "lapstablecolumns.h"
#include "lapstablemodel.h"
#include "session.h"
#include "sessionlibrary.h"

#include <QHeaderView>
#include <QTableView>

LapsTable::LapsTable(QTableView *view, QString configAnalyzerPath)
    : QObject(view)
    , m_view(view)
    , m_model(new LapsTableModel({}, view))
    , m_configAnalyzerPath(std::move(configAnalyzerPath))
{
    // The highlights follow the selection of whole rows.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CustomTableViewDelegate(m_view));
    applyColumnVisibility();
}

void LapsTable::follow(SessionLibrary *library)
{
    m_library = library;
    connect(library, &SessionLibrary::sessionAboutToBeRemoved, this, [this](Session *session) {
        if (session == m_session)
            showSession(nullptr);
    });
    connect(library, &SessionLibrary::sessionsAboutToBeCleared, this,
            [this] { showSession(nullptr); });
    connect(library, &SessionLibrary::referenceLapChanged, this, &LapsTable::selectReferenceLap);
}

void LapsTable::showSession(Session *session)
{
    m_session = session;
    showLaps(session ? session->getLapList() : QList<LapPtr>());
    selectReferenceLap();
}

// A comparison selects two rows, one of them the reference lap's: they stay.
// The comparison of the laps menu leaves the selection to its own end.
void LapsTable::selectReferenceLap()
{
    const LapPtr reference = m_library ? m_library->referenceLap() : nullptr;
    if (!reference || m_library->comparedLap())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->lapAt(row) == reference) {
            if (!m_view->selectionModel()->isRowSelected(row))
                m_view->selectRow(row);
            return;
        }
    }
}

void LapsTable::showLaps(QList<LapPtr> laps)
{
    m_model->setLaps(std::move(laps));
    applyColumnVisibility();
    fitColumnsToContents();
}

void LapsTable::applyColumnVisibility()
{
    const QList<LapsTableColumns::Visibility> columns = LapsTableColumns::visibility(
        m_configAnalyzerPath);
    for (const LapsTableColumns::Visibility &column : columns)
        m_view->setColumnHidden(column.column, !column.visible);
}

// Headers such as "Cumulated time" are wider than the default section, and
// cumulated times grow wider after an hour. Laying out every cell's text
// (the view's own resize) costs milliseconds a hundred laps. A column's
// texts differ in their digits, which are all as wide, so its longest text
// is its widest; that cell alone is laid out.
void LapsTable::fitColumnsToContents()
{
    const int grid = m_view->showGrid() ? 1 : 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_view->isColumnHidden(column))
            continue;
        QModelIndex widest;
        qsizetype longest = -1;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const QModelIndex index = m_model->index(row, column);
            const qsizetype length = index.data().toString().size();
            if (length > longest) {
                longest = length;
                widest = index;
            }
        }
        const int content = widest.isValid() ? m_view->sizeHintForIndex(widest).width() + grid : 0;
        const int header = m_view->horizontalHeader()->sectionSizeHint(column);
        m_view->setColumnWidth(column, std::max(content, header));
    }
}

void LapsTable::refresh()
{
    m_model->refresh();
}
