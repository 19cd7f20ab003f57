/*
 * Fills a read-out block once with a series' name, unit and statistics, then follows the cursor by
 * reading the series' point at each index it is sent.
 */
#include "dynamicserieinformationwidget.h"
#include "ui_dynamicserieinformationwidget.h"

#include "detailedlineseries.h"

namespace {

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

DynamicSerieInformationWidget::DynamicSerieInformationWidget(DetailedLineSeries *series,
                                                             QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DynamicSerieInformationWidget)
    , m_series(series)
{
    ui->setupUi(this);
    ui->serieName->setText(series->name() + QStringLiteral(" ( ") + series->unit()
                           + QStringLiteral(" ) "));
    ui->minValue->setText(twoDecimals(series->min().toDouble()));
    ui->maxValue->setText(twoDecimals(series->max().toDouble()));
    ui->averageValue->setText(twoDecimals(series->average().toDouble()));
}

DynamicSerieInformationWidget::~DynamicSerieInformationWidget()
{
    delete ui;
}

void DynamicSerieInformationWidget::updateCursorValue(int index)
{
    // The count is asked anew on each call, and the test guards at(), which needs an index within
    // the series; indexes from outside the plot therefore end in the dashes.
    if (index >= 0 && index < m_series->count())
        ui->cursorValue->setText(twoDecimals(m_series->at(index).y()));
    else
        ui->cursorValue->setText(QStringLiteral("--"));
}
