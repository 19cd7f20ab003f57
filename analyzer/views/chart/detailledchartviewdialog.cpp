/*
 * Shows a stretch of a lap at 100 Hz, with one value axis shared by its series, a cursor and a
 * list of read-outs. The constructor copies the series, builds the view from their point count,
 * fills axes and chart, then fills the list; later steps read what earlier ones have set. Pointer
 * moves reach the dialog and each read-out as a visible-point index, which the dialog turns into a
 * lap point and a time. Picking a list row moves the value axis to another copy, so rows and
 * m_series must keep the same order.
 */
#include "detailledchartviewdialog.h"
#include "ui_detailledchartviewdialog.h"

#include "chartgeometry.h"
#include "detailedlineseries.h"
#include "detailledchartview.h"
#include "dynamicserieinformationwidget.h"
#include "screenfit.h"
#include "viewslog.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsTextItem>
#include <QListWidget>
#include <QPen>
#include <QTextDocument>
#include <QValueAxis>

#include <algorithm>

namespace {

constexpr int timeTicks = 10;
constexpr int valueTicks = 5;
// Visible points per lap point: a cursor index is divided by it to find the acquisition under the
// pointer.
constexpr int storedPerAcquisition = 10;
// Around a label's text, as the chart lays its labels out.
constexpr double labelTextMargin = 0.5;

// How wide the chart draws a label: rich text in a text item.
double drawnWidth(const QFont &font, const QString &text)
{
    // Measured only, never put in a scene; margin, font and text all have to be set before the
    // width is read.
    QGraphicsTextItem item;
    item.document()->setDocumentMargin(labelTextMargin);
    item.setFont(font);
    item.setHtml(text);
    return item.boundingRect().width();
}

} // namespace

DetailledChartViewDialog::DetailledChartViewDialog(Lap lap, int start, int end,
                                                   QList<DetailedLineSeries *> series,
                                                   QString title, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DetailledChartViewDialog)
    , m_lap(std::move(lap))
    , m_chart(new QChart)
    , m_timeAxis(new QDateTimeAxis)
    , m_valueAxis(new QValueAxis)
    , m_start(start)
    , m_end(end)
{
    ui->setupUi(this);
    // Within a laptop's screen, whatever the form asks.
    ScreenFit::fit(this, size());
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    connect(ui->closeBtn, &QPushButton::clicked, this, &QDialog::close);

    m_chart->setPlotAreaBackgroundVisible(true);
    m_chart->setMargins(QMargins(1, 1, 1, 1));
    m_chart->setTheme(QChart::ChartThemeBlueCerulean);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignRight);

    // Changing the mode of the given series would alter the lap chart, so copies are changed;
    // addSeries later makes this chart their owner.
    for (const DetailedLineSeries *given : series) {
        auto *copy = new DetailedLineSeries(*given);
        copy->displaySerieMode(DetailedLineSeries::Mode100Hz, start, end);
        m_series.append(copy);
    }

    // Read after the mode change, which decides how many points a copy shows. The view keeps this
    // number, and the first copy stands for all.
    const int pointsCount = m_series.isEmpty() ? 0 : m_series.first()->count();
    m_chartView = new DetailledChartView(m_chart, pointsCount, this);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chartView->setAttribute(Qt::WA_AcceptTouchEvents, false);
    ui->chartLayout->addWidget(m_chartView);

    setWindowTitle(title);
    // The time labels stay whole at any width of the dialog.
    connect(m_chart, &QChart::plotAreaChanged, this, &DetailledChartViewDialog::fitTimeLabels);
    initializeChartData(start, end);
    populateListView();
    qCDebug(lcViews) << "DetailledChartView Loaded";
}

DetailledChartViewDialog::~DetailledChartViewDialog()
{
    // Frees only the form's struct of pointers: its widgets and the chart view are children of the
    // dialog, and the chart goes with its view.
    delete ui;
}

void DetailledChartViewDialog::initializeChartData(int start, int end)
{
    const PointRun &points = m_lap.pointRun();
    // Clamped because end is exclusive and may equal the point count: with 500 points, end 500
    // reads point 499. The empty case is tested first, as it has no last point to clamp to.
    const auto stampAt = [&](int index) {
        return points.isEmpty()
                   ? qint64(0)
                   : qint64(
                       points.at(std::clamp<qsizetype>(index, 0, points.size() - 1)).timeStamp());
    };
    if (!points.isEmpty())
        m_timeAxis->setRange(ChartGeometry::axisTime(stampAt(start)),
                             ChartGeometry::axisTime(stampAt(end)));
    m_timeAxis->setTickCount(timeTicks);
    m_timeAxis->setFormat(ChartGeometry::timeAxisFormat(stampAt(end), QStringLiteral("ss.z")));
    m_timeAxis->setTitleText(tr("Time (min)"));
    // Needs the range and format set above, because it measures the labels they produce.
    fitTimeLabels();
    populateChart();
}

// As many ticks as the plot's width has room for whole labels, ten at most.
void DetailledChartViewDialog::fitTimeLabels()
{
    const QFont font = m_timeAxis->labelsFont();
    const int ticks = ChartGeometry::fittingTimeTicks(
        m_chart->plotArea().width(), m_timeAxis->min(), m_timeAxis->max(), m_timeAxis->format(),
        m_chart->locale(), timeTicks,
        [&font](const QString &label) { return drawnWidth(font, label); });
    // This also runs on plot area changes, which a new tick count can itself cause, so an equal
    // count is left alone.
    if (ticks != m_timeAxis->tickCount())
        m_timeAxis->setTickCount(ticks);
}

void DetailledChartViewDialog::populateChart()
{
    for (DetailedLineSeries *copy : std::as_const(m_series))
        m_chart->addSeries(copy);
    if (m_series.isEmpty())
        return;
    // Only the selected series is on the value axis; the others are drawn
    // over their own range.
    DetailedLineSeries *first = m_series.first();
    setValueAxisFrom(first);
    first->attachAxis(m_valueAxis);
    m_selectedSerie = 0;
}

void DetailledChartViewDialog::populateListView()
{
    for (DetailedLineSeries *copy : std::as_const(m_series)) {
        // Appended in m_series order, so that onSelectedSerie can use a row number as an index
        // into m_series.
        auto *widget = new DynamicSerieInformationWidget(copy, this);
        auto *item = new QListWidgetItem;
        if (widget->sizeHint().isValid())
            item->setSizeHint(widget->sizeHint());
        ui->listWidget->addItem(item);
        ui->listWidget->setItemWidget(item, widget);
        connect(m_chartView, &DetailledChartView::mouseMovedOnGraph, widget,
                &DynamicSerieInformationWidget::updateCursorValue);
    }
    // Row 0 matches the series populateChart has put on the axis; selected before the connection
    // below, it does not pass through onSelectedSerie.
    if (ui->listWidget->count() > 0)
        ui->listWidget->item(0)->setSelected(true);
    connect(ui->listWidget, &QListWidget::currentRowChanged, this,
            &DetailledChartViewDialog::onSelectedSerie);
    connect(m_chartView, &DetailledChartView::mouseMovedOnGraph, this,
            &DetailledChartViewDialog::updateCursorValue);
}

void DetailledChartViewDialog::updateCursorValue(int index)
{
    const PointRun &points = m_lap.pointRun();
    // Ten visible points share a lap point: with m_start 200, index 37 gives 200 + 3 = 203. Index
    // −5 would truncate to 200, hence the separate test for negative indexes.
    const qsizetype point = qsizetype(m_start) + index / storedPerAcquisition;
    if (m_series.isEmpty() || index < 0 || index >= m_series.first()->count() || point < 0
        || point >= points.size()) {
        ui->cursorValue->setText(QStringLiteral(" -- "));
        qCDebug(lcViews) << "Out of range";
        return;
    }
    const qint64 fromLapStart = qint64(points.at(point).timeStamp())
                                - qint64(points.at(0).timeStamp());
    // Formatted as UTC because the value is a span: in a zone such as +05:30 local time would add
    // 30 minutes. Hours are not shown, so 61 minutes reads as 01.
    ui->cursorValue->setText(
        QDateTime::fromMSecsSinceEpoch(fromLapStart, Qt::UTC).toString(QStringLiteral("mm:ss.z")));
}

void DetailledChartViewDialog::onSelectedSerie(int row)
{
    if (row < 0 || row >= m_series.size())
        return;
    if (m_selectedSerie >= 0) {
        DetailedLineSeries *previous = m_series.at(m_selectedSerie);
        // Detached before the chosen series is attached, also when both are the same one, so the
        // axis carries one series at a time.
        previous->detachAxis(m_valueAxis);
        previous->setPen(
            QPen(QBrush(previous->color()), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    DetailedLineSeries *chosen = m_series.at(row);
    setValueAxisFrom(chosen);
    chosen->setPen(QPen(QBrush(chosen->color()), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    chosen->attachAxis(m_valueAxis);
    m_selectedSerie = row;
}

void DetailledChartViewDialog::setValueAxisFrom(const DetailedLineSeries *series)
{
    const auto [min, max] = ChartGeometry::valueAxisRange(float(series->min().toDouble()),
                                                          float(series->max().toDouble()));
    m_valueAxis->setRange(min, max);
    m_valueAxis->setTickCount(valueTicks);
    m_valueAxis->setLabelFormat(series->axisYLabelFormat());
    m_valueAxis->setTitleText(series->axisYLabel());
}
