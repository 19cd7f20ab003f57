/*
 * Holds the storage, arithmetic and solving of a dense float matrix. Elements lie in the in-place
 * array up to inlineElements and in a heap block beyond that; elements() chooses by m_heap alone,
 * so constructors and assignments must keep the block and the shape in agreement. The binary
 * operators build a new result and the compound ones assign it back, so an operand may be the
 * matrix itself. Solve picks the LU or QR decomposition by shape, and Inverse is Solve with the
 * identity.
 */
#include "cmatrix.h"

#include "cludecomposition.h"
#include "cqrdecomposition.h"

#include <algorithm>
#include <functional>
#include <utility>

CMatrix::CMatrix(quint8 rows, quint8 cols)
{
    setShape(rows, cols, true);
}

CMatrix::CMatrix(quint8 rows, quint8 cols, Uninitialised)
{
    setShape(rows, cols, false);
}

CMatrix::CMatrix(const Rows &rows)
{
    assignRows(rows);
}

CMatrix::CMatrix(std::initializer_list<std::initializer_list<float>> rows)
{
    assignRows(rows);
}

CMatrix::CMatrix(const CMatrix &other)
    : m_inline(other.m_inline)
    , m_rows(other.m_rows)
    , m_cols(other.m_cols)
{
    if (other.m_heap) {
        // count() is already that of the copy here, as the shape is set in the initialiser list.
        m_heap = std::make_unique_for_overwrite<float[]>(count());
        std::copy_n(other.m_heap.get(), count(), m_heap.get());
    }
}

// The source is left 0 x 0. With its old shape, a 5 x 5 matrix would claim 25 elements while
// elements() fell back to the 16 in place.
CMatrix::CMatrix(CMatrix &&other) noexcept
    : m_inline(other.m_inline)
    , m_heap(std::move(other.m_heap))
    , m_rows(std::exchange(other.m_rows, 0))
    , m_cols(std::exchange(other.m_cols, 0))
{
}

CMatrix &CMatrix::operator=(const CMatrix &other)
{
    if (this != &other) {
        // A block of the same element count is reused, as from 4 x 6 to 3 x 8. A new one is
        // allocated before the shape changes, so a failed allocation leaves this matrix as it was.
        if (!other.m_heap)
            m_heap.reset();
        else if (!m_heap || count() != other.count())
            m_heap = std::make_unique_for_overwrite<float[]>(other.count());
        m_rows = other.m_rows;
        m_cols = other.m_cols;
        m_inline = other.m_inline;
        if (m_heap)
            std::copy_n(other.m_heap.get(), count(), m_heap.get());
    }
    return *this;
}

CMatrix &CMatrix::operator=(CMatrix &&other) noexcept
{
    if (this != &other) {
        m_inline = other.m_inline;
        m_heap = std::move(other.m_heap);
        m_rows = std::exchange(other.m_rows, 0);
        m_cols = std::exchange(other.m_cols, 0);
    }
    return *this;
}

void CMatrix::setShape(quint8 rows, quint8 cols, bool zeroed)
{
    m_rows = rows;
    m_cols = cols;
    if (count() <= inlineElements)
        return;
    if (zeroed)
        m_heap = std::make_unique<float[]>(count());
    else
        m_heap = std::make_unique_for_overwrite<float[]>(count());
}

template<typename RowList>
void CMatrix::assignRows(const RowList &rows)
{
    // An empty list gives 0 x 0 without reading a first row. The elements need no zeroing, since
    // the loop below writes each one, padding included.
    setShape(quint8(rows.size()), rows.size() == 0 ? 0 : quint8(rows.begin()->size()), false);
    auto row = rows.begin();
    for (quint8 i = 0; i < m_rows; ++i, ++row) {
        float *out = elements() + i * m_cols;
        const int copied = std::min(int(row->size()), int(m_cols));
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
    std::transform(elements(), elements() + count(), other.elements(), result.elements(), op);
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
    // Compares the stored column counts, not ColumnCount(), so 0 x 3 times 3 x 2 still gives the
    // shape 0 x 2.
    if (m_cols != other.m_rows)
        return CMatrix(m_rows, other.m_cols);
    CMatrix result(m_rows, other.m_cols, Uninitialised::Tag);
    const float *a = elements();
    const float *b = other.elements();
    float *out = result.elements();
    // Each element summed in float from the first term on, so every product
    // is rounded exactly as the filter's figures expect.
    for (unsigned i = 0; i < m_rows; ++i, a += m_cols) {
        for (unsigned j = 0; j < other.m_cols; ++j) {
            float sum = 0.0f;
            for (unsigned k = 0; k < m_cols; ++k)
                sum += a[k] * b[k * other.m_cols + j];
            *out++ = sum;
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
    // The stored counts are swapped, so a 0 x 3 matrix becomes 3 x 0 and keeps its shape for
    // products.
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
    // A singular square matrix therefore gives the identity with its rows in pivot order, not an
    // error. Callers that must know have to test for it themselves.
    return Solve(Identity(RowCount()));
}

CMatrix CMatrix::Solve(const CMatrix &b) const
{
    // A matrix without rows reports 0 columns, so it counts as square whatever its stored column
    // count.
    if (RowCount() == ColumnCount())
        return CLUDecomposition(*this).Solve(b);
    return CQRDecomposition(*this).Solve(b);
}

CMatrix CMatrix::GetMatrix(const std::vector<quint8> &r, quint8 j0, quint8 j1) const
{
    // Starts from zeros because the loops skip what lies outside this matrix. The width wraps
    // modulo 256: columns 0 to 255 give a width of 0, and the last loop condition then keeps the
    // writes out.
    CMatrix result(quint8(r.size()), quint8(j1 - j0 + 1));
    for (unsigned i = 0; i < result.m_rows; ++i) {
        if (r[i] >= m_rows)
            continue;
        for (unsigned j = j0; j <= j1 && j < m_cols && j - j0 < result.m_cols; ++j)
            result(i, j - j0) = (*this)(r[i], j);
    }
    return result;
}
