// The laps table's context menu: a lap's validity, laps picked for a
// comparison (possibly of two sessions of one track), the lap export.

#include "orvikanalyzer.h"

#include "lapcomparisonview.h"
#include "lapsmenu.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "session.h"
#include "sessionlibrary.h"
#include "sessionsstats.h"
#include "windowlog.h"

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QTableView>

void OrvikAnalyzer::connectLapsMenu()
{
    QTableView *table = m_lapsPanel->lapsTable();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QTableView::customContextMenuRequested, this,
            &OrvikAnalyzer::slotCustomMenuRequested);
    // A pick goes when it is compared or its session goes.
    connect(m_library, &SessionLibrary::pickedLapsChanged, this, [this] {
        if (!m_library->firstPickedLap())
            m_lapsPanel->clearFirstPick();
    });
}

LapPtr OrvikAnalyzer::clickedLap() const
{
    const QModelIndex current = m_lapsPanel->lapsTable()->currentIndex();
    if (!current.isValid() || !m_library->currentSession())
        return nullptr;
    return m_lapsTable->model()->lapAt(current.row());
}

QMenu *OrvikAnalyzer::lapsMenu()
{
    const LapPtr clicked = clickedLap();
    if (!clicked)
        return nullptr;
    auto *menu = new QMenu(this);
    const QList<LapsMenu::Entry> entries = LapsMenu::entries(
        clicked.get(), m_library->firstPickedLap().get(), isSameTrack());
    for (const LapsMenu::Entry &entry : entries) {
        QAction *action = menu->addAction(QIcon(entry.icon), entry.text);
        switch (entry.action) {
        case LapsMenu::Action::Validity:
            connect(action, &QAction::triggered, this, &OrvikAnalyzer::invalidateLap);
            break;
        case LapsMenu::Action::Compare:
            connect(action, &QAction::triggered, this, &OrvikAnalyzer::compareTwoLaps);
            break;
        case LapsMenu::Action::Reselect:
            connect(action, &QAction::triggered, this, &OrvikAnalyzer::reselectFirstLap);
            break;
        case LapsMenu::Action::Export:
            connect(action, &QAction::triggered, this, &OrvikAnalyzer::exportLapCSV);
            break;
        }
    }
    return menu;
}

void OrvikAnalyzer::slotCustomMenuRequested(const QPoint &pos)
{
    QMenu *menu = lapsMenu();
    if (!menu)
        return;
    menu->exec(m_lapsPanel->lapsTable()->viewport()->mapToGlobal(pos));
    delete menu;
}

bool OrvikAnalyzer::isSameTrack()
{
    return LapsMenu::isSameTrack(m_library->currentSession(), m_library->firstPickedLap().get());
}

void OrvikAnalyzer::compareTwoLaps()
{
    QTableView *table = m_lapsPanel->lapsTable();
    const int row = table->currentIndex().row();
    const LapPtr clicked = clickedLap();
    const LapPtr first = m_library->firstPickedLap();
    if (!first) {
        if (!clicked)
            return;
        m_library->setPickedLaps(clicked, nullptr);
        m_lapsPanel->showFirstPick(LapsMenu::firstPickText(*clicked));
        return;
    }
    if (!clicked)
        return;
    m_library->setPickedLaps(first, clicked);

    m_comparisonView->comparePicked(first, clicked);

    m_library->setPickedLaps(nullptr, nullptr);
    // The clicked row alone: when it was not already, the selection change
    // shows its lap alone.
    table->selectRow(row);
}

void OrvikAnalyzer::reselectFirstLap()
{
    m_library->setPickedLaps(nullptr, nullptr);
    compareTwoLaps();
}

void OrvikAnalyzer::invalidateLap()
{
    Session *session = m_library->currentSession();
    const LapPtr lap = clickedLap();
    if (!session || !lap)
        return;
    lap->setValidity(!lap->isValid());
    session->computeMaxValues();
    session->computeBestValues();
    session->computeBestLap();
    session->computeBestPartiels();
    m_lapsPanel->showFigures(*session);
    if (SessionsStats *stats = sessionsStats())
        stats->updateSessionsList(m_library->sessions());
    if (!session->encodeSessionToTQ1()) {
        qCWarning(lcWindow).noquote()
            << "(OrvikAnalyzer::invalidateLap) The session file could not be "
               "rewritten:"
            << session->getFileSessionPath();
    }
    m_lapsTable->refresh();
}
