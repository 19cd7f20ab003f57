#pragma once

#include "chartreadout.h"
#include "lapchart.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Ui {
class LapChartPanel;
}

// The chart area of the main window ("bottomWidget"): `layout_chartLaps`,
// which receives the lap chart view, beside `verticalLayout_6` with
// `w_compare` (the exclusive boxes `cb_comparePositions2` and
// `cb_compareTime`, group `compare`) over the seven quantity boxes
// (`cb_speed` to `cb_rearSpeedSuspension`); under them the read-out grid
// `gridLayout_2`. The lap chart, the comparison and the read-out plug in
// here through the calls below; the form stays the panel's own.
//
// The area asks the window for as much height in every mode: the laps table
// above it keeps its rows where the rider points when a comparison starts,
// changes kind or writes its read-outs; the chart gives the read-out its
// room.
class LapChartPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LapChartPanel(QWidget *parent = nullptr);
    ~LapChartPanel() override;

    QHBoxLayout *chartLayout() const;
    // The seven quantity boxes, for the lap chart.
    LapChart::QuantityBoxes quantityBoxes() const;
    // The extra label at the top left of the read-out grid (row 0, columns
    // 0 and 1), empty until the comparison writes it.
    QLabel *infoLabel() const { return m_infoLabel; }

    // The compare-kind box that is checked.
    ChartReadout::CompareKind compareKind() const;
    // The compare-kind boxes are offered while two laps are compared.
    void showCompareKinds(bool shown);
    // The lean and acceleration boxes, which a comparison may have hidden.
    void showLeanAndAccelBoxes();
    // Every read-out label emptied, each shown or hidden as visibility says.
    void resetReadout(const ChartReadout::Visibility &visibility);
    // The read-out labels take the texts (a label without one keeps its own).
    void showReadout(const ChartReadout::Texts &texts);

    // The least height of the area with every read-out row written.
    QSize minimumSizeHint() const override;

signals:
    // The "Compare time" box was checked or unchecked (checking one box of
    // the exclusive pair unchecks the other).
    void compareKindToggled(bool time);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The read-out's labels, in the order of ChartReadout::Label.
    std::array<QLabel *, ChartReadout::labelCount> readoutLabels() const;

    Ui::LapChartPanel *ui;
    QLabel *m_infoLabel;
};
