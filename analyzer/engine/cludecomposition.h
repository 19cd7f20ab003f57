#pragma once

#include "cmatrix.h"

#include <QVarLengthArray>

// LU decomposition with partial pivoting (left-looking Doolittle form), the
// square-matrix path of CMatrix::Solve and CMatrix::Inverse.
class CLUDecomposition
{
public:
    explicit CLUDecomposition(const CMatrix &matrix);
    virtual ~CLUDecomposition() = default;

    // X with A X = B. The m x nx zero matrix when B's row count is not m, and
    // B with its rows in pivot order when the matrix is singular.
    CMatrix Solve(const CMatrix &b) const;
    // False when a diagonal element of U is 0 (always for a wide matrix).
    bool IsNonSingular() const;

    static quint8 Min(quint8 a, quint8 b) { return a < b ? a : b; }

private:
    void exchangeRows(quint8 a, quint8 b);

    static constexpr qsizetype inlineRows = 16;

    // Strictly below the diagonal L (unit diagonal implied), on and above it U.
    CMatrix m_lu;
    quint8 m_m = 0;
    quint8 m_n = 0;
    QVarLengthArray<quint8, inlineRows> m_pivot;
};
