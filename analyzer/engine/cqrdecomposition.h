#pragma once

#include "cmatrix.h"

#include <QVarLengthArray>

// Householder QR decomposition, the path of CMatrix::Solve for matrices that
// are not square (least squares when there are more rows than columns).
class CQRDecomposition
{
public:
    explicit CQRDecomposition(const CMatrix &matrix);
    virtual ~CQRDecomposition() = default;

    // All m rows of the transformed B, its first n rows holding the least-
    // squares solution; B itself when its row count is not m or the matrix is
    // not of full rank.
    CMatrix Solve(const CMatrix &b) const;
    // False when an element of R's diagonal is 0 (always with more columns than rows).
    bool FullRank() const;

private:
    // Applies the k-th Householder reflection to rows k..m-1 of one column of
    // target (the factors themselves while decomposing).
    void reflect(unsigned k, CMatrix &target, unsigned column) const;

    static constexpr qsizetype inlineColumns = 16;

    // Householder vectors on and below the diagonal, the rest of R above it.
    CMatrix m_qr;
    quint8 m_m = 0;
    quint8 m_n = 0;
    QVarLengthArray<float, inlineColumns> m_rDiagonal;
};
