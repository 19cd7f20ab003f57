#include "ckalmanfilter.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

bool isFinite(const CMatrix &m)
{
    for (unsigned i = 0; i < m.RowCount(); ++i) {
        for (unsigned j = 0; j < m.ColumnCount(); ++j) {
            if (!std::isfinite(m(i, j)))
                return false;
        }
    }
    return true;
}

// The speed filter's shapes (two states, both measured, one control input)
// on plain arrays. Every element is computed with the same float operations
// in the same order as the CMatrix operations do it: sums of products from
// 0 upwards, and the inverse through the same pivoted LU steps. The results
// are therefore the same to the bit, without making some twenty matrices a
// step.
namespace twostate {

using Mat = std::array<std::array<float, 2>, 2>;
using Vec = std::array<float, 2>;

bool hasShape(const CMatrix &m, int rows, int cols)
{
    return m.RowCount() == rows && m.ColumnCount() == cols;
}

Mat mat(const CMatrix &m)
{
    return {{{m(0, 0), m(0, 1)}, {m(1, 0), m(1, 1)}}};
}

Vec vec(const CMatrix &m)
{
    return {m(0, 0), m(1, 0)};
}

float dot(float a0, float b0, float a1, float b1)
{
    float s = 0.0f;
    s += a0 * b0;
    s += a1 * b1;
    return s;
}

Mat operator*(const Mat &a, const Mat &b)
{
    Mat r;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j)
            r[i][j] = dot(a[i][0], b[0][j], a[i][1], b[1][j]);
    }
    return r;
}

Vec operator*(const Mat &a, const Vec &v)
{
    return {dot(a[0][0], v[0], a[0][1], v[1]), dot(a[1][0], v[0], a[1][1], v[1])};
}

// A 2 x 1 matrix times a 1 x 1 matrix.
Vec scaled(const Vec &v, float u)
{
    Vec r;
    for (int i = 0; i < 2; ++i) {
        float s = 0.0f;
        s += v[i] * u;
        r[i] = s;
    }
    return r;
}

Mat operator+(const Mat &a, const Mat &b)
{
    return {{{a[0][0] + b[0][0], a[0][1] + b[0][1]}, {a[1][0] + b[1][0], a[1][1] + b[1][1]}}};
}

Mat operator-(const Mat &a, const Mat &b)
{
    return {{{a[0][0] - b[0][0], a[0][1] - b[0][1]}, {a[1][0] - b[1][0], a[1][1] - b[1][1]}}};
}

Vec operator+(const Vec &a, const Vec &b)
{
    return {a[0] + b[0], a[1] + b[1]};
}

Vec operator-(const Vec &a, const Vec &b)
{
    return {a[0] - b[0], a[1] - b[1]};
}

Mat transposed(const Mat &a)
{
    return {{{a[0][0], a[1][0]}, {a[0][1], a[1][1]}}};
}

constexpr Mat identity{{{1.0f, 0.0f}, {0.0f, 1.0f}}};

// CMatrix::Inverse: LU with partial pivoting, then the identity solved; a
// singular matrix gives the identity with its rows in pivot order.
Mat inverse(const Mat &a)
{
    Mat lu = a;
    std::array<int, 2> pivot{0, 1};
    // Column 0 has nothing to subtract: pivot on it.
    if (std::abs(lu[1][0]) > std::abs(lu[0][0])) {
        std::swap(lu[0], lu[1]);
        std::swap(pivot[0], pivot[1]);
    }
    if (lu[0][0] != 0.0f)
        lu[1][0] /= lu[0][0];
    // Column 1: the lower element loses its share of the upper one, summed
    // from 0 as the general decomposition does (which fixes the sign of a
    // zero result).
    float s = 0.0f;
    s += lu[1][0] * lu[0][1];
    lu[1][1] -= s;

    Mat x{identity[pivot[0]], identity[pivot[1]]};
    if (lu[0][0] == 0.0f || lu[1][1] == 0.0f)
        return x;
    for (int c = 0; c < 2; ++c) {
        x[1][c] -= x[0][c] * lu[1][0];
        x[1][c] /= lu[1][1];
        x[0][c] -= x[1][c] * lu[0][1];
        x[0][c] /= lu[0][0];
    }
    return x;
}

void store(const Mat &from, CMatrix &to)
{
    for (unsigned i = 0; i < 2; ++i) {
        for (unsigned j = 0; j < 2; ++j)
            to(i, j) = from[i][j];
    }
}

void store(const Vec &from, CMatrix &to)
{
    to(0, 0) = from[0];
    to(1, 0) = from[1];
}

} // namespace twostate

} // namespace

bool CKalmanFilter::hasTwoStateShape() const
{
    return TwoStateKalman::fits(*this);
}

CMatrix &CKalmanFilter::Update(const CMatrix &z)
{
    if (hasTwoStateShape() && twostate::hasShape(z, 2, 1))
        return updateTwoState(twostate::vec(z));

    x = A * x + B * u;
    P = A * P * A.Transpose() + Q;
    if (!isFinite(z))
        return x;

    const CMatrix hT = H.Transpose();
    const CMatrix s = H * P * hT + R;
    const CMatrix k = P * hT * s.Inverse();
    const CMatrix y = z - H * x;
    x = x + k * y;
    P = (CMatrix::Identity(P.RowCount()) - k * H) * P;
    return x;
}

CMatrix &CKalmanFilter::updateTwoState(const std::array<float, 2> &z)
{
    TwoStateKalman filter(*this);
    filter.update(z);
    twostate::store(filter.state(), x);
    twostate::store(filter.covariance(), P);
    return x;
}

bool TwoStateKalman::fits(const CKalmanFilter &filter)
{
    using twostate::hasShape;
    return hasShape(filter.P, 2, 2) && hasShape(filter.x, 2, 1) && hasShape(filter.A, 2, 2)
           && hasShape(filter.B, 2, 1) && hasShape(filter.u, 1, 1) && hasShape(filter.H, 2, 2)
           && hasShape(filter.R, 2, 2) && hasShape(filter.Q, 2, 2);
}

TwoStateKalman::TwoStateKalman(const CKalmanFilter &filter)
    : m_a(twostate::mat(filter.A))
    , m_h(twostate::mat(filter.H))
    , m_r(twostate::mat(filter.R))
    , m_q(twostate::mat(filter.Q))
    , m_p(twostate::mat(filter.P))
    , m_b(twostate::vec(filter.B))
    , m_x(twostate::vec(filter.x))
    , m_u(filter.u(0, 0))
{
}

// The steps of CKalmanFilter::Update, in the same order.
const TwoStateKalman::Vec &TwoStateKalman::update(const Vec &z)
{
    using namespace twostate;
    const CovarianceStep &step = covarianceStep();
    m_x = m_a * m_x + scaled(m_b, m_u);
    m_p = step.predicted;
    if (!std::isfinite(z[0]) || !std::isfinite(z[1]))
        return m_x;

    const Vec y = z - m_h * m_x;
    m_x = m_x + step.gain * y;
    m_p = step.corrected;
    return m_x;
}

// Compared bit for bit: a covariance of equal value but another zero sign
// would not make the same step.
const TwoStateKalman::CovarianceStep &TwoStateKalman::covarianceStep()
{
    using namespace twostate;
    if (m_step.known && std::memcmp(&m_step.from, &m_p, sizeof m_p) == 0)
        return m_step;
    m_step.from = m_p;
    m_step.predicted = m_a * m_p * transposed(m_a) + m_q;
    const Mat hT = transposed(m_h);
    const Mat s = m_h * m_step.predicted * hT + m_r;
    m_step.gain = m_step.predicted * hT * inverse(s);
    m_step.corrected = (identity - m_step.gain * m_h) * m_step.predicted;
    m_step.known = true;
    return m_step;
}
