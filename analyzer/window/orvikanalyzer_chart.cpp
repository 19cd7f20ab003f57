// The lap chart of the main window: built once in the chart panel, refilled
// with the reference lap whenever it or a quantity box changes.

#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparison.h"
#include "mappagefeed.h"
#include "orvikanalyzer.h"
#include "sessionlibrary.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>

void OrvikAnalyzer::initLapsChart()
{
    m_lapChart = new LapChart(m_lapChartPanel->chartLayout(), m_lapChartPanel, this);
    const LapChart::QuantityBoxes boxes = m_lapChartPanel->quantityBoxes();
    for (QCheckBox *box :
         {boxes.speed, boxes.angle, boxes.accel, boxes.frontSuspension, boxes.rearSuspension,
          boxes.frontSpeedSuspension, boxes.rearSpeedSuspension}) {
        connect(box, &QCheckBox::toggled, this, &OrvikAnalyzer::updateLapsChart);
    }
    connect(m_lapChart, &LapChart::partielsDue, this, &OrvikAnalyzer::updatePartiels);
}

void OrvikAnalyzer::clearChart()
{
    m_lapChart->clearChart();
}

void OrvikAnalyzer::updateLapsChart()
{
    if (m_holdChart)
        return;
    // A comparison holds while its reference lap is the library's: another
    // reference (a session displayed) shows that lap alone.
    if (m_compareMode && m_comparison && m_comparison->reference() == m_library->referenceLap()) {
        compareByCheckedKind();
        m_mapPageFeed->drawLaps();
        return;
    }
    if (m_compareMode) {
        setCompareMode(false);
        const QScopedValueRollback<bool> holding(m_holdChart, true);
        m_library->setComparedLap(nullptr);
    }
    m_lapChart->updateLapsChart(m_lapChartPanel->quantityBoxes(), m_library->currentSession(),
                                m_library->referenceLap().get());
}

void OrvikAnalyzer::updatePartiels()
{
    if (m_lapChart)
        m_lapChart->updatePartiels(m_library->referenceLap());
}
