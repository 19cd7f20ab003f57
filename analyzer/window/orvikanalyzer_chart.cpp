// The lap chart of the main window: built once in the chart panel, refilled
// with the reference lap whenever it or a quantity box changes.

#include "orvikanalyzer.h"
#include "ui_lapchartpanel.h"

#include "lapchart.h"
#include "lapchartpanel.h"
#include "sessionlibrary.h"

#include <QCheckBox>

namespace {

LapChart::QuantityBoxes quantityBoxes(const LapChartPanel &panel)
{
    const Ui::LapChartPanel *form = panel.form();
    return {form->cb_speed,
            form->cb_angleLandR,
            form->cb_accel,
            form->cb_frontSuspension,
            form->cb_rearSuspension,
            form->cb_frontSpeedSuspension,
            form->cb_rearSpeedSuspension};
}

} // namespace

void OrvikAnalyzer::initLapsChart()
{
    m_lapChart = new LapChart(m_lapChartPanel->chartLayout(), m_lapChartPanel, this);
    const LapChart::QuantityBoxes boxes = quantityBoxes(*m_lapChartPanel);
    for (QCheckBox *box : {boxes.speed, boxes.angle, boxes.accel, boxes.frontSuspension,
                           boxes.rearSuspension, boxes.frontSpeedSuspension,
                           boxes.rearSpeedSuspension}) {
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
    m_lapChart->updateLapsChart(quantityBoxes(*m_lapChartPanel), m_library->currentSession(),
                                m_library->referenceLap().get());
}

void OrvikAnalyzer::updatePartiels()
{
    if (m_lapChart)
        m_lapChart->updatePartiels(m_library->referenceLap());
}
