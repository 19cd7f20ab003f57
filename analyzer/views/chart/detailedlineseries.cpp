/*
 * Stores a quantity's samples and puts a selection of them on the chart. The displaySerieMode
 * calls have VisiblePoints pick the points and compute their figures, and show then replaces the
 * drawn points and the figures together. Appending alone therefore changes nothing on the chart
 * until a mode is displayed.
 */
#include "detailedlineseries.h"

#include "visiblepoints.h"

namespace {

constexpr int storedPerAcquisition = 10;

} // namespace

DetailedLineSeries::DetailedLineSeries(QObject *parent)
    : QLineSeries(parent)
{
}

DetailedLineSeries::DetailedLineSeries(const DetailedLineSeries &other)
    : QLineSeries(nullptr)
    , m_minimum(other.m_minimum)
    , m_maximum(other.m_maximum)
    , m_average(other.m_average)
    , m_storedPoints(other.m_storedPoints)
    , m_unit(other.m_unit)
    , m_axisYLabel(other.m_axisYLabel)
    , m_axisYLabelFormat(other.m_axisYLabelFormat)
{
    // Pen and name live in the base class, which is built afresh here, so they are copied by hand.
    setPen(other.pen());
    setName(other.name());
}

DetailedLineSeries::~DetailedLineSeries() = default;

void DetailedLineSeries::setMinMax(const QVariant &minimum, const QVariant &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void DetailedLineSeries::appendPoint100Hz(double x, double y, int count)
{
    if (count <= 0)
        return;
    m_storedPoints.reserve(m_storedPoints.size() + count);
    for (int i = 0; i < count; ++i)
        m_storedPoints.append(QPointF(x + double(i), y));
}

void DetailedLineSeries::displaySerieMode(SerieMode mode)
{
    show(VisiblePoints::ofWholeList(m_storedPoints, mode == Mode10Hz ? storedPerAcquisition : 1));
}

void DetailedLineSeries::displaySerieMode(SerieMode mode, int start, int end)
{
    if (mode == Mode100Hz) {
        // Acquisitions 3 to 5 become stored indexes 30 to 50; widening to qint64 first keeps the
        // product from overflowing int.
        show(VisiblePoints::ofRange(m_storedPoints, qint64(start) * storedPerAcquisition,
                                    qint64(end) * storedPerAcquisition, 1));
    } else {
        show(VisiblePoints::ofRange(m_storedPoints, start, end, storedPerAcquisition));
    }
}

void DetailedLineSeries::clear()
{
    QLineSeries::clear();
    m_storedPoints.clear();
}

void DetailedLineSeries::show(const VisiblePoints &visible)
{
    // One replace, not one append a point: each append is a signal the chart
    // answers.
    replace(visible.points);
    // Overwrites whatever setMinMax, setMin or setMax had put there.
    m_minimum = visible.minimum;
    m_maximum = visible.maximum;
    m_average = visible.average;
}
