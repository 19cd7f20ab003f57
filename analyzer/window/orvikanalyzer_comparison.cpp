// Two laps compared on the lap chart and the map page, and the read-out of
// the points under the pointer.

#include "orvikanalyzer.h"
#include "ui_lapchartpanel.h"

#include "chartreadout.h"
#include "customchartview.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparison.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "mappagefeed.h"
#include "mappagemessages.h"
#include "mapviewcontroller.h"
#include "session.h"
#include "sessionlibrary.h"

#include <QChart>
#include <QCheckBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

// The read-out's labels, in the order of ChartReadout::Label.
std::array<QLabel *, ChartReadout::labelCount> readoutLabels(const LapChartPanel &panel)
{
    const Ui::LapChartPanel *f = panel.form();
    return {panel.infoLabel(), f->diffTime,    f->vitesse,   f->angle,     f->accel,
            f->frontSusp,      f->rearSusp,    f->vitesse2,  f->angle2,    f->accel2,
            f->frontSusp2,     f->rearSusp2,   f->diffSpeed, f->diffAngle, f->diffAccel,
            f->diffFrontSusp,  f->diffRearSusp};
}

} // namespace

ChartReadout::CompareKind OrvikAnalyzer::compareKind() const
{
    const Ui::LapChartPanel *form = m_lapChartPanel->form();
    if (form->cb_compareTime->isChecked())
        return ChartReadout::CompareKind::Time;
    if (form->cb_comparePositions2->isChecked())
        return ChartReadout::CompareKind::Positions;
    return ChartReadout::CompareKind::None;
}

void OrvikAnalyzer::connectComparison()
{
    // Only one box of the exclusive pair is connected: checking the other
    // unchecks it.
    connect(m_lapChartPanel->form()->cb_compareTime, &QCheckBox::toggled, this,
            &OrvikAnalyzer::comparePositionsOrTime);
    connect(m_lapChart->lapsChartView(), &CustomChartView::mouseMovedOnGraph, this,
            &OrvikAnalyzer::onHoverGraph);
    // A comparison ends with the session of either lap: the library forgot
    // its laps and copies.
    connect(m_library, &SessionLibrary::comparisonCopiesChanged, this, [this] {
        if (m_comparison && !m_library->comparisonOriginalCopy())
            endComparison();
    });
    m_lapChartPanel->form()->w_compare->hide();
}

void OrvikAnalyzer::setCompareMode(bool on)
{
    m_compareMode = on;
    m_lapChartPanel->form()->w_compare->setVisible(on);
}

void OrvikAnalyzer::endComparison()
{
    m_comparison.reset();
    setCompareMode(false);
}

void OrvikAnalyzer::onRowSelectedchanged(const QItemSelection &, const QItemSelection &deselected)
{
    QItemSelectionModel *selection = m_lapsPanel->lapsTable()->selectionModel();
    const Session *session = m_library->currentSession();
    if (!selection || !session || session->getLapList().isEmpty())
        return;
    const Ui::LapChartPanel *form = m_lapChartPanel->form();
    form->w_compare->hide();
    form->cb_accel->show();
    form->cb_angleLandR->show();

    // The rows come from the selection, never from the current index, which
    // a Ctrl-click leaves on the row it deselects.
    const QModelIndexList rows = selection->selectedRows(0);
    const LapsTableModel *model = m_lapsTable->model();
    QModelIndex again;
    for (const QModelIndex &index : deselected.indexes()) {
        if (index.isValid()) {
            again = index;
            break;
        }
    }
    // A selection the table emptied itself (its laps shown anew) leaves the
    // laps as they are: the table selects the reference lap's row again.
    if (rows.isEmpty() && !again.isValid())
        return;
    const bool wasComparing = m_compareMode;
    // A new reference lap alone is drawn by the library's signal, so that
    // displaying a session, which selects its best lap's row, draws once.
    if (rows.size() == 1) {
        m_compareMode = false;
        m_library->setComparedLap(nullptr);
        m_library->setReferenceLap(model->lapAt(rows.first().row()));
    } else if (rows.size() == 2) {
        m_compareMode = true;
        orderLaps(model->lapAt(rows.at(0).row()), model->lapAt(rows.at(1).row()));
        form->w_compare->show();
    } else if (rows.isEmpty()) {
        m_compareMode = false;
        m_library->setComparedLap(nullptr);
        m_library->setReferenceLap(nullptr);
    }
    // Each of these runs this handler again, with one or two rows.
    if (rows.isEmpty()) {
        selection->select(again, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else if (rows.size() > 2) {
        selection->select(selection->selectedIndexes().first(),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }

    m_lapChart->lapsChartView()->reInitLine();
    showOfHideTexts();
    if (wasComparing || m_compareMode)
        updateLapsChart();
}

void OrvikAnalyzer::orderLaps(const LapPtr &a, const LapPtr &b)
{
    // The same pair keeps its alignment and gaps.
    if (!m_comparison || !m_comparison->compares(a, b))
        m_comparison = std::make_unique<LapComparison>(a, b);
    // The chart is drawn once, by whoever asked for the comparison.
    const QScopedValueRollback<bool> holding(m_holdChart, true);
    m_library->setComparisonCopies(m_comparison->workCopy(), m_comparison->originalCopy());
    // The compared lap first: the laps table keeps both rows selected.
    m_library->setComparedLap(m_comparison->compared());
    m_library->setReferenceLap(m_comparison->reference());
}

QList<PointAcquisition> OrvikAnalyzer::recalibrateAcquisitions()
{
    return m_comparison ? m_comparison->alignedPoints() : QList<PointAcquisition>();
}

void OrvikAnalyzer::compareLapsByTime2()
{
    clearChart();
    if (!m_comparison || !m_comparison->isComplete())
        return;
    m_library->setComparedLap(m_comparison->originalCopy());
    m_lapChart->compareLapsByTime2(m_lapChartPanel->quantityBoxes(), *m_comparison->reference(),
                                   m_comparison->gaps());
}

void OrvikAnalyzer::compareLapsByPositions()
{
    clearChart();
    if (!m_comparison || !m_comparison->isComplete())
        return;
    const LapPtr aligned = m_comparison->alignedCopy();
    m_library->setComparedLap(aligned);
    m_lapChart->compareLapsByPositions(m_lapChartPanel->quantityBoxes(),
                                       m_library->currentSession(), *m_comparison->reference(),
                                       *aligned);
}

void OrvikAnalyzer::comparePositionsOrTime(bool)
{
    showOfHideTexts();
    compareByCheckedKind();
}

void OrvikAnalyzer::compareByCheckedKind()
{
    switch (compareKind()) {
    case ChartReadout::CompareKind::Time:
        compareLapsByTime2();
        break;
    case ChartReadout::CompareKind::Positions:
        compareLapsByPositions();
        break;
    case ChartReadout::CompareKind::None:
        break;
    }
}

void OrvikAnalyzer::showOfHideTexts()
{
    const Session *session = m_library->currentSession();
    const bool front = session && session->getHasFrontSensorData();
    const bool rear = session && session->getHasRearSensorData();
    const ChartReadout::Visibility visibility = ChartReadout::visibility(
        m_compareMode, compareKind(), front, rear);
    const auto labels = readoutLabels(*m_lapChartPanel);
    for (int k = 0; k < ChartReadout::labelCount; ++k) {
        labels[k]->clear();
        if (visibility[k])
            labels[k]->setVisible(*visibility[k]);
    }
}

void OrvikAnalyzer::onHoverGraph(QPoint point)
{
    const QItemSelectionModel *selection = m_lapsPanel->lapsTable()->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    ChartReadout::State state;
    state.compareMode = m_compareMode;
    state.kind = compareKind();
    state.reference = m_library->referenceLap().get();
    state.compared = m_compareMode ? m_library->comparedLap().get() : nullptr;
    if (m_compareMode && m_comparison && state.kind == ChartReadout::CompareKind::Time)
        state.gaps = m_comparison->gaps();
    const std::optional<ChartReadout::Point> read = ChartReadout::at(
        point.x(), m_lapChart->lapsChart()->plotArea(), state);
    if (!read)
        return;

    QGridLayout *grid = m_lapChartPanel->form()->gridLayout_2;
    grid->setEnabled(false);
    const auto labels = readoutLabels(*m_lapChartPanel);
    for (int k = 0; k < ChartReadout::labelCount; ++k) {
        if (read->texts[k])
            labels[k]->setText(*read->texts[k]);
    }
    if (read->compared)
        m_mapViewController->drawSecondCursor(PointJsObject::text(*read->compared));
    m_mapViewController->drawCursor(PointJsObject::text(read->reference));
    grid->setEnabled(true);
}
