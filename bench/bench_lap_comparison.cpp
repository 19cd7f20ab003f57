// Comparing two laps as the main window does when two rows are selected: a
// 1,000-point reference lap ordered against a 1,200-point lap and against a
// 5,000-point out lap (a long wait in the pit box, then the pit lane and the
// lap), copies made, the compared lap aligned point by point by position,
// the time gaps and the aligned copy's figures computed.
//
// Then one read-out under the pointer over the compared laps: the label
// texts of both points and the two cursor messages for the map page.

#include "chartreadout.h"
#include "lapcomparison.h"
#include "mappagemessages.h"
#include "session.h"
#include "tracksimulator.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// Laps on the simulator's oval, ridden through the centre line. A point
// every 100 ms; progress is the share of the lap ridden, with a GPS error of
// about a metre.
class LapFactory
{
public:
    LapFactory()
        : m_simulator(TrackSimulator::Track{}, TrackSimulator::Ride{})
        , m_session(QStringLiteral("2026-05-01 at 09h05.tq1"))
        , m_random(20'260'516)
    {
    }

    LapPtr lap(unsigned int number, const QList<double> &progress)
    {
        QList<PointAcquisition> points;
        for (qsizetype i = 0; i < progress.size(); ++i) {
            const QGeoCoordinate onTrack = m_simulator.positionAt(progress[i]
                                                                  * m_simulator.trackLength());
            points.append(pointAt(noisy(onTrack), unsigned(i) * 100));
        }
        return make(number, points);
    }

    // Standing in the pit box for standing points, riding the pit lane
    // beside the main straight and then the lap.
    LapPtr outLap(unsigned int number, int standing, int riding)
    {
        const double length = m_simulator.trackLength();
        QList<PointAcquisition> points;
        for (int i = 0; i < standing; ++i) {
            const QGeoCoordinate box = m_simulator.positionAt(0.02 * length)
                                           .atDistanceAndAzimuth(30.0, 0.0);
            points.append(pointAt(noisy(box), unsigned(i) * 100));
        }
        for (int i = 0; i < riding; ++i) {
            const double share = 0.02 + 0.98 * i / (riding - 1);
            QGeoCoordinate position = m_simulator.positionAt(share * length);
            if (share < 0.15)
                position = position.atDistanceAndAzimuth(30.0, 0.0);
            points.append(pointAt(noisy(position), unsigned(standing + i) * 100));
        }
        return make(number, points);
    }

private:
    QGeoCoordinate noisy(const QGeoCoordinate &position)
    {
        return position.atDistanceAndAzimuth(m_random.bounded(1.0), m_random.bounded(360.0));
    }

    PointAcquisition pointAt(const QGeoCoordinate &position, unsigned int stamp)
    {
        PointAcquisition point;
        point.setDataCoordY(position.latitude());
        point.setDataCoordX(position.longitude());
        point.setDataTimeStamp(stamp);
        point.setDataSpeed(100.0);
        return point;
    }

    LapPtr make(unsigned int number, const QList<PointAcquisition> &points)
    {
        auto lap = std::make_shared<Lap>(&m_session);
        lap->setNumLap(number);
        lap->setLapPoints(points);
        return lap;
    }

    TrackSimulator m_simulator;
    Session m_session;
    QRandomGenerator m_random;
};

// Evenly spread, or with the pace changing along the lap.
QList<double> progress(int count, double wobble)
{
    QList<double> shares;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        shares.append(t + wobble * std::sin(6.0 * M_PI * t) / (6.0 * M_PI));
    }
    return shares;
}

struct Laps
{
    LapPtr reference;
    LapPtr compared;
};

Laps lapsFor(int comparedPoints)
{
    static LapFactory factory;
    const LapPtr reference = factory.lap(5, progress(1000, 0.0));
    if (comparedPoints == 5000)
        return {reference, factory.outLap(1, 1500, 3500)};
    return {reference, factory.lap(6, progress(comparedPoints, 0.3))};
}

void BM_CompareLaps(benchmark::State &state)
{
    const Laps laps = lapsFor(int(state.range(0)));
    for (auto _ : state) {
        LapComparison comparison(laps.compared, laps.reference);
        benchmark::DoNotOptimize(comparison.gaps().size());
        benchmark::DoNotOptimize(comparison.alignedCopy()->getVitesseMax());
    }
    state.counters["reference"] = double(laps.reference->getLapPoints().size());
    state.counters["compared"] = double(laps.compared->getLapPoints().size());
}
BENCHMARK(BM_CompareLaps)->Arg(1200)->Arg(5000)->Unit(benchmark::kMillisecond);

// Arg 0: by position, 1: by time. The pointer sweeps the plot so that each
// read-out looks at another place of the laps.
void BM_HoverReadout(benchmark::State &state)
{
    const Laps laps = lapsFor(1200);
    LapComparison comparison(laps.compared, laps.reference);
    const bool byTime = state.range(0) == 1;
    ChartReadout::State readout;
    readout.compareMode = true;
    readout.kind = byTime ? ChartReadout::CompareKind::Time : ChartReadout::CompareKind::Positions;
    readout.reference = comparison.reference().get();
    readout.compared = byTime ? comparison.originalCopy().get() : comparison.alignedCopy().get();
    readout.gaps = comparison.gaps();
    const QRectF plot(40.0, 10.0, 900.0, 300.0);
    int x = 40;
    for (auto _ : state) {
        const std::optional<ChartReadout::Point> point = ChartReadout::at(x, plot, readout);
        benchmark::DoNotOptimize(PointJsObject::text(point->reference).size());
        benchmark::DoNotOptimize(PointJsObject::text(*point->compared).size());
        x = x == 939 ? 40 : x + 1;
    }
}
BENCHMARK(BM_HoverReadout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
