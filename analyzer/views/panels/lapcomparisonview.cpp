#include "lapcomparisonview.h"

#include "customchartview.h"
#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparison.h"
#include "lapspanel.h"
#include "lapstable.h"
#include "lapstablemodel.h"
#include "session.h"
#include "sessionlibrary.h"

#include <QChart>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>

LapComparisonView::LapComparisonView(SessionLibrary *library, LapsPanel *lapsPanel,
                                     LapsTable *lapsTable, LapChartPanel *chartPanel,
                                     LapChart *chart, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_lapsPanel(lapsPanel)
    , m_lapsTable(lapsTable)
    , m_chartPanel(chartPanel)
    , m_chart(chart)
{
    const LapChart::QuantityBoxes boxes = m_chartPanel->quantityBoxes();
    for (QCheckBox *box :
         {boxes.speed, boxes.angle, boxes.accel, boxes.frontSuspension, boxes.rearSuspension,
          boxes.frontSpeedSuspension, boxes.rearSpeedSuspension}) {
        connect(box, &QCheckBox::toggled, this, &LapComparisonView::updateLapsChart);
    }
    // The chart shows the reference lap, whoever chooses it (the load road,
    // the laps table) and whatever happens to its session.
    connect(m_library, &SessionLibrary::referenceLapChanged, this,
            &LapComparisonView::updateLapsChart);
    connect(m_library, &SessionLibrary::mapApplied, this, [this](Session *session) {
        if (!session->getMapInfos())
            m_chart->clearChart();
    });
    // The table keeps one selection model for its life.
    connect(m_lapsPanel->lapsTable()->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, &LapComparisonView::onRowSelectedchanged);
    connect(m_chartPanel, &LapChartPanel::compareKindToggled, this,
            &LapComparisonView::comparePositionsOrTime);
    connect(m_chart->lapsChartView(), &CustomChartView::mouseMovedOnGraph, this,
            &LapComparisonView::onHoverGraph);
    // A comparison ends with the session of either lap: the library forgot
    // its laps and copies.
    connect(m_library, &SessionLibrary::comparisonCopiesChanged, this, [this] {
        if (m_comparison && !m_library->comparisonOriginalCopy())
            endComparison();
    });
}

LapComparisonView::~LapComparisonView() = default;

void LapComparisonView::updateLapsChart()
{
    if (m_holdChart)
        return;
    // A comparison holds while its reference lap is the library's: another
    // reference (a session displayed) shows that lap alone.
    if (m_compareMode && m_comparison && m_comparison->reference() == m_library->referenceLap()) {
        compareByCheckedKind();
        emit lapsToDraw();
        return;
    }
    if (m_compareMode) {
        setCompareMode(false);
        const QScopedValueRollback<bool> holding(m_holdChart, true);
        m_library->setComparedLap(nullptr);
    }
    m_chart->updateLapsChart(m_chartPanel->quantityBoxes(), m_library->currentSession(),
                             m_library->referenceLap().get());
}

void LapComparisonView::setCompareMode(bool on)
{
    m_compareMode = on;
    m_chartPanel->showCompareKinds(on);
}

void LapComparisonView::endComparison()
{
    m_comparison.reset();
    setCompareMode(false);
}

void LapComparisonView::onRowSelectedchanged(const QItemSelection &,
                                             const QItemSelection &deselected)
{
    QItemSelectionModel *selection = m_lapsPanel->lapsTable()->selectionModel();
    const Session *session = m_library->currentSession();
    if (!selection || !session || session->getLapList().isEmpty())
        return;
    m_chartPanel->showCompareKinds(false);
    m_chartPanel->showLeanAndAccelBoxes();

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
        m_chartPanel->showCompareKinds(true);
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

    m_chart->lapsChartView()->reInitLine();
    showOfHideTexts();
    if (wasComparing || m_compareMode)
        updateLapsChart();
}

void LapComparisonView::orderLaps(const LapPtr &a, const LapPtr &b)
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

void LapComparisonView::comparePicked(const LapPtr &first, const LapPtr &second)
{
    orderLaps(first, second);
    m_compareMode = true;
    m_chartPanel->showCompareKinds(true);
    showOfHideTexts();
    compareByCheckedKind();
    emit lapsToDraw();
}

QList<PointAcquisition> LapComparisonView::recalibrateAcquisitions()
{
    return m_comparison ? m_comparison->alignedPoints() : QList<PointAcquisition>();
}

void LapComparisonView::compareLapsByTime2()
{
    m_chart->clearChart();
    if (!m_comparison || !m_comparison->isComplete())
        return;
    m_library->setComparedLap(m_comparison->originalCopy());
    m_chart->compareLapsByTime2(m_chartPanel->quantityBoxes(), *m_comparison->reference(),
                                m_comparison->gaps());
}

void LapComparisonView::compareLapsByPositions()
{
    m_chart->clearChart();
    if (!m_comparison || !m_comparison->isComplete())
        return;
    const LapPtr aligned = m_comparison->alignedCopy();
    m_library->setComparedLap(aligned);
    m_chart->compareLapsByPositions(m_chartPanel->quantityBoxes(), m_library->currentSession(),
                                    *m_comparison->reference(), *aligned);
}

void LapComparisonView::comparePositionsOrTime(bool)
{
    showOfHideTexts();
    compareByCheckedKind();
}

void LapComparisonView::compareByCheckedKind()
{
    switch (m_chartPanel->compareKind()) {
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

void LapComparisonView::showOfHideTexts()
{
    const Session *session = m_library->currentSession();
    const bool front = session && session->getHasFrontSensorData();
    const bool rear = session && session->getHasRearSensorData();
    m_chartPanel->resetReadout(
        ChartReadout::visibility(m_compareMode, m_chartPanel->compareKind(), front, rear));
}

void LapComparisonView::onHoverGraph(QPoint point)
{
    const QItemSelectionModel *selection = m_lapsPanel->lapsTable()->selectionModel();
    if (!selection || !selection->hasSelection())
        return;
    ChartReadout::State state;
    state.compareMode = m_compareMode;
    state.kind = m_chartPanel->compareKind();
    state.reference = m_library->referenceLap().get();
    state.compared = m_compareMode ? m_library->comparedLap().get() : nullptr;
    if (m_compareMode && m_comparison && state.kind == ChartReadout::CompareKind::Time)
        state.gaps = m_comparison->gaps();
    const std::optional<ChartReadout::Point> read = ChartReadout::at(
        point.x(), m_chart->lapsChart()->plotArea(), state);
    if (!read)
        return;
    m_chartPanel->showReadout(read->texts);
    emit pointsUnderPointer(read->reference, read->compared);
}
