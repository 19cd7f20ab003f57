#pragma once

#include "lapchart.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace Ui {
class LapChartPanel;
}

// The chart area of the main window ("bottomWidget"): `layout_chartLaps`,
// which receives the lap chart view, beside `verticalLayout_6` with the
// seven quantity boxes (`cb_speed` to `cb_rearSpeedSuspension`); under them
// `w_compare` with the exclusive boxes `cb_comparePositions2` and
// `cb_compareTime` (group `compare`), and the read-out grid `gridLayout_2`.
// The lap chart, the comparison and the read-out plug in here: form()
// reaches every widget of the area.
class LapChartPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LapChartPanel(QWidget *parent = nullptr);
    ~LapChartPanel() override;

    Ui::LapChartPanel *form() const { return ui; }
    QHBoxLayout *chartLayout() const;
    // The seven quantity boxes, for the lap chart.
    LapChart::QuantityBoxes quantityBoxes() const;
    // The extra label at the top left of the read-out grid (row 0, columns
    // 0 and 1), empty until the comparison writes it.
    QLabel *infoLabel() const { return m_infoLabel; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::LapChartPanel *ui;
    QLabel *m_infoLabel;
};
