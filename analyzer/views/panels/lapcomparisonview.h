#pragma once

#include "chartreadout.h"
#include "lap.h"
#include "pointacquisition.h"

#include <QList>
#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>

class LapChart;
class LapChartPanel;
class LapComparison;
class LapsPanel;
class LapsTable;
class QItemSelection;
class SessionLibrary;

// The lap chart as the laps table's selection drives it: one selected row
// shows its lap (the reference lap), two compare their laps by time or by
// position as the panel's compare-kind boxes say, and the read-out under the
// pointer fills the panel's labels. It owns the comparison under way and
// the compare mode; the map page follows through its signals.
class LapComparisonView : public QObject
{
    Q_OBJECT

public:
    LapComparisonView(SessionLibrary *library, LapsPanel *lapsPanel, LapsTable *lapsTable,
                      LapChartPanel *chartPanel, LapChart *chart, QObject *parent = nullptr);
    ~LapComparisonView() override;

    bool compareMode() const { return m_compareMode; }
    // The comparison under way or last made; null before any.
    LapComparison *comparison() const { return m_comparison.get(); }

    // Shows the reference lap with the checked quantities; in compare mode,
    // the comparison of the checked kind.
    void updateLapsChart();
    // One selected row makes its lap the reference lap; two compare their
    // laps (the faster one the reference); none selects the last row again,
    // a third deselects the first listed.
    void onRowSelectedchanged(const QItemSelection &selected, const QItemSelection &deselected);
    // Makes the shorter of a and b the reference lap and copies the other.
    // The same pair keeps its copies, alignment and gaps.
    void orderLaps(const LapPtr &a, const LapPtr &b);
    // Compares two laps picked anywhere (two sessions of one track among
    // them), by the checked kind.
    void comparePicked(const LapPtr &first, const LapPtr &second);
    // The compared lap's points aligned to the reference lap's, one each.
    QList<PointAcquisition> recalibrateAcquisitions();
    void compareLapsByTime2();
    void compareLapsByPositions();
    void comparePositionsOrTime(bool);
    // The read-out labels a mode shows, all emptied.
    void showOfHideTexts();
    // The points under the pointer (a position in the chart view) into the
    // labels, and out to the map page's cursors.
    void onHoverGraph(QPoint point);

signals:
    // Both laps of the comparison are to be drawn on the map page.
    void lapsToDraw();
    // The points under the pointer: the reference lap's and, when the
    // pointer lies within it, the compared lap's.
    void pointsUnderPointer(const PointAcquisition &reference,
                            const std::optional<PointAcquisition> &compared);

private:
    // Compare mode on or off, the compare-kind boxes shown with it.
    void setCompareMode(bool on);
    // No comparison any more: single mode.
    void endComparison();
    void compareByCheckedKind();

    SessionLibrary *m_library;
    LapsPanel *m_lapsPanel;
    LapsTable *m_lapsTable;
    LapChartPanel *m_chartPanel;
    LapChart *m_chart;
    std::unique_ptr<LapComparison> m_comparison;
    bool m_compareMode = false;
    // Set while the library's laps change on the way to one redraw.
    bool m_holdChart = false;
};
