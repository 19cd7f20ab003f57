/*
 * Keeps one motion point as plain values plus two growing sample lists, with statistics stored
 * beside each list. All additions, single or grouped, end in addSensorPoints, which recomputes the
 * statistics so they match the list. Equality goes through a non-owning view of the same storage,
 * while the string getters format on demand and change nothing.
 */
#include "pointacquisition.h"

#include "pointview.h"

#include <QDateTime>

namespace {
constexpr unsigned int oneHourMs = 3600000;
} // namespace

PointAcquisition::PointAcquisition() = default;

// In the body, front and rear name the span parameters, which hide the statistics members of the
// same name. An empty span leaves its side's statistics and speed extremes at their defaults.
PointAcquisition::PointAcquisition(const PointValues &values, SampleSpan front, SampleSpan rear)
    : values(values)
{
    addFrontSensorPoints(front.data(), qsizetype(front.size()));
    addRearSensorPoints(rear.data(), qsizetype(rear.size()));
}

PointAcquisition::PointAcquisition(const PointAcquisition &other)
    : QObject()
{
    copyValues(other);
}

// QObject cannot be assigned, so only the point's data is replaced and the target keeps its own
// parent and connections.
PointAcquisition &PointAcquisition::operator=(const PointAcquisition &other)
{
    if (this != &other)
        copyValues(other);
    return *this;
}

// A new data member must be added here too, since both the copy constructor and the assignment
// rely on this list.
void PointAcquisition::copyValues(const PointAcquisition &other)
{
    values = other.values;
    rearSensorPoints = other.rearSensorPoints;
    frontSensorPoints = other.frontSensorPoints;
    front = other.front;
    rear = other.rear;
    frontSensorSpeedMin = other.frontSensorSpeedMin;
    frontSensorSpeedMax = other.frontSensorSpeedMax;
    rearSensorSpeedMin = other.rearSensorSpeedMin;
    rearSensorSpeedMax = other.rearSensorSpeedMax;
}

// The statistics are those of the samples, so equal samples give equal
// statistics; the speed extremes are not compared.
bool PointAcquisition::operator==(const PointAcquisition &other) const
{
    return view() == other.view();
}

// The view borrows this object's values and list storage, so it must not be used after the point
// is destroyed or its lists change.
PointView PointAcquisition::view() const
{
    return PointView(values, SampleSpan(frontSensorPoints.constData(), frontSensorPoints.size()),
                     SampleSpan(rearSensorPoints.constData(), rearSensorPoints.size()));
}

// The statistics over the whole list, as if each sample had been added on
// its own: the sum runs in list order and the extremes only tighten.
void PointAcquisition::addSensorPoints(QList<LinearSensorPoint> &list, SampleStatistics &stats,
                                       float &speedMin, float &speedMax,
                                       const LinearSensorPoint *samples, qsizetype count)
{
    // A negative count must stop here, because the cast to std::size_t below would turn it into a
    // huge length.
    if (count <= 0)
        return;
    if (count > 1) // a single sample grows the list geometrically, as append does
        list.reserve(list.size() + count);
    appendSamples(list, SampleSpan(samples, std::size_t(count)));
    // Computed again from the full list, so each call costs time in proportion to all samples
    // held, not just the new ones.
    stats = SampleStatistics::of(SampleSpan(list.constData(), list.size()));
    speedMin = stats.speedMin;
    speedMax = stats.speedMax;
}

void PointAcquisition::addFrontSensorPoint(LinearSensorPoint sample)
{
    addSensorPoints(frontSensorPoints, front, frontSensorSpeedMin, frontSensorSpeedMax, &sample, 1);
}

void PointAcquisition::addRearSensorPoint(LinearSensorPoint sample)
{
    addSensorPoints(rearSensorPoints, rear, rearSensorSpeedMin, rearSensorSpeedMax, &sample, 1);
}

void PointAcquisition::addFrontSensorPoints(const LinearSensorPoint *samples, qsizetype count)
{
    addSensorPoints(frontSensorPoints, front, frontSensorSpeedMin, frontSensorSpeedMax, samples, count);
}

void PointAcquisition::addRearSensorPoints(const LinearSensorPoint *samples, qsizetype count)
{
    addSensorPoints(rearSensorPoints, rear, rearSensorSpeedMin, rearSensorSpeedMax, samples, count);
}

QString PointAcquisition::getDataTimeStampToString() const
{
    // The milliseconds are read as an offset from the epoch in UTC, since a local time zone would
    // shift the hours shown.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(values.dataTimeStamp, Qt::UTC);
    // For example, 3599999 gives "59:59.999" and 3600000 gives "01:00:00.000".
    return time.toString(values.dataTimeStamp < oneHourMs ? QStringLiteral("mm:ss.zzz")
                                                          : QStringLiteral("hh:mm:ss.zzz"));
}

QString PointAcquisition::getDataCoordXToString(int decimals) const
{
    return QString::number(values.dataCoordX, 'f', decimals);
}

QString PointAcquisition::getDataCoordYToString(int decimals) const
{
    return QString::number(values.dataCoordY, 'f', decimals);
}

// With 'g', digits counts significant digits, not decimals: 0.012345 with 3 gives "0.0123".
QString PointAcquisition::getDataAccelXPHToString(int digits) const
{
    return QString::number(values.dataAccelXPH, 'g', digits);
}

QString PointAcquisition::getDataAccelXPHComputedToString(int digits) const
{
    return QString::number(values.dataAccelXPHComputed, 'g', digits);
}
