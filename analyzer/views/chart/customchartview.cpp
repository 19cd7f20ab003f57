/*
 * Lays a cursor line, a selection band and sector marks over the chart as separate scene items,
 * and turns mouse input into detail dialogs. Pointer events end in updateLine, which redraws line
 * and band from m_selection and reports the position. A finished drag goes through
 * openDetailedView, a double click through openAllinDetailedView, and both meet in openDialog.
 * When the dialog finishes, onDetailledViewClose drops the selection again. The marks depend only
 * on the current lap, its session's map and the plot area, and are rebuilt whenever the lap or the
 * plot area changes.
 */
#include "customchartview.h"

#include "detailedlineseries.h"
#include "detailledchartviewdialog.h"
#include "lap.h"
#include "map.h"
#include "sectormarks.h"
#include "session.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QPen>
#include <QResizeEvent>

#include <cmath>

namespace {

const QColor bandColour(255, 0, 0, 128);
const QColor markColour(0x80, 0x80, 0x00);
constexpr int markLabelLeft = 5;   // pixels left of the mark
constexpr int markLabelAbove = 20; // pixels above the plot

QPoint rounded(const QPointF &position)
{
    return QPoint(int(std::round(position.x())), int(std::round(position.y())));
}

bool overPlotColumn(double x, const QRectF &plot)
{
    // Both edges count as inside, so the line still shows on the plot's last column.
    return x >= plot.left() && x <= plot.left() + plot.width();
}

} // namespace

CustomChartView::CustomChartView(QChart *chart, const QList<DetailedLineSeries *> &series,
                                 QWidget *parent)
    : QChartView(chart, parent)
    , m_line(new QGraphicsLineItem(0, 0, 0, 1))
    , m_band(new QGraphicsRectItem)
    , m_series(series)
{
    // The line's old and new places repainted as one rectangle: a region of
    // two strips is drawn span by span, handed out to worker threads.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    m_line->setPen(QPen(Qt::yellow, 2));
    // The scene owns both items. They join it after the chart, which the base class has already
    // added, and so are drawn over it at equal z values.
    scene()->addItem(m_line);
    m_band->setPen(QPen(bandColour));
    m_band->setBrush(QBrush(bandColour));
    m_band->hide();
    scene()->addItem(m_band);
    // Whatever moves the plot (a fill's axes, a splitter, the window's
    // border), the marks stay on the lap points they stand for.
    connect(chart, &QChart::plotAreaChanged, this, &CustomChartView::placeMarks);
}

CustomChartView::~CustomChartView()
{
    // The chart goes with the base class's scene, after this class's lists.
    if (chart())
        disconnect(chart(), &QChart::plotAreaChanged, this, &CustomChartView::placeMarks);
}

void CustomChartView::updateLine(QPoint p)
{
    const QRectF plot = chart()->plotArea();
    const int top = int(plot.top());
    const int height = int(plot.height());
    // Set at every move because the colour tells whether a drag is under way.
    m_line->setPen(QPen(m_selection.dragging() ? Qt::red : Qt::yellow, 1));
    m_line->setVisible(overPlotColumn(p.x(), plot));

    if (const auto band = m_selection.band(p.x())) {
        m_band->setRect(band->first, top, band->second - band->first, height);
        m_band->show();
    } else {
        m_band->hide();
    }

    m_line->setLine(p.x(), top, p.x(), top + height);
    // Sent even when the line is hidden, so receivers also get columns outside the plot, such as
    // the 0 that reInitLine passes.
    emit mouseMovedOnGraph(p);
}

void CustomChartView::reInitLine()
{
    updateLine(QPoint(0, 0));
}

void CustomChartView::mouseMoveEvent(QMouseEvent *event)
{
    updateLine(rounded(event->position()));
}

void CustomChartView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The press point is read only after press has accepted the position, since it is dereferenced
    // unchecked.
    if (m_selection.press(event->position(), chart()->plotArea()))
        updateLine(*m_selection.pressPoint());
}

void CustomChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // The order of the tests matters: release is called only for the left button and only while a
    // drag is under way.
    if (event->button() == Qt::LeftButton && m_selection.dragging()
        && m_selection.release(event->position(), chart()->plotArea())
               == ChartDragSelection::Release::Selected) {
        openDetailedView();
    }
    // Comes after openDetailedView, so that the band is drawn from the selection as that call left
    // it, possibly reset.
    updateLine(rounded(event->position()));
}

void CustomChartView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        openAllinDetailedView();
}

void CustomChartView::resizeEvent(QResizeEvent *event)
{
    updateLine(QPoint(0, 0));
    // The marks follow the plot as it was before the resize; the window
    // places them again once the chart has its new geometry.
    updatePartiels(event->size() != event->oldSize() ? m_currentLap : nullptr);
    // Fits the chart to the new size; if that moves the plot area, plotAreaChanged runs placeMarks
    // again.
    QChartView::resizeEvent(event);
}

void CustomChartView::openDetailedView()
{
    const std::optional<LapRange> range = m_series.isEmpty() || !m_currentLap
                                              ? std::nullopt
                                              : m_selection.range(
                                                  chart()->plotArea(),
                                                  int(m_currentLap->pointRun().size()));
    if (!range) {
        // No band without the dialog it stands for.
        m_selection.reset();
        // The band item itself stays on screen until the next updateLine, which mouseReleaseEvent
        // calls right after this.
        return;
    }
    openDialog(*range);
}

void CustomChartView::openAllinDetailedView()
{
    if (m_series.isEmpty() || !m_currentLap)
        return;
    const int count = int(m_currentLap->pointRun().size());
    if (count < 2)
        return;
    // The whole-lap dialog stands for no dragged stretch, so an earlier selection is dropped.
    m_selection.reset();
    // The end is the index of the last point: 0 to 499 for a lap of 500 points.
    openDialog({0, count - 1});
}

void CustomChartView::openDialog(LapRange range)
{
    if (m_dialog)
        closeDialog();
    // Dereferences the current lap's data, so callers must have checked that there is one. The
    // dialog is given a Lap built from it, not the shared pointer.
    m_dialog = new DetailledChartViewDialog(Lap(m_currentLap.get()), range.start, range.end,
                                            m_series, buildTitle(), this);
    connect(m_dialog, &QDialog::finished, this, &CustomChartView::onDetailledViewClose);
    m_dialog->show();
}

void CustomChartView::closeDialog()
{
    // Closing reports finished to onDetailledViewClose, which then leaves
    // the new selection alone.
    m_reopening = true;
    DetailledChartViewDialog *replaced = m_dialog;
    // Cleared before close(), so that nothing reached from there finds the outgoing dialog through
    // m_dialog.
    m_dialog = nullptr;
    replaced->close();
    // The finished handler clears the flag as well, but a dialog that is already hidden reports no
    // finished. Left set, the flag would make the handler ignore the next real closing.
    m_reopening = false;
    delete replaced;
}

void CustomChartView::onDetailledViewClose(int result)
{
    Q_UNUSED(result)
    if (m_reopening) {
        m_reopening = false;
        return;
    }
    // Reset before updateLine, which then finds no selection to draw a band for.
    m_selection.reset();
    if (m_dialog) {
        // Called from the dialog's own finished signal.
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    updateLine(QPoint(0, 0));
}

QString CustomChartView::buildTitle() const
{
    const Session *session = m_currentLap ? m_currentLap->getParentSession() : nullptr;
    const QString name = session ? session->getFileSessionName() : QString();
    // The name is cut at its first dot, so "run.12.dat" reads "run"; without a lap the number is
    // 0.
    return tr("Session: %1\tLap: %2")
        .arg(name.section(QLatin1Char('.'), 0, 0))
        .arg(m_currentLap ? m_currentLap->getNumLap() : 0u);
}

void CustomChartView::clearMarks()
{
    // removeItem hands ownership back to the caller, hence the delete. The three lists are emptied
    // together because entry m of each belongs to the same mark.
    for (QGraphicsLineItem *line : std::as_const(m_markLines)) {
        scene()->removeItem(line);
        delete line;
    }
    for (QGraphicsSimpleTextItem *label : std::as_const(m_markLabels)) {
        scene()->removeItem(label);
        delete label;
    }
    m_markLines.clear();
    m_markLabels.clear();
    m_markColumns.clear();
}

void CustomChartView::updatePartiels(LapPtr lap)
{
    m_currentLap = std::move(lap);
    placeMarks();
}

void CustomChartView::placeMarks()
{
    // Comes before the early returns, so a missing lap, session or map leaves no old marks behind.
    clearMarks();
    if (!m_currentLap)
        return;
    const Session *session = m_currentLap->getParentSession();
    const MapPtr map = session ? session->getMapInfos() : nullptr;
    if (!map)
        return;

    const QRectF plot = chart()->plotArea();
    const int top = int(plot.top());
    const int bottom = int(plot.top() + plot.height());
    const int left = int(plot.left());
    const QPen pen(markColour, 2);
    m_markColumns = SectorMarks::columns(map->getPartialsLandmarks(), m_currentLap->pointRun(),
                                         int(plot.width()));
    for (qsizetype m = 0; m < m_markColumns.size(); ++m) {
        // The columns count from the plot's left edge. Column 120 with the plot at 50.6 is drawn
        // at x = 170, its label starting at 165.
        const int x = m_markColumns.at(m) + left;
        QGraphicsLineItem *line = scene()->addLine(x, top, x, bottom, pen);
        auto *label = new QGraphicsSimpleTextItem(QStringLiteral("P%1").arg(m + 1));
        label->setPos(x - markLabelLeft, top - markLabelAbove);
        label->setBrush(QBrush(markColour));
        scene()->addItem(label);
        m_markLines.append(line);
        m_markLabels.append(label);
    }
}
