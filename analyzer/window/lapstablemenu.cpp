/*
 * Builds the context menu of the laps table and carries out its commands, except the export, which
 * is only signalled. Commands read the table's current row when they run, not the position
 * clicked. A comparison takes two calls of compareTwoLaps: the first stores a lap as the first
 * pick in the library, the second passes both laps to the comparison view and empties the picks.
 */
#include "lapstablemenu.h"

#include "lapcomparisonview.h"
#include "lapsmenu.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "session.h"
#include "sessionlibrary.h"
#include "windowlog.h"

#include <QIcon>
#include <QMenu>
#include <QTableView>

LapsTableMenu::LapsTableMenu(SessionLibrary *library, LapsPanel *panel, LapsTable *table,
                             LapComparisonView *comparison, QWidget *menuParent)
    : QObject(menuParent)
    , m_library(library)
    , m_panel(panel)
    , m_table(table)
    , m_comparison(comparison)
    , m_menuParent(menuParent)
{
    QTableView *view = m_panel->lapsTable();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QTableView::customContextMenuRequested, this,
            &LapsTableMenu::slotCustomMenuRequested);
    // A pick goes when it is compared or its session goes.
    connect(m_library, &SessionLibrary::pickedLapsChanged, this, [this] {
        // Only an emptied first pick removes the note; a change that leaves one in place must keep
        // it.
        if (!m_library->firstPickedLap())
            m_panel->clearFirstPick();
    });
}

LapPtr LapsTableMenu::clickedLap() const
{
    const QModelIndex current = m_panel->lapsTable()->currentIndex();
    // An invalid index has row -1, so it must not reach lapAt.
    if (!current.isValid() || !m_library->currentSession())
        return nullptr;
    return m_table->model()->lapAt(current.row());
}

QMenu *LapsTableMenu::menu()
{
    const LapPtr clicked = clickedLap();
    if (!clicked)
        return nullptr;
    // The caller deletes the menu. Its parent would otherwise keep one more menu for each opening
    // until the window goes.
    auto *menu = new QMenu(m_menuParent);
    const QList<LapsMenu::Entry> entries = LapsMenu::entries(
        clicked.get(), m_library->firstPickedLap().get(), isSameTrack());
    for (const LapsMenu::Entry &entry : entries) {
        QAction *action = menu->addAction(QIcon(entry.icon), entry.text);
        switch (entry.action) {
        case LapsMenu::Action::Validity:
            connect(action, &QAction::triggered, this, &LapsTableMenu::invalidateLap);
            break;
        case LapsMenu::Action::Compare:
            connect(action, &QAction::triggered, this, &LapsTableMenu::compareTwoLaps);
            break;
        case LapsMenu::Action::Reselect:
            connect(action, &QAction::triggered, this, &LapsTableMenu::reselectFirstLap);
            break;
        case LapsMenu::Action::Export:
            connect(action, &QAction::triggered, this, &LapsTableMenu::exportLapRequested);
            break;
        }
    }
    return menu;
}

void LapsTableMenu::slotCustomMenuRequested(const QPoint &pos)
{
    QMenu *shown = menu();
    if (!shown)
        return;
    // Blocks until the menu closes. The chosen command has run by then, so the menu and its
    // actions can be deleted.
    shown->exec(m_panel->lapsTable()->viewport()->mapToGlobal(pos));
    delete shown;
}

bool LapsTableMenu::isSameTrack() const
{
    return LapsMenu::isSameTrack(m_library->currentSession(), m_library->firstPickedLap().get());
}

void LapsTableMenu::compareTwoLaps()
{
    QTableView *view = m_panel->lapsTable();
    // Row and laps are taken before the picks change and the comparison view runs, since both
    // steps can affect what the table and the library report.
    const int row = view->currentIndex().row();
    const LapPtr clicked = clickedLap();
    const LapPtr first = m_library->firstPickedLap();
    if (!first) {
        if (!clicked)
            return;
        m_library->setPickedLaps(clicked, nullptr);
        m_panel->showFirstPick(LapsMenu::firstPickText(*clicked));
        return;
    }
    if (!clicked)
        return;
    m_library->setPickedLaps(first, clicked);

    m_comparison->comparePicked(first, clicked);

    // Back to no pick, so that the next comparison starts with a first lap again.
    m_library->setPickedLaps(nullptr, nullptr);
    // The clicked row alone: when it was not already, the selection change
    // shows its lap alone.
    view->selectRow(row);
}

void LapsTableMenu::reselectFirstLap()
{
    // With the picks emptied, compareTwoLaps takes its first-lap branch and the current row's lap
    // replaces the old pick.
    m_library->setPickedLaps(nullptr, nullptr);
    compareTwoLaps();
}

void LapsTableMenu::invalidateLap()
{
    Session *session = m_library->currentSession();
    const LapPtr lap = clickedLap();
    if (!session || !lap)
        return;
    lap->setValidity(!lap->isValid());
    // Needs the new validity, and has to come before the figures are shown and the signal is sent,
    // as both present the recomputed values.
    session->computeValidLapValues();
    m_panel->showFigures(*session);
    emit lapValidityChanged(session);
    // A failed save does not undo the toggle: the lap keeps its new validity in memory and the
    // failure is reported with the lap.
    if (const SessionFileSave save = session->encodeSessionToTQ1(); !save) {
        qCWarning(lcWindow).noquote()
            << "(OrvikAnalyzer::invalidateLap) The session file could not be "
               "rewritten:"
            << session->getFileSessionPath() << save.reasonForLog();
        emit saveFailed(session, save, lap);
    }
    m_table->refresh();
}
