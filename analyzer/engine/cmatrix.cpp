#include "cmatrix.h"

#include "cludecomposition.h"
#include "cqrdecomposition.h"

#include <algorithm>
#include <functional>

CMatrix::CMatrix(quint8 rows, quint8 cols)
    : m_elements(qsizetype(rows) * cols, 0.0f)
    , m_rows(rows)
    , m_cols(cols)
{
}

CMatrix::CMatrix(quint8 rows, quint8 cols, Uninitialised)
    : m_elements(qsizetype(rows) * cols)
    , m_rows(rows)
    , m_cols(cols)
{
}

CMatrix::CMatrix(const Rows &rows)
{
    assignRows(rows);
}

CMatrix::CMatrix(std::initializer_list<std::initializer_list<float>> rows)
{
    assignRows(rows);
}

template<typename RowList>
void CMatrix::assignRows(const RowList &rows)
{
    m_rows = quint8(rows.size());
    m_cols = rows.size() == 0 ? 0 : quint8(rows.begin()->size());
    m_elements.resize(qsizetype(m_rows) * m_cols);
    auto row = rows.begin();
    for (quint8 i = 0; i < m_rows; ++i, ++row) {
        float *out = m_elements.data() + qsizetype(i) * m_cols;
        const qsizetype copied = std::min<qsizetype>(qsizetype(row->size()), m_cols);
        std::copy_n(row->begin(), copied, out);
        std::fill(out + copied, out + m_cols, 0.0f);
    }
}

template<typename Op>
CMatrix CMatrix::elementWise(const CMatrix &other, Op op) const
{
    if (m_rows == 0 || !sameShape(other))
        return CMatrix(m_rows, m_cols);
    CMatrix result(m_rows, m_cols, Uninitialised::Tag);
    std::transform(m_elements.cbegin(), m_elements.cend(), other.m_elements.cbegin(),
                   result.m_elements.begin(), op);
    return result;
}

CMatrix CMatrix::operator+(const CMatrix &other) const
{
    return elementWise(other, std::plus<float>());
}

CMatrix CMatrix::operator-(const CMatrix &other) const
{
    return elementWise(other, std::minus<float>());
}

CMatrix &CMatrix::operator+=(const CMatrix &other)
{
    *this = *this + other;
    return *this;
}

CMatrix &CMatrix::operator-=(const CMatrix &other)
{
    *this = *this - other;
    return *this;
}

CMatrix CMatrix::operator*(const CMatrix &other) const
{
    if (m_cols != other.m_rows)
        return CMatrix(m_rows, other.m_cols);
    CMatrix result(m_rows, other.m_cols, Uninitialised::Tag);
    for (unsigned i = 0; i < m_rows; ++i) {
        for (unsigned j = 0; j < other.m_cols; ++j) {
            // Summed in float from the first term on, so every product is
            // rounded exactly as the filter's figures expect.
            float sum = 0.0f;
            for (unsigned k = 0; k < m_cols; ++k)
                sum += (*this)(i, k) * other(k, j);
            result(i, j) = sum;
        }
    }
    return result;
}

CMatrix &CMatrix::operator*=(const CMatrix &other)
{
    *this = *this * other;
    return *this;
}

CMatrix CMatrix::Transpose() const
{
    CMatrix result(m_cols, m_rows, Uninitialised::Tag);
    for (unsigned i = 0; i < m_rows; ++i) {
        for (unsigned j = 0; j < m_cols; ++j)
            result(j, i) = (*this)(i, j);
    }
    return result;
}

CMatrix CMatrix::Identity(quint8 n)
{
    CMatrix result(n, n);
    for (unsigned i = 0; i < n; ++i)
        result(i, i) = 1.0f;
    return result;
}

CMatrix CMatrix::Inverse() const
{
    return Solve(Identity(RowCount()));
}

CMatrix CMatrix::Solve(const CMatrix &b) const
{
    if (RowCount() == ColumnCount())
        return CLUDecomposition(*this).Solve(b);
    return CQRDecomposition(*this).Solve(b);
}

CMatrix CMatrix::GetMatrix(const std::vector<quint8> &r, quint8 j0, quint8 j1) const
{
    CMatrix result(quint8(r.size()), quint8(j1 - j0 + 1));
    for (unsigned i = 0; i < result.m_rows; ++i) {
        if (r[i] >= m_rows)
            continue;
        for (unsigned j = j0; j <= j1 && j < m_cols && j - j0 < result.m_cols; ++j)
            result(i, j - j0) = (*this)(r[i], j);
    }
    return result;
}
