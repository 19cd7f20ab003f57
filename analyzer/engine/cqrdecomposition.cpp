/*
 * Solves systems that need not be square by Householder reflections. The constructor reduces the
 * matrix column by column, leaving the reflection vectors and R in m_qr and R's diagonal in
 * m_rDiagonal. Solve applies the same reflections to the right-hand side, in the same order, then
 * substitutes backwards; reflect does the work for both.
 */
#include "cqrdecomposition.h"

#include <cmath>

namespace {

// sqrt(a² + b²) without overflow or underflow in the squares, in float.
float hypotenuse(float a, float b)
{
    // Dividing by the larger value keeps the ratio at most 1: 3 and 4 give 4 * sqrt(1 + 0.5625) =
    // 5.
    if (std::abs(a) > std::abs(b)) {
        const float r = b / a;
        return std::abs(a) * std::sqrt(1.0f + r * r);
    }
    if (b != 0.0f) {
        const float r = a / b;
        return std::abs(b) * std::sqrt(1.0f + r * r);
    }
    return 0.0f;
}

} // namespace

CQRDecomposition::CQRDecomposition(const CMatrix &matrix)
    : m_qr(matrix)
    , m_m(matrix.RowCount())
    , m_n(matrix.ColumnCount())
    , m_rDiagonal(m_n)
{
    for (unsigned k = 0; k < m_n; ++k) {
        float nrm = 0.0f;
        for (unsigned i = k; i < m_m; ++i)
            nrm = hypotenuse(nrm, m_qr(i, k));

        // nrm stays 0 past the last row, so m_qr(k, k) exists below.
        if (nrm != 0.0f) {
            // With the diagonal's sign, the scaled diagonal is not negative, so adding 1 cannot
            // cancel and reflect never divides by 0 there. A column (3, 4) gives nrm 5, the vector
            // (1.6, 0.8) and the diagonal -5.
            if (m_qr(k, k) < 0.0f)
                nrm = -nrm;
            for (unsigned i = k; i < m_m; ++i)
                m_qr(i, k) /= nrm;
            m_qr(k, k) += 1.0f;

            for (unsigned j = k + 1; j < m_n; ++j)
                reflect(k, m_qr, j);
        }
        m_rDiagonal[k] = -nrm;
    }
}

void CQRDecomposition::reflect(unsigned k, CMatrix &target, unsigned column) const
{
    float s = 0.0f;
    for (unsigned i = k; i < m_m; ++i)
        s += m_qr(i, k) * target(i, column);
    // For the vector (1.6, 0.8) and the target (3, 4), s goes from 8 to -5 and the target becomes
    // (-5, 0).
    s = -s / m_qr(k, k);
    for (unsigned i = k; i < m_m; ++i)
        target(i, column) += s * m_qr(i, k);
}

bool CQRDecomposition::FullRank() const
{
    for (float d : m_rDiagonal) {
        if (d == 0.0f)
            return false;
    }
    return true;
}

CMatrix CQRDecomposition::Solve(const CMatrix &b) const
{
    CMatrix x(b);
    if (b.RowCount() != m_m || m_n == 0 || !FullRank())
        return x;

    const quint8 nx = b.ColumnCount();
    // Qᵀ B; full rank implies n <= m, so every k has its row.
    for (unsigned k = 0; k < m_n && k < m_m; ++k) {
        for (quint8 c = 0; c < nx; ++c)
            reflect(k, x, c);
    }
    // R X = Qᵀ B
    for (int k = m_n - 1; k >= 0; --k) {
        for (quint8 c = 0; c < nx; ++c)
            x(k, c) /= m_rDiagonal[k];
        for (int i = 0; i < k; ++i) {
            for (quint8 c = 0; c < nx; ++c)
                x(i, c) -= x(k, c) * m_qr(i, k);
        }
    }
    return x;
}
