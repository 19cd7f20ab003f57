/*
 * Builds the chart area from its form, adds a read-out label made in code, and hands out the parts
 * that the lap chart plugs into.
 */
#include "lapchartpanel.h"
#include "ui_lapchartpanel.h"

#include <QEvent>

#include <QLabel>

LapChartPanel::LapChartPanel(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LapChartPanel)
{
    ui->setupUi(this);
    // Being a child of the panel, the label is freed by Qt; the destructor deletes the form alone.
    m_infoLabel = new QLabel(QString(), this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    ui->gridLayout_2->addWidget(m_infoLabel, 0, 0, 1, 2);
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
    // The boxes must stand in the order that QuantityBoxes expects.
    return {ui->cb_speed,
            ui->cb_angleLandR,
            ui->cb_accel,
            ui->cb_frontSuspension,
            ui->cb_rearSuspension,
            ui->cb_frontSpeedSuspension,
            ui->cb_rearSpeedSuspension};
}

void LapChartPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
