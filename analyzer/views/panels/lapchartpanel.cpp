/*
 * Puts the form's widgets at the disposal of the lap chart and the comparison, and fills the
 * read-out grid under the chart. resetReadout and showReadout both walk readoutLabels, so one
 * index means the same label in the visibility array, the text array and the grid. The height the
 * panel asks for is worked out as if each grid row held a line, so that it does not follow the
 * labels.
 */
#include "lapchartpanel.h"
#include "ui_lapchartpanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

LapChartPanel::LapChartPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LapChartPanel)
{
    ui->setupUi(this);
    m_infoLabel = new QLabel(QString(), this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    ui->gridLayout_2->addWidget(m_infoLabel, 0, 0, 1, 2);
    // With one box of the exclusive pair checked, a switch in either direction toggles this box,
    // so a second connection on the other box would report each switch twice.
    connect(ui->cb_compareTime, &QCheckBox::toggled, this, &LapChartPanel::compareKindToggled);
    // Offered once two laps are compared.
    ui->w_compare->hide();
}

LapChartPanel::~LapChartPanel()
{
    delete ui;
}

QHBoxLayout *LapChartPanel::chartLayout() const
{
    return ui->layout_chartLaps;
}

LapChart::QuantityBoxes LapChartPanel::quantityBoxes() const
{
    return {ui->cb_speed,
            ui->cb_angleLandR,
            ui->cb_accel,
            ui->cb_frontSuspension,
            ui->cb_rearSuspension,
            ui->cb_frontSpeedSuspension,
            ui->cb_rearSpeedSuspension};
}

ChartReadout::CompareKind LapChartPanel::compareKind() const
{
    // Neither box may be checked; the result is then None, for which LapComparisonView draws no
    // comparison.
    if (ui->cb_compareTime->isChecked())
        return ChartReadout::CompareKind::Time;
    if (ui->cb_comparePositions2->isChecked())
        return ChartReadout::CompareKind::Positions;
    return ChartReadout::CompareKind::None;
}

void LapChartPanel::showCompareKinds(bool shown)
{
    ui->w_compare->setVisible(shown);
}

void LapChartPanel::showLeanAndAccelBoxes()
{
    ui->cb_accel->show();
    ui->cb_angleLandR->show();
}

std::array<QLabel *, ChartReadout::labelCount> LapChartPanel::readoutLabels() const
{
    return {m_infoLabel,       ui->diffTime,    ui->vitesse,   ui->angle,     ui->accel,
            ui->frontSusp,     ui->rearSusp,    ui->vitesse2,  ui->angle2,    ui->accel2,
            ui->frontSusp2,    ui->rearSusp2,   ui->diffSpeed, ui->diffAngle, ui->diffAccel,
            ui->diffFrontSusp, ui->diffRearSusp};
}

void LapChartPanel::resetReadout(const ChartReadout::Visibility &visibility)
{
    const auto labels = readoutLabels();
    for (int k = 0; k < ChartReadout::labelCount; ++k) {
        // The text goes in any case; a label without a visibility value stays shown or hidden as
        // it was.
        labels[k]->clear();
        if (visibility[k])
            labels[k]->setVisible(*visibility[k]);
    }
}

void LapChartPanel::showReadout(const ChartReadout::Texts &texts)
{
    // One layout pass for all the labels.
    ui->gridLayout_2->setEnabled(false);
    const auto labels = readoutLabels();
    for (int k = 0; k < ChartReadout::labelCount; ++k) {
        if (texts[k])
            labels[k]->setText(*texts[k]);
    }
    // Needed after the loop: a disabled layout no longer places its widgets.
    ui->gridLayout_2->setEnabled(true);
}

// The rows the read-out leaves empty or hidden in this mode are counted as
// written, one line each.
QSize LapChartPanel::minimumSizeHint() const
{
    QSize hint = QWidget::minimumSizeHint();
    const QGridLayout *grid = ui->gridLayout_2;
    const int rows = grid->rowCount();
    const QMargins margins = grid->contentsMargins();
    const int line = m_infoLabel->fontMetrics().height();
    // One text line per row plus the gaps between rows; a negative spacing counts as 0. With 4
    // rows, lines of 16, spacing 6 and no margins, this gives 64 + 18 = 82.
    const int full = margins.top() + margins.bottom() + rows * line
                     + (rows - 1) * std::max(grid->verticalSpacing(), 0);
    // Only the part the grid does not already ask for is added: for 82 against a grid minimum of
    // 50, the hint grows by 32. A grid that is taller already leaves it unchanged.
    hint.rheight() += std::max(0, full - grid->minimumSize().height());
    return hint;
}

void LapChartPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
