// The matrix operations of the speed smoothing, at its sizes (2 x 2, 2 x 1,
// 1 x 1): each on its own, and the whole predict-and-correct sequence over the
// 36,000 points of a one-hour session at 10 Hz.

#include "cmatrix.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int pointsPerHour = 36000;

// The static local is built once, on the first call. Benchmarks take the reference before their
// loop, so construction stays out of the timing.
const CMatrix &transition()
{
    static const CMatrix a({{1, 3.5316002f}, {0, 1}});
    return a;
}

const CMatrix &covariance()
{
    static const CMatrix p({{1250, 0}, {0, 0.01f}});
    return p;
}

void BM_Product2x2(benchmark::State &state)
{
    const CMatrix &a = transition();
    const CMatrix &p = covariance();
    for (auto _ : state)
        benchmark::DoNotOptimize(a * p);
}
BENCHMARK(BM_Product2x2);

void BM_Product2x2By2x1(benchmark::State &state)
{
    const CMatrix &a = transition();
    const CMatrix x({{100}, {0.1f}});
    for (auto _ : state)
        benchmark::DoNotOptimize(a * x);
}
BENCHMARK(BM_Product2x2By2x1);

void BM_Sum2x2(benchmark::State &state)
{
    const CMatrix &a = transition();
    const CMatrix &p = covariance();
    for (auto _ : state)
        benchmark::DoNotOptimize(a + p);
}
BENCHMARK(BM_Sum2x2);

void BM_Transpose2x2(benchmark::State &state)
{
    const CMatrix &a = transition();
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Transpose());
}
BENCHMARK(BM_Transpose2x2);

void BM_Inverse2x2(benchmark::State &state)
{
    // The determinant is 1375.125 * 1.02 - 3.5 * 3.5, about 1390.4, so the matrix is well away
    // from singular.
    const CMatrix s({{1375.125f, 3.5f}, {3.5f, 1.02f}});
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Inverse());
}
BENCHMARK(BM_Inverse2x2);

void BM_Copy2x2(benchmark::State &state)
{
    const CMatrix &p = covariance();
    for (auto _ : state) {
        // Built inside the loop because the construction is what is measured; the destruction is
        // timed with it.
        CMatrix copy(p);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_Copy2x2);

// One hour of predict-and-correct steps, each product and sum a new matrix.
void BM_OneHourOfFilterSteps(benchmark::State &state)
{
    const CMatrix &a = transition();
    const CMatrix b({{0}, {0}});
    const CMatrix u({{0}});
    const CMatrix h = CMatrix::Identity(2);
    const CMatrix r({{125, 0}, {0, 1}});
    const CMatrix q({{0.125f, 0}, {0, 0.01f}});

    for (auto _ : state) {
        CMatrix x({{0}, {0}});
        // A copy, since the steps overwrite it: every iteration starts from the same covariance.
        CMatrix p = covariance();
        for (int i = 0; i < pointsPerHour; ++i) {
            const CMatrix z({{100.0f + 20.0f * std::sin(i * 0.01f)}, {0.2f * std::cos(i * 0.01f)}});
            // b and u are zero, so their product leaves the prediction unchanged but its cost is
            // still counted.
            x = a * x + b * u;
            // In the first step the top left entry becomes 1250 + 3.5316² * 0.01 + 0.125, about
            // 1250.25.
            p = a * p * a.Transpose() + q;
            const CMatrix s = h * p * h.Transpose() + r;
            // Needs the predicted p, before the correction below shrinks it; the first speed gain
            // is about 1250.25 / 1375.25, or 0.91.
            const CMatrix k = p * h.Transpose() * s.Inverse();
            const CMatrix y = z - h * x;
            x = x + k * y;
            p = (CMatrix::Identity(p.RowCount()) - k * h) * p;
        }
        benchmark::DoNotOptimize(x);
    }
    // Counts points, not whole sequences, so the reported rate is filter steps per second.
    state.SetItemsProcessed(state.iterations() * pointsPerHour);
}
BENCHMARK(BM_OneHourOfFilterSteps)->Unit(benchmark::kMillisecond);

} // namespace
