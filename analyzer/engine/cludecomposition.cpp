/*
 * Factors a matrix into L and U with row exchanges and solves linear systems from the factors. The
 * constructor does all the factoring, in place in m_lu, and records the row order in m_pivot.
 * Solve only reads the two, so one decomposition can serve several right-hand sides. A zero on U's
 * diagonal does not stop the factoring; Solve tests for it before it divides.
 */
#include "cludecomposition.h"

#include <cmath>
#include <utility>

CLUDecomposition::CLUDecomposition(const CMatrix &matrix)
    : m_lu(matrix)
    , m_m(matrix.RowCount())
    , m_n(matrix.ColumnCount())
    , m_pivot(m_m)
{
    for (quint8 i = 0; i < m_m; ++i)
        m_pivot[i] = i;

    QVarLengthArray<float, inlineRows> column(m_m);
    for (quint8 j = 0; j < m_n; ++j) {
        for (quint8 i = 0; i < m_m; ++i)
            column[i] = m_lu(i, j);

        // Going down the rows, column[k] is already final for each k < i, so the sum reads
        // finished elements of U.
        for (quint8 i = 0; i < m_m; ++i) {
            const quint8 kmax = Min(i, j);
            float s = 0.0f;
            for (quint8 k = 0; k < kmax; ++k)
                s += m_lu(i, k) * column[k];
            column[i] -= s;
            m_lu(i, j) = column[i];
        }

        // Strictly larger only: among equal candidates the upper row stays.
        quint8 p = j;
        // For a column past the last row the loop does not run: p stays j and nothing is
        // exchanged.
        for (unsigned i = j + 1u; i < m_m; ++i) {
            if (std::abs(column[i]) > std::abs(column[p]))
                p = quint8(i);
        }
        // Whole rows move, the multipliers of L already stored in them included, so L stays in
        // step with m_pivot.
        if (p != j) {
            exchangeRows(p, j);
            std::swap(m_pivot[p], m_pivot[j]);
        }

        if (j < m_m && m_lu(j, j) != 0.0f) {
            for (unsigned i = j + 1u; i < m_m; ++i)
                m_lu(i, j) /= m_lu(j, j);
        }
    }
}

void CLUDecomposition::exchangeRows(quint8 a, quint8 b)
{
    for (quint8 k = 0; k < m_n; ++k)
        std::swap(m_lu(a, k), m_lu(b, k));
}

bool CLUDecomposition::IsNonSingular() const
{
    for (quint8 j = 0; j < m_n; ++j) {
        // A wide matrix has no U(j, j) for j >= m: it cannot be inverted.
        if (j >= m_m || m_lu(j, j) == 0.0f)
            return false;
    }
    return true;
}

CMatrix CLUDecomposition::Solve(const CMatrix &b) const
{
    const quint8 nx = b.ColumnCount();
    if (b.RowCount() != m_m)
        return CMatrix(m_m, nx);

    CMatrix x(m_m, nx);
    // With m_pivot {1, 0}, row 1 of b comes first, matching the exchanged rows of m_lu.
    for (quint8 i = 0; i < m_m; ++i) {
        for (quint8 c = 0; c < nx; ++c)
            x(i, c) = b(m_pivot[i], c);
    }
    if (m_n == 0 || !IsNonSingular())
        return x;

    // L Y = P B
    for (unsigned k = 0; k < m_n; ++k) {
        for (unsigned i = k + 1; i < m_n; ++i) {
            for (quint8 c = 0; c < nx; ++c)
                x(i, c) -= x(k, c) * m_lu(i, k);
        }
    }
    // U X = Y; an int counter so that all 255 columns are covered.
    for (int k = m_n - 1; k >= 0; --k) {
        for (quint8 c = 0; c < nx; ++c)
            x(k, c) /= m_lu(k, k);
        for (int i = 0; i < k; ++i) {
            for (quint8 c = 0; c < nx; ++c)
                x(i, c) -= x(k, c) * m_lu(i, k);
        }
    }
    return x;
}
