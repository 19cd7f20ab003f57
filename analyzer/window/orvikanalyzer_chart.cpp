// The lap chart of the main window: built once in the chart panel, refilled
// with the reference lap whenever it or a quantity box changes.

#include "lapchart.h"
#include "lapchartpanel.h"
#include "lapcomparisonview.h"
#include "orvikanalyzer.h"
#include "sessionlibrary.h"

#include <QHBoxLayout>

void OrvikAnalyzer::initLapsChart()
{
    m_lapChart = new LapChart(m_lapChartPanel->chartLayout(), m_lapChartPanel, this);
    connect(m_lapChart, &LapChart::partielsDue, this, &OrvikAnalyzer::updatePartiels);
}

void OrvikAnalyzer::clearChart()
{
    m_lapChart->clearChart();
}

void OrvikAnalyzer::updateLapsChart()
{
    m_comparisonView->updateLapsChart();
}

void OrvikAnalyzer::updatePartiels()
{
    if (m_lapChart)
        m_lapChart->updatePartiels(m_library->referenceLap());
}
