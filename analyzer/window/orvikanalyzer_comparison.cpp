// Two laps compared on the lap chart and the map page, and the read-out of
// the points under the pointer: the window's names for LapComparisonView,
// whose points and laps it hands to the map page.

#include "orvikanalyzer.h"

#include "lapcomparisonview.h"
#include "mappagefeed.h"
#include "mappagemessages.h"
#include "mapviewcontroller.h"

void OrvikAnalyzer::connectComparison()
{
    connect(m_comparisonView, &LapComparisonView::lapsToDraw, m_mapPageFeed,
            &MapPageFeed::drawLaps);
    connect(
        m_comparisonView, &LapComparisonView::pointsUnderPointer, m_mapViewController,
        [this](const PointAcquisition &reference, const std::optional<PointAcquisition> &compared) {
            if (compared)
                m_mapViewController->drawSecondCursor(PointJsObject::text(*compared));
            m_mapViewController->drawCursor(PointJsObject::text(reference));
        });
}

void OrvikAnalyzer::onRowSelectedchanged(const QItemSelection &selected,
                                         const QItemSelection &deselected)
{
    m_comparisonView->onRowSelectedchanged(selected, deselected);
}

void OrvikAnalyzer::orderLaps(const LapPtr &a, const LapPtr &b)
{
    m_comparisonView->orderLaps(a, b);
}

QList<PointAcquisition> OrvikAnalyzer::recalibrateAcquisitions()
{
    return m_comparisonView->recalibrateAcquisitions();
}

void OrvikAnalyzer::compareLapsByTime2()
{
    m_comparisonView->compareLapsByTime2();
}

void OrvikAnalyzer::compareLapsByPositions()
{
    m_comparisonView->compareLapsByPositions();
}

void OrvikAnalyzer::comparePositionsOrTime(bool time)
{
    m_comparisonView->comparePositionsOrTime(time);
}

void OrvikAnalyzer::showOfHideTexts()
{
    m_comparisonView->showOfHideTexts();
}

void OrvikAnalyzer::onHoverGraph(QPoint point)
{
    m_comparisonView->onHoverGraph(point);
}
